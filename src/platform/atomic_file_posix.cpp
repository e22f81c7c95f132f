#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.parent_path().empty() ? "." : file.parent_path();
}

// Replaces a file with new contents so that a crash leaves either the old
// file or the new one: a temporary file beside it, flushed, then renamed.
bool ReplaceFile(const std::string& path, std::string_view contents, mode_t mode) {
  const std::filesystem::path target(path);
  const std::string dir = FolderOf(target).string();
  std::string temp =
      (std::filesystem::path(dir) / ("." + target.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;
  bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), contents) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const Fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd.get() >= 0) ::fsync(dfd.get());
  return true;
}

// Temporary files left by a writer that died mid-save. Only a writer that
// holds the lock makes one, so under the lock every one found is an orphan.
void RemoveOrphans(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string prefix = "." + target.filename().string() + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      std::filesystem::remove(entry.path(), ec);
  }
}

// Takes the exclusive lock that every updater of the file takes.
bool Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

TFileContents ReadWholeFile(const std::string& path, std::size_t /*limit*/) {
  TFileContents file;
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT) {
      file.State = TFileContents::TState::Refused;
      file.Why = std::strerror(errno);
    }
    return file;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      file.State = TFileContents::TState::Refused;
      file.Why = std::strerror(errno);
      file.Bytes.clear();
      return file;
    }
    if (n == 0) break;
    file.Bytes.append(buf, static_cast<std::size_t>(n));
  }
  file.State = TFileContents::TState::Read;
  return file;
}

bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds /*lockWait*/,
                          const std::function<std::string(const std::string&)>& change) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (!target.parent_path().empty()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  const Fd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0 || !Lock(lock.get())) return false;
  const TFileContents now = ReadWholeFile(path, limit);
  // An unreadable file must not be replaced by one holding a single change.
  if (now.State == TFileContents::TState::Refused) return false;
  mode_t mode = 0644;
  struct stat st {};
  if (now.State == TFileContents::TState::Read && ::stat(path.c_str(), &st) == 0)
    mode = st.st_mode & 07777;
  RemoveOrphans(path);
  return ReplaceFile(path, change(now.Bytes), mode);
}

}  // namespace platform
