#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/dtest.h"
#include "game/globals.h"
#include "main/windowed.h"
#include "platform/headless/headless_backend.h"
#include "platform/processes.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "replay/replay_recorder.h"
#include "replay/replay_store.h"
#include "replay_store_fixture.h"
#include "support/globals_guard.h"

namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;

// Games as the store would get them, kept in memory.
class MemorySink : public app::TReplaySink {
 public:
  struct Game {
    std::string text;
    bool finished = false;
    bool best = false;
  };
  bool Open() override {
    EXPECT_TRUE(games.empty() || games.back().finished || discarded) << "one game at a time";
    games.push_back({});
    discarded = false;
    return true;
  }
  void Write(std::string_view lines) override { games.back().text += lines; }
  void Finish(const app::Replay::Result&, bool best) override {
    games.back().finished = true;
    games.back().best = best;
  }
  void Discard() override {
    games.pop_back();
    discarded = true;
  }
  std::vector<Game> games;
  bool discarded = false;
};

// The Best Players dialog storing every score it is offered.
class StoringDialogs : public game::TDialogs {
 public:
  explicit StoringDialogs(app::TReplayRecorder& recorder) : recorder_(&recorder) {}
  void ShowBestPlayers(int score) override {
    if (score > 0) recorder_->ScoreStored();
  }
  void ShowAboutBox() override {}

 private:
  app::TReplayRecorder* recorder_;
};

// The window as the player has it, on the headless backend: the timer's
// beats while it runs, the system's repaints, keys, and the menu.
struct Window {
  Window(std::uint64_t seed, MemorySink& sink, std::size_t maxPaints = app::Replay::kMaxPaints)
      : globals(seed), recorder(backend, sink, maxPaints), dialogs(recorder) {
    form.emplace(recorder, &dialogs);
    recorder.Attach(*form);
  }
  ~Window() {
    recorder.EndGame();
    recorder.Detach();
    form.reset();
  }
  void Beats(int n) {
    for (int i = 0; i < n; ++i) {
      if (form->Timer1.Enabled) form->Timer1.OnTimer();
    }
  }
  void Repaint(int n) {
    for (int i = 0; i < n; ++i) backend.Events()->Paint();
  }

  testing_support::TGlobalsGuard globals;
  platform::HeadlessBackend backend;
  app::TReplayRecorder recorder;
  StoringDialogs dialogs;
  std::optional<game::TForm1> form;
};

app::Replay Parse(const std::string& text) {
  std::istringstream in(text);
  return app::ParseReplay(in);
}

std::string Text(const app::Replay& replay) {
  std::ostringstream out;
  app::WriteReplay(out, replay, app::kGameVersion);
  return out.str();
}

void ExpectReplaysExactly(const std::string& text) {
  const app::Replay replay = Parse(text);
  const app::ReplayRun run = app::PlayReplay(replay);
  EXPECT_EQ(run.divergence, "") << text;
  EXPECT_EQ(run.result, replay.claim) << text;
}

TEST(ReplayRecorderTest, EveryGameOfAWindowReplaysExactly) {
  MemorySink sink;
  std::optional<Window> window;
  Window& w = window.emplace(1, sink);
  w.Repaint(2);  // the window's first expose
  // A ship that only fires loses all five: a scored game over, which
  // pauses behind the Best Players dialog with the next game begun.
  w.backend.PressKey(vk::Space);
  for (int i = 0; i < 8000 && !w.form->Paused(); ++i) w.Beats(1);
  ASSERT_TRUE(w.form->Paused());
  // The second game: repaints while paused step it, then it runs with
  // turns and a gear taken, then the player leaves it by "New Game".
  w.Repaint(3);
  w.backend.PressKey(vk::Escape);
  w.backend.PressKey('3');
  w.Beats(200);
  w.backend.ReleaseKey('3');
  w.backend.PressKey(vk::Left);
  w.Beats(150);
  w.backend.PressKey(vk::Escape);
  w.Repaint(2);
  w.form->NewGame1->OnClick();
  // The third inherits the gear; the program ends while it runs.
  w.backend.ReleaseKey(vk::Left);
  w.Beats(300);
  w.recorder.EndGame();
  ASSERT_EQ(sink.games.size(), 3u);
  EXPECT_FALSE(sink.games[2].finished) << "named once the Best Players dialog has been";
  window.reset();  // the program ends

  ASSERT_EQ(sink.games.size(), 3u);
  const app::Replay first = Parse(sink.games[0].text);
  EXPECT_GT(first.claim.score, 0);
  EXPECT_TRUE(sink.games[0].best);
  EXPECT_FALSE(sink.games[1].best);
  EXPECT_EQ(first.paints.size(), 2u);
  const app::Replay second = Parse(sink.games[1].text);
  EXPECT_EQ(second.paints.size(), 5u);
  EXPECT_EQ(second.claim.ticks, 351);  // its first tick is the game over's beat
  EXPECT_EQ(Parse(sink.games[2].text).start.gear, 3);
  for (const MemorySink::Game& g : sink.games) {
    EXPECT_TRUE(g.finished);
    ExpectReplaysExactly(g.text);
  }
}

