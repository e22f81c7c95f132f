#include "results/score_file.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"

namespace results {
namespace {

constexpr std::size_t kReadLimit = std::size_t{16} << 20;
constexpr std::chrono::milliseconds kLockWait{1500};

}  // namespace

EWriteError::EWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

std::string XdgFilePath(const char* xdgBase, const char* home, const char* fallback,
                        const char* name) {
  std::filesystem::path base;
  if (xdgBase != nullptr && xdgBase[0] == '/') {
    base = xdgBase;
  } else {
    // A relative XDG base folder is invalid and is ignored.
    base = std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/") / fallback;
  }
  return (base / "vantor" / name).string();
}

std::string ScoreFilePath(const char* xdgDataHome, const char* home) {
  return XdgFilePath(xdgDataHome, home, ".local/share", kScoreFileName);
}

const char* HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
  }
  return home;
}

std::string DefaultScoreFilePath() {
  return ScoreFilePath(std::getenv("XDG_DATA_HOME"), HomeFolder());
}

const TIniText& TScoreFile::Text() {
  if (text_) return *text_;
  const platform::TFileContents file = platform::ReadWholeFile(path_, kReadLimit);
  if (file.State == platform::TFileContents::TState::Refused)
    readError_ = "Unable to read " + path_ + ": " + file.Why;
  return text_.emplace(file.Bytes);
}

const std::string& TScoreFile::ReadError() {
  Text();
  return readError_;
}

void TScoreFile::ReadSection(std::string_view section, platform::TStringList& keys) {
  keys.BeginUpdate();
  keys.Clear();
  for (const std::string& key : Text().Keys(section)) keys.Add(key);
  keys.EndUpdate();
}

int TScoreFile::ReadInteger(std::string_view section, std::string_view key, int def) {
  const std::string* value = Text().Value(section, key);
  return value != nullptr ? ReadIntegerValue(*value, def) : def;
}

void TScoreFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  if (key.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument("a key cannot hold a line break");
  text_.reset();
  readError_.clear();
  const bool written =
      platform::UpdateFileAtomically(path_, kReadLimit, kLockWait, [&](const std::string& bytes) {
        return WithValue(bytes, section, key, std::to_string(value));
      });
  if (!written) throw EWriteError(path_);
}

}  // namespace results
