#include "results/score_file.h"

#include <chrono>

#include "platform/atomic_file.h"
#include "platform/user_folders.h"

namespace results {
namespace {

constexpr std::chrono::milliseconds kLockWait{1500};

}  // namespace

EWriteError::EWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

std::string ScoreFilePath(const char* xdgDataHome, const char* home) {
  return platform::XdgFilePath(xdgDataHome, home, ".local/share", kScoreFileName);
}

std::string DefaultScoreFilePath() {
  return platform::UserFilePath(platform::TUserFile::Data, kScoreFileName);
}

const TIniText& TScoreFile::Text() {
  if (text_) return *text_;
  const platform::TFileContents file = platform::ReadWholeFile(path_, kScoreFileLimit);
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
  // The message is the same whatever the cause.
  std::string why;
  const bool written = platform::UpdateFileAtomically(
      path_, kScoreFileLimit, kLockWait,
      [&](const std::string& bytes) {
        return WithValue(bytes, section, key, std::to_string(value));
      },
      platform::TUnreadable::Keep, why);
  if (!written) throw EWriteError(path_);
}

}  // namespace results
