#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "results/score_file.h"
#include "results/size_list.h"
#include "score_fixture.h"

namespace {

using results::TScoreFile;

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

// Makes `path` what a case needs; the write afterwards must leave it so.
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
}  // namespace
