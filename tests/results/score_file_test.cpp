/*
 * Checks TScoreFile byte for byte: reading names and scores from the USES section, writing one
 * entry while every other byte stays, refusing broken UTF-16, reporting failed writes, and
 * removing only its own leftover files beside the save. Most tests are tables. Each case's bytes
 * go into a temporary folder, and a fresh TScoreFile then acts on them. Entries, from the fixture,
 * flattens a section into comma-separated "score:name" pairs, and Utf16 builds UTF-16 input from
 * UTF-8 literals.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "results/score_file.h"
#include "results/size_list.h"
#include "score_fixture.h"

namespace {

using results::TScoreFile;

// UTF-8 text as UTF-16 bytes, as a Windows editor saves it.
std::string Utf16(std::string_view text, bool bigEndian = false) {
  // Decodes one UTF-8 sequence into a code point and emits it as one or two 16-bit units; the
  // input must be well-formed UTF-8, as continuation bytes go unchecked.
  std::string out;
  auto unit = [&](char32_t u) {
    out += static_cast<char>(bigEndian ? u >> 8 : u & 0xFF);
    out += static_cast<char>(bigEndian ? u & 0xFF : u >> 8);
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits, then each continuation byte adds six: C3 AB has length
    // 2, 0xC3 & (0x7F >> 2) is 3, and 3 << 6 | 0x2B is 0xEB.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    // Code points past 0xFFFF become a surrogate pair: U+1F680 minus 0x10000 is 0xF680, whose high
    // ten bits 0x3D give 0xD83D and low ten bits 0x280 give 0xDE80.
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

struct ReadCase {
  const char* what;
  std::optional<std::string> file;  // nothing: no file at all
  std::string entries;
};

// The expected texts pin the number rules: 0x, 0X and $ mark hexadecimal, $FFFFFFFF wraps to -1,
// and trailing junk, an empty value or a decimal too large all read as the 0 default that Entries
// passes.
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
      // Names the Windows profile functions wrote in the ANSI code page.
      {"bytes that are no UTF-8 read as Windows-1252",
       "[USES]\nZo\xEB=77\nn\xFF\xFE=9\n\x80\x81\x9F=1\nZo\xC3\xAB=5\n",
       "77:Zo\u00EB,9:n\u00FF\u00FE,1:\u20AC\u0081\u0178"},
      // Notepad's "Unicode" and "Unicode big endian".
      {"UTF-16 with a byte-order mark", Utf16("\uFEFF[USES]\r\nZo\u00EB=77\r\n\U0001F680=5\r\n"),
       "77:Zo\u00EB,5:\U0001F680"},
      {"UTF-16 big endian", Utf16("\uFEFF[USES]\nAnn=3\n", true), "3:Ann"},
  };
  // One folder serves every case; removing the file first makes the missing-file case real and
  // stops one case's bytes leaking into the next.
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
  // About 48 KB of text, 3000 lines of 11 to 17 bytes, so the section runs well past sixteen
  // kilobytes.
  std::string text = "[USES]\n";
  for (int i = 0; i < 3000; ++i)
    text += "player_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteBytes(dir.File(), text);
  TScoreFile file(dir.File());
  results::TSizeList names;
  file.ReadSection("USES", names);
  ASSERT_EQ(names.Count(), 3000);
  // The last name shows nothing was cut off, and the capitalised lookup shows case-insensitive
  // matching still works that far in.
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

// Beyond the labels, the expected bytes show that a replaced value loses the blanks after =, that
// a new key goes straight after the section's last key, before any blank line, and that a missing
// final break is added before appending.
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
      {"an ANSI name is the same name in UTF-8, and keeps its bytes", "[USES]\nZo\xEB=77\n",
       "ZO\u00CB", 80, "[USES]\nZo\xEB=80\n"},
      {"UTF-16 is written back as UTF-16", Utf16("\uFEFF; kept\r\n[USES]\r\nZo\u00EB=77\r\n"),
       "Ann\u00EF", 5, Utf16("\uFEFF; kept\r\n[USES]\r\nZo\u00EB=77\r\nAnn\u00EF=5\r\n")},
      {"UTF-16 big endian, a value replaced", Utf16("\uFEFF[USES]\nAnn=3", true), "ann", 4,
       Utf16("\uFEFF[USES]\nAnn=4", true)},
  };
  TempDir dir;
  for (const WriteCase& c : cases) {
    const std::string path = dir.File();
    std::filesystem::remove(path);
    if (c.before) WriteBytes(path, *c.before);
    // Separate objects write and read, so the check goes through the file on disk; the -1 default
    // differs from every case's value, so a lost key fails.
    TScoreFile(path).WriteInteger("USES", c.name, c.value);
    EXPECT_EQ(ReadBytes(path), c.after) << c.what;
    EXPECT_EQ(TScoreFile(path).ReadInteger("USES", c.name, -1), c.value) << c.what;
  }
}

// Never an empty table without a word for a file that holds names.
TEST(ScoreFileTest, BrokenUtf16IsRefusedAndNeverWrittenOver) {
  const std::string cases[] = {
      Utf16("\uFEFF[USES]\nBob=1\n") + "x",                         // an odd byte
      Utf16("\uFEFF[USES]\nBob=1\n") + std::string("\x00\xD8", 2),  // a lone surrogate
      std::string("\xFF\xFE\x00\x00[\x00\x00\x00", 8),              // UTF-32
  };
  TempDir dir;
  // The same file is overwritten with each broken case; reading must report the error, and writing
  // must throw rather than replace a file it could not parse.
  for (const std::string& bytes : cases) {
    WriteBytes(dir.File(), bytes);
    EXPECT_EQ(TScoreFile(dir.File()).ReadError(),
              "Unable to read " + dir.File() + ": broken UTF-16 text");
    EXPECT_THROW(TScoreFile(dir.File()).WriteInteger("USES", "Ann", 5), results::EWriteError);
    EXPECT_EQ(ReadBytes(dir.File()), bytes);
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
  // Only the regular file made of the save's name, a 16-character lowercase hex part and the
  // vantor-part suffix should go; a folder of that name, uppercase or 15-character parts, another
  // save's name and other suffixes stay.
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
