#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Files written whole under a temporary name (a part file) beside their
// target and then renamed over it, so that the target is the old file or
// the new one and never half of one; and the part files that writers which
// died left behind, cleared. Each system has its own implementation file;
// the names are shared (part_file.cpp).
namespace platform {

// A writer's part file for `name`: "." + name + "." + tag + suffix, hidden,
// and by its tag never another writer's.
std::string PartName(std::string_view name, std::string_view tag, std::string_view suffix);

// The name and the tag of `candidate` when it has that form, the tag being
// what follows the name's last dot; neither may be empty.
struct TPartNameParts {
  std::string_view name;
  std::string_view tag;
};
std::optional<TPartNameParts> SplitPartName(std::string_view candidate, std::string_view suffix);

// The name a path ends with, and the folder before it (empty for a bare
// name), split as the system splits them.
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

struct TPartWrite {
  // Several writers may write the same file at once: a part name is taken
  // only where nothing has it, and another is asked for when it was. Else
  // the part name is the writer's own, and one left by an earlier writer
  // of that name is written over.
  bool exclusive = false;
  // The file and then its new name reach the disk before it returns.
  bool durable = false;
  // The file's permissions (POSIX); -1 for those the umask leaves of 0666.
  int mode = -1;
  // Removed by RemovePartFileOnSignal should the program be ended while
  // the file is written.
  bool removeOnSignal = false;
};

// Writes `bytes` into a new file named `partName()` in the folder of
// `target` and renames it over `target`. On failure the part file is
// removed and the target is as it was: false, with the cause in `why`.
bool WriteThroughPartFile(const std::string& target, std::string_view bytes,
                          const std::function<std::string()>& partName, const TPartWrite& how,
                          std::string& why);

// Removes the plain files (no folders, no links) of `folder` whose names
// begin with "." and end with `suffix` that `left` says a writer that died
// left behind. A folder that cannot be read is left for a later time.
void RemoveLeftovers(const std::string& folder, std::string_view suffix,
                     const std::function<bool(const std::string& name)>& left);

// Makes `folder` where it is missing and makes sure a file can be written
// in it: false, with why in words (without the name), when not.
bool PrepareOutputFolder(const std::string& folder, std::string& why);

// While one lives, SIGTERM and SIGINT (on Windows Ctrl+C, Ctrl+Break and
// the console's closing) first remove the part file being written with
// `removeOnSignal`, then end the program as they would have.
class RemovePartFileOnSignal {
 public:
  RemovePartFileOnSignal();
  ~RemovePartFileOnSignal();
  RemovePartFileOnSignal(const RemovePartFileOnSignal&) = delete;
  RemovePartFileOnSignal& operator=(const RemovePartFileOnSignal&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
