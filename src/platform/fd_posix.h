#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

// For the POSIX side of the platform's files alone.
namespace platform {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  bool Close() { return ::close(release()) == 0; }

 private:
  int fd_;
};

// Writes all of `data`, going on where a signal cut a write short.
inline bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes `folder` and the folders above it that are missing. The game's own
// folder (the last one named "vantor", where UserFilePath puts every file)
// and those in it get the permissions the umask leaves; a base folder above
// it that the game has to make (~/.local/share, ~/.config) is the user's
// alone (0700), as the XDG Base Directory rules ask. False, with the cause
// in words in `why`, when one cannot be made (user_folders_posix.cpp).
bool MakeFolders(const std::string& folder, std::string& why);

}  // namespace platform
