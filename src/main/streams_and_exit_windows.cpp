#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "main/streams_and_exit.h"

namespace app {
namespace {

bool Usable(DWORD which) {
  const HANDLE h = ::GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE;
}

}  // namespace

void PrepareStandardStreams() {
  // A program of the Windows subsystem opens no console. Started from one,
  // it joins it, so that Ctrl+C, Ctrl+Break and closing it reach the game
  // (QuitSignals), and the streams that are not redirected, which lead
  // nowhere, write to it. Redirected streams are left as they are.
  const bool out = Usable(STD_OUTPUT_HANDLE);
  const bool err = Usable(STD_ERROR_HANDLE);
  const bool in = Usable(STD_INPUT_HANDLE);
  if (::GetConsoleWindow() == nullptr && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) (void)std::freopen("CONOUT$", "w", stdout);
    if (!err) (void)std::freopen("CONOUT$", "w", stderr);
    if (!in) (void)std::freopen("CONIN$", "r", stdin);
  }
  // Lines end in "\n" alone, as on Linux: traces compare byte for byte.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

int EndAsSignalled(int) {
  // How Windows ends a console program on Ctrl+C or when its console closes.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
  return 1;
}

}  // namespace app
