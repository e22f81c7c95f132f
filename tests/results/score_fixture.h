#pragma once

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
