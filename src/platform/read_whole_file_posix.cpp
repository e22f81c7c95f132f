#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/fd_posix.h"

// Reading is the same wherever the file is kept, a browser's storage included.
namespace platform {

TFileContents ReadWholeFile(const std::string& path, std::size_t limit) {
  // Non-blocking, so that opening a fifo does not wait for a writer.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return TFileContents::Refused(std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return TFileContents::Refused(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return TFileContents::Refused("it is a folder");
  if (!S_ISREG(st.st_mode)) return TFileContents::Refused("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return TFileContents::TooLarge(limit);
  TFileContents file;
  file.State = TFileContents::TState::Read;
  char buf[65536];
  // The size may change while reading: never more than one byte past it.
  while (file.Bytes.size() <= limit) {
    const ssize_t n = ::read(fd.get(), buf, std::min(sizeof buf, limit + 1 - file.Bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return TFileContents::Refused(std::strerror(errno));
    }
    if (n == 0) return file;
    file.Bytes.append(buf, static_cast<std::size_t>(n));
  }
  return TFileContents::TooLarge(limit);
}

}  // namespace platform
