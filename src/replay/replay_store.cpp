#include "replay/replay_store.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/part_file.h"
#include "platform/processes.h"
#include "platform/user_folders.h"
#include "replay/playback.h"
#include "util/quote.h"

namespace app {
namespace {

constexpr std::string_view kSuffix = ".replay";
constexpr std::string_view kPartSuffix = ".part";
// A replay file is read whole; past this it is refused.
constexpr std::size_t kReadLimit = std::size_t{16} << 20;

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2026-12-17_143005", the start of every name.
std::string Stamp(const std::tm& t) {
  char out[96];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return out;
}

bool IsStamp(std::string_view s) {
  return s.size() == 17 && AllDigits(s.substr(0, 4)) && s[4] == '-' && AllDigits(s.substr(5, 2)) &&
         s[7] == '-' && AllDigits(s.substr(8, 2)) && s[10] == '_' && AllDigits(s.substr(11, 6));
}

struct Entry {
  std::string file;
  std::uint64_t bytes = 0;
  bool best = false;
  bool part = false;  // a game still being written, or one a crash cut off
};

// The folder's replays and part files, the newest first.
std::vector<Entry> Entries(const platform::TFolder& dir) {
  std::vector<Entry> out;
  for (platform::TFolder::TEntry& file : dir.Files()) {
    Entry entry{std::move(file.name), file.bytes};
    if (const auto name = ParseReplayName(entry.file)) {
      entry.best = name->best;
    } else if (entry.file.size() > 18 && entry.file[0] == '.' &&
               IsStamp(std::string_view(entry.file).substr(1, 17)) &&
               entry.file.ends_with(kPartSuffix)) {
      entry.part = true;
    } else {
      continue;
    }
    out.push_back(std::move(entry));
  }
  // The stamp leads every name: by name is by time.
  auto key = [](const Entry& e) { return e.part ? e.file.substr(1) : e.file; };
  std::sort(out.begin(), out.end(),
            [&](const Entry& a, const Entry& b) { return key(a) > key(b); });
  return out;
}

// What a recovery leaves beside the part file it finishes, and what
// making a locked file leaves, should a crash come in between.
bool IsDebris(std::string_view name) {
  return name.size() > 18 && name[0] == '.' && IsStamp(name.substr(1, 17)) &&
         (name.ends_with(".part.new") || name.ends_with(".part.done") ||
          name.ends_with(".part.done.new"));
}

struct Recovered {
  std::string text;
  Replay::Result result;
  bool best = false;  // the game's score went into Best Players
};

// The line a flush ends with, "# tick N", or a body line "N ...": its tick,
// with a repaint counted for the tick before its own, which it waits for.
std::optional<long long> LineTick(const std::string& line) {
  std::istringstream words(line);
  long long tick = 0;
  std::string kind;
  if (line.starts_with("# tick ")) {
    words.ignore(7);
    if (words >> tick) return tick;
    return std::nullopt;
  }
  if (!(words >> tick >> kind)) return std::nullopt;
  return kind == "paint" ? tick - 1 : tick;
}

// A game a crash cut off, made whole: its lines up to the last whole one,
// played again to where they end, and the end line the play comes to. An
// end line the file holds already only tells how far to play: the score
// is always the play's. Should the cut have split the lines of its last
// tick, the game ends a tick earlier.
std::optional<Recovered> Completed(std::string text) {
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  std::vector<std::string> lines;
  long long last = 0;
  bool best = false;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.ends_with('\r')) line.pop_back();
      if (line.starts_with("end ")) {
        long long score = 0, level = 0, ticks = 0;
        if (std::sscanf(line.c_str(), "end %lld %lld %lld", &score, &level, &ticks) == 3)
          last = std::max(last, ticks);
        break;
      }
      if (line == kBestLine) best = true;
      if (const auto tick = LineTick(line)) last = std::max(last, *tick);
      lines.push_back(std::move(line));
    }
  }
  for (int tries = 0; tries < 2 && last > 0; ++tries, --last) {
    std::string body;
    for (const std::string& line : lines) {
      const auto tick = LineTick(line);
      // A line of a tick past the end, which a cut may have split.
      if (tick && !line.starts_with("#") && *tick > last && tries > 0) continue;
      body += line + '\n';
    }
    try {
      std::istringstream in(body + "end 0 1 " + std::to_string(last) + "\n");
      const Replay replay = ParseReplay(in);
      const ReplayRun run = PlayReplay(replay);
      if (run.result.ticks != last || !run.divergence.empty()) continue;
      std::ostringstream end;
      ReplayWriter(end).End(run.result);
      return Recovered{body + end.str(), run.result, best};
    } catch (const std::exception&) {
      continue;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string DefaultReplayFolder() {
  return platform::UserFilePath(platform::TUserFile::Data, "replays");
}

std::string ReplayFileName(std::tm started, int score, bool best, int copy) {
  std::string name = Stamp(started) + "_" + std::to_string(score);
  if (best) name += "_best";
  if (copy > 1) name += "_" + std::to_string(copy);
  return name + std::string(kSuffix);
}

std::optional<TReplayName> ParseReplayName(std::string_view name) {
  if (!name.ends_with(kSuffix) || name.size() < 19 || !IsStamp(name.substr(0, 17)) ||
      name[17] != '_')
    return std::nullopt;
  std::string_view rest = name.substr(18, name.size() - 18 - kSuffix.size());
  const std::size_t cut = rest.find('_');
  const std::string_view score = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  TReplayName out;
  if (!AllDigits(score) || score.size() > 10 ||
      std::from_chars(score.data(), score.data() + score.size(), out.score).ec != std::errc())
    return std::nullopt;
  if (rest.starts_with("best")) {
    out.best = true;
    rest.remove_prefix(4);
    if (rest.starts_with("_"))
      rest.remove_prefix(1);
    else if (!rest.empty())
      return std::nullopt;
  }
  if (!rest.empty() && !AllDigits(rest)) return std::nullopt;
  out.date = std::string(name.substr(0, 10));
  out.time = std::string(name.substr(11, 2)) + ":" + std::string(name.substr(13, 2)) + ":" +
             std::string(name.substr(15, 2));
  return out;
}

TReplayStore::TReplayStore(std::string folder, std::ostream& err, std::function<std::time_t()> now)
    : folder_(std::move(folder)), err_(&err), now_(std::move(now)) {}

TReplayStore::~TReplayStore() {
  if (file_.IsOpen()) Discard();
}

void TReplayStore::Fail(const std::string& what) {
  if (!failed_)
    *err_ << "vantor: replays " << QuotedPath(folder_) << ": " << what
          << "; games are not recorded\n";
  failed_ = true;
}

bool TReplayStore::OpenFolder() {
  if (dir_.IsOpen()) return true;
  std::string why;
  if (dir_.Open(folder_, true, why) != platform::TFolder::TOpened::Open) {
    Fail(why);
    return false;
  }
  return true;
}

void TReplayStore::RecoverCrashed() {
  if (failed_ || !OpenFolder()) return;
  // A file that still holds its lock is being written, or finished by another run.
  for (const platform::TFolder::TEntry& file : dir_.Files()) {
    if (IsDebris(file.name) && dir_.TryLock(file.name).IsOpen()) dir_.Remove(file.name);
  }
  for (const Entry& e : Entries(dir_)) {
    if (!e.part) continue;
    platform::TFolderFile held = dir_.TryLock(e.file);
    if (held.IsOpen()) Recover(e.file, held);
  }
}

void TReplayStore::Recover(const std::string& part, platform::TFolderFile& held) {
  const std::optional<std::string> text = dir_.Read(part, kReadLimit);
  const std::optional<Recovered> whole = text ? Completed(*text) : std::nullopt;
  if (!whole) {
    dir_.Remove(part);
    return;
  }
  // Written whole beside it, then put in its place: a crash at any moment
  // leaves the game in one of the two.
  const std::string beside = part + ".done";
  bool taken = false;
  std::string why;
  platform::TFolderFile file = dir_.Create(beside, taken, why, true);
  if (!file.IsOpen() || !file.Write(whole->text, why)) {
    if (file.IsOpen()) dir_.Remove(beside);
    return;
  }
  file.Sync();
  held.Close();
  if (!dir_.Replace(beside, part, why)) {
    dir_.Remove(beside);
    return;
  }
  std::tm started{};
  std::sscanf(part.c_str() + 1, "%4d-%2d-%2d_%2d%2d%2d", &started.tm_year, &started.tm_mon,
              &started.tm_mday, &started.tm_hour, &started.tm_min, &started.tm_sec);
  started.tm_year -= 1900;
  started.tm_mon -= 1;
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string name = ReplayFileName(started, whole->result.score, whole->best, copy);
    if (dir_.Rename(part, name, taken, why) || !taken) break;
  }
}

bool TReplayStore::Open() {
  if (failed_ || !OpenFolder()) return false;
  // Room for this game at its longest beside what is kept.
  Prune(kMaxFolderBytes - TReplayRecorder::kMaxFileBytes);
  started_ = platform::LocalTime(now_());
  std::string why;
  for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
    const std::string writer = std::to_string(platform::CurrentProcessId()) +
                               (attempt > 0 ? "-" + std::to_string(attempt) : "");
    partName_ = platform::PartName(Stamp(started_), writer, kPartSuffix);
    bool taken = false;
    file_ = dir_.Create(partName_, taken, why, true);
    if (!file_.IsOpen() && !taken) break;
  }
  if (!file_.IsOpen()) {
    Fail("cannot make a file: " + why);
    return false;
  }
  return true;
}

