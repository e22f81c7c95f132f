#include "platform/folder.h"

#include "platform/handle_windows.h"
#include "platform/wide_text.h"

// Windows has no calls relative to an open folder. The folder is held open
// without leave to delete it, so that it, and the folders above it, cannot
// be renamed or swapped while it is in use; its path then keeps naming it.
namespace platform {
namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
std::intptr_t AsNumber(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A plain file: no folder, and no link or other reparse point.
bool IsPlain(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// `name` in the folder, opened as itself: a link is opened, not followed.
Handle OpenPlain(const std::wstring& path, DWORD access) {
  Handle h(::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (h.valid() &&
      (!::GetFileInformationByHandle(h.get(), &info) || !IsPlain(info.dwFileAttributes)))
    return Handle(INVALID_HANDLE_VALUE);
  return h;
}

}  // namespace

bool TFolderFile::Write(std::string_view bytes, std::string& why) {
  ::SetLastError(ERROR_SUCCESS);
  if (WriteAll(AsHandle(handle_), bytes)) return true;
  const DWORD error = ::GetLastError();
  why = error != ERROR_SUCCESS ? ErrorWords(error) : "the disk took nothing more";
  return false;
}

void TFolderFile::Sync() { ::FlushFileBuffers(AsHandle(handle_)); }

void TFolderFile::Close() {
  if (handle_ != kClosed) ::CloseHandle(AsHandle(handle_));
  handle_ = kClosed;
}

TFolder::~TFolder() {
  if (handle_ != kClosed) ::CloseHandle(AsHandle(handle_));
}

TFolder::TOpened TFolder::Open(const std::string& path, bool create, std::string& why) {
  std::wstring wide = Wide(path);
  while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  if (create) MakeFolders(wide);
  Handle h(::CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.valid()) {
    const DWORD error = ::GetLastError();
    if (!create && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
      return TOpened::Missing;
    why = ErrorWords(error);
    return TOpened::Refused;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.get(), &info)) {
    why = ErrorWords(::GetLastError());
    return TOpened::Refused;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    why = "it is a link, and only a folder of its own is used";
    return TOpened::Refused;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = ErrorWords(ERROR_DIRECTORY);
    return TOpened::Refused;
  }
  handle_ = AsNumber(h.release());
  path_ = Narrow(wide);
  return TOpened::Open;
}

std::string TFolder::PathOf(std::string_view name) const {
  return path_ + (path_.ends_with('\\') || path_.ends_with('/') ? "" : "\\") + std::string(name);
}

std::vector<TFolder::TEntry> TFolder::Files() const {
  std::vector<TEntry> out;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(Wide(PathOf("*")).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return out;
  do {
    if (IsPlain(found.dwFileAttributes))
      out.push_back({Narrow(found.cFileName),
                     (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return out;
}

std::optional<std::string> TFolder::Read(const std::string& name, std::size_t limit) const {
  const Handle h = OpenPlain(Wide(PathOf(name)), GENERIC_READ);
  LARGE_INTEGER size{};
  if (!h.valid() || !::GetFileSizeEx(h.get(), &size) ||
      static_cast<std::uint64_t>(size.QuadPart) > limit)
    return std::nullopt;
  std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - got, 1u << 30));
    if (!::ReadFile(h.get(), data.data() + got, chunk, &n, nullptr) || n == 0) break;
    got += n;
  }
  data.resize(got);
  return data;
}

namespace {

// The lock covers one byte far past any end, so that it bars no reads.
bool LockFar(HANDLE h) {
  OVERLAPPED at{};
  at.OffsetHigh = 0x3fffffff;
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

TFolderFile TFolder::Create(const std::string& name, bool& taken, std::string& why, bool locked) {
  TFolderFile file;
  // A locked file is made under a name of its own, locked, then named.
  const std::wstring made = Wide(PathOf(locked ? name + ".new" : name));
  // CREATE_NEW fails on any name that is there; a dangling link is not
  // followed to make what it leads to.
  auto make = [&] {
    return ::CreateFileW(made.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  auto exists = [](DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  };
  HANDLE opened = make();
  DWORD error = opened != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : ::GetLastError();
  if (opened == INVALID_HANDLE_VALUE && locked && exists(error) &&
      TryLock(name + ".new").IsOpen()) {
    // Left by a run that died while it made it.
    ::DeleteFileW(made.c_str());
    opened = make();
    error = opened != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : ::GetLastError();
  }
  Handle h(opened);
  taken = !h.valid() && exists(error);
  if (!h.valid()) {
    why = ErrorWords(error);
    return file;
  }
  if (locked) {
    const bool named =
        LockFar(h.get()) && ::MoveFileExW(made.c_str(), Wide(PathOf(name)).c_str(), 0);
    if (!named) {
      error = ::GetLastError();
      taken = exists(error);
      why = ErrorWords(error);
      ::DeleteFileW(made.c_str());
      return file;
    }
  }
  file.handle_ = AsNumber(h.release());
  return file;
}

TFolderFile TFolder::TryLock(const std::string& name) {
  TFolderFile file;
  Handle h = OpenPlain(Wide(PathOf(name)), GENERIC_READ);
  if (h.valid() && LockFar(h.get())) file.handle_ = AsNumber(h.release());
  return file;
}

bool TFolder::Rename(const std::string& from, const std::string& to, bool& taken,
                     std::string& why) {
  // Without MOVEFILE_REPLACE_EXISTING it fails when `to` is there.
  if (::MoveFileExW(Wide(PathOf(from)).c_str(), Wide(PathOf(to)).c_str(), MOVEFILE_WRITE_THROUGH)) {
    taken = false;
    return true;
  }
  const DWORD error = ::GetLastError();
  taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  why = ErrorWords(error);
  return false;
}

bool TFolder::Replace(const std::string& from, const std::string& to, std::string& why) {
  if (::MoveFileExW(Wide(PathOf(from)).c_str(), Wide(PathOf(to)).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  why = ErrorWords(::GetLastError());
  return false;
}

bool TFolder::Remove(const std::string& name) {
  // A link is removed itself, never what it leads to.
  return ::DeleteFileW(Wide(PathOf(name)).c_str()) != 0;
}

}  // namespace platform
