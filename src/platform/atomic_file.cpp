#include "platform/atomic_file.h"

#include <utility>

namespace platform {
namespace {

constexpr std::string_view kTemporarySuffix = ".vantor-part";
constexpr std::size_t kTagDigits = 16;

std::string Prefix(std::string_view fileName) { return "." + std::string(fileName) + "."; }

}  // namespace

TFileContents TFileContents::Refused(std::string why) {
  TFileContents file;
  file.State = TState::Refused;
  file.Why = std::move(why);
  return file;
}

TFileContents TFileContents::TooLarge(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  return Refused("larger than " + (limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MB"
                                                     : std::to_string(limit) + " bytes"));
}

std::string TemporaryName(std::string_view fileName, std::uint64_t tag) {
  static const char kHex[] = "0123456789abcdef";
  std::string name = Prefix(fileName);
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(tag >> shift) & 15];
  return name + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view candidate, std::string_view fileName) {
  const std::string prefix = Prefix(fileName);
  if (candidate.size() != prefix.size() + kTagDigits + kTemporarySuffix.size() ||
      candidate.substr(0, prefix.size()) != prefix ||
      candidate.substr(prefix.size() + kTagDigits) != kTemporarySuffix)
    return false;
  for (const char c : candidate.substr(prefix.size(), kTagDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace platform
