/*
 * Tests the headless game in process and as the built program. RunGame parses a command line with
 * app::ParseOptions and runs it through app::RunHeadless into string streams, and the cases read
 * the per-tick trace lines or the single final line it writes. Key scripts and option errors are
 * checked through their parsers and exact messages. RunProgram and the RunnerTest fixture start
 * the built binary through the shell, the fixture in a fresh temporary folder where standard
 * output and error land in the files "out" and "err" for each case.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "headless/headless_run.h"
#include "main/app.h"
#include "main/options.h"
#include "replay/key_script.h"
#include "support/sanitized.h"

using namespace std::string_literals;

namespace {

// Returns standard output only; what the run writes to standard error is dropped, and the exit
// code is given back only when asked for.
std::string RunGame(const std::vector<std::string>& args, int* code = nullptr) {
  std::string error;
  const auto options = app::ParseOptions(args, error);
  EXPECT_TRUE(options) << error;
  std::ostringstream out;
  std::ostringstream err;
  const int rc = app::RunHeadless(app::HeadlessRunOf(*options), app::PlayerDialogs(), out, err);
  if (code != nullptr) *code = rc;
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The stream is a temporary destroyed at the end of its statement, so the file is closed and
// complete before the path is returned.
std::filesystem::path TempFile(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << content;
  return path;
}

TEST(HeadlessTest, OpeningShowsInTheTrace) {
  const auto lines = Lines(RunGame({"--headless", "--ticks", "8", "--trace", "--seed", "1"}));
  // With --trace there is one line per tick, so lines[t] is tick t+1.
  ASSERT_EQ(lines.size(), 8u);
  // Tick 3 plays sound 1, while ticks 1, 2, 4 and 5 play none.
  EXPECT_NE(lines[2].find("\"tick\":3,"), std::string::npos);
  EXPECT_NE(lines[2].find("\"sounds\":[1]"), std::string::npos);
  for (int t : {0, 1, 3, 4}) EXPECT_NE(lines[t].find("\"sounds\":[]"), std::string::npos) << t;
  // The title is still up at tick 5; at tick 6 it has gone and TTor and TBIRTH are on the field.
  EXPECT_NE(lines[4].find("\"class\":\"TTitle\""), std::string::npos);
  EXPECT_EQ(lines[4].find("\"class\":\"TTor\""), std::string::npos);
  EXPECT_EQ(lines[5].find("\"class\":\"TTitle\""), std::string::npos);
  EXPECT_NE(lines[5].find("\"class\":\"TTor\""), std::string::npos);
  EXPECT_NE(lines[5].find("\"class\":\"TBIRTH\""), std::string::npos);
}

TEST(HeadlessTest, SameSeedAndKeysReplayExactly) {
  const auto keys =
      TempFile("vantor_replay_keys.txt",
               "# fly and shoot\n20 Space down\n24 Space up\n30 Left down\n40 Left up\n"
               "40 Up down\n60 up up\n61 Space down\n");
  const std::vector<std::string> args = {"--headless", "--ticks", "400",    "--trace",
                                         "--seed",     "7",       "--keys", keys.string()};
  const std::string first = RunGame(args);
  // Same seed and keys give byte-identical traces; only the seed changes between the second and
  // third run, and the traces differ.
  EXPECT_EQ(first, RunGame(args));
  EXPECT_NE(first, RunGame({"--headless", "--ticks", "400", "--trace", "--seed", "8", "--keys",
                            keys.string()}));
  std::filesystem::remove(keys);
}

TEST(HeadlessTest, FinalLineCarriesRunTotals) {
  // Without --trace only the final line with the run's totals is written.
  const auto lines = Lines(RunGame({"--headless", "--ticks", "30", "--seed", "3"}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"tick\":30,"), std::string::npos);
  EXPECT_NE(lines[0].find("\"highestLevel\":1"), std::string::npos);
  EXPECT_NE(lines[0].find("\"gamesBegun\":1"), std::string::npos);
}

TEST(HeadlessTest, FramesAreWritten) {
  const auto dir = std::filesystem::temp_directory_path() / "vantor_frames_test";
  std::filesystem::remove_all(dir);
  RunGame({"--headless", "--ticks", "6", "--seed", "1", "--frames", dir.string(), "--frame-every",
           "3"});
  // Every third tick over six ticks writes frames 3 and 6 and no others.
  EXPECT_TRUE(std::filesystem::exists(dir / "frame_000003.bmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "frame_000006.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame_000004.bmp"));
  // A 54-byte BMP header and three bytes per pixel for 800 by 600; 800 * 3 is a multiple of 4, so
  // the rows carry no padding.
  EXPECT_EQ(std::filesystem::file_size(dir / "frame_000006.bmp"), 54u + 800 * 600 * 3);
  std::filesystem::remove_all(dir);
}

TEST(HeadlessTest, ScaleAndWindowReachTheWindow) {
  std::string error;
  const auto o = app::ParseOptions({"--demo", "--scale", "3", "--window"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scale, 3);
  EXPECT_TRUE(o->window);
  // No --scale leaves 0.
  EXPECT_EQ(app::ParseOptions({}, error)->scale, 0);  // the default: whatever fits
}

TEST(HeadlessTest, BadArguments) {
  // Among them: --headless without --ticks, --ticks without --headless, --frame-every without
  // --frames, a scale outside 1-16, and --window or --scale with --headless.
  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},
      {"--headless", "--ticks", "x"},
      {"--headless", "--ticks", "-3"},
      {"--headless", "--ticks"},
      {"--ticks", "5"},
      {"--headless", "--ticks", "5", "--frame-every", "2"},
      {"--bogus"},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--scale", "2x"},
      {"--scale"},
      {"--headless", "--ticks", "5", "--window"},
      {"--headless", "--ticks", "5", "--scale", "2"},
  };
  for (const auto& args : bad) {
    std::string error;
    // args.back() names the case, e.g. "--ticks" for the one missing its value.
    EXPECT_FALSE(app::ParseOptions(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(HeadlessTest, KeyScriptNamesAndErrors) {
  std::istringstream good(
      "1 Space down\n2 num8 down\n3 220 up\n4 a down\n5 3 down\n6 Backslash down\n7 0 down\n"
      "8 001 down\n");
  const app::KeyScript script = app::KeyScript::Parse(good);
  // Space is 32, num8 is 104, and a letter is its upper-case code.
  EXPECT_EQ(script.At(1)[0].code, 32);
  EXPECT_EQ(script.At(2)[0].code, 104);
  EXPECT_FALSE(script.At(3)[0].down);
  EXPECT_EQ(script.At(4)[0].code, 'A');
  EXPECT_EQ(script.At(5)[0].code, '3');
  EXPECT_EQ(script.At(6)[0].code, 220);
  // A single digit is that digit's key, while a number of two or more digits is a key code, so
  // "001" is key 1 and "220" key 220.
  EXPECT_EQ(script.At(7)[0].code, '0');  // a lone digit is its key, 0 too
  EXPECT_EQ(script.At(8)[0].code, 1);
  // A tick with no event gives an empty list.
  EXPECT_TRUE(script.At(9).empty());

  // The message names the part of the line that is wrong.
  const std::pair<const char*, const char*> bad[] = {
      {"1 Space sideways", "line 2: the key goes down or up, not 'sideways'"},
      {"0 Space down", "line 2: the tick needs a whole number of 1 or more, not '0'"},
      {"x Space down", "line 2: the tick needs a whole number of 1 or more, not 'x'"},
      {"99999999999999999999 Space down",
       "line 2: the tick '99999999999999999999' is too large, at most 9223372036854775807"},
      {"1 Nope down", "line 2: no key is named 'Nope'"},
      {"1 300 down",
       "line 2: no key is named '300' (a name such as Space, A or 7, or a key number 01 to 255)"},
      {"1 000 down", "line 2: no key is named '000' (a name such as Space, A or 7, or a key"},
      {"1", "line 2: no key after the tick"},
      {"1 Space", "line 2: no down or up after the key"},
      {"1 Space down extra", "line 2: 'extra' after down or up"},
  };
  for (const auto& [line, says] : bad) {
    std::istringstream in("5 Space down\n" + std::string(line) + "\n");
    try {
      app::KeyScript::Parse(in);
      ADD_FAILURE() << line;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
    }
  }
}

TEST(HeadlessTest, ANumberTooLargeForItsOptionSaysTheLimit) {
  // The limits are those of the option's type: LLONG_MAX for --ticks and --frame-every, the
  // largest 64-bit unsigned value for --seed, 16 for --scale.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--ticks", "99999999999999999999"},
       "--ticks '99999999999999999999' is too large, at most 9223372036854775807"},
      {{"--seed", "18446744073709551616"},
       "--seed '18446744073709551616' is too large, at most 18446744073709551615"},
      {{"--frame-every", "9223372036854775808"},
       "--frame-every '9223372036854775808' is too large, at most 9223372036854775807"},
      {{"--scale", "17"}, "--scale '17' is too large, at most 16"},
      // Below the range, or not a number at all: what the option needs.
      {{"--ticks", "-99999999999999999999"},
       "--ticks needs a whole number of 0 or more, not '-99999999999999999999'"},
      {{"--ticks", "99999999999999999999x"},
       "--ticks needs a whole number of 0 or more, not '99999999999999999999x'"},
  };
  for (const auto& [args, says] : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions(args, error));
    EXPECT_EQ(error, says);
  }
  std::string error;
  // The largest values themselves are accepted.
  const auto largest = app::ParseOptions(
      {"--headless", "--ticks", "9223372036854775807", "--seed", "18446744073709551615"}, error);
  ASSERT_TRUE(largest) << error;
  EXPECT_EQ(*largest->seed, 18446744073709551615u);
}

TEST(HeadlessTest, CommandLineExitCodes) {
  const std::string bin = VANTOR_BINARY;
  // std::system gives a wait status, which is 0 for a clean exit; the other checks take the code
  // out with WEXITSTATUS.
  EXPECT_EQ(std::system((bin + " --help > /dev/null").c_str()), 0);
  // --headless without --ticks and a keys file with a bad line both end with status 2.
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " --headless 2> /dev/null").c_str())), 2);
  const auto keys = TempFile("vantor_bad_keys.txt", "1 Space down\nnonsense\n");
  EXPECT_EQ(WEXITSTATUS(std::system(
                (bin + " --headless --ticks 3 --keys " + keys.string() + " 2> /dev/null").c_str())),
            2);
  std::filesystem::remove(keys);
}

// Standard output and status of the program run through the shell.
std::pair<std::string, int> RunProgram(const std::string& args) {
  // The binary's path is quoted, but args reach the shell as they are, so cases can add
  // redirections.
  FILE* pipe = ::popen(("'" VANTOR_BINARY "' " + args).c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = ::pclose(pipe);
  // -1 when popen fails or the program did not exit on its own.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(HeadlessTest, VersionComesFromTheBuildAndHelpNamesEveryOption) {
  EXPECT_EQ(RunProgram("--version"), std::make_pair("vantor " VANTOR_EXPECTED_VERSION "\n"s, 0));
  // Help and version win over the rest of a line that parses, as is usual; a line that
  // would otherwise be refused (--headless without --ticks) shows it without hanging.
  EXPECT_EQ(RunProgram("--headless --version").second, 0);
  // The line must still parse: an unknown option alongside --version gives 2.
  EXPECT_EQ(RunProgram("--version --bogus 2>/dev/null").second, 2);

  const auto [help, status] = RunProgram("--help");
  EXPECT_EQ(status, 0);
  for (const std::string option :
       {"--demo", "--scale", "--window", "--scores", "--headless", "--invulnerable", "--ticks",
        "--seed", "--keys", "--trace", "--frames", "--frame-every", "--help", "--version"}) {
    // An option the parser knows...
    std::string error;
    // The option alone may be refused for other reasons, such as a missing value; only "unknown
    // argument" marks one the parser does not know.
    app::ParseOptions({option}, error);
    EXPECT_EQ(error.find("unknown argument"), std::string::npos) << option;
    // ...is explained on a line of its own in the help.
    EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
  }
  // Fit for an 80-column terminal, and keys named as on the keyboard, not by code.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80u) << line;
    EXPECT_FALSE(std::regex_search(line, std::regex("key [0-9]"))) << line;
  }
}

}  // namespace

namespace {

TEST(HeadlessTest, AScoredGameOverWaitsBehindTheMenuUntilEsc) {
  // Held fire, turn and thrust lose all five ships with a score at tick 8018;
  // as in the window, the menu that game over leaves open stops the timer.
  const std::string play = "1 Space down\n1 Right down\n1 Up down\n";
  for (const auto& [extra, paused, resumed] :
       {std::tuple{"", 82, false}, std::tuple{"8030 Esc down\n", 11, true}}) {
    SCOPED_TRACE(extra);
    const auto keys = TempFile("vantor_gameover_keys.txt", play + extra);
    const auto lines =
        Lines(RunGame({"--headless", "--ticks", "8100", "--seed", "7", "--keys", keys.string()}));
    std::filesystem::remove(keys);
    ASSERT_EQ(lines.size(), 1u);
    // The game ended with 336 points and a second game was begun.
    EXPECT_NE(lines[0].find("\"gamesBegun\":2,\"endedGameScores\":[336],\"pausedTicks\":" +
                            std::to_string(paused)),
              std::string::npos)
        << lines[0].substr(0, 500);
    // A run that never resumed ends still paused.
    EXPECT_EQ(lines[0].find("\"Paused\":true") == std::string::npos, resumed);
    EXPECT_EQ(lines[0].find("\"class\":\"TRocket\"") != std::string::npos, resumed)
        << "only a resumed game brings its next ship";
  }
}

// Esc at tick 100 pauses, a second Esc at 120 resumes; a tap of Space while
// paused is dropped, a Space held through the resume fires.
TEST(HeadlessTest, APausedGameStandsStillAndForgetsTapsOnResume) {
  struct Case {
    const char* keys;
    bool pauses;
    // Tapped at 110 unpaused, the shot is on the field at 112; held from 110 through the resume at
    // 120, it shows at 122.
    int firstShot;  // the first tick with a shot on the field; 0: none
  };
  const Case cases[] = {
      {"110 Space down\n111 Space up\n", false, 112},
      {"100 Esc down\n110 Space down\n111 Space up\n120 Esc down\n", true, 0},
      {"100 Esc down\n110 Space down\n120 Esc down\n125 Space up\n", true, 122},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto keys = TempFile("vantor_pause_keys.txt", c.keys);
    const auto lines = Lines(RunGame(
        {"--headless", "--ticks", "140", "--seed", "1", "--trace", "--keys", keys.string()}));
    std::filesystem::remove(keys);
    ASSERT_EQ(lines.size(), 140u);
    // The tail of a tick's line from "entities" on, so ticks compare by their entities alone;
    // lines[tick - 1] is that tick.
    auto entities = [&](int tick) {
      const std::string& line = lines[static_cast<std::size_t>(tick - 1)];
      return line.substr(line.find("\"entities\""));
    };
    for (int tick = 100; tick <= 120; ++tick) {
      // From the Esc at 100 up to 119 the game stands; the second Esc at 120 already lets that
      // tick step.
      const bool standing = c.pauses && tick < 120;
      EXPECT_EQ(lines[tick - 1].find("\"stepped\":false") != std::string::npos, standing) << tick;
      if (standing) {
        EXPECT_EQ(entities(tick), entities(99)) << tick;
      }
    }
    int firstShot = 0;
    // Looks for the first TRoute from tick 100 up to 140; 0 if none appears.
    for (int tick = 100; tick <= 140 && firstShot == 0; ++tick)
      if (entities(tick).find("\"class\":\"TRoute\"") != std::string::npos) firstShot = tick;
    EXPECT_EQ(firstShot, c.firstShot);
    // Only the last line counts the paused ticks, and only where there were any.
    EXPECT_EQ(lines.back().find("\"pausedTicks\":20,\"entities\"") != std::string::npos, c.pauses);
    // Every line but the last must leave the count out.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_EQ(lines[i].find("pausedTicks"), std::string::npos) << i + 1;
  }
}

}  // namespace

namespace {

// The built program run by the shell in a folder of its own, with the
// files the cases below name.
class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantor_runner_XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder; the string's buffer is writable.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // Runs even after a failed case, so no folder is left behind.
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& name, const std::string& content) {
    // Binary mode writes the bytes exactly, NULs and CRs included.
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs `command` with $V the program; its own redirections win over the
  // capture of standard output and error into the files "out" and "err".
  int Run(const std::string& command) {
    const std::string script =
        "V='" VANTOR_BINARY "'; cd '" + dir.string() + "' && { " + command + " ; } >out 2>err";
    const int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // One line of plain printable ASCII, whatever the input held.
  void ExpectOneCleanLine(const std::string& err) {
    ASSERT_FALSE(err.empty());
    // The only newline is the last byte.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    for (char c : err.substr(0, err.size() - 1))
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c));
    // Under 300 bytes even when the input quoted held a megabyte.
    EXPECT_LT(err.size(), 300u) << err;
  }

  std::filesystem::path dir;
};

TEST_F(RunnerTest, BadInputGetsOneClearLineAndAStatus) {
  Write("plain", "not a folder\n");
  std::filesystem::create_directory(dir / "folder");
  Write("big.keys", "");
  // 16u << 20 is 16777216, so the file is one byte over the 16 MB limit.
  std::filesystem::resize_file(dir / "big.keys", (16u << 20) + 1);
  Write("esc.keys", "1 Space down\n2 \x1b[31mred down\n");
  // The explicit length keeps the NUL inside "Space"; the line ends with CR LF.
  Write("nul.keys", std::string("1 Sp\0ace down\r\n", 15));
  Write("bom.keys",
        "\xef\xbb\xbf"
        "1 Space down\n");
  // One key name of 1048576 bytes, which the message must cut.
  Write("long.keys", "1 " + std::string(1 << 20, 'x') + " down\n");

  struct Case {
    const char* command;
    int status;
    const char* word;
  };
  const Case cases[] = {
      // Keys files: only regular files and pipes, at most 16 MB.
      {"$V --headless --ticks 3 --keys folder", 2, "folder"},
      {"$V --headless --ticks 3 --keys missing", 2, "No such file"},
      {"$V --headless --ticks 3 --keys /proc/self/mem", 2, "cannot read"},
      {"$V --headless --ticks 3 --keys /dev/zero", 2, "not a regular file"},
      {"$V --headless --ticks 3 --keys big.keys", 2, "larger than 16 MB"},
      {"$V --headless --ticks 3 --keys - </dev/zero", 2, "not a regular file"},
      {"yes '1 Space down' | $V --headless --ticks 3 --keys -", 2, "larger than 16 MB"},
      // A replay is a file: a pipe no one writes to would wait for good.
      {"mkfifo r1 && $V --verify r1", 2, "replay 'r1': is a pipe, not a file"},
      {"mkfifo r2 && $V --headless --replay r2", 2, "is a pipe, not a file"},
      {"mkfifo r3 && $V --replay r3", 2, "is a pipe, not a file"},
      // Values checked where they are parsed.
      {"$V --headless --ticks 3 --keys ''", 2, "empty"},
      {"$V --headless --ticks 3 --frames ''", 2, "empty"},
      {"$V --headless --ticks 3 --frames --frames", 2, "option '--frames'"},
      {"$V --headless --ticks --seed 4", 2, "option '--seed'"},
      {"$V --headless --ticks 3 --seed -h", 2, "option '-h'"},
      // The frames folder is tried before the first tick, also when no frame falls due.
      {"$V --headless --ticks 3 --frames plain/sub", 2, "frames folder 'plain/sub'"},
      {"$V --headless --ticks 3 --frames /proc --frame-every 9", 2, "cannot write"},
      // Quoted input is escaped and cut.
      {"$V --headless --ticks 3 --keys esc.keys", 2, "line 2: no key is named '\\x1b[31mred'"},
      {"$V --headless --ticks 3 --keys nul.keys", 2, "named 'Sp\\0ace'"},
      {"$V --headless --ticks 3 --keys bom.keys", 2, "not '\\xef\\xbb\\xbf1'"},
      {"$V --headless --ticks 3 --keys long.keys", 2, "(cut, 1048576 bytes)"},
      {"$V --headless --ticks \"$(printf '\\033]0;x\\007')\"", 2, "'\\x1b]0;x\\x07'"},
      // A path shows as it was typed, here a Windows one.
      {"$V --headless --ticks 3 --keys 'C:\\users\\a.keys'", 2,
       "keys file 'C:\\users\\a.keys': No such file"},
      // Standard output that cannot be written.
      {"$V --headless --ticks 3 --trace >/dev/full", 1, "standard output: No space"},
      {"$V --headless --ticks 3 --trace >&-", 1, "standard output: Bad file"},
      {"$V --headless --ticks 3 >/dev/full", 1, "standard output"},
      {"$V --help >/dev/full", 1, "standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Run(c.command), c.status);
    const std::string err = Read("err");
    ExpectOneCleanLine(err);
    EXPECT_NE(err.find(c.word), std::string::npos) << err;
    // No case may write anything to standard output.
    EXPECT_TRUE(Read("out").empty());
  }
}

TEST_F(RunnerTest, KeysFromAPipeOrStandardInputReadAsFromAFile) {
  Write("fly.keys", "2 Space down\n3 Left down\n");
  // The run without keys gives a baseline; since it differs from the run with keys, matching
  // output shows the keys were read.
  ASSERT_EQ(Run("$V --headless --ticks 300 --seed 5"), 0);
  const std::string withoutKeys = Read("out");
  ASSERT_EQ(Run("$V --headless --ticks 300 --seed 5 --keys fly.keys"), 0);
  const std::string expected = Read("out");
  EXPECT_NE(expected, withoutKeys);
  // Standard input, a pipe from cat and a named pipe fed in the background must each give the
  // file's output exactly, with nothing on standard error.
  for (const char* command : {"$V --headless --ticks 300 --seed 5 --keys - <fly.keys",
                              "cat fly.keys | $V --headless --ticks 300 --seed 5 --keys -",
                              "mkfifo pipe && { cat fly.keys >pipe & } && "
                              "$V --headless --ticks 300 --seed 5 --keys pipe"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run(command), 0);
    EXPECT_EQ(Read("out"), expected);
    EXPECT_EQ(Read("err"), "");
  }
}

TEST_F(RunnerTest, RunningOutOfMemorySaysSo) {
  // Skipped under a sanitizer, whose shadow memory does not fit the limit.
  if (testing_support::kSanitized)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a small ulimit -v";
  // 1.1 million ticks of keys (15 MB) take some 140 MB to hold; 100 MB of
  // address space start the program but do not hold them.
  EXPECT_EQ(Run("seq 1100000 | sed 's/$/ A down/' >many.keys && ulimit -v 100000 && "
                "$V --headless --ticks 3 --keys many.keys"),
            1);
  // Exactly this line and status 1, with nothing on standard output.
  EXPECT_EQ(Read("err"), "vantor: out of memory\n");
  EXPECT_EQ(Read("out"), "");
}

TEST_F(RunnerTest, AFailedFrameEndsTheRunAndLeavesNoPartOfIt) {
  // A file-size limit fails the first frame's write as a full disk would,
  // also for root; the folder itself is still writable.
  EXPECT_EQ(
      Run("ulimit -f 100 && $V --headless --ticks 4 --seed 1 --frames frames --frame-every 2"), 1);
  const std::string err = Read("err");
  ExpectOneCleanLine(err);
  EXPECT_NE(err.find("cannot write frame 'frames/frame_000002.bmp': File too large"),
            std::string::npos)
      << err;
  // The folder is made, but no frame, not even a partly written one, may remain in it.
  ASSERT_TRUE(std::filesystem::is_directory(dir / "frames"));
  for (const auto& entry : std::filesystem::directory_iterator(dir / "frames"))
    ADD_FAILURE() << "left behind: " << entry.path();
}

}  // namespace
