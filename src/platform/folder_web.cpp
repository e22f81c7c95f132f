#include "platform/folder.h"

// A page keeps no folder of its own. The browser's storage is copied to
// and from memory as a whole when the score file is saved (atomic_file_web.cpp),
// which would drop a file being written beside it, and a player could not
// reach the files there anyway. So no folder opens, and whoever asks (the
// replay store) says once that it records nothing.
namespace platform {

bool TFolderFile::Write(std::string_view /*bytes*/, std::string& why) {
  why = "not open";
  return false;
}
void TFolderFile::Sync() {}
void TFolderFile::Close() { handle_ = kClosed; }

TFolder::~TFolder() = default;

TFolder::TOpened TFolder::Open(const std::string& /*path*/, bool /*create*/, std::string& why) {
  why = "the browser has no folder for them";
  return TOpened::Refused;
}

std::string TFolder::PathOf(std::string_view name) const { return std::string(name); }
std::vector<TFolder::TEntry> TFolder::Files() const { return {}; }
std::optional<std::string> TFolder::Read(const std::string& /*name*/, std::size_t /*limit*/) const {
  return std::nullopt;
}
TFolderFile TFolder::Create(const std::string& /*name*/, bool& taken, std::string& why,
                            bool /*locked*/) {
  taken = false;
  why = "not open";
  return {};
}
TFolderFile TFolder::TryLock(const std::string& /*name*/) { return {}; }
bool TFolder::Rename(const std::string& /*from*/, const std::string& /*to*/, bool& taken,
                     std::string& why) {
  taken = false;
  why = "not open";
  return false;
}
bool TFolder::Replace(const std::string& /*from*/, const std::string& /*to*/, std::string& why) {
  why = "not open";
  return false;
}
bool TFolder::Remove(const std::string& /*name*/) { return false; }

}  // namespace platform
