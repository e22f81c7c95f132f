/*
 * Tests how part-file names are built and split, and how WriteThroughPartFile replaces a target by
 * way of a hidden part file. Each accepted name is split with SplitPartName and then rebuilt with
 * PartName, and the result must give the candidate back. Write tests run in their own temporary
 * folder, made in SetUp and removed in TearDown, and compare its sorted entries to see what each
 * write leaves behind.
 */
#include "platform/part_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(PartFileTest, SplitsOnlyNamesOfThePartForm) {
  struct Case {
    const char* candidate;
    std::optional<std::pair<std::string, std::string>> parts;
  };
  // The accepted form is a leading dot, a non-empty name, a dot, a non-empty tag and then the
  // suffix ending the name.
  const Case cases[] = {
      {".frame_000001.bmp.42.part", {{"frame_000001.bmp", "42"}}},
      {".a.b.part", {{"a", "b"}}},
      {".part", std::nullopt},  // shorter than the suffix with its dot
      {"..part", std::nullopt},
      {"..b.part", std::nullopt},  // no name
      {".a..part", std::nullopt},  // no tag
      {".a.part", std::nullopt},   // no dot between name and tag
      {"a.b.part", std::nullopt},  // not hidden
      {".a.b.part.old", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parts = platform::SplitPartName(c.candidate, ".part");
    ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.candidate;
    if (!parts) continue;
    EXPECT_EQ(parts->name, c.parts->first) << c.candidate;
    EXPECT_EQ(parts->tag, c.parts->second) << c.candidate;
    EXPECT_EQ(platform::PartName(parts->name, parts->tag, ".part"), c.candidate);
  }
}

class PartFileWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    // A random number in the folder name keeps runs that happen at the same time apart.
    dir = fs::temp_directory_path() / ("vantor_part_" + std::to_string(std::random_device()()));
    ASSERT_TRUE(fs::create_directory(dir));
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir;
};

TEST_F(PartFileWriteTest, ReplacesTheTargetAndLeavesNoPartFile) {
  for (const bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive);
    std::ofstream(dir / "t.txt") << "old";
    // A part file of the writer's own name, left by an earlier one: written
    // over, or, for an exclusive writer, left to whoever has it.
    std::ofstream(dir / ".t.txt.1.part") << "stale";
    int asked = 0;
    std::string why;
    // The callback is asked for a part name as often as the writer needs one, and the attempt
    // count becomes the tag. The content holds a NUL byte, so its full length must be written.
    ASSERT_TRUE(platform::WriteThroughPartFile(
        (dir / "t.txt").string(), std::string("new\0", 4),
        [&] { return platform::PartName("t.txt", std::to_string(++asked), ".part"); },
        {.exclusive = exclusive, .durable = exclusive}, why))
        << why;
    EXPECT_EQ(Read("t.txt"), std::string("new\0", 4));
    // An exclusive writer does not take the stale ".1" part and asks again, writing ".2". A plain
    // writer writes over ".1" after asking once.
    EXPECT_EQ(asked, exclusive ? 2 : 1);
    const std::vector<std::string> left = exclusive
                                              ? std::vector<std::string>{".t.txt.1.part", "t.txt"}
                                              : std::vector<std::string>{"t.txt"};
    EXPECT_EQ(Names(), left);
    // Clears the stale part an exclusive round leaves, so that each round starts from the same
    // files.
    fs::remove(dir / ".t.txt.1.part");
  }
}

TEST_F(PartFileWriteTest, AFailedRenameKeepsTheTargetAndRemovesThePart) {
  // A folder that is not empty cannot be renamed over.
  fs::create_directories(dir / "t.txt" / "inside");
  std::string why;
  // Renaming over a non-empty folder fails, so the call must return false and fill in why.
  EXPECT_FALSE(platform::WriteThroughPartFile(
      (dir / "t.txt").string(), "new", [] { return platform::PartName("t.txt", "1", ".part"); }, {},
      why));
  EXPECT_FALSE(why.empty());
  // The part file was removed after the failed rename, and the target folder is untouched.
  EXPECT_EQ(Names(), std::vector<std::string>{"t.txt"});
  EXPECT_TRUE(fs::is_directory(dir / "t.txt" / "inside"));
}

}  // namespace
