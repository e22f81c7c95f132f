#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/processes.h"
#include "replay_store_fixture.h"

// Links can be planted on every system, but only here can the tests make them.
namespace {

namespace fs = std::filesystem;

TEST_F(ReplayStoreTest, LinksPlantedInTheFolderAreNeitherFollowedNorRemoved) {
  fs::create_directories(dir);
  const fs::path outside = dir.string() + "_outside";
  std::ofstream(outside) << "precious\n";
  // Where the next part file and an old replay would be.
  const std::tm t = platform::LocalTime(clock);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &t);
  fs::create_symlink(outside, dir / ("." + std::string(stamp) + "." +
                                     std::to_string(platform::CurrentProcessId()) + ".part"));
  fs::create_symlink(outside, dir / "2000-01-01_000000_1.replay");
  {
    app::TReplayStore store(dir.string(), err, [this] { return clock; });
    for (int i = 0; i < 55; ++i) Keep(store, i, false);
  }
  std::ifstream in(outside);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "precious");
  EXPECT_TRUE(fs::is_symlink(dir / "2000-01-01_000000_1.replay"));
  fs::remove(outside);
  // The folder itself is not taken through a link either.
  fs::remove_all(dir);
  fs::create_directories(outside);
  fs::create_symlink(outside, dir);
  app::TReplayStore linked(dir.string(), err);
  EXPECT_FALSE(linked.Open());
  EXPECT_NE(err.str().find("games are not recorded"), std::string::npos) << err.str();
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove(dir);
  fs::remove_all(outside);
}

// Only a process without root's rights is refused.
TEST_F(ReplayStoreTest, AFolderThatCannotBeMadeIsSaidWithItsCause) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  app::TReplayStore store((dir / "vantor" / "replays").string(), err);
  EXPECT_FALSE(store.Open());
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(err.str(), "vantor: replays '" + (dir / "vantor" / "replays").string() +
                           "': Permission denied; games are not recorded\n");
}

}  // namespace
