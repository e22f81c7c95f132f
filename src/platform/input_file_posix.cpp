#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/fd_posix.h"

namespace app {
namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::string TooLarge(std::size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MB";
}

// Only files whose reading ends by itself: no folders, no devices.
void CheckKind(const struct stat& st, std::size_t limit, bool pipes) {
  if (S_ISDIR(st.st_mode)) Fail("is a folder, not a file");
  if (S_ISFIFO(st.st_mode) && !pipes) Fail("is a pipe, not a file");
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) Fail("is not a regular file or a pipe");
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit)
    Fail(TooLarge(limit));
}

}  // namespace

std::string ReadInputFile(const std::string& path, std::size_t limit, bool pipes) {
  const bool stdinPath = path == "-";
  if (!stdinPath) {
    // Look before opening: opening a device may already do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) Fail(std::strerror(errno));
    CheckKind(st, limit, pipes);
  }
  // Standard input is the caller's own, to read but not to close.
  const platform::Fd opened(stdinPath ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const int fd = stdinPath ? STDIN_FILENO : opened.get();
  if (fd < 0) Fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(std::strerror(errno));
  // What was opened, which may have been swapped since.
  CheckKind(st, limit, pipes || stdinPath);

  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(std::string("cannot read: ") + std::strerror(errno));
    }
    if (data.size() + static_cast<std::size_t>(n) > limit) Fail(TooLarge(limit));
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

}  // namespace app
