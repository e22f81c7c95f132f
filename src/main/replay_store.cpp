/*
 * Keeps recorded games as files in one folder, reached through a descriptor opened without
 * following links. Open creates a hidden ".STAMP.PID.part" file and Write appends to it. Finish
 * syncs the file and renames it to "STAMP_SCORE[_best][_N].replay"; Discard, or the destructor,
 * deletes it instead. RecoverCrashed completes part files whose writer is gone. Prune trims the
 * folder by count and size after Open and Finish. Fail reports only the first error and sets a
 * flag that makes later Open and RecoverCrashed calls return at once.
 */
#include "main/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "main/headless_run.h"
#include "main/quote.h"
#include "platform/user_folders.h"
#include "results/score_file.h"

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
  // The buffer has room for six int fields at full width; with in-range fields the stamp is
  // exactly 17 characters, the length IsStamp checks.
  char out[96];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return out;
}

bool IsStamp(std::string_view s) {
  return s.size() == 17 && AllDigits(s.substr(0, 4)) && s[4] == '-' && AllDigits(s.substr(5, 2)) &&
         s[7] == '-' && AllDigits(s.substr(8, 2)) && s[10] == '_' && AllDigits(s.substr(11, 6));
}

// Owns one descriptor and closes it once on destruction, since copying is deleted; a negative
// value from a failed open is left alone.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A regular file of the folder, never through a link; empty when it is none.
std::optional<std::string> ReadEntry(int dir, const std::string& name, std::size_t limit) {
  // O_NOFOLLOW refuses a link as the last part of the name, and O_NONBLOCK keeps a FIFO from
  // making the open wait; fstat then turns away anything not regular.
  const Fd fd(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > limit)
    return std::nullopt;
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // Reads up to the stated size, retrying on EINTR and stopping at end of file or on error; the
  // resize keeps only what came.
  while (got < data.size()) {
    const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

// Why the folder would not open, in words.
std::string FolderError(const std::string& folder, int error) {
  struct stat st {};
  // When the folder is a link, O_NOFOLLOW made the open fail; lstat finds that case so it can be
  // named in words.
  if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return "it is a link, and only a folder of its own is used";
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

struct Entry {
  std::string file;
  std::uint64_t bytes = 0;
  bool best = false;
  bool part = false;  // a game still being written, or one a crash cut off
};

// The folder's replays and part files, the newest first.
std::vector<Entry> Entries(int dir) {
  std::vector<Entry> out;
  // closedir closes the descriptor fdopendir was given, so a duplicate keeps the caller's open.
  // The duplicate shares its read position, hence the rewind.
  const int copy = ::dup(dir);
  if (copy < 0) return out;
  DIR* d = ::fdopendir(copy);
  if (d == nullptr) {
    ::close(copy);
    return out;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string file = e->d_name;
    Entry entry{file};
    if (const auto name = ParseReplayName(file)) {
      entry.best = name->best;
    } else if (file.size() > 18 && file[0] == '.' &&
               IsStamp(std::string_view(file).substr(1, 17)) && file.ends_with(kPartSuffix)) {
      entry.part = true;
    } else {
      continue;
    }
    struct stat st {};
    if (::fstatat(dir, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    entry.bytes = static_cast<std::uint64_t>(st.st_size);
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  // The stamp leads every name: by name is by time.
  auto key = [](const Entry& e) { return e.part ? e.file.substr(1) : e.file; };
  // Names sort in descending order; part names lose their leading dot, so they fall among the
  // replays by stamp.
  std::sort(out.begin(), out.end(),
            [&](const Entry& a, const Entry& b) { return key(a) > key(b); });
  return out;
}

// The process a part file names in ".STAMP.PID.part", if it still runs.
bool WriterAlive(const std::string& part) {
  // Skips 19 characters: the dot, the 17-character stamp and the dot after it, then strips
  // ".part". A PID that is not plain digits fitting an int gives false.
  const std::string_view rest = std::string_view(part).substr(19);
  const std::string_view pid = rest.substr(0, rest.size() - kPartSuffix.size());
  int n = 0;
  if (!AllDigits(pid) || std::from_chars(pid.data(), pid.data() + pid.size(), n).ec != std::errc())
    return false;
  // Signal 0 only checks that the process exists; EPERM means it exists under another user. This
  // process's own part files always count as alive.
  return n == ::getpid() || ::kill(n, 0) == 0 || errno == EPERM;
}

// A game a crash cut off, made whole: its lines up to the last whole one,
// played again to where they end, and the end line that comes to.
std::optional<std::string> Completed(std::string text) {
  // Drops a line cut off mid-write by keeping text through the last newline; with no newline
  // nothing is left.
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  try {
    // Ended, and only its name was not given.
    std::istringstream whole(text);
    ParseReplay(whole, kGameVersion);
    return text;
  } catch (const ReplayError& e) {
    if (e.Kind != "truncated") return std::nullopt;
  }
  // last becomes the highest tick the lines reach: "# tick 9" gives 9, an event line gives its own
  // tick, "7 paint" gives 6.
  long long last = 0;
  {
    std::istringstream lines(text);
    std::string first;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      long long tick = 0;
      std::string kind;
      // "# tick N": where the game was when the lines were last written.
      if (line.starts_with("# tick ")) {
        words.ignore(7);
        if (words >> tick) last = std::max(last, tick);
        continue;
      }
      if (!(words >> tick >> kind)) continue;
      // A repaint waits for its tick; the others came with theirs.
      last = std::max(last, kind == "paint" ? tick - 1 : tick);
    }
  }
  try {
    // An end line giving only the tick count lets the partial lines parse. The game is played and
    // must reach exactly that tick. Then the end line written from the played result is appended.
    std::istringstream in(text + "end 0 1 " + std::to_string(last) + "\n");
    const Replay replay = ParseReplay(in, kGameVersion);
    const ReplayRun run = PlayReplay(replay);
    if (run.result.ticks != last) return std::nullopt;
    std::ostringstream end;
    ReplayWriter(end).End(run.result);
    return text + end.str();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string DefaultReplayFolder() {
  return platform::UserFilePath(platform::TUserFile::Data, "replays");
}

// With score 1200, best set and copy 2 the name is STAMP_1200_best_2.replay; copy 1 adds no
// number.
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
  // After the score comes an optional "best", then an optional copy number: "_best", "_best_2" and
  // "_2" pass, "_best2" does not.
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
  if (fd_ >= 0) Discard();
  if (dir_ >= 0) ::close(dir_);
}

void TReplayStore::Fail(const std::string& what) {
  // Only the first failure is reported; failed_ stays set for the store's life.
  if (!failed_)
    *err_ << "vantor: replays " << Quoted(folder_) << ": " << what << "; games are not recorded\n";
  failed_ = true;
}

bool TReplayStore::OpenFolder() {
  if (dir_ >= 0) return true;
  std::error_code ec;
  // Its error is not checked: if the folder could not be made, the open below fails and says why.
  std::filesystem::create_directories(folder_, ec);
  // The folder itself is not taken through a link: it is the game's own.
  dir_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_ < 0) {
    Fail(FolderError(folder_, errno));
    return false;
  }
  return true;
}

void TReplayStore::RecoverCrashed() {
  if (failed_ || !OpenFolder()) return;
  for (const Entry& e : Entries(dir_)) {
    if (!e.part || WriterAlive(e.file)) continue;
    const std::optional<std::string> text = ReadEntry(dir_, e.file, kReadLimit);
    // A part file that is unreadable, over the cap or not completable gets no name and is deleted
    // below.
    const std::optional<std::string> whole = text ? Completed(*text) : std::nullopt;
    std::string name;
    if (whole) {
      std::istringstream in(*whole);
      // Parsed again for the claimed score; the start time is read back from the stamp after the
      // leading dot.
      const Replay replay = ParseReplay(in, kGameVersion);
      std::tm started{};
      std::sscanf(e.file.c_str() + 1, "%4d-%2d-%2d_%2d%2d%2d", &started.tm_year, &started.tm_mon,
                  &started.tm_mday, &started.tm_hour, &started.tm_min, &started.tm_sec);
      started.tm_year -= 1900;
      started.tm_mon -= 1;
      name = ReplayFileName(started, replay.claim.score, false);
      // The completed text overwrites the part file in place; if truncating or writing fails, the
      // name is cleared and the file deleted.
      const Fd fd(::openat(dir_, e.file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
      if (fd.get() < 0 || ::ftruncate(fd.get(), 0) != 0 || !WriteAll(fd.get(), *whole))
        name.clear();
    }
    // RENAME_NOREPLACE never overwrites a replay; if the name is taken or renaming fails, the part
    // file is removed.
    if (name.empty() ||
        ::renameat2(dir_, e.file.c_str(), dir_, name.c_str(), RENAME_NOREPLACE) != 0)
      ::unlinkat(dir_, e.file.c_str(), 0);
  }
}

bool TReplayStore::Open() {
  if (failed_ || !OpenFolder()) return false;
  // Room for this game at its longest beside what is kept.
  Prune(kMaxFolderBytes - TReplayRecorder::kMaxFileBytes);
  const std::time_t now = now_();
  ::localtime_r(&now, &started_);
  // O_EXCL never reuses a file: the first name has no suffix, then "-1" to "-99". Any error but
  // EEXIST stops at once and leaves errno for Fail.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    partName_ = "." + Stamp(started_) + "." + std::to_string(::getpid()) +
                (attempt > 0 ? "-" + std::to_string(attempt) : "") + std::string(kPartSuffix);
    fd_ = ::openat(dir_, partName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(std::string("cannot make a file: ") + std::strerror(errno));
    return false;
  }
  return true;
}

void TReplayStore::Write(std::string_view lines) {
  if (fd_ < 0) return;
  if (!WriteAll(fd_, lines)) {
    Fail(std::string("cannot write: ") + std::strerror(errno));
    Discard();
  }
}

void TReplayStore::CloseFile() {
  ::close(fd_);
  fd_ = -1;
}

void TReplayStore::Finish(const Replay::Result& result, bool enteredBestPlayers) {
  if (fd_ < 0) return;
  ::fdatasync(fd_);
  CloseFile();
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string name = ReplayFileName(started_, result.score, enteredBestPlayers, copy);
    if (::renameat2(dir_, partName_.c_str(), dir_, name.c_str(), RENAME_NOREPLACE) == 0) break;
    if (errno != EEXIST) {
      Fail(std::string("cannot name a replay: ") + std::strerror(errno));
      ::unlinkat(dir_, partName_.c_str(), 0);
      break;
    }
  }
  Prune(kMaxFolderBytes - TReplayRecorder::kMaxFileBytes);
}

void TReplayStore::Discard() {
  if (fd_ < 0) return;
  CloseFile();
  ::unlinkat(dir_, partName_.c_str(), 0);
}

void TReplayStore::Prune(std::uint64_t budget) {
  if (dir_ < 0) return;
  std::vector<Entry> entries = Entries(dir_);
  std::uint64_t total = 0;
  int others = 0;
  std::vector<Entry> kept;
  for (Entry& e : entries) {
    // Entries come newest first, so the count keeps the newest kKeepOthers plain replays and
    // deletes older ones; best replays and part files never count.
    const bool spare = !e.part && !e.best && ++others > kKeepOthers;
    if (spare) {
      ::unlinkat(dir_, e.file.c_str(), 0);
    } else {
      total += e.bytes;
      kept.push_back(std::move(e));
    }
  }
  // Over the size: the oldest others go first, then the oldest of the best.
  for (const bool best : {false, true}) {
    // Walking backwards reaches the oldest first and stops once total is within budget. Part files
    // are never removed here, and a failed unlink leaves total unchanged.
    for (auto it = kept.rbegin(); it != kept.rend() && total > budget; ++it) {
      if (it->part || it->best != best) continue;
      if (::unlinkat(dir_, it->file.c_str(), 0) == 0) total -= it->bytes;
    }
  }
}

std::optional<std::vector<TKeptReplay>> ListReplays(const std::string& folder, std::string& why) {
  std::vector<TKeptReplay> out;
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) {
    // A folder that does not exist yet is an empty list, not an error.
    if (errno == ENOENT) return out;
    why = FolderError(folder, errno);
    return std::nullopt;
  }
  for (const Entry& e : Entries(dir.get())) {
    if (e.part) continue;
    TKeptReplay kept{e.file, *ParseReplayName(e.file)};
    if (const std::optional<std::string> text = ReadEntry(dir.get(), e.file, kReadLimit)) {
      // The level is the second number on the last end line; an end line without two numbers gives
      // 0.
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
    err << "vantor: replays " << Quoted(folder) << ": " << why << '\n';
    return 1;
  }
  // errno is cleared so a failed flush does not report one left by earlier calls.
  errno = 0;
  for (const TKeptReplay& r : *kept) {
    out << r.name.date << ' ' << r.name.time << '\t' << r.name.score << "\tlevel "
        << (r.level > 0 ? std::to_string(r.level) : "?") << '\t'
        << Escaped((std::filesystem::path(folder) / r.file).string()) << '\n';
  }
  // A stream's failure state sticks, so this also catches a failed write of any line above.
  if (!out.flush()) {
    err << "vantor: cannot write to standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
