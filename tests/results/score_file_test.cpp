#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "results/score_file.h"
#include "results/size_list.h"
#include "score_fixture.h"

namespace {

using results::TScoreFile;

// What the table is built from: every name of the section with its score,
// "score:name", in file order.
std::string Entries(const std::string& path) {
  TScoreFile file(path);
  results::TSizeList names;
  file.ReadSection("USES", names);
  std::string out;
  for (int i = 0; i < names.Count(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(file.ReadInteger("USES", names[i], 0)) + ":" + names[i];
  }
  return out;
}

struct ReadCase {
  const char* what;
  std::optional<std::string> file;  // nothing: no file at all
  std::string entries;
};

TEST(ScoreFileTest, ReadsEveryRule) {
  const ReadCase cases[] = {
      {"missing file", std::nullopt, ""},
      {"empty file", "", ""},
      {"no USES section", "[Other]\nBob=1\n", ""},
      {"hexadecimal and junk",
       "[USES]\na=0x10\nb=0X1f\nc=$FF\nd=0x\ne=12abc\nf=\ng=-5\nh=$FFFFFFFF\ni=99999999999\nj=$\n",
       "16:a,31:b,255:c,0:d,0:e,0:f,-5:g,-1:h,0:i,0:j"},
      {"keys and section without letter case, first spelling wins", "[uses]\nBob=10\nBOB=20\n",
       "10:Bob"},
      {"colon in a name", "[USES]\nAl:x=50\n120:Bob7=3\n", "50:Al:x,3:120:Bob7"},
      {"first = splits, so a name with = comes back cut", "[USES]\na=b=7\n", "0:a"},
      {"comments, blank lines and other sections",
       "; top\n[A]\nx=1\n\n[USES]\n; note=5\nnot a key\nBob=3\n[B]\nCarl=4\n[USES]\nDan=6\n",
       "3:Bob,6:Dan"},
      {"CRLF and byte-order mark", "\xEF\xBB\xBF[USES]\r\nBob=3\r\nAnn=$a\r\n", "3:Bob,10:Ann"},
      {"blanks around key and value, quotes", "[USES]\n  Bob  =  42  \n\tAnn\t=\"7\"\n",
       "42:Bob,7:Ann"},
      {"non-UTF-8 bytes in a name", "[USES]\nn\xFF\xFE=9\n", "9:n\xFF\xFE"},
  };
  TempDir dir;
  for (const ReadCase& c : cases) {
    const std::string path = dir.File();
    std::filesystem::remove(path);
    if (c.file) WriteBytes(path, *c.file);
    EXPECT_EQ(Entries(path), c.entries) << c.what;
  }
}

TEST(ScoreFileTest, ReadsPastSixteenKilobytesOfNames) {
  TempDir dir;
  std::string text = "[USES]\n";
  for (int i = 0; i < 3000; ++i)
    text += "player_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteBytes(dir.File(), text);
  TScoreFile file(dir.File());
  results::TSizeList names;
  file.ReadSection("USES", names);
  ASSERT_EQ(names.Count(), 3000);
  EXPECT_EQ(names[2999], "player_2999");
  EXPECT_EQ(file.ReadInteger("USES", "PLAYER_2999", 0), 2999);
}

struct WriteCase {
  const char* what;
  std::optional<std::string> before;
  const char* name;
  int value;
  std::string after;
};

TEST(ScoreFileTest, WriteChangesOneLineAndKeepsEveryOtherByte) {
  const WriteCase cases[] = {
      {"missing file", std::nullopt, "Bob", 120, "[USES]\nBob=120\n"},
      {"other letter case replaces, lower score too", "[USES]\nBob=120\n", "bob", 50,
       "[USES]\nBob=50\n"},
      {"appended after the section's last key", "; top\n[Other]\nx=1\n\n[USES]\nA=1\n\n[Z]\nq=2\n",
       "B", 5, "; top\n[Other]\nx=1\n\n[USES]\nA=1\nB=5\n\n[Z]\nq=2\n"},
      {"CRLF and byte-order mark", "\xEF\xBB\xBF[USES]\r\nA=1\r\n", "B", 5,
       "\xEF\xBB\xBF[USES]\r\nA=1\r\nB=5\r\n"},
      {"last line without a break", "[USES]\nA=1", "B", 2, "[USES]\nA=1\nB=2\n"},
      {"section added at the end", "[X]\ny=1", "B", 2, "[X]\ny=1\n[USES]\nB=2\n"},
      {"replaced value keeps key spelling, blanks and line end", "[USES]\n Bob = 7\r\nC=1\r\n",
       "BOB", 9, "[USES]\n Bob =9\r\nC=1\r\n"},
      {"non-UTF-8 bytes and unknown lines kept", "junk\xFF\n[USES]\n\xFE=1\n", "B", 2,
       "junk\xFF\n[USES]\n\xFE=1\nB=2\n"},
      {"colon in a name", "[USES]\n", "Al:x", 50, "[USES]\nAl:x=50\n"},
  };
  TempDir dir;
  for (const WriteCase& c : cases) {
    const std::string path = dir.File();
    std::filesystem::remove(path);
    if (c.before) WriteBytes(path, *c.before);
    TScoreFile(path).WriteInteger("USES", c.name, c.value);
    EXPECT_EQ(ReadBytes(path), c.after) << c.what;
    EXPECT_EQ(TScoreFile(path).ReadInteger("USES", c.name, -1), c.value) << c.what;
  }
}

TEST(ScoreFileTest, PathFollowsXdgAndTheFolderIsMadeWhenNeeded) {
  EXPECT_EQ(results::ScoreFilePath("/x/data", "/home/u"), "/x/data/vantor/Vantor.sav");
  EXPECT_EQ(results::ScoreFilePath(nullptr, "/home/u"), "/home/u/.local/share/vantor/Vantor.sav");
  EXPECT_EQ(results::ScoreFilePath("", "/home/u"), "/home/u/.local/share/vantor/Vantor.sav");
  // A relative XDG_DATA_HOME is invalid and ignored.
  EXPECT_EQ(results::ScoreFilePath("rel/data", "/home/u"),
            "/home/u/.local/share/vantor/Vantor.sav");

  TempDir dir;
  const std::string path = results::ScoreFilePath(dir.Path().c_str(), "/nonexistent");
  EXPECT_EQ(Entries(path), "");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
  TScoreFile(path).WriteInteger("USES", "Ann", 7);
  EXPECT_EQ(ReadBytes(path), "[USES]\nAnn=7\n");
}

TEST(ScoreFileTest, FailedWriteSaysWhereAndTouchesNothing) {
  TempDir dir;
  // The parent is a regular file, or the path is a folder: no write can work,
  // not even as root.
  WriteBytes(dir.File("plain"), "keep");
  const std::string underFile = dir.File("plain") + "/Vantor.sav";
  std::filesystem::create_directory(dir.File("folder"));
  for (const std::string& path : {underFile, dir.File("folder")}) {
    try {
      TScoreFile(path).WriteInteger("USES", "Bob", 1);
      ADD_FAILURE() << "no error for " << path;
    } catch (const results::EWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
  }
  EXPECT_EQ(ReadBytes(dir.File("plain")), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
}

TEST(ScoreFileTest, ReadOnlyFolderRefusesTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const std::string path = dir.File();
  WriteBytes(path, "[USES]\nA=1\n");
  ::chmod(dir.Path().c_str(), 0555);
  EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "B", 2), results::EWriteError);
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(path), "[USES]\nA=1\n");
}

// Makes `path` what a case needs; the write afterwards must leave it so.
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
         std::filesystem::resize_file(p, (std::uintmax_t{16} << 20) + 1);
       },
       "larger than 16 MB"},
  };
  for (const HostileCase& c : cases) {
    TempDir dir;
    const std::string path = dir.File();
    c.make(path);
    const auto kind = std::filesystem::symlink_status(path).type();
    const auto size = kind == std::filesystem::file_type::regular ? std::filesystem::file_size(path)
                                                                  : std::uintmax_t{0};
    TScoreFile file(path);
    results::TSizeList names;
    file.ReadSection("USES", names);
    EXPECT_EQ(names.Count(), 0) << c.what;
    EXPECT_EQ(file.ReadError(), "Unable to read " + path + ": " + c.why) << c.what;
    EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "Ann", 5), results::EWriteError) << c.what;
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
  EXPECT_EQ(TScoreFile(dir.File()).ReadError(),
            "Unable to read " + dir.File() + ": Permission denied");
}

