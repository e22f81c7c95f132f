#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/string_list.h"

namespace results {

inline constexpr const char* kScoreFileName = "Vantor.sav";
inline constexpr const char* kScoreSection = "USES";

// A write that did not happen; the message is "Unable to write to <path>".
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& path);
};

// $XDG_DATA_HOME/vantor/Vantor.sav, or ~/.local/share/vantor/Vantor.sav when
// XDG_DATA_HOME is unset, empty or relative. Either argument may be null.
std::string ScoreFilePath(const char* xdgDataHome, const char* home);
// The same from the environment (and the password database without HOME).
std::string DefaultScoreFilePath();

// A value as the score file's readers have always read it: decimal, or
// hexadecimal after "0x", "0X" or "$"; anything else gives `def`.
int ReadIntegerValue(std::string_view text, int def);

// The score file as an INI file. Reads never fail: a file that is missing
// or unreadable reads as empty. A write re-reads the file under a lock,
// changes or appends one line and replaces the file atomically, keeping
// every other byte; it throws EWriteError when it cannot.
class TScoreFile {
 public:
  explicit TScoreFile(std::string path) : path_(std::move(path)) {}

  const std::string& FileName() const { return path_; }

  // Clears `keys` and fills it with the section's key names in file order,
  // each name once (keys match without letter case).
  void ReadSection(std::string_view section, platform::TStringList& keys);
  int ReadInteger(std::string_view section, std::string_view key, int def);
  void WriteInteger(std::string_view section, std::string_view key, int value);

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  const std::vector<Entry>& Entries();

  std::string path_;
  // Parsed on the first read; an instance lives for one fill of the table.
  std::optional<std::vector<Entry>> entries_;
};

// Key names match ASCII letters without case, as profile files always have.
bool SameKey(std::string_view a, std::string_view b);

// The file's bytes with `key` in `section` set to `value`: the first
// matching line keeps its key and gets the new value; otherwise a line is
// added at the end of the section, or the section at the end of the file.
std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace results
