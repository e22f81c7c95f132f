/*
 * Reads and edits INI text as raw bytes. Lines are split with their breaks kept, each line is read
 * as a section header, a key or neither, and names are matched by case folding. TIniText indexes
 * the first line of every key in each section for lookups. WithValue scans the bytes again to
 * change one value or insert a line, copying every other byte. Both skip a leading UTF-8
 * byte-order mark, and WithValue keeps it in its output.
 */
#include "util/ini_text.h"

#include <cstdint>

#include "util/case_fold.h"
#include "util/text_encoding.h"

namespace results {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end)
// its line break ("\n", "\r\n" or nothing on the last line).
struct RawLine {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

// Starting at `start` keeps a byte-order mark outside every line, and a text that ends in '\n'
// gives no empty last line; "a\r\nb" gives {0,1,3} and {3,4,4}.
std::vector<RawLine> SplitLines(std::string_view bytes, std::size_t start) {
  std::vector<RawLine> lines;
  std::size_t pos = start;
  while (pos < bytes.size()) {
    const std::size_t nl = bytes.find('\n', pos);
    RawLine l;
    l.begin = pos;
    if (nl == std::string_view::npos) {
      l.contentEnd = l.end = bytes.size();
    } else {
      l.end = nl + 1;
      // The nl > pos test keeps a line that is a lone '\n' from reading the byte before it.
      l.contentEnd = nl > pos && bytes[nl - 1] == '\r' ? nl - 1 : nl;
    }
    lines.push_back(l);
    pos = l.end;
  }
  return lines;
}

std::size_t BodyStart(std::string_view bytes) {
  return bytes.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
}

// What a line means to the reader.
struct Meaning {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;   // section name or key
  std::string_view value;  // for keys
};

// An unclosed '[' still makes a header whose name runs to the line's end; text after ']' is
// ignored.
Meaning Interpret(std::string_view content) {
  const std::string_view t = Trimmed(content, kLineBlanks);
  Meaning m;
  // ';' starts a comment only as the first non-blank character of the line.
  if (t.empty() || t.front() == ';') return m;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    m.kind = Meaning::Section;
    m.name =
        Trimmed(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1),
                kLineBlanks);
    return m;
  }
  const std::size_t eq = t.find('=');
  // A line with no '=' and no '[' reads as neither a header nor a key, as does one whose name is
  // blank.
  if (eq == std::string_view::npos) return m;
  m.name = Trimmed(t.substr(0, eq), kLineBlanks);
  if (m.name.empty()) return m;
  m.kind = Meaning::Key;
  m.value = Trimmed(t.substr(eq + 1), kLineBlanks);
  // A value in matching quotes is read without them.
  if (m.value.size() >= 2 && (m.value.front() == '"' || m.value.front() == '\'') &&
      m.value.back() == m.value.front())
    m.value = m.value.substr(1, m.value.size() - 2);
  return m;
}

// Leading zeros are allowed because the value is checked after each digit rather than by the digit
// count; the check also stops a long run of digits from overflowing v.
bool ParseHex(std::string_view digits, int& out) {
  if (digits.empty()) return false;
  std::uint64_t v = 0;
  for (const char c : digits) {
    int d = 0;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * 16 + static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFu) return false;
  }
  // Eight digits fill all 32 bits: $FFFFFFFF is -1.
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

bool ParseDecimal(std::string_view text, int& out) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The cap is one past INT_MAX so that "-2147483648" gets through; the check after the sign is
    // applied then refuses "+2147483648".
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

// The section comes in already folded, and only the key is folded here.
std::string IndexKey(std::string_view foldedSection, std::string_view key) {
  return std::string(foldedSection) + '\n' + FoldedText(key);
}

}  // namespace

// When the text is all blanks, the result is an empty view at the end of `text`.
std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "0x" alone is too short for the hex branch and fails in ParseDecimal, and "$" alone fails in
// ParseHex; both give `def`.
int ReadIntegerValue(std::string_view text, int def) {
  int v = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2), v) ? v : def;
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1), v) ? v : def;
  return ParseDecimal(text, v) ? v : def;
}

