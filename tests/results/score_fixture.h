#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "results/score_file.h"
#include "results/size_list.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // A name no other run takes: made new, or another is tried.
    std::random_device seed;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = temp / ("vantor_results_" + std::to_string(seed()));
      std::error_code ec;
      if (std::filesystem::create_directory(path_, ec)) return;
    }
    std::abort();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name = "Vantor.sav") const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the table is built from: every name of the section with its score,
// "score:name", in file order.
inline std::string Entries(const std::string& path) {
  results::TScoreFile file(path);
  results::TSizeList names;
  file.ReadSection("USES", names);
  std::string out;
  for (int i = 0; i < names.Count(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(file.ReadInteger("USES", names[i], 0)) + ":" + names[i];
  }
  return out;
}

// After two games saved names game0_0.. and game1_0.. (each name's score
// its number) into one file at once: how many came through right.
inline int NamesKeptOfTwoGames(const std::string& path, int perGame) {
  results::TScoreFile file(path);
  results::TSizeList names;
  file.ReadSection("USES", names);
  EXPECT_EQ(names.Count(), 2 * perGame);
  int right = 0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < perGame; ++i)
      right +=
          file.ReadInteger("USES", "game" + std::to_string(c) + "_" + std::to_string(i), -1) == i;
  }
  return right;
}

// A file of names k0=0, k1=1.. saved one at a time by a game killed midway:
// 0 when it holds the `saved` names that returned, 1 when the save in
// flight landed too, -1 when it is anything else (a torn file).
inline int SavesBeyond(const std::string& bytes, int saved) {
  std::string expected = "[USES]\n";
  for (int i = 0; i < saved; ++i)
    expected += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  if (bytes == expected) return 0;
  return bytes == expected + "k" + std::to_string(saved) + "=" + std::to_string(saved) + "\n" ? 1
                                                                                              : -1;
}
