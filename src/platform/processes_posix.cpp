/*
 * POSIX process helpers: the number comes from getpid, a liveness test sends signal 0, and local
 * time uses localtime_r.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/processes.h"

namespace platform {

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

bool ProcessRuns(unsigned long pid) {
  if (pid == 0 || pid > static_cast<unsigned long>(INT32_MAX)) return false;
  // Signal 0 only checks; any refusal other than ESRCH, such as EPERM, means the process exists.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::tm LocalTime(std::time_t when) {
  std::tm out{};
  ::localtime_r(&when, &out);
  return out;
}

}  // namespace platform