bool SameKey(std::string_view a, std::string_view b) {
  // Exact equality is tested first so that identical names skip both foldings.
  return a == b || FoldedText(a) == FoldedText(b);
}

// Keys before any header are dropped. A header that comes again continues the same section, and a
// repeated key is stored but not indexed, so Value finds its first line.
TIniText::TIniText(std::string_view bytes) {
  std::string section;
  std::string foldedSection;
  bool inSection = false;
  for (const RawLine& l : SplitLines(bytes, BodyStart(bytes))) {
    const Meaning m = Interpret(bytes.substr(l.begin, l.contentEnd - l.begin));
    if (m.kind == Meaning::Section) {
      section = NameText(m.name);
      foldedSection = FoldedText(section);
      inSection = true;
    } else if (m.kind == Meaning::Key && inSection) {
      std::string key = NameText(m.name);
      // try_emplace inserts only the first time, and its bool marks whether this line is the key's
      // first.
      const bool first = index_.try_emplace(IndexKey(foldedSection, key), entries_.size()).second;
      entries_.push_back({section, std::move(key), std::string(m.value), first});
    }
  }
}

// A linear pass that matches each entry's stored spelling of its section exactly or folded, giving
// the keys in file order.
std::vector<std::string> TIniText::Keys(std::string_view section) const {
  const std::string folded = FoldedText(section);
  std::vector<std::string> keys;
  for (const Entry& e : entries_) {
    if (e.first && (e.section == section || FoldedText(e.section) == folded)) keys.push_back(e.key);
  }
  return keys;
}

const std::string* TIniText::Value(std::string_view section, std::string_view key) const {
  const auto found = index_.find(IndexKey(FoldedText(section), key));
  return found == index_.end() ? nullptr : &entries_[found->second].value;
}

// The first line break found is used for every line added, so a CRLF file stays CRLF; a file with
// no break gets "\n".
std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value) {
  const std::vector<RawLine> lines = SplitLines(bytes, BodyStart(bytes));
  std::string eol = "\n";
  for (const RawLine& l : lines) {
    if (l.end > l.contentEnd) {
      eol = std::string(bytes.substr(l.contentEnd, l.end - l.contentEnd));
      break;
    }
  }

  bool inSection = false;
  bool inFirst = false;  // inside the first header of the section
  bool haveInsert = false;
  std::size_t insertAfter = 0;  // end of that part's last key line, or of its header
  for (const RawLine& l : lines) {
    const std::string_view content = bytes.substr(l.begin, l.contentEnd - l.begin);
    const Meaning m = Interpret(content);
    if (m.kind == Meaning::Section) {
      // A later header of the same section enters it again, so a key found there is still changed;
      // only a line added goes into the first part.
      inSection = SameKey(NameText(m.name), section);
      inFirst = inSection && !haveInsert;
      if (inFirst) {
        haveInsert = true;
        insertAfter = l.end;
      }
      continue;
    }
    if (!inSection || m.kind != Meaning::Key) continue;
    if (SameKey(NameText(m.name), key)) {
      // Keep the key as the file spells it; only the value changes.
      const std::size_t eq = l.begin + content.find('=');
      // Everything after '=' up to the line break is replaced, so blanks or quotes around the old
      // value go with it.
      std::string out(bytes.substr(0, eq + 1));
      out += value;
      out += bytes.substr(l.contentEnd);
      return out;
    }
    if (inFirst) insertAfter = l.end;
  }

  const std::string line = std::string(key) + "=" + std::string(value);
  std::string out;
  if (haveInsert) {
    out = std::string(bytes.substr(0, insertAfter));
    // The section's last line may be the file's last, without a break.
    if (!out.empty() && out.back() != '\n') out += eol;
    out += line + eol;
    out += bytes.substr(insertAfter);
    return out;
  }
  out = std::string(bytes);
  // A body that holds only a byte-order mark gets no line break before the new header.
  if (!out.empty() && out.back() != '\n' && out.size() > BodyStart(bytes)) out += eol;
  out += "[" + std::string(section) + "]" + eol + line + eol;
  return out;
}

}  // namespace results
