#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "main/options.h"
#include "platform/field_view.h"

namespace app {

// What the player chose in an earlier run, each only where the file says.
struct Settings {
  std::optional<bool> sound;
  std::optional<bool> window;
  std::optional<int> scale;  // 0: the largest whole scale that fits
  bool operator==(const Settings&) const = default;
};

// $XDG_CONFIG_HOME/vantor/vantor.conf, or ~/.config/vantor/vantor.conf.
std::string DefaultSettingsPath();

// The settings of an INI text, section [vantor]: sound = on|off, display =
// fullscreen|window, scale = fit|1..16 (1/0, yes/no, true/false also read
// as on/off). Other keys and sections are skipped. Nothing, with `why`,
// when a line or a known key's value is not understood.
std::optional<Settings> ParseSettings(std::string_view text, std::string& why);

// The file's settings. A missing file has none; an unreadable or damaged
// one has none either, and `err` gets one line saying why.
Settings LoadSettings(const std::string& path, std::ostream& err);

// Writes the values `changed` holds into the file in one step, keeping the
// rest of it; a damaged or unreadable file is replaced. False, with the
// cause in `why`, when it could not.
bool SaveSettings(const std::string& path, const Settings& changed, std::string& why);

// Saves the player's changes as they are made. A change that cannot be
// written is said on `err` with its cause, once a run: the next ones are
// tried again in silence.
class TSettingsWriter {
 public:
  TSettingsWriter(std::string path, std::ostream& err) : path_(std::move(path)), err_(&err) {}
  void Save(const Settings& changed);

 private:
  std::string path_;
  std::ostream* err_;
  bool said_ = false;
};

// How the window opens: an option on the command line wins over the file.
platform::TDisplayMode DisplayMode(const Options& o, const Settings& saved);

}  // namespace app
