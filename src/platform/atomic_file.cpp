#include "platform/atomic_file.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

bool LockWithin(std::chrono::milliseconds wait, std::function<bool()> lock,
                std::function<void()> release) {
  struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool locked = false;
    bool abandoned = false;
  };
  const auto w = std::make_shared<Waiter>();
  try {
    std::thread([w, lock, release] {
      const bool locked = lock();
      const std::lock_guard<std::mutex> hold(w->m);
      w->done = true;
      w->locked = locked;
      if (w->abandoned) release();
      w->cv.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    release();
    return false;
  }
  std::unique_lock<std::mutex> hold(w->m);
  if (w->cv.wait_for(hold, wait, [&] { return w->done; })) {
    if (!w->locked) release();
    return w->locked;
  }
  w->abandoned = true;
  return false;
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
