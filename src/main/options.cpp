#include "main/options.h"

#include <cctype>
#include <charconv>
#include <string>

#include "main/quote.h"

namespace app {

const char* const kUsage =
    "Usage: vantor [--demo] [--scale N] [--window]\n"
    "       vantor --scores\n"
    "       vantor --headless --ticks N [--seed S] [--demo] [--invulnerable] [--keys FILE]\n"
    "              [--trace] [--frames DIR [--frame-every K]]\n"
    "       vantor --help | --version\n"
    "\n"
    "  --demo            the demo pilot flies the ship\n"
    "  --scale N         draw the field N times its size (default: the largest whole\n"
    "                    factor that fits the screen; 1 keeps it pixel for pixel)\n"
    "  --window          play in an ordinary resizable window instead of full screen\n"
    "  --scores          print the Best Players table, best first, as 'name<TAB>score' lines\n"
    "  --headless        run the game logic without window, sound or waiting\n"
    "  --invulnerable    the ship takes no collision damage, as key 220 toggles in play\n"
    "  --ticks N         number of game ticks to run (headless)\n"
    "  --seed S          fix every reseed of the random generator, so a run replays exactly\n"
    "  --keys FILE       scripted keys: lines 'TICK KEY down|up'; - reads standard input\n"
    "  --trace           print one JSON line of game state after every tick\n"
    "  --frames DIR      write the composed 800x600 frame as a BMP file into DIR\n"
    "  --frame-every K   write every K-th frame (default 1)\n"
    "  --help            show this text\n"
    "  --version         print the version\n";

const char* const kVersionLine = "vantor " VANTOR_VERSION "\n";

namespace {

// Beyond this a field would outgrow any screen made.
constexpr int kMaxScale = 16;

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// "-" alone (standard input) and "-3" are values; "--x" and "-x" are options.
bool LooksLikeOption(const std::string& text) {
  return text.size() >= 2 && text[0] == '-' &&
         (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])));
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return nullptr;
    }
    const std::string& v = args[++i];
    if (v.empty()) {
      error = flag + " needs a value, not an empty one";
      return nullptr;
    }
    // `--frames --trace` is far more likely a forgotten value than a folder.
    if (LooksLikeOption(v)) {
      error = flag + " needs a value, not the option " + Quoted(v);
      return nullptr;
    }
    return &v;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scores") {
      o.scores = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--invulnerable") {
      o.invulnerable = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--scale") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      if (!ParseNumber(*v, o.scale) || o.scale < 1 || o.scale > kMaxScale) {
        error = "--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ", not " +
                Quoted(*v);
        return std::nullopt;
      }
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--ticks") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      if (!ParseNumber(*v, o.ticks) || o.ticks < 0) {
        error = "--ticks needs a whole number of 0 or more, not " + Quoted(*v);
        return std::nullopt;
      }
    } else if (a == "--seed") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      std::uint64_t seed = 0;
      if (!ParseNumber(*v, seed)) {
        error = "--seed needs a whole number, not " + Quoted(*v);
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--keys") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.keysFile = *v;
    } else if (a == "--frames") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.framesDir = *v;
    } else if (a == "--frame-every") {
      const std::string* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      if (!ParseNumber(*v, o.frameEvery) || o.frameEvery < 1) {
        error = "--frame-every needs a whole number of 1 or more, not " + Quoted(*v);
        return std::nullopt;
      }
    } else {
      error = "unknown argument " + Quoted(a);
      return std::nullopt;
    }
  }
  if (o.help || o.version) return o;
  if (o.scores && args.size() != 1) {
    error = "--scores takes no other argument";
    return std::nullopt;
  }
  if (o.headless && o.ticks < 0) {
    error = "--headless needs --ticks N";
    return std::nullopt;
  }
  if (!o.headless &&
      (o.ticks >= 0 || o.seed || !o.keysFile.empty() || o.trace || !o.framesDir.empty())) {
    error = "--ticks, --seed, --keys, --trace and --frames need --headless";
    return std::nullopt;
  }
  if (o.headless && (o.scale != 0 || o.window)) {
    error = "--scale and --window are for the window, not --headless";
    return std::nullopt;
  }
  if (o.framesDir.empty() && o.frameEvery != 1) {
    error = "--frame-every needs --frames";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
