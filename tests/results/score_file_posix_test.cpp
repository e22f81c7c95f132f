/*
 * Drives the score file through real processes and file-system objects, each test in its own
 * TempDir so no case sees another's files. Environment variables are swapped with ScopedEnv and
 * put back when it leaves scope, and the umask is saved and restored by hand. The lock tests fork
 * children and use pipes so the parent knows exactly when a child holds the lock or has finished a
 * save. A fresh TScoreFile is built for every read or write, so each check sees only what is on
 * disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "results/score_file.h"
#include "results/size_list.h"
#include "score_fixture.h"
#include "support/scoped_env.h"

// What the score file must do on Linux beyond its text: where it lives,
// what it refuses to read or write over, its links and modes, and its lock
// among several programs.
namespace {

using results::TScoreFile;
using testing_support::ScopedEnv;

TEST(ScoreFileTest, PathFollowsXdgAndTheFolderIsMadeWhenNeeded) {
  struct Case {
    std::optional<std::string> xdg;
    const char* path;
  };
  const Case cases[] = {
      {"/x/data", "/x/data/vantor/Vantor.sav"},
      {std::nullopt, "/home/u/.local/share/vantor/Vantor.sav"},
      {"", "/home/u/.local/share/vantor/Vantor.sav"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"rel/data", "/home/u/.local/share/vantor/Vantor.sav"},
  };
  // HOME is fixed for the whole loop, so every case without a usable XDG_DATA_HOME must fall back
  // to the same home-based path.
  const ScopedEnv home("HOME", "/home/u");
  for (const Case& c : cases) {
    // A nullopt here unsets the variable for this iteration only, which the failure label prints
    // as "(unset)".
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(results::DefaultScoreFilePath(), c.path) << c.xdg.value_or("(unset)");
  }

  TempDir dir;
  const ScopedEnv xdg("XDG_DATA_HOME", dir.Path().string());
  // With HOME pointing nowhere, only XDG_DATA_HOME decides the path; reading must not create the
  // vantor folder, and only the write below does.
  const ScopedEnv nowhere("HOME", "/nonexistent");
  const std::string path = results::DefaultScoreFilePath();
  EXPECT_EQ(Entries(path), "");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
  TScoreFile(path).WriteInteger("USES", "Ann", 7);
  EXPECT_EQ(ReadBytes(path), "[USES]\nAnn=7\n");
}

TEST(ScoreFileTest, ReadOnlyFolderRefusesTheWrite) {
  // Root ignores the 0555 folder mode, so the write would succeed and the expected throw would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const std::string path = dir.File();
  WriteBytes(path, "[USES]\nA=1\n");
  ::chmod(dir.Path().c_str(), 0555);
  EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "B", 2), results::EWriteError);
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), "[USES]\nA=1\n");
}

// make builds the hostile object at the path; why is the text the read error must end with after
// "Unable to read <path>: ".
struct HostileCase {
  const char* what;
  void (*make)(const std::string& path);
  const char* why;
};

TEST(ScoreFileTest, OnlyASmallRegularFileIsReadAndNothingElseIsWrittenOver) {
  const HostileCase cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "not a regular file"},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "it is a folder"},
      {"one byte over 16 MB",
       [](const std::string& p) {
         WriteBytes(p, "[USES]\nBob=1\n");
         // 16 << 20 is 16,777,216, so this grows the file with zero bytes to 16,777,217, the
         // smallest size over the limit.
         std::filesystem::resize_file(p, (std::uintmax_t{16} << 20) + 1);
       },
       "larger than 16 MB"},
  };
  for (const HostileCase& c : cases) {
    TempDir dir;
    const std::string path = dir.File();
    c.make(path);
    // symlink_status does not follow the link, so the /dev/zero case records a symlink; size is
    // taken only for regular files, because file_size on a fifo or folder throws.
    const auto kind = std::filesystem::symlink_status(path).type();
    const auto size = kind == std::filesystem::file_type::regular ? std::filesystem::file_size(path)
                                                                  : std::uintmax_t{0};
    TScoreFile file(path);
    results::TSizeList names;
    file.ReadSection("USES", names);
    EXPECT_EQ(names.Count(), 0) << c.what;
    EXPECT_EQ(file.ReadError(), "Unable to read " + path + ": " + c.why) << c.what;
    // The write goes through a new object, so it cannot lean on state left by the failed read
    // above.
    EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "Ann", 5), results::EWriteError) << c.what;
    // The object keeps its type, and a regular file keeps its size, which shows the refused write
    // replaced nothing.
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << c.what;
    if (kind == std::filesystem::file_type::regular) {
      EXPECT_EQ(std::filesystem::file_size(path), size) << c.what;
    }
  }
  // A missing file is no error: it reads as an empty table.
  TempDir dir;
  EXPECT_EQ(TScoreFile(dir.File()).ReadError(), "");
}

TEST(ScoreFileTest, UnreadableFileIsAnError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteBytes(dir.File(), "[USES]\nBob=1\n");
  ::chmod(dir.File().c_str(), 0);
  // Mode 0 makes the open fail with EACCES, whose system text ends the message.
  EXPECT_EQ(TScoreFile(dir.File()).ReadError(),
            "Unable to read " + dir.File() + ": Permission denied");
}

TEST(ScoreFileTest, SaveThroughALinkChangesTheFileItLeadsTo) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "real");
  const std::string target = (dir.Path() / "real" / "scores.ini").string();
  WriteBytes(target, "[USES]\nBob=1\n");
  // The relative target is resolved against the link's own folder, giving real/scores.ini.
  std::filesystem::create_symlink("real/scores.ini", dir.File());
  // A link to a link, and one to a file not yet there.
  std::filesystem::create_symlink(dir.File(), dir.File("again.sav"));
  // This link dangles until the first write creates real/new.ini through it.
  std::filesystem::create_symlink("real/new.ini", dir.File("new.sav"));

  TScoreFile(dir.File()).WriteInteger("USES", "Ann", 5);
  TScoreFile(dir.File("again.sav")).WriteInteger("USES", "Cy", 7);
  TScoreFile(dir.File("new.sav")).WriteInteger("USES", "Dee", 9);

  EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("again.sav")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("new.sav")));
  // The write through the link chain lands in the same target as the direct one, in call order,
  // while all three paths stay links.
  EXPECT_EQ(ReadBytes(target), "[USES]\nBob=1\nAnn=5\nCy=7\n");
  EXPECT_EQ(ReadBytes((dir.Path() / "real" / "new.ini").string()), "[USES]\nDee=9\n");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "real")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // no temporary file left beside the targets
}

TEST(ScoreFileTest, NewFileFollowsTheUmaskAndAnOldOneKeepsItsMode) {
  struct Case {
    mode_t umask;
    std::optional<mode_t> before;  // the file's mode, nothing: no file
    mode_t after;
  };
  // A new file gets 0666 without the umask bits: 0666 & ~077 is 0600, & ~022 is 0644, & ~002 is
  // 0664. An existing file keeps its mode whatever the umask.
  const Case cases[] = {{077, std::nullopt, 0600},
                        {022, std::nullopt, 0644},
                        {002, std::nullopt, 0664},
                        {077, 0644, 0644},
                        {022, 0600, 0600}};
  // The umask is process-wide, so the old one is kept here and put back after the loop, so later
  // tests do not inherit it.
  const mode_t saved = ::umask(022);
  for (const Case& c : cases) {
    TempDir dir;
    if (c.before) {
      WriteBytes(dir.File(), "[USES]\n");
      ::chmod(dir.File().c_str(), *c.before);
    }
    ::umask(c.umask);
    TScoreFile(dir.File()).WriteInteger("USES", "Ann", 5);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << "umask " << c.umask;
  }
  ::umask(saved);
}

TEST(ScoreFileTest, LockHeldElsewhereEndsInAWriteErrorAfterAWhile) {
  TempDir dir;
  const std::string path = dir.File();
  WriteBytes(path, "[USES]\nBob=1\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // Another program holds the lock far longer than a player would wait.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::sleep(8);
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  // This blocking read means the parent's write starts only after the lock is held, so it cannot
  // win a race for it.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "Ann", 5), results::EWriteError);
  // WNOHANG returns 0 while the child still runs, proving the write gave up by itself before the
  // holder slept out its 8 seconds.
  EXPECT_EQ(::waitpid(holder, nullptr, WNOHANG), 0) << "the holder let go first";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(ReadBytes(path), "[USES]\nBob=1\n");
}

// Waits for a child and reports how it ended.
int Reap(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Each child saves 500 names of its own, each one a separate WriteInteger call; the test expects
// none of the 1000 to be lost.
TEST(ScoreFileTest, TwoGamesSavingAtOnceKeepEveryName) {
  TempDir dir;
  const std::string path = dir.File();
  constexpr int kNames = 500;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      // Both start when the parent closes the gate, not one after the other.
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) < 0) {
      }
      try {
        for (int i = 0; i < kNames; ++i)
          TScoreFile(path).WriteInteger("USES",
                                        "game" + std::to_string(c) + "_" + std::to_string(i), i);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
  }
  ::close(gate[0]);
  const auto start = std::chrono::steady_clock::now();
  ::close(gate[1]);
  for (const pid_t pid : children) {
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Every name of both games must be found with its own value.
  const int right = NamesKeptOfTwoGames(path, kNames);
  EXPECT_EQ(right, 2 * kNames);
  RecordProperty("names_kept", right);
  std::printf("two games saved %d names each: %d of %d kept, %.2f s\n", kNames, right, 2 * kNames,
              seconds);
}

TEST(ScoreFileTest, KilledMidSaveLeavesAWholeFile) {
  TempDir dir;
  const std::string path = dir.File();
  // The fixed seed makes the wait counts and kill delays repeat from run to run.
  std::mt19937 rng(8);
  int saved = 0;  // names whose save returned before the kill
  int inFlightLanded = 0;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    // Each round's child numbers its names from the running total, so names stay unique across
    // rounds.
    const int first = saved;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(done[0]);
      for (int i = first;; ++i) {
        TScoreFile(path).WriteInteger("USES", "k" + std::to_string(i), i);
        // Tell the parent this one is on disk.
        if (::write(done[1], "x", 1) != 1) ::_exit(1);
      }
    }
    ::close(done[1]);
    // Kill it just after its n-th save returned, so it dies inside the next.
    const int wait = 1 + static_cast<int>(rng() % 4);
    char byte;
    // Waits for one to four completed saves, counting each byte the child sent.
    for (int n = 0; n < wait && ::read(done[0], &byte, 1) == 1; ++n) ++saved;
    // Spread the kill over the whole save, from its first step to its rename.
    const auto hit = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 3000);
    // Busy-waits up to 3 ms, so the kill falls at a spread of points inside the next save.
    while (std::chrono::steady_clock::now() < hit) {
    }
    ::kill(pid, SIGKILL);
    // Once the child is reaped its write end is closed, so the drain below reads only bytes
    // already sent and then ends.
    Reap(pid);
    while (::read(done[0], &byte, 1) == 1) ++saved;  // saves finished before the kill hit
    ::close(done[0]);

    // The file is always whole: the header, then one line per name, each
    // with its own value, and every save that returned is in it.
    const std::string bytes = ReadBytes(path);
    // A negative result fails the round; a result of one is the save cut off by the kill that
    // still landed, and it is added to saved so later rounds expect it too.
    const int beyond = SavesBeyond(bytes, saved);
    ASSERT_GE(beyond, 0) << "round " << round << ":\n" << bytes;
    if (beyond == 1) {
      ++inFlightLanded;
      ++saved;
    }
  }
  // The next save clears what the killed ones left behind.
  TScoreFile(path).WriteInteger("USES", "after", 1);
  // Counts every entry except the score file and its lock; a temporary file left by a killed save
  // would count.
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    leftovers +=
        entry.path().filename() != "Vantor.sav" && entry.path().filename() != "Vantor.sav.lock";
  EXPECT_EQ(leftovers, 0);
  std::printf(
      "%d kills mid-save: file whole every time, %d names kept, %d in-flight saves landed\n",
      kRounds, saved, inFlightLanded);
}

}  // namespace