TEST(ReplayRecorderTest, DemoGamesAndGamesNeverPlayedAreNotKept) {
  MemorySink sink;
  Window w(2, sink);
  w.Beats(50);
  w.backend.PressKey(vk::F2);  // the demo pilot takes over: the game so far is kept
  w.backend.ReleaseKey(vk::F2);
  w.Beats(400);
  w.backend.PressKey(vk::F2);  // and hands back: a new game
  w.backend.ReleaseKey(vk::F2);
  w.recorder.EndGame();  // left before its first beat
  ASSERT_EQ(sink.games.size(), 1u);
  EXPECT_EQ(Parse(sink.games[0].text).claim.ticks, 50);
  ExpectReplaysExactly(sink.games[0].text);
}

TEST(ReplayRecorderTest, AGameRepaintedMoreThanAReaderTakesEndsBeforeThatRepaint) {
  MemorySink sink;
  Window w(6, sink, 5);
  w.Beats(40);
  w.Repaint(3);
  w.Beats(10);
  w.Repaint(3);  // the sixth is one too many
  w.Beats(10);
  ASSERT_GE(sink.games.size(), 1u);
  ASSERT_TRUE(sink.games[0].finished);
  const app::Replay replay = Parse(sink.games[0].text);
  EXPECT_EQ(replay.paints.size(), 5u);
  EXPECT_EQ(replay.claim.ticks, 50);
  ExpectReplaysExactly(sink.games[0].text);
}

// The window's own loop, as many beats of its timer as asked.
class BeatingBackend : public platform::HeadlessBackend {
 public:
  void Run() override {
    for (int i = 0; i < 50; ++i) game::Form1->Timer1.OnTimer();
  }
};

TEST(ReplayRecorderTest, AWindowStartedInvulnerableRecordsItsGameSo) {
  const std::string scores =
      (fs::temp_directory_path() /
       ("vantor_unused_" + std::to_string(platform::CurrentProcessId()) + ".sav"))
          .string();
  for (const bool invulnerable : {false, true}) {
    testing_support::TGlobalsGuard globals(3);
    MemorySink sink;
    {
      BeatingBackend backend;
      app::TReplayRecorder recorder(backend, sink);
      app::RunGame(recorder, false, scores, {}, &recorder, invulnerable);
    }
    ASSERT_EQ(sink.games.size(), 1u);
    EXPECT_EQ(Parse(sink.games[0].text).invulnerable, invulnerable);
    ExpectReplaysExactly(sink.games[0].text);
  }
  EXPECT_FALSE(fs::exists(scores));
}

// The Best Players dialog as the player answers it: a name given, which it
// tells as it stores it, or the dialog closed. It stays open a while after.
class AnsweringDialogs : public game::TDialogs {
 public:
  AnsweringDialogs(app::TReplayRecorder& recorder, MemorySink& sink)
      : recorder_(&recorder), sink_(&sink) {}
  void ShowBestPlayers(int) override {
    if (enters) recorder_->ScoreStored();
    // Still open: a crash now must not lose that the game is among the best.
    onDiskWhileOpen = sink_->games.back().text.find("\n# best\n") != std::string::npos;
  }
  void ShowAboutBox() override {}
  bool enters = false;
  bool onDiskWhileOpen = false;

