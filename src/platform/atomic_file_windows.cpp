#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/handle_windows.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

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
  RemoveOrphans(path);
  return ReplaceContents(path, change(now.Bytes), -1, true, why);
}

}  // namespace platform
