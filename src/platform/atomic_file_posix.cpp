#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/atomic_file.h"
#include "platform/fd_posix.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? "." : file.parent_path();
}

// The file at the end of a chain of links, which need not exist yet; the
// path itself when it is no link. Empty for a loop.
fs::path Resolved(const fs::path& path) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return {};
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return {};
}

// A new temporary file beside `target`, created for writing only, with the
// permissions the umask leaves of 0666.
Fd CreateTemporary(const fs::path& target, std::string& temp) {
  std::random_device seed;
  std::mt19937_64 tags((std::uint64_t{seed()} << 32) ^ seed() ^ std::uint64_t(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = (FolderOf(target) / TemporaryName(target.filename().string(), tags())).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return Fd(fd);
  }
  return Fd(-1);
}

// Writes `contents` to a temporary file beside `target` and renames it over
// the target, so that a crash leaves either the old file or the new one.
bool ReplaceFile(const fs::path& target, std::string_view contents, const struct stat* old,
                 std::string& why) {
  std::string temp;
  Fd fd = CreateTemporary(target, temp);
  if (fd.get() < 0) {
    why = std::strerror(errno);
    return false;
  }
  errno = 0;
  bool ok = (old == nullptr || ::fchmod(fd.get(), old->st_mode & 07777) == 0) &&
            WriteAll(fd.get(), contents) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (!ok) why = errno != 0 ? std::strerror(errno) : "the disk took nothing more";
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const Fd dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

// Temporary files left by an update that died midway. Only the holder of
// the lock makes one, so under the lock every one found is an orphan; only
// regular files of exactly that pattern are taken.
void RemoveOrphans(const fs::path& target) {
  const std::string name = target.filename().string();
  std::error_code ec;
  // Stepped with an error code: a folder that cannot be listed leaves the
  // orphans for a later save rather than failing this one.
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    if (!IsTemporaryName(entry.filename().string(), name)) continue;
    struct stat st {};
    if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(entry.c_str());
  }
}

// Takes the exclusive lock on `lockPath` that every updater of the file
// takes, waiting for it at most `wait`.
Fd Lock(const std::string& lockPath, std::chrono::milliseconds wait, std::string& why) {
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = "cannot lock it: " + std::string(std::strerror(errno));
    return Fd(-1);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Fd(fd);
  if (errno != EWOULDBLOCK) {
    why = "cannot lock it: " + std::string(std::strerror(errno));
    ::close(fd);
    return Fd(-1);
  }
  const bool locked = LockWithin(
      wait,
      [fd] {
        int r = 0;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        return r == 0;
      },
      [fd] { ::close(fd); });
  if (!locked) why = "another program held its lock too long";
  return Fd(locked ? fd : -1);
}

}  // namespace

bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds lockWait,
                          const std::function<std::string(const std::string&)>& change,
                          TUnreadable unreadable, std::string& why) {
  if (const fs::path folder = fs::path(path).parent_path();
      !folder.empty() && !MakeFolders(folder.string(), why))
    return false;
  const Fd lock = Lock(path + ".lock", lockWait, why);
  if (lock.get() < 0) return false;
  const fs::path target = Resolved(path);
  if (target.empty()) {
    why = std::strerror(ELOOP);
    return false;
  }
  const TFileContents now = ReadWholeFile(target.string(), limit);
  if (now.State == TFileContents::TState::Refused) {
    // A file that cannot be read must not be replaced by one holding a
    // single change, unless it holds nothing to lose; a folder cannot be.
    struct stat st {};
    if (unreadable == TUnreadable::Keep ||
        (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
      why = now.Why;
      return false;
    }
  }
  struct stat old {};
  const bool exists = now.State == TFileContents::TState::Read && ::stat(target.c_str(), &old) == 0;
  RemoveOrphans(target);
  return ReplaceFile(target, change(now.Bytes), exists ? &old : nullptr, why);
}

}  // namespace platform
