/*
 * Parses the command-line arguments into Options and builds the help text from the same table.
 * ParseOptions looks each argument up in kOptions. A flag option sets its bool member; a value
 * option takes the next argument through ValueAfter and hands it to its Setter, which stores text
 * or a range-checked number. When --help and --version are both absent, kRules then checks the
 * combinations, and the first broken rule gives the error. kUsage appends OptionLines, so every
 * option in the table appears in the help.
 */
#include "main/options.h"

#include <cctype>
#include <limits>
#include <string>
#include <string_view>

#include "util/quote.h"
#include "util/whole_number.h"

namespace app {
namespace {

// Sets what an option's value says, or returns false with `error` set.
using Setter = bool (*)(Options& o, std::string_view flag, const std::string& value,
                        std::string& error);

// One option: what sets it, and its line in the help. An option either
// switches a flag or takes the value after it.
struct Option {
  std::string_view name;
  std::string_view alias;  // a second spelling, or empty
  // Every entry in kOptions fills exactly one of flag and set. ParseOptions tests flag first.
  bool Options::*flag;     // set by the option alone, or
  Setter set;              // given the value after it
  std::string_view value;  // the value's word in the help
  std::string_view help;   // lines after the first start with '\n'
};

// Stores the text as given and never fails. ValueAfter has already refused an empty value and one
// that looks like an option.
template <auto Field>
bool SetText(Options& o, std::string_view, const std::string& value, std::string&) {
  o.*Field = value;
  return true;
}

// WholeNumber checks the value against Min and Max. On failure the error is the flag followed by
// the reason, so "--frame-every 0" is refused because K starts at 1.
template <typename T, auto Field, T Min, T Max = std::numeric_limits<T>::max()>
bool SetNumber(Options& o, std::string_view flag, const std::string& value, std::string& error) {
  std::string why;
  const std::optional<T> n = WholeNumber(value, Min, Max, why);
  if (!n) {
    error = std::string(flag) + " " + why;
    return false;
  }
  o.*Field = *n;
  return true;
}

// The table's order is the order of the help lines. Find returns the first entry whose name or
// alias matches.
const Option kOptions[] = {
    {"--demo", "", &Options::demo, nullptr, "", "the demo pilot flies the ship"},
    {"--scale", "", nullptr, SetNumber<int, &Options::scale, 1, kMaxScale>, "N",
     "draw the field N times its size (default: the largest whole\n"
     "factor that fits the screen; 1 keeps it pixel for pixel)"},
    {"--window", "", &Options::window, nullptr, "",
     "play in an ordinary resizable window instead of full screen"},
    {"--fullscreen", "", &Options::fullscreen, nullptr, "",
     "play full screen, whatever the settings file says"},
    {"--scores", "", &Options::scores, nullptr, "",
     "print the Best Players table, best first, as\n"
     "'name<TAB>score' lines"},
    {"--replay", "", nullptr, SetText<&Options::replayFile>, "FILE",
     "play a recorded game in the window (Esc pauses, + and -\n"
     "change the speed); with --headless, as fast as it goes"},
    {"--replays", "", &Options::replays, nullptr, "",
     "list the kept replays, best first: date, score, level\nand file"},
    {"--recover", "", &Options::recover, nullptr, "",
     "finish the replays a crash cut off (each start does so\nby itself)"},
    {"--verify", "", nullptr, SetText<&Options::verifyFile>, "FILE",
     "play a replay again headless; say whether it comes to\nwhat it claims"},
    {"--headless", "", &Options::headless, nullptr, "",
     "run the game logic without window, sound or waiting"},
    {"--invulnerable", "", &Options::invulnerable, nullptr, "",
     "the ship takes no collision damage, as Backslash\ntoggles in play"},
    {"--ticks", "", nullptr, SetNumber<long long, &Options::ticks, 0>, "N",
     "number of game ticks to run (headless)"},
    {"--seed", "", nullptr, SetNumber<std::uint64_t, &Options::seed, 0>, "S",
     "fix every reseed of the random generator, so a run\nreplays exactly"},
    {"--keys", "", nullptr, SetText<&Options::keysFile>, "FILE",
     "scripted keys: lines 'TICK KEY down|up'; - reads\nstandard input"},
    {"--trace", "", &Options::trace, nullptr, "",
     "print one JSON line of game state after every tick"},
    {"--frames", "", nullptr, SetText<&Options::framesDir>, "DIR",
     "write the composed 800x600 frame as a BMP file into DIR"},
    {"--frame-every", "", nullptr, SetNumber<long long, &Options::frameEvery, 1>, "K",
     "write every K-th frame (default 1)"},
    {"--help", "-h", &Options::help, nullptr, "", "show this text"},
    {"--version", "", &Options::version, nullptr, "", "print the version"},
};

// Options that parse one by one but not together, in the order they are told.
struct Rule {
  bool (*broken)(const Options& o, std::size_t argCount);
  const char* message;
};

// argCount is the total number of arguments, so "--scores" alone counts 1 and "--verify FILE"
// counts 2; any further argument breaks those rules. The rules run in this order, and only the
// first broken one is reported.
const Rule kRules[] = {
    {[](const Options& o, std::size_t n) { return o.scores && n != 1; },
     "--scores takes no other argument"},
    {[](const Options& o, std::size_t n) { return !o.verifyFile.empty() && n != 2; },
     "--verify FILE takes no other argument"},
    {[](const Options& o, std::size_t n) { return o.replays && n != 1; },
     "--replays takes no other argument"},
    {[](const Options& o, std::size_t n) { return o.recover && n != 1; },
     "--recover takes no other argument"},
    {[](const Options& o, std::size_t) {
       // SetNumber accepts nothing below 0 for --ticks, so ticks >= 0 means --ticks was given.
       return !o.replayFile.empty() && (o.ticks >= 0 || o.seed || !o.keysFile.empty() || o.trace ||
                                        o.demo || o.invulnerable);
     },
     "--replay FILE plays what the file holds: no --ticks, --seed, --keys, --trace, --demo or "
     "--invulnerable"},
    {[](const Options& o, std::size_t) {
       // With --replay the file supplies the ticks, so --headless then does without --ticks.
       return o.headless && o.ticks < 0 && o.replayFile.empty();
     },
     "--headless needs --ticks N"},
    {[](const Options& o, std::size_t) {
       // --frames without --headless is allowed only together with --replay, which writes the
       // frames of a replay shown in the window.
       return !o.headless && (o.ticks >= 0 || o.seed || !o.keysFile.empty() || o.trace ||
                              (!o.framesDir.empty() && o.replayFile.empty()));
     },
     "--ticks, --seed, --keys, --trace and --frames need --headless"},
    {[](const Options& o, std::size_t) { return o.headless && (o.scale != 0 || o.window); },
     "--scale and --window are for the window, not --headless"},
    {[](const Options& o, std::size_t) { return o.window && o.fullscreen; },
     "--window and --fullscreen exclude each other"},
    {[](const Options& o, std::size_t) { return o.headless && o.fullscreen; },
     "--fullscreen is for the window, not --headless"},
    {[](const Options& o, std::size_t) { return o.framesDir.empty() && o.frameEvery != 1; },
     "--frame-every needs --frames"},
};

// Matching is exact: there are no abbreviations and no "--name=value" form.
const Option* Find(std::string_view arg) {
  for (const Option& option : kOptions) {
    if (arg == option.name || (!option.alias.empty() && arg == option.alias)) return &option;
  }
  return nullptr;
}

// "-" alone (standard input) and "-3" are values; "--x" and "-x" are options.
bool LooksLikeOption(const std::string& text) {
  // At least two characters are needed, so "-" alone stays a value; "-3" fails the letter test and
  // stays a value too.
  return text.size() >= 2 && text[0] == '-' &&
         (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])));
}

