#include "headless/frame_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/processes.h"
#include "util/quote.h"

namespace app {
namespace {

// Writes all of `data` to a new file at `path`; on failure removes it and
// returns the error number.
int WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  // Some file systems report a full disk only when the file is closed.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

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
  explicit PartFile(const std::string& path) {
    if (path.size() >= sizeof gPartPath) return;  // too long to have been opened
    std::memcpy(gPartPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gPartSet = 1;
  }
  ~PartFile() { gPartSet = 0; }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
};

// A run that has ended will not finish its file; one with this process's
// number is an older run's whose number came round again.
bool HasEnded(unsigned long pid) {
  return pid == platform::CurrentProcessId() || !platform::ProcessRuns(pid);
}

// Runs killed outright (SIGKILL, a crash) cannot remove their part files.
void RemoveLeftovers(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<unsigned long> owner = PartFileOwner(it->path().filename().string());
    if (!owner || !HasEnded(*owner)) continue;
    std::error_code statError;
    if (it->symlink_status(statError).type() == fs::file_type::regular)
      ::unlink(it->path().c_str());
  }
}

}  // namespace

void PrepareFramesDir(const std::string& dir) {
  // Past a file-size limit the write then fails and is reported, instead
  // of the signal ending the run without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create it: " + ec.message());
  if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error("is not a folder");
  const std::string probe =
      (std::filesystem::path(dir) / (".vantor-write-test." + std::to_string(::getpid()))).string();
  const std::uint8_t byte = 0;
  {
    const PartFile part(probe);
    if (const int error = WriteWholeFile(probe, &byte, 1); error != 0)
      throw std::runtime_error(std::string("cannot write in it: ") + std::strerror(error));
    ::unlink(probe.c_str());
  }
  RemoveLeftovers(dir);
}

struct RemovePartFileOnSignal::State {
  struct sigaction before_[2];
};

RemovePartFileOnSignal::RemovePartFileOnSignal() : state_(std::make_unique<State>()) {
  auto& before_ = state_->before_;
  struct sigaction action {};
  action.sa_handler = RemovePartAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &before_[i]);
    // A signal the program was started ignoring stays ignored.
    if (before_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

RemovePartFileOnSignal::~RemovePartFileOnSignal() {
  auto& before_ = state_->before_;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &before_[i], nullptr);
}

void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap) {
  const std::vector<std::uint8_t> out = BmpBytes(bitmap);
  const std::filesystem::path target(path);
  const std::string temp = (target.parent_path() / PartName(target.filename().string(),
                                                            static_cast<unsigned long>(::getpid())))
                               .string();
  const PartFile part(temp);
  int error = WriteWholeFile(temp, out.data(), out.size());
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
  }
  if (error != 0)
    throw std::runtime_error("cannot write frame " + QuotedPath(path) + ": " +
                             std::strerror(error));
}

}  // namespace app
