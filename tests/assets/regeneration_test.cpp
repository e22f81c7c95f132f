// The committed assets must be exactly what the generator makes now.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_files.h"

namespace fs = std::filesystem;

namespace {

// Returns every regular file under root, recursively, as a path relative to root with forward
// slashes. The list is sorted, so two trees compare with == whatever order iteration gives.
[[maybe_unused]] std::vector<std::string> filesUnder(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(AssetRegeneration, GeneratorReproducesCommittedAssetsByteForByte) {
#ifndef VANTOR_ASSETGEN
  GTEST_SKIP() << "VANTOR_ASSETGEN (the generator's path) is not defined for this test target";
#else
  // The steady clock gives each run its own directory name, and remove_all clears any leftover of
  // that name.
  const fs::path out =
      fs::temp_directory_path() /
      ("vantor_assets_" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::remove_all(out);
  const std::string cmd = std::string("\"") + VANTOR_ASSETGEN + "\" \"" + out.string() + "\"";
  // Both paths are quoted for the shell, and any nonzero status stops the test.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  const fs::path committed(std::string(VANTOR_SOURCE_DIR) + "/assets");
  const std::vector<std::string> made = filesUnder(out);
  EXPECT_EQ(made, filesUnder(committed));
  for (const std::string& f : made) {
    // Files missing from the committed tree are already reported by the list comparison, so they
    // are skipped here rather than read.
    if (!fs::exists(committed / f)) continue;
    EXPECT_TRUE(asset_files::readAll((out / f).string()) ==
                asset_files::readAll((committed / f).string()))
        << f << " differs from the committed copy; rerun the generator into assets/";
  }
  fs::remove_all(out);
#endif
}

}  // namespace
