/*
 * POSIX side of the folder. Every file call is made relative to the folder's descriptor (openat,
 * fstatat, renameat2, unlinkat), with O_NOFOLLOW or AT_SYMLINK_NOFOLLOW, so that a link in the
 * folder is opened or removed as itself and never followed. Open has to succeed first, since every
 * other call uses the descriptor it keeps. Locks are non-blocking exclusive flock locks, which end
 * with their process. A locked Create makes "name.new", locks it, and only then renames it to its
 * name.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/fd_posix.h"
#include "platform/folder.h"

namespace platform {

bool TFolderFile::Write(std::string_view bytes, std::string& why) {
  // Cleared so that a write the system cut short without an error can be told apart from a failing
  // call.
  errno = 0;
  if (WriteAll(static_cast<int>(handle_), bytes)) return true;
  why = errno != 0 ? std::strerror(errno) : "the disk took nothing more";
  return false;
}

void TFolderFile::Sync() { ::fdatasync(static_cast<int>(handle_)); }

void TFolderFile::Close() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
}

TFolder::~TFolder() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

TFolder::TOpened TFolder::Open(const std::string& path, bool create, std::string& why) {
  // Why a folder could not be made says more than that it is not there.
  std::string notMade;
  if (create) MakeFolders(path, notMade);
  // O_DIRECTORY fails on anything but a folder, and O_NOFOLLOW fails when the last part of the
  // path is a link.
  const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    const int error = errno;
    struct stat st {};
    // Checked only after a failure, so that a link gets its own reason instead of the system's
    // error.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      why = "it is a link, and only a folder of its own is used";
      return TOpened::Refused;
    }
    // With `create` set, ENOENT means making the folder failed, so the reason it gave is used.
    if (error == ENOENT && !create) return TOpened::Missing;
    why = error == ENOENT && !notMade.empty() ? notMade : std::strerror(error);
    return TOpened::Refused;
  }
  handle_ = dir;
  path_ = path;
  return TOpened::Open;
}

std::string TFolder::PathOf(std::string_view name) const {
  return (std::filesystem::path(path_) / name).string();
}

std::vector<TFolder::TEntry> TFolder::Files() const {
  std::vector<TEntry> out;
  // A listing of its own, so that the folder's descriptor stays as it is.
  const int copy = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return out;
  // From here on, fdopendir owns `copy` and closedir closes it; only a failed fdopendir leaves it
  // to close by hand.
  DIR* d = ::fdopendir(copy);
  if (d == nullptr) {
    ::close(copy);
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    // "." and "..", folders, links and entries gone since the listing all fail this test and are
    // left out.
    if (::fstatat(static_cast<int>(handle_), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      out.push_back({e->d_name, static_cast<std::uint64_t>(st.st_size)});
  }
  ::closedir(d);
  return out;
}

std::optional<std::string> TFolder::Read(const std::string& name, std::size_t limit) const {
  // O_NONBLOCK keeps opening a FIFO from waiting before the S_ISREG check rejects it.
  const Fd fd(::openat(static_cast<int>(handle_), name.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > limit)
    return std::nullopt;
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
    // A read broken by a signal is tried again; end of file or an error stops early, and the
    // resize keeps only the bytes read.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

TFolderFile TFolder::Create(const std::string& name, bool& taken, std::string& why, bool locked) {
  TFolderFile file;
  const int dir = static_cast<int>(handle_);
  // A locked file is made under a name of its own, locked, then named.
  const std::string made = locked ? name + ".new" : name;
  auto make = [&] {
    return ::openat(dir, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  };
  int opened = make();
  // A ".new" that can be locked is held by no living process, so it is removed and made again,
  // once.
  if (opened < 0 && locked && errno == EEXIST && TryLock(made).IsOpen()) {
    // Left by a run that died while it made it.
    ::unlinkat(dir, made.c_str(), 0);
    opened = make();
  }
  taken = opened < 0 && errno == EEXIST;
  if (opened < 0) {
    why = std::strerror(errno);
    return file;
  }
  Fd fd(opened);
  if (locked) {
    // The lock comes before the name, and RENAME_NOREPLACE keeps whatever already has that name;
    // on failure the ".new" is removed and Fd closes it.
    const bool named = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
                       ::renameat2(dir, made.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0;
    if (!named) {
      taken = errno == EEXIST;
      why = std::strerror(errno);
      ::unlinkat(dir, made.c_str(), 0);
      return file;
    }
  }
  file.handle_ = fd.release();
  return file;
}

TFolderFile TFolder::TryLock(const std::string& name) {
  TFolderFile file;
  Fd fd(::openat(static_cast<int>(handle_), name.c_str(),
                 O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  // LOCK_NB fails at once when another holds the lock; the descriptor then closes with Fd and the
  // file comes back unopened.
  if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
    file.handle_ = fd.release();
  return file;
}

bool TFolder::Rename(const std::string& from, const std::string& to, bool& taken,
                     std::string& why) {
  const int dir = static_cast<int>(handle_);
  const bool done = ::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0;
  taken = !done && errno == EEXIST;
  if (!done) why = std::strerror(errno);
  return done;
}

bool TFolder::Replace(const std::string& from, const std::string& to, std::string& why) {
  const int dir = static_cast<int>(handle_);
  // renameat puts `from` in place of whatever had the name in one step.
  if (::renameat(dir, from.c_str(), dir, to.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}

bool TFolder::Remove(const std::string& name) {
  // Flags 0 removes a link itself and fails on a folder.
  return ::unlinkat(static_cast<int>(handle_), name.c_str(), 0) == 0;
}

}  // namespace platform
