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

// Scripted keys for a headless run, by tick: lines "TICK KEY down|up", KEY a
// virtual-key number or a name (Space, Enter, Esc, Left, Up, A, 1, Num8,
// Backslash, ...). Blank lines and lines starting with # are skipped.
class KeyScript {
 public:
  // Throws std::runtime_error naming the first bad line and what in it is wrong.
  static KeyScript Parse(std::istream& in);

  const std::vector<KeyEvent>& At(long long tick) const;

 private:
  std::map<long long, std::vector<KeyEvent>> events_;
};

// The code of a key name or number, if it is one.
std::optional<int> KeyCode(const std::string& name);

}  // namespace app
