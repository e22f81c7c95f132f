#include "main/frame_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "main/quote.h"

namespace app {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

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

// A file's name while it is written: hidden, and per process, so two runs
// sharing a folder never mix halves.
std::string PartName(const std::string& name, pid_t pid) {
  return "." + name + "." + std::to_string(pid) + ".part";
}

bool Take(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

std::string_view TakeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  const std::string_view digits = s.substr(0, n);
  s.remove_prefix(n);
  return digits;
}

// The process whose frame a name is the part file of, when it is exactly
// what PartName makes of FramePath's name: ".frame_NNNNNN.bmp.PID.part".
std::optional<pid_t> PartFileOwner(std::string_view name) {
  if (!Take(name, ".frame_")) return std::nullopt;
  // Six digits, or more without a leading zero, as "%06lld" writes them.
  const std::string_view tick = TakeDigits(name);
  if (tick.size() < 6 || (tick.size() > 6 && tick[0] == '0') || !Take(name, ".bmp."))
    return std::nullopt;
  const std::string_view digits = TakeDigits(name);
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (name != ".part" || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0 ||
      digits[0] == '0')
    return std::nullopt;
  return pid;
}

// A run that has ended will not finish its file; one with this process's
// number is an older run's whose number came round again.
bool HasEnded(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

// Runs killed outright (SIGKILL, a crash) cannot remove their part files.
void RemoveLeftovers(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<pid_t> owner = PartFileOwner(it->path().filename().string());
    if (!owner || !HasEnded(*owner)) continue;
    std::error_code statError;
    if (it->symlink_status(statError).type() == fs::file_type::regular)
      ::unlink(it->path().c_str());
  }
}

}  // namespace

std::string FramePath(const std::string& dir, long long tick) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.bmp", tick);
  return (std::filesystem::path(dir) / name).string();
}

void PrepareFramesDir(const std::string& dir) {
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

RemovePartFileOnSignal::RemovePartFileOnSignal() {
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
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &before_[i], nullptr);
}

void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(h);
  std::vector<std::uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, dataSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const platform::TColor* row = bitmap.Row(y);
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < stride; ++pad)
      out.push_back(0);
  }
  const std::filesystem::path target(path);
  const std::string temp =
      (target.parent_path() / PartName(target.filename().string(), ::getpid())).string();
  const PartFile part(temp);
  int error = WriteWholeFile(temp, out.data(), out.size());
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
  }
  if (error != 0)
    throw std::runtime_error("cannot write frame " + Quoted(path) + ": " + std::strerror(error));
}

}  // namespace app
