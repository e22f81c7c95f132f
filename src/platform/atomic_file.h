#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Small files read whole and changed in one step, for the one file the game
// keeps between runs. Each system has its own implementation file.
namespace platform {

// A file read whole, or why it was not.
struct TFileContents {
  enum class TState { Read, Missing, Refused };
  TState State = TState::Missing;
  std::string Bytes;
  // For Refused: the cause in words, such as "not a regular file".
  std::string Why;
};

// Reads `path` whole. A path that names nothing is Missing.
TFileContents ReadWholeFile(const std::string& path, std::size_t limit);

// Replaces the contents of `path` by `change(current contents)` so that a
// crash at any moment leaves either the old file or the new one:
// - makes the file's folder when it is missing;
// - holds an exclusive lock on `path` + ".lock" throughout, so that two
//   programs updating at once lose nothing;
// - reads the current contents as ReadWholeFile does (a missing file gives
//   no bytes; any refusal stops the update before anything is written);
// - keeps the file's permissions;
// - removes what earlier updates that died midway left behind.
// Returns false when any step failed; the file is then as it was.
bool UpdateFileAtomically(const std::string& path, std::size_t limit,
                          std::chrono::milliseconds lockWait,
                          const std::function<std::string(const std::string&)>& change);

}  // namespace platform
