#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Beyond this a field would outgrow any screen made.
inline constexpr int kMaxScale = 16;

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool scores = false;
  bool demo = false;
  int scale = 0;  // 0: the largest whole scale that fits the screen
  bool window = false;
  bool fullscreen = false;
  bool invulnerable = false;
  long long ticks = -1;
  std::optional<std::uint64_t> seed;
  std::string keysFile;
  bool trace = false;
  std::string framesDir;
  long long frameEvery = 1;
  std::string verifyFile;
  std::string replayFile;
  bool replays = false;
  bool recover = false;
};

// Parses the command line; on a bad argument returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text.
extern const std::string kUsage;
// "vantor X.Y.Z" and a newline, for --version.
extern const char* const kVersionLine;

}  // namespace app
