/*
 * Turns key lines into key events and back. KeyCode and KeyName translate between key words and
 * virtual-key codes through one name table. ScriptReader splits a stream into numbered,
 * non-comment lines of words and checks a line's tick and key. KeyScript::Parse drives the reader
 * over the whole stream and files each event under its tick.
 */
#include "replay/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/input.h"
#include "util/quote.h"
#include "util/whole_number.h"

namespace app {
namespace {

namespace vk = platform::vk;

// The table is searched in order. Several names may share a code, and KeyName gives the first one,
// so Enter reads back as Enter and Escape as Esc.
const std::pair<const char*, int> kNames[] = {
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

}  // namespace

std::optional<int> KeyCode(const std::string& name) {
  int number = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The whole word must be a number; a word such as 12a falls through to the names.
  if (ec == std::errc() && ptr == name.data() + name.size()) {
    // A single digit names the digit key, like the letters name theirs.
    if (name.size() == 1) return '0' + number;
    // Longer numbers are codes from 1 to 255: 065 gives 65, while 00 and 300 give nothing.
    if (number >= 1 && number <= 255) return number;
    return std::nullopt;
  }
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  const std::string lower = AsciiLowered(name);
  for (const auto& [n, code] : kNames) {
    if (lower == n) return code;
  }
  return std::nullopt;
}

std::string KeyName(int code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(code));
  for (const auto& [n, c] : kNames) {
    if (c == code) {
      std::string name = n;
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      return name;
    }
  }
  // Three digits: a lone digit would name the digit key.
  std::string digits = std::to_string(code);
  // The code is padded to three digits: 9 gives 009, which KeyCode reads back as 9.
  return std::string(3 - std::min<std::size_t>(digits.size(), 3), '0') + digits;
}

bool ScriptReader::NextLine(std::string& line) {
  if (rest_.empty()) {
    if (!std::getline(*in_, rest_)) return false;
    // getline drops the line end; the appended LF marks it again, so the search below always finds
    // a break.
    rest_ += '\n';
  }
  // Lines may end in CR LF, LF or CR alone, as editors of every system write them.
  const std::size_t cut = rest_.find_first_of("\r\n");
  line.assign(rest_, 0, cut);
  // A CR followed by LF is one break. A CR with more text after it splits the stream's line in
  // two, and the rest stays in rest_.
  const bool crlf = rest_[cut] == '\r' && cut + 1 < rest_.size() && rest_[cut + 1] == '\n';
  rest_.erase(0, cut + (crlf ? 2 : 1));
  return true;
}

bool ScriptReader::Next(std::vector<std::string>& words) {
  std::string line;
  while (NextLine(line)) {
    // Every line read is counted, blank and comment lines too, so Fail names the line as an editor
    // shows it.
    ++lineNo_;
    words.clear();
    std::istringstream split(line);
    for (std::string w; split >> w;) words.push_back(std::move(w));
    if (!words.empty() && words[0][0] != '#') return true;
  }
  return false;
}

void ScriptReader::Fail(const std::string& what) const {
  throw std::runtime_error("line " + std::to_string(lineNo_) + ": " + what);
}

long long ScriptReader::Tick(const std::vector<std::string>& words, long long min) const {
  std::string why;
  const std::optional<long long> tick =
      WholeNumber(words[0], min, std::numeric_limits<long long>::max(), why);
  if (!tick) Fail("the tick " + why);
  return *tick;
}

KeyEvent ScriptReader::Key(const std::vector<std::string>& words) const {
  if (words.size() < 2) Fail("no key after the tick; expected 'TICK KEY down|up'");
  const std::optional<int> code = KeyCode(words[1]);
  if (!code)
    Fail("no key is named " + Quoted(words[1]) +
         " (a name such as Space, A or 7, or a key number 01 to 255)");
  if (words.size() < 3) Fail("no down or up after the key");
  const std::string st = AsciiLowered(words[2]);
  if (st != "down" && st != "up") Fail("the key goes down or up, not " + Quoted(words[2]));
  if (words.size() > 3) Fail(Quoted(words[3]) + " after down or up; one key a line");
  return {*code, st == "down"};
}

KeyScript KeyScript::Parse(std::istream& in) {
  KeyScript script;
  ScriptReader reader(in);
  for (std::vector<std::string> words; reader.Next(words);) {
    const long long tick = reader.Tick(words, 1);
    // Lines for the same tick keep their file order. Ticks may come in any order, since the map
    // sorts them.
    script.Add(tick, reader.Key(words));
  }
  return script;
}

const std::vector<KeyEvent>& KeyScript::At(long long tick) const {
  static const std::vector<KeyEvent> kNone;
  auto it = events_.find(tick);
  return it == events_.end() ? kNone : it->second;
}

}  // namespace app
