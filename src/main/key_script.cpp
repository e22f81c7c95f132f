/*
 * Turns a keys script into key events keyed by tick, and resolves each key word to a virtual-key
 * code. Parse reads the stream line by line and skips blank lines and lines whose first word
 * starts with '#'. It calls KeyCode for each KEY word and throws on the first bad line, with that
 * line's number. At then hands back one tick's events in the order the file gave them.
 */
#include "main/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "main/quote.h"
#include "main/whole_number.h"
#include "platform/input.h"

namespace app {
namespace {

// Lowers each byte as unsigned char, because std::tolower on a negative char is undefined. Bytes
// outside ASCII pass through as they are in the "C" locale.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// A name made only of digits is a number: "7" gives the code of the '7' key ('0' + 7), "65" gives
// 65, and "0" gives '0'. "300" and "-5" give nothing, since they fall outside 1 to 255.
std::optional<int> KeyCode(const std::string& name) {
  namespace vk = platform::vk;
  int number = 0;
  // from_chars must consume the whole name, so "12a" is tried as a name instead. A number too
  // large for int also fails here and then finds no name.
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (ec == std::errc() && ptr == name.data() + name.size()) {
    // A single digit names the digit key, like the letters name theirs.
    if (name.size() == 1) return '0' + number;
    if (number >= 1 && number <= 255) return number;
    return std::nullopt;
  }
  // A single letter names its key in upper case, so "a" and "A" both give 'A'.
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  static const std::pair<const char*, int> kNames[] = {
      {"space", vk::Space},   {"enter", vk::Enter},
      {"return", vk::Enter},  {"esc", vk::Escape},
      {"escape", vk::Escape}, {"left", vk::Left},
      {"right", vk::Right},   {"up", vk::Up},
      {"down", vk::Down},     {"num2", vk::Numpad2},
      {"num4", vk::Numpad4},  {"num6", vk::Numpad6},
      {"num8", vk::Numpad8},  {"backslash", vk::Backslash},
      {"f2", vk::F2},         {"shift", vk::Shift},
      {"ctrl", vk::Control},
  };
  // Names compare in lower case, so "SPACE", "Space" and "space" all match. A name missing from
  // the table gives nothing.
  const std::string lower = Lower(name);
  for (const auto& [n, code] : kNames) {
    if (lower == n) return code;
  }
  return std::nullopt;
}

KeyScript KeyScript::Parse(std::istream& in) {
  KeyScript script;
  std::string line;
  long long lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error("line " + std::to_string(lineNo) + ": " + what);
    };
    std::istringstream words(line);
    std::string tickText;
    // The extraction fails on a line that is empty or only whitespace. '#' is tested on the first
    // word, so an indented comment is skipped too.
    if (!(words >> tickText) || tickText[0] == '#') continue;
    std::string why;
    const std::optional<long long> tick =
        WholeNumber(tickText, 1LL, std::numeric_limits<long long>::max(), why);
    if (!tick) fail("the tick " + why);
    std::string key;
    if (!(words >> key)) fail("no key after the tick; expected 'TICK KEY down|up'");
    const std::optional<int> code = KeyCode(key);
    if (!code) fail("no key is named " + Quoted(key) + " (a name such as Space, or 1 to 255)");
    std::string state;
    if (!(words >> state)) fail("no down or up after the key");
    const std::string st = Lower(state);
    if (st != "down" && st != "up") fail("the key goes down or up, not " + Quoted(state));
    std::string extra;
    if (words >> extra) fail(Quoted(extra) + " after down or up; one key a line");
    // Events for one tick keep the file's order, repeats included. The map lets ticks appear in
    // any order in the file.
    script.events_[*tick].push_back({*code, st == "down"});
  }
  return script;
}

const std::vector<KeyEvent>& KeyScript::At(long long tick) const {
  // A tick with no events gets this shared empty list, so the returned reference stays valid after
  // the call.
  static const std::vector<KeyEvent> kNone;
  auto it = events_.find(tick);
  return it == events_.end() ? kNone : it->second;
}

}  // namespace app
