#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
#include "replay/replay_recorder.h"

namespace app {

// $XDG_DATA_HOME/vantor/replays, or ~/.local/share/vantor/replays.
std::string DefaultReplayFolder();

// A kept replay as its name tells it: "2026-12-17_143005_15230.replay",
// "_best" after the score when the game entered Best Players, and "_N"
// when that name was taken already.
struct TReplayName {
  std::string date;  // 2026-12-17
  std::string time;  // 14:30:05
  int score = 0;
  bool best = false;
};
std::string ReplayFileName(std::tm started, int score, bool best, int copy = 1);
std::optional<TReplayName> ParseReplayName(std::string_view name);

// The folder of recorded games: each written under a hidden name as it goes
// and renamed when it ends. Kept: every game that entered Best Players and
// the last 50 others, and never more than 50 MB of replays together with
// the game being written: what else lies in the folder is the player's,
// neither counted nor touched. Files are made inside the folder alone, never through a
// link in it, with the permissions the umask leaves.
class TReplayStore : public TReplaySink {
 public:
  static constexpr int kKeepOthers = 50;
  static constexpr std::uint64_t kMaxFolderBytes = std::uint64_t{50} << 20;

  TReplayStore(
      std::string folder, std::ostream& err,
      std::function<std::time_t()> now = [] { return std::time(nullptr); });
  ~TReplayStore() override;
  TReplayStore(const TReplayStore&) = delete;
  TReplayStore& operator=(const TReplayStore&) = delete;

  bool Open() override;
  void Write(std::string_view lines) override;
  void Finish(const Replay::Result& result, bool enteredBestPlayers) override;
  void Discard() override;

  // Finishes the games a crash cut off, as far as their files were
  // written, and names each by what playing it again comes to. It plays
  // them headless on the game's globals: never in the process of a game.
  void RecoverCrashed();

  // Removes what the rules no longer keep; `budget` the bytes the kept
  // files may take.
  void Prune(std::uint64_t budget);

 private:
  bool OpenFolder();
  void Recover(const std::string& part, platform::TFolderFile& held);
  void Fail(const std::string& what);

  std::string folder_;
  std::ostream* err_;
  std::function<std::time_t()> now_;
  platform::TFolder dir_;
  platform::TFolderFile file_;
  std::string partName_;
  std::tm started_{};
  bool failed_ = false;  // said once; nothing more is recorded this run
};

struct TKeptReplay {
  std::string file;  // the name in the folder
  TReplayName name;
  std::string path;  // the file with its folder
  int level = 0;     // 0: the end line could not be read
};

// The kept replays, best first (then the newest first). Nothing, with
// `why`, when the folder cannot be read; a missing folder has none.
std::optional<std::vector<TKeptReplay>> ListReplays(const std::string& folder, std::string& why);

// `vantor --replays`: one line per kept replay, best first:
// "DATE TIME<TAB>SCORE<TAB>level LEVEL<TAB>PATH". Returns the exit code.
int PrintReplays(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace app
