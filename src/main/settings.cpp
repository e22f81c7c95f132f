/*
 * Reads and writes the player's saved choices (sound, display, scale) as keys of the [vantor]
 * section of an INI text. ParseSettings first checks that every line is a header, a key=value
 * pair, a comment or blank, and then reads the three known keys, so any bad line or value rejects
 * the whole text. LoadSettings turns a missing file into empty settings, and any refusal or parse
 * failure into empty settings plus one line on `err`. SaveSettings patches only the keys a
 * Settings holds, inside an atomic update that starts from empty text when the current text does
 * not parse. DisplayMode lets command-line options win over the saved values.
 */
#include "main/settings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "results/score_file.h"
#include "util/ini_text.h"
#include "util/lock_wait.h"
#include "util/quote.h"
#include "util/whole_number.h"

namespace app {
namespace {

constexpr const char* kSection = "vantor";
// 64 KiB, used both as the read limit for loading and for updates; a larger file is refused.
constexpr std::size_t kReadLimit = std::size_t{64} << 10;

// A value or line without the white space around it.
std::string_view Trimmed(std::string_view s) { return results::Trimmed(s, results::kWhiteSpace); }

// Each line a section header, "key=value", a comment or blank: the number
// of the first line that is none of them, or 0.
std::size_t FirstStrayLine(std::string_view text) {
  // For "a=1\nfoo\n" the result is 2; a final newline ends the loop without counting an empty
  // extra line.
  std::size_t lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') continue;
    // A line that starts with '=' has no key, so "=x" counts as stray.
    if (line.find('=') != std::string_view::npos && line[0] != '=') continue;
    return lineNo;
  }
  return 0;
}

std::optional<bool> Switch(std::string_view value) {
  // Case and surrounding white space are ignored, so " ON " reads as true; any other word gives
  // nothing.
  const std::string v = AsciiLowered(Trimmed(value));
  if (v == "on" || v == "1" || v == "yes" || v == "true") return true;
  if (v == "off" || v == "0" || v == "no" || v == "false") return false;
  return std::nullopt;
}

// Only the fields `changed` holds replace their keys, and all other text stays as it was; a scale
// of 0 is written as "fit" and 3 as "3".
std::string SettingsText(std::string_view current, const Settings& changed) {
  std::string text(current);
  if (changed.sound)
    text = results::WithValue(text, kSection, "sound", *changed.sound ? "on" : "off");
  if (changed.window)
    text = results::WithValue(text, kSection, "display", *changed.window ? "window" : "fullscreen");
  if (changed.scale)
    text = results::WithValue(text, kSection, "scale",
                              *changed.scale == 0 ? "fit" : std::to_string(*changed.scale));
  return text;
}

}  // namespace

std::string DefaultSettingsPath() {
  return platform::UserFilePath(platform::TUserFile::Config, "vantor.conf");
}

std::optional<Settings> ParseSettings(std::string_view text, std::string& why) {
  // Checked before the INI is parsed, so a stray line is reported rather than silently skipped.
  if (const std::size_t line = FirstStrayLine(text); line != 0) {
    why = "line " + std::to_string(line) + " is neither [section] nor key=value";
    return std::nullopt;
  }
  const results::TIniText ini(text);
  Settings s;
  // Sets `why` and returns nothing, so each caller can end with `return bad(...)`.
  auto bad = [&why](const char* key, const std::string& value) -> std::optional<Settings> {
    why = std::string(key) + " cannot be " + Quoted(Trimmed(value));
    return std::nullopt;
  };
  if (const std::string* v = ini.Value(kSection, "sound")) {
    s.sound = Switch(*v);
    if (!s.sound) return bad("sound", *v);
  }
  if (const std::string* v = ini.Value(kSection, "display")) {
    const std::string d = AsciiLowered(Trimmed(*v));
    if (d != "window" && d != "fullscreen") return bad("display", *v);
    s.window = d == "window";
  }
  if (const std::string* v = ini.Value(kSection, "scale")) {
    std::string unused;
    if (AsciiLowered(Trimmed(*v)) == "fit") {
      s.scale = 0;
    } else if (const auto n = WholeNumber(Trimmed(*v), 1, kMaxScale, unused)) {
      s.scale = *n;
    } else {
      return bad("scale", *v);
    }
  }
  return s;
}

Settings LoadSettings(const std::string& path, std::ostream& err) {
  const platform::TFileContents file = platform::ReadWholeFile(path, kReadLimit);
  // Having no file is normal on a first run, so it gets no message.
  if (file.State == platform::TFileContents::TState::Missing) return {};
  // Starts with the read's refusal, and ParseSettings overwrites it when the text itself is bad.
  std::string why = file.Why;
  if (file.State == platform::TFileContents::TState::Read) {
    if (std::optional<Settings> s = ParseSettings(file.Bytes, why)) return *s;
  }
  err << "vantor: settings file " << QuotedPath(path) << " ignored: " << why << '\n';
  return {};
}

bool SaveSettings(const std::string& path, const Settings& changed, std::string& why) {
  // A file that cannot be read holds no choice of the player's worth keeping.
  return platform::UpdateFileAtomically(
      path, kReadLimit, results::kLockWait,
      [&](const std::string& current) {
        std::string unused;
        // Damaged text is dropped, and the changes are written into an empty text instead.
        const bool readable = ParseSettings(current, unused).has_value();
        return SettingsText(readable ? current : "", changed);
      },
      platform::TUnreadable::Replace, why);
}

void TSettingsWriter::Save(const Settings& changed) {
  std::string why;
  // Reports only the first failure of this writer and retries later saves quietly.
  if (SaveSettings(path_, changed, why) || said_) return;
  *err_ << "vantor: cannot write the settings file " << QuotedPath(path_) << ": " << why << '\n';
  said_ = true;
}

platform::TDisplayMode DisplayMode(const Options& o, const Settings& saved) {
  platform::TDisplayMode mode;
  // --window forces a window and --fullscreen forces full screen; without either the saved choice
  // decides, defaulting to full screen.
  mode.Windowed = o.window || (!o.fullscreen && saved.window.value_or(false));
  // A command-line scale other than 0 wins; otherwise the saved scale is used, or 0 (fit) when
  // none was saved.
  mode.Scale = o.scale != 0 ? o.scale : saved.scale.value_or(0);
  return mode;
}

}  // namespace app
