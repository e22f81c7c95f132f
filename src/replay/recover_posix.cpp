#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "replay/recover.h"
#include "replay/replay_store.h"

namespace app {

void RecoverInBackground() {
  // Forked twice, so that the finished worker is nobody's child to wait for.
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child > 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return;
  }
  if (::fork() == 0) {
    // Holds nothing of the caller's: a pipe it was started with closes
    // when the game ends.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd < 3 && null >= 0; ++fd) ::dup2(null, fd);
    ::setpriority(PRIO_PROCESS, 0, 10);
    std::ostringstream quiet;
    TReplayStore(DefaultReplayFolder(), quiet).RecoverCrashed();
  }
  ::_exit(0);
}

}  // namespace app
