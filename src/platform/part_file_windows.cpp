#include <atomic>
#include <cwchar>
#include <filesystem>

#include "platform/handle_windows.h"
#include "platform/part_file.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// The file being written, for the console handler, which runs on a thread
// of its own while the program goes on: a fixed buffer, and a flag set
// once it holds the name.
wchar_t gPartPath[32768];
std::atomic<bool> gPartSet{false};

// Names a file to the console handler for as long as it is being written.
class PartFile {
 public:
  PartFile() = default;
  ~PartFile() { gPartSet = false; }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  void Name(const std::wstring& path) {
    gPartSet = false;
    if (path.size() >= std::size(gPartPath)) return;  // too long to be opened
    std::wmemcpy(gPartPath, path.c_str(), path.size() + 1);
    gPartSet = true;
  }
};

// Removes the file being written, then lets the system's own handler end
// the program as Ctrl+C or the console's closing would have.
BOOL WINAPI RemovePartAndEnd(DWORD) {
  if (gPartSet) ::DeleteFileW(gPartPath);
  return FALSE;
}

std::wstring Beside(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() ? name : folder + L"\\" + name;
}

// A new file at `path`; others may delete it while it is open when the
// console handler is to.
Handle CreatePart(const std::wstring& path, const TPartWrite& how) {
  return Handle(::CreateFileW(
      path.c_str(), GENERIC_WRITE, how.removeOnSignal ? FILE_SHARE_DELETE : 0, nullptr,
      how.exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Writes all of `bytes` to the open file and closes it: false, with why,
// when any of it failed.
bool WriteAndClose(Handle h, std::string_view bytes, const TPartWrite& how, std::string& why) {
  bool ok = WriteAll(h.get(), bytes) && (!how.durable || ::FlushFileBuffers(h.get()) != 0);
  if (!ok) why = ErrorWords(::GetLastError());
  if (!h.Close() && ok) {
    why = ErrorWords(::GetLastError());
    ok = false;
  }
  return ok;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) { return Narrow(FolderOf(Wide(path))); }

bool WriteThroughPartFile(const std::string& target, std::string_view bytes,
                          const std::function<std::string()>& partName, const TPartWrite& how,
                          std::string& why) {
  const std::wstring wide = Wide(target);
  const std::wstring folder = FolderOf(wide);
  PartFile named;
  std::wstring part;
  Handle h(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 100 && !h.valid(); ++attempt) {
    part = Beside(folder, Wide(partName()));
    if (how.removeOnSignal) named.Name(part);
    h = CreatePart(part, how);
    if (!h.valid() && (::GetLastError() != ERROR_FILE_EXISTS || !how.exclusive)) break;
  }
  if (!h.valid()) {
    why = ErrorWords(::GetLastError());
    return false;
  }
  bool ok = WriteAndClose(std::move(h), bytes, how, why);
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (how.durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (ok && !::MoveFileExW(part.c_str(), wide.c_str(), flags)) {
    why = ErrorWords(::GetLastError());
    ok = false;
  }
  if (!ok) ::DeleteFileW(part.c_str());
  return ok;
}

void RemoveLeftovers(const std::string& folder, std::string_view suffix,
                     const std::function<bool(const std::string& name)>& left) {
  const std::wstring wide = Wide(folder);
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      ::FindFirstFileW(Beside(wide, L".*" + Wide(std::string(suffix))).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const std::string name = Narrow(found.cFileName);
    // The pattern also matches by the short names the system makes up.
    if ((found.dwFileAttributes & kNotPlain) == 0 && name.starts_with('.') &&
        name.ends_with(suffix) && left(name))
      ::DeleteFileW(Beside(wide, found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

bool PrepareOutputFolder(const std::string& folder, std::string& why) {
  const std::filesystem::path wide(Wide(folder));
  std::error_code ec;
  std::filesystem::create_directories(wide, ec);
  if (ec) {
    why = "cannot create it: " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(wide, ec)) {
    why = "is not a folder";
    return false;
  }
  const TPartWrite probing{.removeOnSignal = true};
  const std::wstring probe =
      Wide(folder) + L"\\.vantor-write-test." + std::to_wstring(::GetCurrentProcessId());
  PartFile named;
  named.Name(probe);
  Handle h = CreatePart(probe, probing);
  std::string cause = h.valid() ? "" : ErrorWords(::GetLastError());
  if (h.valid()) WriteAndClose(std::move(h), std::string_view("", 1), probing, cause);
  ::DeleteFileW(probe.c_str());
  if (cause.empty()) return true;
  why = "cannot write in it: " + cause;
  return false;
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

}  // namespace platform
