// Before windows.h, whose RGB macro would take the name of platform::RGB.
#include "main/app.h"
// clang-format off
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/wide_text.h"

// The arguments as the system has them, in UTF-16, made UTF-8 as the game
// takes all text: the narrow argv of the C runtime would be in the
// system's code page and lose what it cannot hold.
int main() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(platform::Narrow(wide[i]));
  ::LocalFree(wide);
  return app::Main(args);
}