TEST(ScoreFileTest, SaveRemovesOnlyTheGamesOwnLeftovers) {
  struct Leftover {
    const char* name;
    bool folder;
    bool removed;
  };
  const Leftover names[] = {
      {".Vantor.sav.backup", false, false},
      {".Vantor.sav.old123", false, false},
      {".Vantor.sav.abcdef", true, false},
      {".Vantor.sav.0123456789abcdef.vantor-part", false, true},
      {".Vantor.sav.0123456789abcdef.vantor-part", true, false},
      {".Vantor.sav.0123456789ABCDEF.vantor-part", false, false},
      {".Vantor.sav.0123456789abcde.vantor-part", false, false},
      {".Other.sav.0123456789abcdef.vantor-part", false, false},
  };
  for (const Leftover& l : names) {
    TempDir dir;
    const std::string path = dir.File(l.name);
    if (l.folder) {
      std::filesystem::create_directory(path);
    } else {
      WriteBytes(path, "mine");
    }
    TScoreFile(dir.File()).WriteInteger("USES", "Ann", 5);
    EXPECT_EQ(std::filesystem::exists(path), !l.removed) << l.name << (l.folder ? "/" : "");
  }
}

TEST(ScoreFileTest, SaveThroughALinkChangesTheFileItLeadsTo) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "real");
  const std::string target = (dir.Path() / "real" / "scores.ini").string();
  WriteBytes(target, "[USES]\nBob=1\n");
  std::filesystem::create_symlink("real/scores.ini", dir.File());
  // A link to a link, and one to a file not yet there.
  std::filesystem::create_symlink(dir.File(), dir.File("again.sav"));
  std::filesystem::create_symlink("real/new.ini", dir.File("new.sav"));

  TScoreFile(dir.File()).WriteInteger("USES", "Ann", 5);
  TScoreFile(dir.File("again.sav")).WriteInteger("USES", "Cy", 7);
  TScoreFile(dir.File("new.sav")).WriteInteger("USES", "Dee", 9);

  EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("again.sav")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("new.sav")));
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
  const Case cases[] = {{077, std::nullopt, 0600},
                        {022, std::nullopt, 0644},
                        {002, std::nullopt, 0664},
                        {077, 0644, 0644},
                        {022, 0600, 0600}};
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
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "Ann", 5), results::EWriteError);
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

  TScoreFile file(path);
  results::TSizeList names;
  file.ReadSection("USES", names);
  EXPECT_EQ(names.Count(), 2 * kNames);
  int right = 0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kNames; ++i)
      right +=
          file.ReadInteger("USES", "game" + std::to_string(c) + "_" + std::to_string(i), -1) == i;
  }
  EXPECT_EQ(right, 2 * kNames);
  RecordProperty("names_kept", right);
  std::printf("two games saved %d names each: %d of %d kept, %.2f s\n", kNames, right, 2 * kNames,
              seconds);
}

