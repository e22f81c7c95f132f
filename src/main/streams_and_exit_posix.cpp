#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "main/streams_and_exit.h"

namespace app {

// A standard stream the caller closed would otherwise be taken by the next
// file opened, and the trace would land in a frame. Standard output gets a
// descriptor that fails every write, so a closed one is reported.
void PrepareStandardStreams() {
  const int flags[] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", flags[fd]);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

int EndAsSignalled(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  return 128 + signal;
}

}  // namespace app