void TReplayStore::Write(std::string_view lines) {
  if (!file_.IsOpen()) return;
  std::string why;
  if (!file_.Write(lines, why)) {
    Fail("cannot write: " + why);
    Discard();
  }
}

void TReplayStore::Finish(const Replay::Result& result, bool enteredBestPlayers) {
  if (!file_.IsOpen()) return;
  file_.Sync();
  // Named while it still holds its lock, so that no recovery takes it first.
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string name = ReplayFileName(started_, result.score, enteredBestPlayers, copy);
    bool taken = false;
    std::string why;
    if (dir_.Rename(partName_, name, taken, why)) break;
    if (!taken) {
      Fail("cannot name a replay: " + why);
      dir_.Remove(partName_);
      break;
    }
  }
  file_.Close();
  Prune(kMaxFolderBytes - TReplayRecorder::kMaxFileBytes);
}

void TReplayStore::Discard() {
  if (!file_.IsOpen()) return;
  dir_.Remove(partName_);
  file_.Close();
}

void TReplayStore::Prune(std::uint64_t budget) {
  if (!dir_.IsOpen()) return;
  std::vector<Entry> entries = Entries(dir_);
  std::uint64_t total = 0;
  int others = 0;
  std::vector<Entry> kept;
  for (Entry& e : entries) {
    const bool spare = !e.part && !e.best && ++others > kKeepOthers;
    if (spare) {
      dir_.Remove(e.file);
    } else {
      total += e.bytes;
      kept.push_back(std::move(e));
    }
  }
  // Over the size: the oldest others go first, then the oldest of the best.
  for (const bool best : {false, true}) {
    for (auto it = kept.rbegin(); it != kept.rend() && total > budget; ++it) {
      if (it->part || it->best != best) continue;
      if (dir_.Remove(it->file)) total -= it->bytes;
    }
  }
}