 private:
  app::TReplayRecorder* recorder_;
  MemorySink* sink_;
};

TEST(ReplayRecorderTest, AGameIsMarkedBestTheMomentItsScoreGoesIntoTheTable) {
  MemorySink sink;
  for (const bool enters : {true, false}) {
    std::optional<Window> window;
    Window& w = window.emplace(4, sink);
    AnsweringDialogs answers(w.recorder, sink);
    answers.enters = enters;
    w.Beats(50);
    w.recorder.EndGame();  // as New Game and Exit end it, then offer the score
    answers.ShowBestPlayers(120);
    EXPECT_EQ(answers.onDiskWhileOpen, enters);
    window.reset();
    ASSERT_TRUE(sink.games.back().finished);
    EXPECT_EQ(sink.games.back().best, enters);
    ExpectReplaysExactly(sink.games.back().text);
  }
}

TEST_F(ReplayStoreTest, NamesTellDateTimeScoreAndBest) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 17;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ(app::ReplayFileName(t, 15230, false), "2026-12-17_090503_15230.replay");
  EXPECT_EQ(app::ReplayFileName(t, 0, true, 2), "2026-12-17_090503_0_best_2.replay");
  const auto name = app::ParseReplayName("2026-12-17_090503_15230_best_2.replay");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->date, "2026-12-17");
  EXPECT_EQ(name->time, "09:05:03");
  EXPECT_EQ(name->score, 15230);
  EXPECT_TRUE(name->best);
  for (const char* stray :
       {"2026-12-17_090503_x.replay", "2026-12-17_090503_1_worst.replay", "notes.txt",
        "2026-12-17_0905_1.replay", "2026-12-17_090503_99999999999.replay"})
    EXPECT_FALSE(app::ParseReplayName(stray)) << stray;
}

TEST_F(ReplayStoreTest, KeepsEveryBestAndTheLastFiftyOthers) {
  app::TReplayStore store(dir.string(), err, [this] { return clock++; });
  for (int i = 0; i < 3; ++i) Keep(store, 1000 + i, true);
  for (int i = 0; i < 60; ++i) Keep(store, i, false);
  const std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 53u);
  EXPECT_EQ(
      std::count_if(files.begin(), files.end(),
                    [](const std::string& f) { return f.find("_best") != std::string::npos; }),
      3);
  // The ten oldest others went: scores 0 to 9.
  for (const std::string& f : files) EXPECT_FALSE(f.ends_with("_5.replay")) << f;
  EXPECT_EQ(err.str(), "");

  std::string why;
  const auto listed = app::ListReplays(dir.string(), why);
  ASSERT_TRUE(listed) << why;
  ASSERT_EQ(listed->size(), 53u);
  EXPECT_EQ(listed->front().name.score, 1002);
  EXPECT_EQ(listed->back().name.score, 10);
}

TEST_F(ReplayStoreTest, StaysUnderItsSizeOthersGoingFirst) {
  app::TReplayStore store(dir.string(), err, [this] { return clock++; });
  const std::size_t mb = std::size_t{1} << 20;
  Keep(store, 900, true, 20 * mb);
  for (int i = 0; i < 4; ++i) Keep(store, i, false, 5 * mb);
  Keep(store, 901, true, 20 * mb);
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(dir)) total += e.file_size();
  // With room beside them for a game at its longest.
  EXPECT_LE(total + app::TReplayRecorder::kMaxFileBytes, app::TReplayStore::kMaxFolderBytes);
  const std::vector<std::string> files = Files();
  EXPECT_EQ(files.size(), 2u);
  for (const std::string& f : files) EXPECT_NE(f.find("_best"), std::string::npos) << f;
}

