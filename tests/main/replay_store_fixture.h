#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/processes.h"
#include "replay/replay_store.h"

// A scratch replay folder of this test process's own.
class ReplayStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vantor_replays_" + std::to_string(platform::CurrentProcessId()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A finished game of about `bytes` bytes, started at the fixture's clock.
  void Keep(app::TReplayStore& store, int score, bool best, std::size_t bytes = 10) {
    ASSERT_TRUE(store.Open());
    store.Write(std::string(bytes, '#') + "\n");
    store.Finish({score, 1, 10}, best);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Read and closed again: an open file cannot be removed on Windows.
  std::string Contents(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::filesystem::path dir;
  std::ostringstream err;
  std::time_t clock = 1'800'000'000;
};
