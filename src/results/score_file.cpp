#include "results/score_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace results {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end)
// its line break ("\n", "\r\n" or nothing on the last line).
struct RawLine {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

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

Meaning Interpret(std::string_view content) {
  const std::string_view t = Trim(content);
  Meaning m;
  if (t.empty() || t.front() == ';') return m;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    m.kind = Meaning::Section;
    m.name =
        Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return m;
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return m;
  m.name = Trim(t.substr(0, eq));
  if (m.name.empty()) return m;
  m.kind = Meaning::Key;
  m.value = Trim(t.substr(eq + 1));
  // A value in matching quotes is read without them.
  if (m.value.size() >= 2 && (m.value.front() == '"' || m.value.front() == '\'') &&
      m.value.back() == m.value.front())
    m.value = m.value.substr(1, m.value.size() - 2);
  return m;
}

bool ReadWhole(const std::string& path, std::string& out, int& error) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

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
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

// Replaces a file with new contents so that a crash leaves either the old
// file or the new one: a temporary file beside it, flushed, then renamed.
void ReplaceFile(const std::string& path, std::string_view contents, mode_t mode) {
  const std::filesystem::path target(path);
  const std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  std::string temp =
      (std::filesystem::path(dir) / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw EWriteError(path);
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw EWriteError(path);
  }
  // The rename itself must reach the disk too.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Temporary files left by a writer that died mid-save. Only a writer that
// holds the lock makes one, so under the lock every one found is an orphan.
void RemoveOrphans(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string prefix = "." + target.filename().string() + ".";
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      std::filesystem::remove(entry.path(), ec);
  }
}

// Holds an exclusive lock on the file beside the score file for as long as
// it lives; every writer takes it, so no write is lost between two games.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EWriteError(path);
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        throw EWriteError(path);
      }
    }
  }
  ~WriteLock() { ::close(fd_); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

EWriteError::EWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

std::string ScoreFilePath(const char* xdgDataHome, const char* home) {
  std::filesystem::path base;
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else {
    // A relative XDG_DATA_HOME is invalid and is ignored.
    base = std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/") / ".local/share";
  }
  return (base / "vantor" / kScoreFileName).string();
}

std::string DefaultScoreFilePath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
  }
  return ScoreFilePath(std::getenv("XDG_DATA_HOME"), home);
}

int ReadIntegerValue(std::string_view text, int def) {
  int v = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2), v) ? v : def;
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1), v) ? v : def;
  return ParseDecimal(text, v) ? v : def;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

const std::vector<TScoreFile::Entry>& TScoreFile::Entries() {
  if (entries_) return *entries_;
  entries_.emplace();
  std::string bytes;
  int error = 0;
  if (!ReadWhole(path_, bytes, error)) return *entries_;
  std::string_view section;
  bool inSection = false;
  for (const RawLine& l : SplitLines(bytes, BodyStart(bytes))) {
    const Meaning m = Interpret(std::string_view(bytes).substr(l.begin, l.contentEnd - l.begin));
    if (m.kind == Meaning::Section) {
      section = m.name;
      inSection = true;
    } else if (m.kind == Meaning::Key && inSection) {
      entries_->push_back({std::string(section), std::string(m.name), std::string(m.value)});
    }
  }
  return *entries_;
}

void TScoreFile::ReadSection(std::string_view section, platform::TStringList& keys) {
  keys.BeginUpdate();
  keys.Clear();
  std::vector<std::string_view> seen;
  for (const Entry& e : Entries()) {
    if (!SameKey(e.section, section)) continue;
    bool dup = false;
    for (const std::string_view s : seen) dup = dup || SameKey(s, e.key);
    if (dup) continue;
    seen.push_back(e.key);
    keys.Add(e.key);
  }
  keys.EndUpdate();
}

int TScoreFile::ReadInteger(std::string_view section, std::string_view key, int def) {
  for (const Entry& e : Entries()) {
    if (SameKey(e.section, section) && SameKey(e.key, key)) return ReadIntegerValue(e.value, def);
  }
  return def;
}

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
      inSection = SameKey(m.name, section);
      inFirst = inSection && !haveInsert;
      if (inFirst) {
        haveInsert = true;
        insertAfter = l.end;
      }
      continue;
    }
    if (!inSection || m.kind != Meaning::Key) continue;
    if (SameKey(m.name, key)) {
      // Keep the key as the file spells it; only the value changes.
      const std::size_t eq = l.begin + content.find('=');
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
  if (!out.empty() && out.back() != '\n' && out.size() > BodyStart(bytes)) out += eol;
  out += "[" + std::string(section) + "]" + eol + line + eol;
  return out;
}

void TScoreFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  if (key.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("a key cannot hold a line break");
  entries_.reset();
  const std::filesystem::path target(path_);
  std::error_code ec;
  if (!target.parent_path().empty()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) throw EWriteError(path_);
  }
  const WriteLock lock(path_);
  std::string bytes;
  int error = 0;
  mode_t mode = 0644;
  if (ReadWhole(path_, bytes, error)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  } else if (error != ENOENT) {
    // An unreadable file must not be replaced by one holding a single line.
    throw EWriteError(path_);
  }
  RemoveOrphans(path_);
  ReplaceFile(path_, WithValue(bytes, section, key, std::to_string(value)), mode);
}

}  // namespace results
