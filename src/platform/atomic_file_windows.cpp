#include <algorithm>
#include <random>

#include "platform/atomic_file.h"
#include "platform/handle_windows.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

std::wstring NameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Beside(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() ? name : folder + L"\\" + name;
}

// A new temporary file beside `target`, for writing only; it inherits the
// folder's permissions as any new file there would.
Handle CreateTemporary(const std::wstring& target, std::wstring& temp) {
  std::random_device seed;
  std::mt19937_64 tags((std::uint64_t{seed()} << 32) ^ seed() ^ ::GetCurrentProcessId());
  const std::string name = Narrow(NameOf(target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = Beside(FolderOf(target), Wide(TemporaryName(name, tags())));
    Handle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.valid() || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return Handle(INVALID_HANDLE_VALUE);
}

// Writes `contents` to a temporary file beside `target`, flushes it to the
// disk and moves it over the target in one step, so that a crash leaves
// either the old file or the new one.
bool ReplaceFile(const std::wstring& target, std::string_view contents, std::string& why) {
  std::wstring temp;
  Handle h = CreateTemporary(target, temp);
  if (!h.valid()) {
    why = ErrorWords(::GetLastError());
    return false;
  }
  bool ok = WriteAll(h.get(), contents) && ::FlushFileBuffers(h.get()) != 0;
  if (!ok) why = ErrorWords(::GetLastError());
  if (!h.Close() && ok) {
    why = ErrorWords(::GetLastError());
    ok = false;
  }
  if (ok && !::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    why = ErrorWords(::GetLastError());
    ok = false;
  }
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

// Temporary files left by an update that died midway: under the lock every
// one found is an orphan. Only plain files of exactly that pattern go.
void RemoveOrphans(const std::wstring& target) {
  const std::string name = Narrow(NameOf(target));
  const std::wstring folder = FolderOf(target);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(Beside(folder, L".*.vantor-part").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((found.dwFileAttributes & kNotPlain) == 0 && IsTemporaryName(Narrow(found.cFileName), name))
      ::DeleteFileW(Beside(folder, found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Takes the exclusive lock on the first byte of `lockPath` that every
// updater of the file takes, waiting for it at most `wait`. The wait is the
// blocking call on a thread (LockWithin): a queued overlapped request is not
// honoured everywhere (Wine leaves it pending for ever). The lock goes with
// the handle.
Handle Lock(const std::wstring& lockPath, std::chrono::milliseconds wait, std::string& why) {
  const HANDLE h = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = "cannot lock it: " + ErrorWords(::GetLastError());
    return Handle(INVALID_HANDLE_VALUE);
  }
  OVERLAPPED first{};
  if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first))
    return Handle(h);
  if (const DWORD error = ::GetLastError(); error != ERROR_LOCK_VIOLATION) {
    why = "cannot lock it: " + ErrorWords(error);
    ::CloseHandle(h);
    return Handle(INVALID_HANDLE_VALUE);
  }
  const bool locked = LockWithin(
      wait,
      [h] {
        OVERLAPPED whole{};
        return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) != 0;
      },
      [h] { ::CloseHandle(h); });
  if (!locked) why = "another program held its lock too long";
  return Handle(locked ? h : INVALID_HANDLE_VALUE);
}

}  // namespace

TFileContents ReadWholeFile(const std::string& path, std::size_t limit) {
  const std::wstring wide = Wide(path);
  // Only disk files: a pipe or a device would wait or do something on open.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return TFileContents::Refused(ErrorWords(error));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return TFileContents::Refused("it is a folder");
  const Handle h(::CreateFileW(wide.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return TFileContents::Refused(ErrorWords(error));
  }
  if (::GetFileType(h.get()) != FILE_TYPE_DISK) return TFileContents::Refused("not a regular file");
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h.get(), &size)) return TFileContents::Refused(ErrorWords(::GetLastError()));
  if (static_cast<unsigned long long>(size.QuadPart) > limit) return TFileContents::TooLarge(limit);
  TFileContents file;
  file.State = TFileContents::TState::Read;
  char buf[65536];
  // The size may change while reading: never more than one byte past it.
  while (file.Bytes.size() <= limit) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min(sizeof buf, limit + 1 - file.Bytes.size()));
    if (!::ReadFile(h.get(), buf, want, &n, nullptr))
      return TFileContents::Refused(ErrorWords(::GetLastError()));
    if (n == 0) return file;
    file.Bytes.append(buf, n);
  }
  return TFileContents::TooLarge(limit);
}

bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds lockWait,
                          const std::function<std::string(const std::string&)>& change,
                          TUnreadable unreadable, std::string& why) {
  const std::wstring target = Wide(path);
  ::SetLastError(ERROR_SUCCESS);
  if (!MakeFolders(FolderOf(target))) {
    const DWORD error = ::GetLastError();
    why = error != ERROR_SUCCESS ? ErrorWords(error) : "a file is where its folder would be";
    return false;
  }
  const Handle lock = Lock(target + L".lock", lockWait, why);
  if (!lock.valid()) return false;
  const TFileContents now = ReadWholeFile(path, limit);
  if (now.State == TFileContents::TState::Refused) {
    // A file that cannot be read must not be replaced by one holding a
    // single change, unless it holds nothing to lose; a folder cannot be.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (unreadable == TUnreadable::Keep ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
      why = now.Why;
      return false;
    }
  }
  RemoveOrphans(target);
  return ReplaceFile(target, change(now.Bytes), why);
}

}  // namespace platform
