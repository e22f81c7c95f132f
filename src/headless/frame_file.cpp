#include "headless/frame_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/part_file.h"
#include "platform/processes.h"
#include "util/quote.h"

namespace app {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

bool Take(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

std::string_view TakeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  const std::string_view digits = s.substr(0, n);
  s.remove_prefix(n);
  return digits;
}

// The system's own separator, so that the paths named in messages read as
// the system writes them.
constexpr char kFolderSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

constexpr std::string_view kPartSuffix = ".part";

// A frame's name while it is written: hidden, and per process, so two runs
// sharing a folder never mix halves.
std::string PartName(const std::string& name, unsigned long pid) {
  return platform::PartName(name, std::to_string(pid), kPartSuffix);
}

bool IsFrameName(std::string_view name) {
  if (!Take(name, "frame_")) return false;
  // Six digits, or more without a leading zero, as "%06lld" writes them.
  const std::string_view tick = TakeDigits(name);
  return tick.size() >= 6 && (tick.size() == 6 || tick[0] != '0') && name == ".bmp";
}

// The process whose frame a name is the part file of, when it is exactly
// what PartName makes of FramePath's name: ".frame_NNNNNN.bmp.PID.part".
std::optional<unsigned long> PartFileOwner(std::string_view name) {
  const auto parts = platform::SplitPartName(name, kPartSuffix);
  if (!parts || !IsFrameName(parts->name)) return std::nullopt;
  const std::string_view digits = parts->tag;
  unsigned long pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid == 0 || digits[0] == '0')
    return std::nullopt;
  return pid;
}

// A run that has ended will not finish its file; one with this process's
// number is an older run's whose number came round again.
bool HasEnded(unsigned long pid) {
  return pid == platform::CurrentProcessId() || !platform::ProcessRuns(pid);
}

}  // namespace

std::string FramePath(const std::string& dir, long long tick) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06lld.bmp", tick);
  std::string path = dir;
  if (!path.empty() && path.back() != '/' && path.back() != kFolderSeparator)
    path += kFolderSeparator;
  return path + name;
}

void PrepareFramesDir(const std::string& dir) {
  std::string why;
  if (!platform::PrepareOutputFolder(dir, why)) throw std::runtime_error(why);
  // Runs killed outright (SIGKILL, TerminateProcess, a crash) cannot
  // remove their part files.
  platform::RemoveLeftovers(dir, kPartSuffix, [](const std::string& name) {
    const std::optional<unsigned long> owner = PartFileOwner(name);
    return owner && HasEnded(*owner);
  });
}

void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap) {
  const std::vector<std::uint8_t> out = BmpBytes(bitmap);
  const std::string name = platform::FileNameOf(path);
  std::string why;
  if (!platform::WriteThroughPartFile(
          path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()),
          [&] { return PartName(name, platform::CurrentProcessId()); }, {.removeOnSignal = true},
          why))
    throw std::runtime_error("cannot write frame " + QuotedPath(path) + ": " + why);
}

std::vector<std::uint8_t> BmpBytes(const platform::TBitmap& bitmap) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t dataSize = stride * static_cast<std::uint32_t>(h);
  std::vector<std::uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, dataSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    const platform::TColor* row = bitmap.Row(y);
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < stride; ++pad)
      out.push_back(0);
  }
  return out;
}

}  // namespace app
