// Before windows.h, whose RGB macro would take the name of platform::RGB.
#include "headless/frame_file.h"
// clang-format off
#include <windows.h>
// clang-format on

#include <atomic>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/processes.h"
#include "platform/wide_text.h"
#include "util/quote.h"

namespace app {
namespace {

using platform::ErrorWords;
using platform::Narrow;
using platform::Wide;

// Writes all of `data` to a new file at `path`; on failure removes it and
// returns the error code. Others may delete it while it is open: the
// console handler below does.
DWORD WriteWholeFile(const std::wstring& path, const std::uint8_t* data, std::size_t size) {
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
  DWORD error = 0;
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(h, data, chunk, &written, nullptr)) {
      error = ::GetLastError();
      break;
    }
    data += written;
    size -= written;
  }
  if (!::CloseHandle(h) && error == 0) error = ::GetLastError();
  if (error != 0) ::DeleteFileW(path.c_str());
  return error;
}

// The file being written, for the console handler, which runs on a thread
// of its own while the run goes on: a fixed buffer, and a flag set once
// it holds the name.
wchar_t gPartPath[32768];
std::atomic<bool> gPartSet{false};

// Names a file to the console handler for as long as it is being written.
class PartFile {
 public:
  explicit PartFile(const std::wstring& path) {
    if (path.size() >= std::size(gPartPath)) return;  // too long to have been opened
    std::wmemcpy(gPartPath, path.c_str(), path.size() + 1);
    gPartSet = true;
  }
  ~PartFile() { gPartSet = false; }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
};

// Removes the file being written, then lets the system's own handler end
// the program as Ctrl+C or the console's closing would have.
BOOL WINAPI RemovePartAndEnd(DWORD) {
  if (gPartSet) ::DeleteFileW(gPartPath);
  return FALSE;
}

// A run that has ended will not finish its file; one with this process's
// number is an older run's whose number came round again.
bool HasEnded(unsigned long pid) {
  return pid == platform::CurrentProcessId() || !platform::ProcessRuns(pid);
}

// Runs killed outright (TerminateProcess, a crash) cannot remove their
// part files.
void RemoveLeftovers(const std::wstring& dir) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((dir + L"\\.frame_*.part").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::optional<unsigned long> owner = PartFileOwner(Narrow(found.cFileName));
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (owner && HasEnded(*owner) && (found.dwFileAttributes & kNotPlain) == 0)
      ::DeleteFileW((dir + L"\\" + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring NameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PrepareFramesDir(const std::string& dir) {
  const std::wstring wide = Wide(dir);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(wide), ec);
  if (ec) throw std::runtime_error("cannot create it: " + ec.message());
  if (!std::filesystem::is_directory(std::filesystem::path(wide), ec))
    throw std::runtime_error("is not a folder");
  const std::wstring probe =
      wide + L"\\.vantor-write-test." + std::to_wstring(::GetCurrentProcessId());
  const std::uint8_t byte = 0;
  {
    const PartFile part(probe);
    if (const DWORD error = WriteWholeFile(probe, &byte, 1); error != 0)
      throw std::runtime_error("cannot write in it: " + ErrorWords(error));
    ::DeleteFileW(probe.c_str());
  }
  RemoveLeftovers(wide);
}

struct RemovePartFileOnSignal::State {
  bool installed = false;
};

RemovePartFileOnSignal::RemovePartFileOnSignal() : state_(std::make_unique<State>()) {
  state_->installed = ::SetConsoleCtrlHandler(RemovePartAndEnd, TRUE) != 0;
}

RemovePartFileOnSignal::~RemovePartFileOnSignal() {
  if (state_->installed) ::SetConsoleCtrlHandler(RemovePartAndEnd, FALSE);
}

void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap) {
  const std::vector<std::uint8_t> out = BmpBytes(bitmap);
  const std::wstring target = Wide(path);
  const std::wstring temp =
      FolderOf(target) + Wide(PartName(Narrow(NameOf(target)), ::GetCurrentProcessId()));
  const PartFile part(temp);
  DWORD error = WriteWholeFile(temp, out.data(), out.size());
  if (error == 0 && !::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = ::GetLastError();
    ::DeleteFileW(temp.c_str());
  }
  if (error != 0)
    throw std::runtime_error("cannot write frame " + QuotedPath(path) + ": " + ErrorWords(error));
}

}  // namespace app
