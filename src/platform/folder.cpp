#include "platform/folder.h"

// What both systems share; the rest is in folder_posix.cpp and folder_windows.cpp.
namespace platform {

TFolderFile::~TFolderFile() { Close(); }

TFolderFile::TFolderFile(TFolderFile&& other) noexcept : handle_(other.handle_) {
  other.handle_ = kClosed;
}

TFolderFile& TFolderFile::operator=(TFolderFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

}  // namespace platform
