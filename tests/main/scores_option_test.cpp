/*
 * Runs the built game binary with --scores against a throwaway XDG_DATA_HOME and checks its exit
 * status, its output and the score file afterwards. Each test plants vantor/Vantor.sav under the
 * temporary folder, or plants nothing. It then calls Vantor, which captures the command's output
 * through popen and turns the shell's exit into a status. The printed tab-separated table is
 * compared byte for byte. The cases cover ordering and number forms, escaping of names, files that
 * cannot be read, an extra argument and a failed write to standard output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "results/score_fixture.h"

namespace {

// status stays -1 when popen fails or the child does not exit normally; out gathers everything the
// command wrote to the pipe.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the game's executable through the shell with XDG_DATA_HOME set.
Outcome Vantor(const TempDir& data, const std::string& args) {
  // Both paths sit in single quotes so spaces survive the shell, while args goes in unquoted so
  // tests can append redirections such as 2>&1.
  const std::string command =
      "XDG_DATA_HOME='" + data.Path().string() + "' '" VANTOR_BINARY "' " + args;
  Outcome run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  // fread returns 0 at end of stream or on error, so output longer than buf arrives in several
  // appends.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
  const int status = ::pclose(pipe);
  // pclose yields a wait status; a child ended by a signal gives -1 rather than an exit code.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ScoresOptionTest, PrintsTheMenuTableBestFirstAndNeverWrites) {
  TempDir data;
  std::filesystem::create_directories(data.Path() / "vantor");
  const std::string path = (data.Path() / "vantor" / "Vantor.sav").string();
  // Expected output reads $32 as hex 50 and 0x1F4 as 500, keeps the first of Bob and BOB, allows a
  // colon or a space in a name, skips the comment and CRLF endings, and sorts highest first.
  const std::string file =
      "; kept by hand\r\n[USES]\r\nBob=120\r\nBOB=999\r\nAl:x=$32\r\nCarl=0x1F4\r\nNo name=7\r\n";
  WriteBytes(path, file);
  const Outcome run = Vantor(data, "--scores");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Carl\t500\nBob\t120\nAl:x\t50\nNo name\t7\n");
  // Listing must leave the file byte for byte as it was and create no lock file.
  EXPECT_EQ(ReadBytes(path), file);
  EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
}

TEST(ScoresOptionTest, EmptyTablePrintsNothingAndCreatesNothing) {
  TempDir data;
  const Outcome run = Vantor(data, "--scores");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // With no score file the option must not even create the vantor folder.
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

TEST(ScoresOptionTest, NamesAreEscapedAndTheFileKept) {
  TempDir data;
  std::filesystem::create_directories(data.Path() / "vantor");
  const std::string path = (data.Path() / "vantor" / "Vantor.sav").string();
  const std::string file =
      "[USES]\n\x1b]0;owned\x07\x1b[2J=30\nZoë=20\nc1\xC2\x9B"
      "1m=10\nback\\slash\tx=5\nbad\xFF=1\n";
  WriteBytes(path, file);
  const Outcome run = Vantor(data, "--scores");
  EXPECT_EQ(run.status, 0);
  // Control bytes, including a two-byte UTF-8 control, print as lowercase \xNN escapes, a
  // backslash doubles and a tab becomes \t, so no name can break a tab-separated line. Valid UTF-8
  // such as Zoë passes through, while the lone byte 0xFF comes out as the character U+00FF.
  EXPECT_EQ(run.out,
            "\\x1b]0;owned\\x07\\x1b[2J\t30\nZoë\t20\nc1\\xc2\\x9b1m\t10\nback\\\\slash\\tx\t5\n"
            "bad\u00ff\t1\n");
  EXPECT_EQ(ReadBytes(path), file);
}

TEST(ScoresOptionTest, FileThatCannotBeReadIsOneLineAndStatusOne) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* why;
  };
  // Each case puts something at the score path that is not a readable regular file; the reason
  // follows the path on a single line.
  const Case cases[] = {
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "it is a folder"},
      {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"1 GB file",
       [](const std::string& p) {
         WriteBytes(p, "[USES]\nBob=1\n");
         // The file starts with valid content and is then grown to 1 GiB, so only its size rejects
         // it.
         std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
       },
       "larger than 16 MB"},
  };
  for (const Case& c : cases) {
    TempDir data;
    std::filesystem::create_directories(data.Path() / "vantor");
    const std::string path = (data.Path() / "vantor" / "Vantor.sav").string();
    c.make(path);
    // 2>&1 folds standard error into the captured output, where the message is checked.
    const Outcome run = Vantor(data, "--scores 2>&1");
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, "vantor: Unable to read " + path + ": " + c.why + "\n") << c.what;
  }
}

TEST(ScoresOptionTest, TakesNoOtherArgument) {
  TempDir data;
  // An extra option beside --scores must end the program with status 2; only the status is
  // checked, so standard error is discarded.
  EXPECT_EQ(Vantor(data, "--scores --demo 2>/dev/null").status, 2);
}

TEST(ScoresOptionTest, OutputErrorGivesStatusOneAndOneLine) {
  TempDir data;
  std::filesystem::create_directories(data.Path() / "vantor");
  WriteBytes((data.Path() / "vantor" / "Vantor.sav").string(), "[USES]\nBob=1\n");
  // Redirections apply left to right: standard error goes to the pipe first, then standard output
  // goes to /dev/full, where every write fails, so only the error message is captured.
  const Outcome run = Vantor(data, "--scores 2>&1 >/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_NE(run.out.find("vantor: "), std::string::npos);
}

}  // namespace
