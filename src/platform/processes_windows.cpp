#include <windows.h>

#include "platform/processes.h"

namespace platform {

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessRuns(unsigned long pid) {
  if (pid == ::GetCurrentProcessId()) return true;
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // No process has the number; any other refusal means one does.
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return !ended;
}

std::tm LocalTime(std::time_t when) {
  std::tm out{};
  ::localtime_s(&out, &when);
  return out;
}

}  // namespace platform