// The value after args[i], or nothing with `error` saying why.
const std::string* ValueAfter(const std::vector<std::string>& args, std::size_t i,
                              std::string_view flag, std::string& error) {
  const std::string name(flag);
  // The option was the last argument, so there is no value to take.
  if (i + 1 >= args.size()) {
    error = name + " needs a value";
    return nullptr;
  }
  const std::string& v = args[i + 1];
  if (v.empty()) {
    error = name + " needs a value, not an empty one";
    return nullptr;
  }
  // `--frames --trace` is far more likely a forgotten value than a folder.
  if (LooksLikeOption(v)) {
    error = name + " needs a value, not the option " + Quoted(v);
    return nullptr;
  }
  return &v;
}

// The options' part of the help: each at the left, its text from column 20.
std::string OptionLines() {
  // The head is padded with spaces up to column 20. For example "  --frame-every K" is 17
  // characters and gets 3 spaces.
  constexpr std::size_t kTextColumn = 20;
  std::string out;
  for (const Option& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.value.empty()) head += " " + std::string(option.value);
    head.resize(kTextColumn, ' ');
    out += head;
    for (const char c : option.help) {
      out += c;
      // Each help line after the first starts with '\n' and is indented to column 20, so the
      // wrapped text lines up under the first line.
      if (c == '\n') out += std::string(kTextColumn, ' ');
    }
    out += '\n';
  }
  return out;
}

}  // namespace

// OptionLines runs while kUsage is initialized. kOptions is defined earlier in this file, so it is
// already filled in at that point.
const std::string kUsage =
    "Usage: vantor [--demo] [--scale N] [--window | --fullscreen]\n"
    "       vantor --scores\n"
    "       vantor --replay FILE [--scale N] [--window | --fullscreen]\n"
    "              [--frames DIR [--frame-every K]]\n"
    "       vantor --replays | --recover\n"
    "       vantor --verify FILE\n"
    "       vantor --headless --ticks N [--seed S] [--demo] [--invulnerable]\n"
    "              [--keys FILE] [--trace] [--frames DIR [--frame-every K]]\n"
    "       vantor --headless --replay FILE [--frames DIR [--frame-every K]]\n"
    "       vantor --help | --version\n"
    "\n" +
    OptionLines();

// VANTOR_VERSION must expand to a string literal, because it is joined to the neighbouring
// literals at compile time.
const char* const kVersionLine = "vantor " VANTOR_VERSION "\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Option* option = Find(args[i]);
    if (option == nullptr) {
      error = "unknown argument " + Quoted(args[i]);
      return std::nullopt;
    }
    if (option->flag != nullptr) {
      // A flag given twice is simply set true again; repeats are not refused.
      o.*(option->flag) = true;
      continue;
    }
    const std::string* value = ValueAfter(args, i, option->name, error);
    // ValueAfter or the Setter has already written `error` when either one fails.
    if (value == nullptr || !option->set(o, option->name, *value, error)) return std::nullopt;
    // Skips the value just consumed, so it is never looked up as an option.
    ++i;
  }
  // --help or --version skips every rule, so "--help --headless" succeeds without --ticks.
  if (o.help || o.version) return o;
  for (const Rule& rule : kRules) {
    if (rule.broken(o, args.size())) {
      error = rule.message;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
