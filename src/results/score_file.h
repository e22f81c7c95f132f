#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/string_list.h"
#include "util/ini_text.h"

namespace results {

inline constexpr const char* kScoreFileName = "Vantor.sav";
inline constexpr const char* kScoreSection = "USES";
// No real table comes near it; a larger file is refused, never read whole.
inline constexpr std::size_t kScoreFileLimit = std::size_t{16} << 20;

// A write that did not happen; the message is "Unable to write to <path>".
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& path);
};

// Where the score file lives on this system (platform::UserFilePath): on
// Linux $XDG_DATA_HOME/vantor/Vantor.sav, or ~/.local/share/vantor/Vantor.sav
// when XDG_DATA_HOME is unset, empty or relative; on Windows
// %APPDATA%\Vantor\Vantor.sav.
std::string DefaultScoreFilePath();

// The score file as an INI file, in UTF-8, Windows-1252 or UTF-16 with a
// byte-order mark (text_encoding.h). A missing file reads as empty. A write
// re-reads the file under a lock, changes or appends one line and replaces
// the file atomically, keeping every other byte; it throws EWriteError when
// it cannot. UTF-16 is written back as UTF-16; UTF-16 that does not decode
// is refused as a file that cannot be read is.
class TScoreFile {
 public:
  explicit TScoreFile(std::string path) : path_(std::move(path)) {}

  // Why the file could not be read ("Unable to read <path>: <cause>"); empty
  // when it was read or is missing. A file that cannot be read reads as
  // empty and is never written over.
  const std::string& ReadError();

  // Clears `keys` and fills it with the section's key names in file order,
  // each name once (keys match without letter case).
  void ReadSection(std::string_view section, platform::TStringList& keys);
  int ReadInteger(std::string_view section, std::string_view key, int def);
  void WriteInteger(std::string_view section, std::string_view key, int value);

 private:
  const TIniText& Text();

  std::string path_;
  // Read on the first use; an instance lives for one fill of the table.
  std::optional<TIniText> text_;
  std::string readError_;
};

}  // namespace results
