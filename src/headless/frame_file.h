#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

namespace app {

// Writes the bitmap as a 24-bit BMP file, through a temporary file in the
// same folder renamed into place, so `path` is either whole or not there.
// Throws std::runtime_error naming the file and why.
void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap);

// Where the frame of `tick` goes in `dir`.
std::string FramePath(const std::string& dir, long long tick);

// Creates the folder if need be, makes sure a file can be written in it,
// and removes the temporary frame files that runs killed outright left
// there; throws std::runtime_error saying why not, without the name.
void PrepareFramesDir(const std::string& dir);

// While one lives, SIGTERM and SIGINT (on Windows Ctrl+C, Ctrl+Break and
// the console's closing) first remove the temporary file being
// written, then end the program as they would have.
class RemovePartFileOnSignal {
 public:
  RemovePartFileOnSignal();
  ~RemovePartFileOnSignal();
  RemovePartFileOnSignal(const RemovePartFileOnSignal&) = delete;
  RemovePartFileOnSignal& operator=(const RemovePartFileOnSignal&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The parts both systems share (frame_file.cpp); the files themselves are
// written by frame_file_<system>.cpp.
// The bitmap as the bytes of a 24-bit BMP file.
std::vector<std::uint8_t> BmpBytes(const platform::TBitmap& bitmap);
// A file's name while it is written: hidden, and per process, so two runs
// sharing a folder never mix halves.
std::string PartName(const std::string& name, unsigned long pid);
// The process whose frame a name is the part file of, when it is exactly
// what PartName makes of FramePath's name: ".frame_NNNNNN.bmp.PID.part".
std::optional<unsigned long> PartFileOwner(std::string_view name);

}  // namespace app
