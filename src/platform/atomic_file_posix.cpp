#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/fd_posix.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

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
  RemoveOrphans(target.string());
  return ReplaceContents(target.string(), change(now.Bytes),
                         exists ? static_cast<int>(old.st_mode & 07777) : -1, true, why);
}

}  // namespace platform