std::optional<std::vector<TKeptReplay>> ListReplays(const std::string& folder, std::string& why) {
  std::vector<TKeptReplay> out;
  platform::TFolder dir;
  switch (dir.Open(folder, false, why)) {
    case platform::TFolder::TOpened::Missing:
      return out;
    case platform::TFolder::TOpened::Refused:
      return std::nullopt;
    case platform::TFolder::TOpened::Open:
      break;
  }
  for (const Entry& e : Entries(dir)) {
    if (e.part) continue;
    TKeptReplay kept{e.file, *ParseReplayName(e.file), dir.PathOf(e.file)};
    if (const std::optional<std::string> text = dir.Read(e.file, kReadLimit)) {
      const std::size_t at = text->rfind("\nend ");
      int score = 0;
      if (at != std::string::npos &&
          std::sscanf(text->c_str() + at, "\nend %d %d", &score, &kept.level) != 2)
        kept.level = 0;
    }
    out.push_back(std::move(kept));
  }
  std::stable_sort(out.begin(), out.end(), [](const TKeptReplay& a, const TKeptReplay& b) {
    return a.name.score > b.name.score;
  });
  return out;
}

int PrintReplays(const std::string& folder, std::ostream& out, std::ostream& err) {
  std::string why;
  const auto kept = ListReplays(folder, why);
  if (!kept) {
    err << "vantor: replays " << QuotedPath(folder) << ": " << why << '\n';
    return 1;
  }
  errno = 0;
  for (const TKeptReplay& r : *kept) {
    out << r.name.date << ' ' << r.name.time << '\t' << r.name.score << "\tlevel "
        << (r.level > 0 ? std::to_string(r.level) : "?") << '\t' << EscapedPath(r.path) << '\n';
  }
  if (!out.flush()) {
    err << "vantor: cannot write to standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
