/*
 * Exercises the replay format from recording through to verification. Record turns a key script
 * into a recorded game, and Text writes it under the running game's version. ReplayFileTest writes
 * that text, or a hand-made or altered copy, to a scratch file and passes it to VerifyReplay. The
 * tests then check its status and the single line it prints on the out or err stream. The last
 * tests check that every key name reads back to its code, and which command-line options may go
 * together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "main/options.h"
#include "replay/key_script.h"
#include "replay/playback.h"
#include "replay/replay.h"

namespace {

// The key script text is read one line per event, as "TICK Key down|up", before the game is played
// for the given ticks from the seed.
app::Replay Record(const std::string& keys, long long ticks, std::uint64_t seed) {
  std::istringstream text(keys);
  return app::RecordReplay(app::KeyScript::Parse(text), ticks, false, seed);
}

// The header carries app::kGameVersion, so expected texts below are built from that constant
// rather than a fixed release string.
std::string Text(const app::Replay& replay) {
  std::ostringstream out;
  app::WriteReplay(out, replay, app::kGameVersion);
  return out.str();
}

class ReplayFileTest : public testing::Test {
 protected:
  // The process id in the name keeps concurrently running test processes off each other's file.
  void SetUp() override {
    path = std::filesystem::temp_directory_path() /
           ("vantor_replay_" + std::to_string(::getpid()) + ".vrp");
  }
  void TearDown() override { std::filesystem::remove(path); }

  // Binary mode keeps CR and CRLF endings exactly as given. Both streams are cleared first so that
  // each check sees only this call's output. The status is 0 when the play matches the file's
  // claim, 1 when it does not, and 2 when the file is refused.
  int Verify(const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
    out.str("");
    err.str("");
    return app::VerifyReplay(path.string(), out, err);
  }

  std::filesystem::path path;
  std::ostringstream out;
  std::ostringstream err;
};

// Space goes down at tick 5 and stays down, while Left is held from tick 40 until tick 52.
const char* const kTurnAndShoot = "5 Space down\n40 Left down\n52 Left up\n";

TEST_F(ReplayFileTest, ARecordedGameVerifiesAndATamperedOneDoesNot) {
  const app::Replay replay = Record(kTurnAndShoot, 1500, 2);
  ASSERT_GT(replay.claim.score, 0) << "the test game should score";
  ASSERT_GT(replay.seeds.size(), 2u);
  const std::string text = Text(replay);
  // A rfind at position 0 returning 0 is a prefix check: the text must begin with this exact
  // header and the first seed line.
  EXPECT_EQ(text.rfind("vantor-replay 3\ngame " + std::string(app::kGameVersion) +
                           "\nrules 1\ninvulnerable 0\ngear 1\nweapon 0 0\n0 seed ",
                       0),
            0u)
      << text;

  ASSERT_EQ(Verify(text), 0) << err.str();
  // The line is the claim's score, its level, the tick count (1500) and the verdict.
  EXPECT_EQ(out.str(), std::to_string(replay.claim.score) + " " +
                           std::to_string(replay.claim.level) + " 1500 matches the file\n");
  EXPECT_EQ(err.str(), "");

  // Another release that plays the same rules, and the format before the
  // rules line (written under rules 1): both play.
  std::string otherRelease = text;
  // Only the game line's version changes, and the file still verifies because the rules line is
  // what must match.
  otherRelease.replace(otherRelease.find(app::kGameVersion), std::string(app::kGameVersion).size(),
                       "0.0.1");
  std::string format2 = text;
  // Everything before "invulnerable" is swapped for a format-2 header, which removes the rules
  // line.
  format2.replace(0, format2.find("invulnerable"),
                  "vantor-replay 2\ngame " + std::string(app::kGameVersion) + "\n");
  for (const std::string& kept : {otherRelease, format2}) {
    EXPECT_EQ(Verify(kept), 0) << kept.substr(0, 60) << err.str();
    EXPECT_NE(out.str().find(" matches the file"), std::string::npos) << out.str();
  }

  // Another score claimed, another seed, a key dropped: each is caught.
  app::Replay claimed = replay;
  claimed.claim.score += 10;
  EXPECT_EQ(Verify(Text(claimed)), 1);
  EXPECT_NE(out.str().find(" does not match the file's "), std::string::npos) << out.str();

  app::Replay reseeded = replay;
  // Flipping the last seed's low bit and adding an extra seed at tick 1500 makes the file's seeds
  // differ from those the game draws.
  reseeded.seeds.back().value ^= 1;
  reseeded.seeds.push_back({1500, 7});
  EXPECT_EQ(Verify(Text(reseeded)), 1);
  EXPECT_NE(out.str().find("the game reseeded"), std::string::npos) << out.str();

  app::Replay keyless = replay;
  // With no key events the ship never fires, so the claimed score cannot be reached.
  keyless.keys = {};
  EXPECT_EQ(Verify(Text(keyless)), 1);
}

TEST_F(ReplayFileTest, LinesEndingInCrLfOrCrAloneReadAsTheirLines) {
  const app::Replay replay = Record(kTurnAndShoot, 300, 3);
  const std::string text = Text(replay);
  for (const char* end : {"\r\n", "\r"}) {
    std::string converted;
    // Each LF becomes the chosen ending, while all other bytes stay as they are.
    for (const char c : text) converted += c == '\n' ? std::string(end) : std::string(1, c);
    EXPECT_EQ(Verify(converted), 0) << err.str();
    EXPECT_EQ(out.str(), std::to_string(replay.claim.score) + " " +
                             std::to_string(replay.claim.level) + " 300 matches the file\n");
  }
  // Where the lines are counted, a CR alone counts as a line's end.
  EXPECT_EQ(Verify("vantor-replay 3\rgame 0.0.1\rrules 9\r"), 2);
  // The parser can reach "rules 9" only by treating each lone CR as a line end, so this message
  // shows that the first three lines were split correctly.
  EXPECT_NE(err.str().find("played by rules 9"), std::string::npos) << err.str();
}

TEST_F(ReplayFileTest, AGameThatEndsEarlierThanClaimedStopsThere) {
  // A ship that only fires loses all five before tick 6000 with this seed.
  app::Replay replay = Record("5 Space down\n", 6000, 1);
  // With the fire key held from tick 5, the game is over before tick 6000, and the claim records
  // the earlier tick.
  ASSERT_LT(replay.claim.ticks, 6000);
  ASSERT_GT(replay.claim.score, 0);
  ASSERT_EQ(Verify(Text(replay)), 0) << out.str() << err.str();
  // Claiming 100 more ticks than were played fails verification. The output line still reports the
  // ticks actually played, which is claim.ticks - 100.
  replay.claim.ticks += 100;
  EXPECT_EQ(Verify(Text(replay)), 1);
  EXPECT_EQ(out.str().rfind(std::to_string(replay.claim.score) + " " +
                                std::to_string(replay.claim.level) + " " +
                                std::to_string(replay.claim.ticks - 100) + " does not match",
                            0),
            0u)
      << out.str();
}

TEST_F(ReplayFileTest, BadFilesAreRefusedWithOneLineSayingWhichAndWhy) {
  const std::string head = "vantor-replay 2\ngame " + std::string(app::kGameVersion) +
                           "\ninvulnerable 0\ngear 1\nweapon 0 0\n0 seed 5\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "truncated: the file is empty"},
      {"# only a comment\n", "truncated: the file is empty"},
      {"5 Space down\n", "not a replay: "},
      {"vantor-replay 1\n", "wrong version: format '1', this game reads formats 2 and 3"},
      {"vantor-replay 3\ngame 0.0.1\nrules 2\n",
       "wrong version: played by rules 2, this game plays rules 1"},
      {"vantor-replay 3\ngame 0.0.1\n", "truncated: no rules line"},
      {"vantor-replay 3\ngame 0.0.1\nrules \x1b[2J\n",
       "damaged: line 3: the rules version needs a whole number"},
      {"vantor-replay 2\n", "truncated: no game line"},
      {head, "truncated: no end line"},
      {head + "7 Space down\n", "truncated: no end line"},
      {head + "7 Space down\n3 Space up\nend 0 1 9\n",
       "damaged: line 8: tick 3 comes after tick 7"},
      {head + "0 Space down\nend 0 1 9\n", "damaged: line 7: keys begin at tick 1"},
      {head + "4 seed 4294967296\nend 0 1 9\n", "damaged: line 7: the seed '4294967296' is too"},
      {head + "4 seed 1 2\nend 0 1 9\n", "damaged: line 7: expected 'TICK seed VALUE'"},
      {head + "4 Nope down\nend 0 1 9\n", "damaged: line 7: no key is named 'Nope'"},
      {head + "12 Space down\nend 0 1 9\n", "damaged: line 8: tick 12 lies past the end"},
      {head + "end 0 1 99999999999\n", "damaged: line 7: the tick count '99999999999' is too"},
      {head + "end -1 1 9\n", "damaged: line 7: the score needs a whole number"},
      {head + "end 0 1 9\n1 Space down\n", "damaged: line 8: a line after the end line"},
      {head + "99999999 Space down\nend 0 1 9\n", "damaged: line 7: tick 99999999 lies past"},
      {"vantor-replay 2\ngame " + std::string(app::kGameVersion) + "\ninvulnerable 2\n",
       "damaged: line 3: invulnerable '2' is too large, at most 1"},
      {"vantor-replay 2\ngame " + std::string(app::kGameVersion) + "\ninvulnerable 0\n",
       "truncated: no gear line"},
      {"vantor-replay 2\ngame " + std::string(app::kGameVersion) + "\ninvulnerable 0\ngear 9\n",
       "damaged: line 4: the gear '9' is too large, at most 5"},
      {"vantor-replay 2\ngame " + std::string(app::kGameVersion) +
           "\ninvulnerable 0\ngear 1\nweapon 1\n",
       "damaged: line 5: expected 'weapon LEVEL TICKS'"},
      {head + "0 paint\nend 0 1 9\n", "damaged: line 7: repaints begin at tick 1"},
      {head + "3 Esc down\nend 0 1 9\n", "damaged: line 7: Esc pauses or hands over the game"},
      {head + "3 113 up\nend 0 1 9\n", "damaged: line 7: F2 pauses or hands over the game"},
      {head + "3 paint now\nend 0 1 9\n", "damaged: line 7: expected 'TICK paint'"},
      // A repaint may follow the last tick; a key may not.
      {head + "10 Space down\nend 0 1 9\n", "damaged: line 8: tick 10 lies past the end"},
      {head + "11 paint\nend 0 1 9\n", "damaged: line 8: tick 11 lies past the end"},
  };
  std::string repaints = head;
  for (int i = 0; i <= 100'000; ++i) repaints += "1 paint\n";
  EXPECT_EQ(Verify(repaints + "end 0 1 9\n"), 2);
  EXPECT_NE(err.str().find("damaged: line 100007: more than 100000 repaints"), std::string::npos)
      << err.str();
  // A reader tells the kinds apart without reading the words.
  const std::pair<std::string, app::ReplayErrorKind> kinds[] = {
      {"not a replay: ", app::ReplayErrorKind::NotAReplay},
      {"wrong version: ", app::ReplayErrorKind::WrongVersion},
      {"damaged: ", app::ReplayErrorKind::Damaged},
      {"truncated: ", app::ReplayErrorKind::Truncated},
  };
  // For each case, ParseReplay must throw, and the exception's Kind must match the message prefix.
  // VerifyReplay must then return 2 and write exactly one err line, which starts with "vantor:
  // replay 'PATH': " followed by the message, while out stays empty.
  for (const auto& [content, says] : cases) {
    std::istringstream in(content);
    try {
      app::ParseReplay(in);
      ADD_FAILURE() << "read: " << content;
    } catch (const app::ReplayError& e) {
      for (const auto& [words, kind] : kinds) {
        if (says.starts_with(words)) {
          EXPECT_EQ(e.Kind, kind) << says;
        }
      }
    }
    EXPECT_EQ(Verify(content), 2) << content;
    const std::string line = err.str();
    const std::string prefix = "vantor: replay '" + path.string() + "': " + says;
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream none;
  // A file that cannot be opened is also refused with status 2.
  EXPECT_EQ(app::VerifyReplay((path.string() + ".missing"), none, err), 2);
}

TEST(ReplayTest, EveryKeyNameReadsBackAsItsKey) {
  // All codes from 1 to 255 must survive the round trip through KeyName and KeyCode, so any name
  // written to a replay can be read back.
  for (int code = 1; code <= 255; ++code) {
    const std::optional<int> back = app::KeyCode(app::KeyName(code));
    ASSERT_TRUE(back) << code;
    EXPECT_EQ(*back, code) << app::KeyName(code);
  }
}

TEST(ReplayTest, ReplayOptionsGoTogetherOnlyAsTheyCan) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--replays"}, ""},
      {{"--replays", "--demo"}, "--replays takes no other argument"},
      {{"--replay", "g.replay"}, ""},
      {{"--replay", "g.replay", "--window", "--scale", "2", "--frames", "f"}, ""},
      {{"--headless", "--replay", "g.replay", "--frames", "f", "--frame-every", "5"}, ""},
      {{"--replay", "g.replay", "--ticks", "5"}, "--replay FILE plays what the file holds"},
      {{"--replay", "g.replay", "--demo"}, "--replay FILE plays what the file holds"},
      {{"--headless", "--replay", "g.replay", "--seed", "1"},
       "--replay FILE plays what the file holds"},
      {{"--frames", "f"}, "--ticks, --seed, --keys, --trace and --frames need --headless"},
      {{"--headless"}, "--headless needs --ticks N"},
  };
  for (const auto& [args, says] : cases) {
    std::string error;
    const auto o = app::ParseOptions(args, error);
    // An empty expected message means the arguments are accepted. The prefix check then passes
    // trivially, since rfind("", 0) is 0.
    EXPECT_EQ(o.has_value(), says.empty()) << args[0] << ' ' << error;
    EXPECT_EQ(error.rfind(says, 0), 0u) << error;
  }
}

TEST(ReplayTest, VerifyTakesNoOtherArgument) {
  std::string error;
  // The file name is kept in verifyFile, and any further argument makes ParseOptions fail with the
  // message checked below.
  const auto o = app::ParseOptions({"--verify", "game.vrp"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->verifyFile, "game.vrp");
  EXPECT_FALSE(app::ParseOptions({"--verify", "game.vrp", "--demo"}, error));
  EXPECT_EQ(error, "--verify FILE takes no other argument");
}

}  // namespace
