#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace golden {

// tests/golden/ in the source tree.
std::filesystem::path Dir();

// True when the golden files are to be rewritten instead of compared.
bool Updating();

// The headless command line of a stored run: its "args" line, with keys
// files named relative to the golden folder.
std::vector<std::string> Argv(const std::vector<std::string>& args);

// The "args" line of tests/golden/<run>.golden, split into words.
std::vector<std::string> StoredArgs(const std::string& run);

// A test name made of a file name: letters and digits only.
std::string TestName(std::string name);

}  // namespace golden
