#include <windows.h>

#include <stdexcept>

#include "platform/handle_windows.h"
#include "platform/input_file.h"
#include "platform/wide_text.h"

namespace app {
namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::string TooLarge(std::size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MB";
}

// Only files whose reading ends by itself: disk files and pipes, no
// consoles or devices.
void CheckKind(HANDLE h, std::size_t limit, bool pipes) {
  const DWORD type = ::GetFileType(h);
  if (type == FILE_TYPE_PIPE) {
    if (!pipes) Fail("is a pipe, not a file");
    return;
  }
  if (type != FILE_TYPE_DISK) Fail("is not a regular file or a pipe");
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) Fail(platform::ErrorWords(::GetLastError()));
  if (static_cast<unsigned long long>(size.QuadPart) > limit) Fail(TooLarge(limit));
}

}  // namespace

std::string ReadInputFile(const std::string& path, std::size_t limit, bool pipes) {
  const bool stdinPath = path == "-";
  // Standard input is the caller's own, to read but not to close.
  platform::Handle opened(INVALID_HANDLE_VALUE);
  HANDLE h = INVALID_HANDLE_VALUE;
  if (stdinPath) {
    h = ::GetStdHandle(STD_INPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) Fail("cannot open: no standard input");
  } else {
    const std::wstring wide = platform::Wide(path);
    // Look before opening: opening a device may already do something.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) Fail(platform::ErrorWords(::GetLastError()));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Fail("is a folder, not a file");
    opened = platform::Handle(::CreateFileW(wide.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.valid()) Fail("cannot open: " + platform::ErrorWords(::GetLastError()));
    h = opened.get();
  }
  // What was opened, which may have been swapped since.
  CheckKind(h, limit, pipes || stdinPath);

  std::string data;
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE) break;  // the writer is done
      Fail("cannot read: " + platform::ErrorWords(error));
    }
    if (n == 0) break;
    if (data.size() + n > limit) Fail(TooLarge(limit));
    data.append(buf, n);
  }
  return data;
}

}  // namespace app
