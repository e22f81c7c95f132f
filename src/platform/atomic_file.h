#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Small files read whole and changed in one step, for the one file the game
// keeps between runs. Each system has its own implementation file; the
// names of the temporary files are shared by all of them.
namespace platform {

// A file read whole, or why it was not.
struct TFileContents {
  enum class TState { Read, Missing, Refused };
  TState State = TState::Missing;
  std::string Bytes;
  // For Refused: the cause in words, such as "not a regular file".
  std::string Why;

  static TFileContents Refused(std::string why);
  // The refusal of a file over `limit` bytes: "larger than 16 MB".
  static TFileContents TooLarge(std::size_t limit);
};

// Reads `path` (following links) when it is a regular file of at most
// `limit` bytes. Never waits on a fifo or a device, and never reads more
// than `limit` + 1 bytes. A path that names nothing is Missing.
TFileContents ReadWholeFile(const std::string& path, std::size_t limit);

// What an update does with a file that is there but cannot be read.
enum class TUnreadable {
  Keep,     // stops: it may hold what must not be lost
  Replace,  // writes a fresh file in its place; a folder there stays
};

// Replaces the contents of `path` by `change(current contents)` so that a
// crash at any moment leaves either the old file or the new one:
// - makes the file's folder when it is missing;
// - holds an exclusive lock on `path` + ".lock" throughout, waiting for it
//   at most `lockWait`, so that two programs updating at once lose nothing;
// - reads the current contents as ReadWholeFile does (a missing file gives
//   no bytes; a refusal stops the update before anything is written, or
//   with TUnreadable::Replace gives no bytes too);
// - when `path` is a link, changes the file it leads to;
// - keeps the file's permissions, or gives a new file (and one that
//   replaces an unreadable file) those the system's defaults say;
// - removes what earlier updates that died midway left behind, and
//   nothing else.
// Returns false, with the cause in words in `why`, when any step failed;
// the file is then as it was.
bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds lockWait,
                          const std::function<std::string(const std::string&)>& change,
                          TUnreadable unreadable, std::string& why);

// Waits at most `wait` for `lock`, a blocking call that takes a lock and
// says whether it did. The call runs on a thread of its own, since a
// blocking lock has no time limit, and trying again now and then loses to
// a program that takes the lock back at once. True when it got the lock in
// time. Otherwise `release` runs exactly once: at once, or, when the caller
// gave up first, on that thread as soon as the call returns.
bool LockWithin(std::chrono::milliseconds wait, std::function<bool()> lock,
                std::function<void()> release);

// The temporary file of one update of the file named `fileName` (a name,
// not a path): "." + fileName + "." + 16 lowercase hex digits of `tag` +
// ".vantor-part", a name no person would choose for a file of their own.
std::string TemporaryName(std::string_view fileName, std::uint64_t tag);
// Whether `candidate` (a name, not a path) has exactly that pattern.
bool IsTemporaryName(std::string_view candidate, std::string_view fileName);

// The steps every system's update takes under the lock (atomic_file.cpp).
// Removes the temporary files that updates of `path` which died midway
// left: only the holder of the lock makes one, so every one is an orphan.
void RemoveOrphans(const std::string& path);
// Writes `contents` to a temporary file beside `path` and renames it over
// `path`, so that a failure midway leaves the old file; `mode` and
// `durable` as in TPartWrite.
bool ReplaceContents(const std::string& path, std::string_view contents, int mode, bool durable,
                     std::string& why);

}  // namespace platform
