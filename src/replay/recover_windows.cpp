/*
 * Starts a second copy of this executable with --recover, detached, without a window and below
 * normal priority, and returns at once; both of the new process's handles are closed straight
 * away, and any failure is silent.
 */
#include <windows.h>

#include <string>

#include "replay/recover.h"

namespace app {

// Windows has no fork: the program itself, started again with --recover.
void RecoverInBackground() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return;
    // A count equal to the buffer's size means the name was cut short, so the buffer doubles and
    // the call repeats.
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  std::wstring line = L"\"" + exe + L"\" --recover";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  if (::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE,
                       BELOW_NORMAL_PRIORITY_CLASS | CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr,
                       nullptr, &start, &started)) {
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
  }
}

}  // namespace app
