#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A folder of the game's own and the plain files in it, named by name
// alone. Neither the folder nor a file in it is ever taken through a link:
// a link planted there is not followed, and when removed, it is the link
// that goes. Each system has its own implementation file.
namespace platform {

// A file of a folder open for writing; closed when it goes out of scope.
class TFolderFile {
 public:
  TFolderFile() = default;
  ~TFolderFile();
  TFolderFile(TFolderFile&& other) noexcept;
  TFolderFile& operator=(TFolderFile&& other) noexcept;
  TFolderFile(const TFolderFile&) = delete;
  TFolderFile& operator=(const TFolderFile&) = delete;

  bool IsOpen() const { return handle_ != kClosed; }
  // All of `bytes` at the end of what was written; false, with `why` in
  // words, when the system took less.
  bool Write(std::string_view bytes, std::string& why);
  // Asks the system to put what was written on the disk before it returns.
  void Sync();
  void Close();

 private:
  friend class TFolder;
  // A file descriptor, or a Windows HANDLE.
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

class TFolder {
 public:
  enum class TOpened { Open, Missing, Refused };
  struct TEntry {
    std::string name;
    std::uint64_t bytes = 0;
  };

  TFolder() = default;
  ~TFolder();
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;

  // Opens the folder at `path` (UTF-8), making it and those above it first
  // when `create` is set. Missing when there is none and it was not to be
  // made; Refused, with `why` in words, when it cannot be opened or is a
  // link. While open, the folder cannot be swapped for another.
  TOpened Open(const std::string& path, bool create, std::string& why);
  bool IsOpen() const { return handle_ != kClosed; }
  // `name` in the folder as a path for people to read.
  std::string PathOf(std::string_view name) const;

  // The plain files, in no particular order; links and folders are left out.
  std::vector<TEntry> Files() const;
  // A plain file's whole contents when it has at most `limit` bytes.
  std::optional<std::string> Read(const std::string& name, std::size_t limit) const;

  // A new file, made only where nothing has that name: `taken` tells when
  // something had. `locked`: it holds the lock TryLock asks for from before
  // it has its name until it is closed, so no one ever sees it unlocked.
  TFolderFile Create(const std::string& name, bool& taken, std::string& why, bool locked = false);
  // A plain file that is there, held with its lock while the result is
  // open; closed when it is missing or another holds the lock. A lock dies
  // with its process.
  TFolderFile TryLock(const std::string& name);
  // Gives `from` the name `to` unless something has it: `taken` tells.
  bool Rename(const std::string& from, const std::string& to, bool& taken, std::string& why);
  // Gives `from` the name `to` in one step, whatever had that name.
  bool Replace(const std::string& from, const std::string& to, std::string& why);
  bool Remove(const std::string& name);

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
  std::string path_;
};

}  // namespace platform
