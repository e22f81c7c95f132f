#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct KeyEvent {
  int code = 0;
  bool down = false;
};

// The one reader of keys files and replays: lines of words, blank lines
// and lines starting with # skipped, and the key line "TICK KEY down|up"
// both share. Errors throw std::runtime_error naming the line.
class ScriptReader {
 public:
  explicit ScriptReader(std::istream& in) : in_(&in) {}

  // The words of the next line that holds any; false at the end.
  bool Next(std::vector<std::string>& words);
  [[noreturn]] void Fail(const std::string& what) const;
  // words[0] as a tick from `min` on.
  long long Tick(const std::vector<std::string>& words, long long min) const;
  // words[1] and words[2] as "KEY down|up", and nothing after them.
  KeyEvent Key(const std::vector<std::string>& words) const;

 private:
  bool NextLine(std::string& line);

  std::istream* in_;
  std::string rest_;  // of the stream's line, after a CR that ended a line
  long long lineNo_ = 0;
};

// Scripted keys for a headless run, by tick: lines "TICK KEY down|up", KEY a
// virtual-key number or a name (Space, Enter, Esc, Left, Up, A, 1, Num8,
// Backslash, ...).
class KeyScript {
 public:
  // Throws std::runtime_error naming the first bad line and what in it is wrong.
  static KeyScript Parse(std::istream& in);

  void Add(long long tick, KeyEvent key) { events_[tick].push_back(key); }
  const std::vector<KeyEvent>& At(long long tick) const;
  const std::map<long long, std::vector<KeyEvent>>& All() const { return events_; }

 private:
  std::map<long long, std::vector<KeyEvent>> events_;
};

// The code of a key name or number, if it is one.
std::optional<int> KeyCode(const std::string& name);
// The word KeyCode reads back as `code` (1 to 255).
std::string KeyName(int code);

}  // namespace app