TEST(ScoreFileTest, KilledMidSaveLeavesAWholeFile) {
  TempDir dir;
  const std::string path = dir.File();
  std::mt19937 rng(8);
  int saved = 0;  // names whose save returned before the kill
  int inFlightLanded = 0;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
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
    for (int n = 0; n < wait && ::read(done[0], &byte, 1) == 1; ++n) ++saved;
    // Spread the kill over the whole save, from its first step to its rename.
    const auto hit = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 3000);
    while (std::chrono::steady_clock::now() < hit) {
    }
    ::kill(pid, SIGKILL);
    Reap(pid);
    while (::read(done[0], &byte, 1) == 1) ++saved;  // saves finished before the kill hit
    ::close(done[0]);

    // The file is always whole: the header, then one line per name, each
    // with its own value, and every save that returned is in it.
    std::string expected = "[USES]\n";
    for (int i = 0; i < saved; ++i)
      expected += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const std::string bytes = ReadBytes(path);
    const std::string withNext =
        expected + "k" + std::to_string(saved) + "=" + std::to_string(saved) + "\n";
    ASSERT_TRUE(bytes == expected || bytes == withNext) << "round " << round << ":\n" << bytes;
    if (bytes == withNext) {
      ++inFlightLanded;
      ++saved;
    }
  }
  // The next save clears what the killed ones left behind.
  TScoreFile(path).WriteInteger("USES", "after", 1);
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
