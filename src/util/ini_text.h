#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text rules of the INI files the game keeps (the score file, the
// settings), on bytes alone: how lines read, how names match, how a value
// reads and how one value is changed in place.
namespace results {

// The blanks a line's name and value are read without: spaces and tabs, as
// the profile functions read them. A name the player types is stored
// without them too, as it would not read back with them.
inline constexpr std::string_view kLineBlanks = " \t";
// ASCII's white space, which the settings also drop around a value: a
// carriage return or form feed left on the last line is no part of it.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// `text` without the `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks);

// A value as the score file's readers have always read it: decimal, or
// hexadecimal after "0x", "0X" or "$"; anything else gives `def`.
int ReadIntegerValue(std::string_view text, int def);

// Key and section names match without letter case, as profile files always
// have: for every letter, by Unicode's simple case folding.
bool SameKey(std::string_view a, std::string_view b);

// The key lines of an INI text, by section, names in UTF-8 (NameText). Lines that are neither a
// section header nor "key=value" (comments, blanks, junk) are skipped, as
// are keys before the first header.
class TIniText {
 public:
  explicit TIniText(std::string_view bytes);

  // The section's key names in file order, each once in its first
  // spelling (keys match without letter case).
  std::vector<std::string> Keys(std::string_view section) const;
  // The value of the key's first line in the section, or null.
  const std::string* Value(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
    bool first;  // the first line of its key in its section
  };
  std::vector<Entry> entries_;
  // Folded section, a line break (which no name holds), folded key: the
  // position of that key's first line.
  std::unordered_map<std::string, std::size_t> index_;
};

// The bytes with `key` in `section` set to `value`: the first line whose
// name reads as `key` (NameText) keeps the file's spelling of it and gets
// the new value; otherwise a line is added at the end
// of the section's first part, or the section at the end of the text. Every
// other byte is kept.
std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace results