TEST_F(ReplayStoreTest, AGameACrashCutOffIsFinishedWhereItsFileEnds) {
  // A game recorded to its 600th tick, its file cut in the middle of a line.
  std::string text;
  {
    MemorySink sink;
    Window w(3, sink);
    w.backend.PressKey(vk::Space);
    w.Beats(600);
    w.recorder.EndGame();
    ASSERT_EQ(sink.games.size(), 1u);
    text = sink.games[0].text;
  }
  const app::Replay whole = Parse(text);
  // As a flush a second writes it, then part of a line the crash cut off.
  text.resize(text.rfind("end "));
  text += "# tick 600\n601 Spa";
  fs::create_directories(dir);
  // A process number no process has.
  std::ofstream(dir / ".2026-12-17_090503.4194999.part") << text;

  app::TReplayStore store(dir.string(), err);
  store.RecoverCrashed();
  const std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 1u) << err.str();
  EXPECT_EQ(files[0], "2026-12-17_090503_" + std::to_string(whole.claim.score) + ".replay");
  EXPECT_EQ(Parse(Contents(files[0])).claim, whole.claim);

  // One whole but for its name: its end line's claim is not believed, and
  // the line the dialog's store left keeps it among the best.
  fs::remove(dir / files[0]);
  std::string claimed = Text(whole);
  claimed.insert(claimed.rfind("end "), std::string(app::kBestLine) + "\n");
  claimed.replace(claimed.rfind("end "), std::string::npos,
                  "end 999999 20 " + std::to_string(whole.claim.ticks) + "\n");
  std::ofstream(dir / ".2026-12-18_100000.4194999.part") << claimed;
  store.RecoverCrashed();
  EXPECT_EQ(Files(), std::vector<std::string>{"2026-12-18_100000_" +
                                              std::to_string(whole.claim.score) + "_best.replay"});
  ExpectReplaysExactly(Contents(Files()[0]));

  // Cut after tick 52, where a seed of tick 53 the play does not ask for
  // stands for a tick whose lines the crash split: it ends a tick earlier,
  // with that tick's keys.
  fs::remove(dir / Files()[0]);
  std::istringstream keys("5 Space down\n40 Left down\n52 Left up\n");
  std::string cut = Text(app::RecordReplay(app::KeyScript::Parse(keys), 60, false, 2));
  cut.resize(cut.find("\n52 Left up\n") + 12);
  std::ofstream(dir / ".2026-12-19_100000.4194999.part") << cut << "# tick 52\n53 seed 99\n";
  store.RecoverCrashed();
  ASSERT_EQ(Files().size(), 1u) << err.str();
  const std::string recovered = Contents(Files()[0]);
  EXPECT_EQ(Parse(recovered).claim.ticks, 52);
  EXPECT_NE(recovered.find("\n52 Left up\n"), std::string::npos) << recovered;
  ExpectReplaysExactly(recovered);
}

TEST_F(ReplayStoreTest, OnlyFilesWhoseLockNoOneHoldsAreFinished) {
  std::string text;
  {
    MemorySink sink;
    Window w(5, sink);
    w.Beats(300);
    w.recorder.EndGame();
    text = sink.games[0].text;
  }
  const int score = Parse(text).claim.score;
  // A game being written, one cut off whose writer's number a running
  // process has now (1 always runs), and what a recovery cut off left.
  app::TReplayStore writer(dir.string(), err, [this] { return clock; });
  ASSERT_TRUE(writer.Open());
  writer.Write(text.substr(0, text.find("1 ")));
  std::ofstream(dir / ".2026-12-17_090503.1.part") << text;
  std::ofstream(dir / ".2026-12-17_090503.1.part.done") << text.substr(0, 20);
  std::ofstream(dir / ".2026-12-17_090504.1.part.new") << "";

  app::TReplayStore other(dir.string(), err);
  other.RecoverCrashed();
  const std::tm t = platform::LocalTime(clock);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &t);
  const std::string writing =
      "." + std::string(stamp) + "." + std::to_string(platform::CurrentProcessId()) + ".part";
  EXPECT_EQ(Files(), (std::vector<std::string>{
                         writing, "2026-12-17_090503_" + std::to_string(score) + ".replay"}));
  writer.Discard();
  EXPECT_EQ(err.str(), "");
}

}  // namespace
