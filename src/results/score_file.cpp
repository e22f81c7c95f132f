/*
 * Reads and writes the score file as INI text. The first read reads the whole file once, decodes
 * it and caches the text in text_. A file that cannot be read or decoded caches empty text and
 * records readError_, so readers see an empty table and ReadError can say why. WriteInteger drops
 * that cache and rewrites the file through an atomic update with a lock wait, turning any failure
 * into EWriteError.
 */
#include "results/score_file.h"

#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "util/lock_wait.h"
#include "util/text_encoding.h"

namespace results {
EWriteError::EWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

std::string DefaultScoreFilePath() {
  return platform::UserFilePath(platform::TUserFile::Data, kScoreFileName);
}

const TIniText& TScoreFile::Text() {
  if (text_) return *text_;
  const platform::TFileContents file = platform::ReadWholeFile(path_, kScoreFileLimit);
  if (file.State == platform::TFileContents::TState::Refused) {
    readError_ = "Unable to read " + path_ + ": " + file.Why;
    return text_.emplace("");
  }
  std::string why;
  const std::optional<TStoredText> stored = DecodeStored(file.Bytes, why);
  if (!stored) {
    readError_ = "Unable to read " + path_ + ": " + why;
    return text_.emplace("");
  }
  return text_.emplace(stored->text);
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
  // The cache and error are dropped first so the next read sees the file as written, or as it was
  // left after a failure.
  text_.reset();
  readError_.clear();
  // A file that does not decode is never written over. The message is the
  // same whatever the cause.
  struct Undecodable {};
  std::string why;
  bool written = false;
  try {
    written = platform::UpdateFileAtomically(
        path_, kScoreFileLimit, kLockWait,
        [&](const std::string& bytes) {
          std::optional<TStoredText> stored = DecodeStored(bytes, why);
          // Throwing out of the callback aborts the update, and the handler below turns that into
          // a plain failure.
          if (!stored) throw Undecodable{};
          // Written back in the form it was found in.
          stored->text = WithValue(stored->text, section, key, std::to_string(value));
          return EncodeStored(*stored);
        },
        platform::TUnreadable::Keep, why);
  } catch (const Undecodable&) {
    written = false;
  }
  if (!written) throw EWriteError(path_);
}

}  // namespace results
