#include "headless/frame_file.h"
#include "platform/part_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FrameFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vantor_frames_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

// The temporary name of frame 1 of process `pid`, as the runner writes it.
std::string PartOfFrame1(pid_t pid) { return ".frame_000001.bmp." + std::to_string(pid) + ".part"; }

TEST_F(FrameFileTest, ATerminatedRunRemovesTheFrameItIsWriting) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The part file is a pipe: the write stops in the middle of the frame
      // until the test reads, and the test knows it has begun.
      if (::mkfifo((dir / PartOfFrame1(::getpid())).c_str(), 0600) != 0) ::_exit(3);
      platform::RemovePartFileOnSignal removeOnSignal;
      app::WriteBmp24(app::FramePath(dir.string(), 1), platform::TBitmap(800, 600));
      ::_exit(0);
    }
    const fs::path part = dir / PartOfFrame1(child);
    int reader = -1;
    for (int wait = 0; wait < 10000; ++wait) {
      reader = ::open(part.c_str(), O_RDONLY);
      if (reader >= 0 || (errno != ENOENT && errno != EINTR)) break;
      ::usleep(1000);
    }
    if (reader < 0) ::kill(child, SIGKILL);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    char byte = 0;
    ASSERT_EQ(::read(reader, &byte, 1), 1) << "the frame's first byte";

    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(reader);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_FALSE(fs::exists(fs::symlink_status(part))) << part;
    EXPECT_FALSE(fs::exists(dir / "frame_000001.bmp"));
  }
}

TEST_F(FrameFileTest, ANewRunRemovesOnlyPartFilesOfEndedRuns) {
  // No process has a number above the kernel's highest (at most 2^22).
  const std::string ended = "99999999";
  const std::string self = std::to_string(::getpid());
  const std::string running = std::to_string(::getppid());
  const std::string removed[] = {
      ".frame_000049.bmp." + ended + ".part",
      ".frame_1000000.bmp." + ended + ".part",
      // A number that came round again: this run cannot have begun it.
      ".frame_000049.bmp." + self + ".part",
  };
  const std::string kept[] = {
      ".frame_000049.bmp." + running + ".part",  // still being written
      ".frame_00049.bmp." + ended + ".part",
      ".frame_0000049.bmp." + ended + ".part",
      ".frame_000049.bmp.0" + ended + ".part",
      ".frame_000049.bmp." + ended + ".part.old",
      "frame_000049.bmp." + ended + ".part",
      ".frame_000049.bmp.backup.part",
      ".frame_000049.bmp..part",
      ".frame_000049.png." + ended + ".part",
      ".frame_x000049.bmp." + ended + ".part",
      "frame_000049.bmp",
  };
  for (const std::string& name : removed) std::ofstream(dir / name) << "part";
  for (const std::string& name : kept) std::ofstream(dir / name) << "mine";
  // Only regular files: not a folder, nor a link (nor what it points to).
  const std::string folder = ".frame_000050.bmp." + ended + ".part";
  const std::string link = ".frame_000051.bmp." + ended + ".part";
  fs::create_directory(dir / folder);
  fs::create_symlink("frame_000049.bmp", dir / link);

  app::PrepareFramesDir(dir.string());

  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / folder));
  EXPECT_TRUE(fs::is_symlink(dir / link));
}

}  // namespace
