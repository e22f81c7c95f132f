/*
 * Finds the golden files under the source tree and turns a stored run's "args" line into a
 * headless command line.
 */
#include "support/golden.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace golden {

std::filesystem::path Dir() {
  return std::filesystem::path(VANTOR_SOURCE_DIR) / "tests" / "golden";
}

bool Updating() { return std::getenv("VANTOR_UPDATE_GOLDEN") != nullptr; }

std::vector<std::string> Argv(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"--headless"};
  // Only arguments ending in .keys gain the golden folder as prefix; the rest pass unchanged after
  // --headless.
  for (const std::string& a : args) argv.push_back(a.ends_with(".keys") ? (Dir() / a).string() : a);
  return argv;
}

std::vector<std::string> StoredArgs(const std::string& run) {
  std::ifstream in(Dir() / (run + ".golden"));
  for (std::string line; std::getline(in, line);) {
    // The first line starting "args " wins, minus those five characters; no such line or no file
    // gives an empty list.
    if (!line.starts_with("args ")) continue;
    std::istringstream words(line.substr(5));
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  return {};
}

std::string TestName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace golden
