#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/fd_posix.h"
#include "platform/part_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The file being written, for the signal handler, which may neither
// allocate nor lock: a fixed buffer, and a flag set once it holds the name.
char gPartPath[PATH_MAX];
volatile std::sig_atomic_t gPartSet = 0;

void RemovePartAndEnd(int sig) {
  if (gPartSet != 0) ::unlink(gPartPath);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered as the handler returns
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT};

// Names a file to the signal handler for as long as it is being written.
class PartFile {
 public:
  PartFile() = default;
  ~PartFile() { gPartSet = 0; }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  void Name(const std::string& path) {
    gPartSet = 0;
    if (path.size() >= sizeof gPartPath) return;  // too long to be opened
    std::memcpy(gPartPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gPartSet = 1;
  }
};

// The cause of the last failure in words; a write that took nothing sets
// no error number.
std::string Why() { return errno != 0 ? std::strerror(errno) : "the disk took nothing more"; }

// Writes all of `bytes` to the open file `fd` and closes it: false, with
// why, when any of it failed.
bool WriteAndClose(Fd fd, std::string_view bytes, const TPartWrite& how, std::string& why) {
  errno = 0;
  bool ok = (how.mode < 0 || ::fchmod(fd.get(), static_cast<mode_t>(how.mode)) == 0) &&
            WriteAll(fd.get(), bytes) && (!how.durable || ::fsync(fd.get()) == 0);
  // Some file systems report a full disk only when the file is closed.
  ok = fd.Close() && ok;
  if (!ok) why = Why();
  return ok;
}

Fd CreatePart(const std::string& path, bool exclusive) {
  return Fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0666));
}

}  // namespace

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

bool WriteThroughPartFile(const std::string& target, std::string_view bytes,
                          const std::function<std::string()>& partName, const TPartWrite& how,
                          std::string& why) {
  const fs::path folder = fs::path(target).parent_path();
  PartFile named;
  std::string part;
  Fd fd(-1);
  for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
    part = (folder / partName()).string();
    if (how.removeOnSignal) named.Name(part);
    fd = CreatePart(part, how.exclusive);
    if (fd.get() < 0 && (errno != EEXIST || !how.exclusive)) break;
  }
  if (fd.get() < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = WriteAndClose(std::move(fd), bytes, how, why);
  if (ok && ::rename(part.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(part.c_str());
    return false;
  }
  if (how.durable) {
    // The rename itself must reach the disk too.
    const Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
  }
  return true;
}

void RemoveLeftovers(const std::string& folder, std::string_view suffix,
                     const std::function<bool(const std::string& name)>& left) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string name = entry.filename().string();
    if (!name.starts_with('.') || !name.ends_with(suffix) || !left(name)) continue;
    struct stat st {};
    if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(entry.c_str());
  }
}

bool PrepareOutputFolder(const std::string& folder, std::string& why) {
  // Past a file-size limit the write then fails and is reported, instead
  // of the signal ending the run without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = "cannot create it: " + ec.message();
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    why = "is not a folder";
    return false;
  }
  const std::string probe =
      (fs::path(folder) / (".vantor-write-test." + std::to_string(::getpid()))).string();
  PartFile named;
  named.Name(probe);
  Fd fd = CreatePart(probe, false);
  std::string cause = fd.get() < 0 ? std::strerror(errno) : "";
  if (fd.get() >= 0) WriteAndClose(std::move(fd), std::string_view("", 1), {}, cause);
  ::unlink(probe.c_str());
  if (cause.empty()) return true;
  why = "cannot write in it: " + cause;
  return false;
}

struct RemovePartFileOnSignal::State {
  struct sigaction before[std::size(kEndingSignals)];
};

RemovePartFileOnSignal::RemovePartFileOnSignal() : state_(std::make_unique<State>()) {
  struct sigaction action {};
  action.sa_handler = RemovePartAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &state_->before[i]);
    // A signal the program was started ignoring stays ignored.
    if (state_->before[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

RemovePartFileOnSignal::~RemovePartFileOnSignal() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &state_->before[i], nullptr);
}

}  // namespace platform
