#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/browser_storage.h"

// In a browser the files live in memory, and the folders mounted from the
// browser's storage (IndexedDB) are copied to and from it as a whole. An
// update brings in what is stored (another tab may have saved since), takes
// the browser's lock for the file so two tabs never interleave, changes the
// file in memory and stores it again before it says it is done.

// clang-format off
// The browser's lock named after the file, waited for at most `waitMs`;
// 1 when held. Where the browser has no locks (a single page, or Node) there
// is nobody to share with.
EM_ASYNC_JS(int, vantor_lock, (const char* path, int waitMs), {
  if (typeof navigator === 'undefined' || !navigator.locks) return 1;
  const name = 'vantor:' + UTF8ToString(path);
  Module.vantorUnlock = Module.vantorUnlock || {};
  return await new Promise(granted => {
    navigator.locks
        .request(name, {signal: AbortSignal.timeout(Math.max(waitMs, 1))},
                 () => new Promise(release => {
                   Module.vantorUnlock[name] = release;
                   granted(1);
                 }))
        .catch(() => granted(0));
  });
});

EM_JS(void, vantor_unlock, (const char* path), {
  const name = 'vantor:' + UTF8ToString(path);
  const release = Module.vantorUnlock && Module.vantorUnlock[name];
  if (release) {
    delete Module.vantorUnlock[name];
    release();
  }
});
// clang-format on

namespace platform {
namespace {

namespace fs = std::filesystem;

class BrowserLock {
 public:
  BrowserLock(const std::string& path, std::chrono::milliseconds wait)
      : path_(path), held_(vantor_lock(path.c_str(), static_cast<int>(wait.count())) == 1) {}
  ~BrowserLock() {
    if (held_) vantor_unlock(path_.c_str());
  }
  BrowserLock(const BrowserLock&) = delete;
  BrowserLock& operator=(const BrowserLock&) = delete;
  bool Held() const { return held_; }

 private:
  std::string path_;
  bool held_;
};

}  // namespace

bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds lockWait,
                          const std::function<std::string(const std::string&)>& change,
                          TUnreadable unreadable, std::string& why) {
  const BrowserLock lock(path, lockWait);
  if (!lock.Held()) {
    why = "another page held its lock too long";
    return false;
  }
  // Brought in first: bringing in the store drops what memory holds beyond
  // it, a folder made a moment before too.
  const bool persisted = InBrowserStorage(path);
  if (persisted && !BringInBrowserStorage()) {
    why = "the browser's storage cannot be read";
    return false;
  }
  std::error_code ec;
  if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
  }
  const TFileContents now = ReadWholeFile(path, limit);
  if (now.State == TFileContents::TState::Refused) {
    // A file that cannot be read must not be replaced by one holding a
    // single change, unless it holds nothing to lose; a folder cannot be.
    if (unreadable == TUnreadable::Keep || fs::is_directory(path, ec)) {
      why = now.Why;
      return false;
    }
  }
  if (!ReplaceContents(path, change(now.Bytes), -1, false, why)) return false;
  if (!persisted || StoreBrowserStorage()) return true;
  why = "the browser's storage refused it";
  // The browser kept nothing (a full quota): memory goes back to what is
  // stored, or the game would show what a reload loses.
  std::string ignored;
  if (now.State == TFileContents::TState::Missing) {
    ::unlink(path.c_str());
  } else {
    ReplaceContents(path, now.Bytes, -1, false, ignored);
  }
  return false;
}

}  // namespace platform
