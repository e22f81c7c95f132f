/*
 * Holds the parts of an atomic file update that every system shares: refusal values for a read, a
 * timed wait for a blocking lock, and the naming, cleanup and writing of temporary files.
 * LockWithin runs the lock on a detached thread and shares a Waiter with it, so the caller can
 * stop waiting while exactly one side releases the lock. Temporary files take names built from
 * random 64-bit tags; RemoveOrphans and ReplaceContents are meant to run under the update's lock.
 */
#include "platform/atomic_file.h"

#include "platform/part_file.h"
#include "platform/processes.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kTemporarySuffix = ".vantor-part";
constexpr std::size_t kTagDigits = 16;

}  // namespace

TFileContents TFileContents::Refused(std::string why) {
  TFileContents file;
  file.State = TState::Refused;
  file.Why = std::move(why);
  return file;
}

TFileContents TFileContents::TooLarge(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // With the 65536-byte limit used for settings, the text is "larger than 65536 bytes"; 16 << 20
  // gives "larger than 16 MB".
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
  // Shared ownership keeps the state alive for the thread after the caller has returned.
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
    // No thread was started, so the lock was never taken, and release runs here once.
    release();
    return false;
  }
  std::unique_lock<std::mutex> hold(w->m);
  if (w->cv.wait_for(hold, wait, [&] { return w->done; })) {
    // The lock call returned in time but failed, so the caller releases.
    if (!w->locked) release();
    return w->locked;
  }
  // Set while holding the mutex, so the thread, which checks it under the same mutex, releases the
  // lock when it gets it later.
  w->abandoned = true;
  return false;
}

std::string TemporaryName(std::string_view fileName, std::uint64_t tag) {
  static const char kHex[] = "0123456789abcdef";
  std::string digits;
  // Sixteen 4-bit steps from the top, so tag 255 gives "00000000000000ff".
  for (int shift = 60; shift >= 0; shift -= 4) digits += kHex[(tag >> shift) & 15];
  return PartName(fileName, digits, kTemporarySuffix);
}

bool IsTemporaryName(std::string_view candidate, std::string_view fileName) {
  const std::optional<TPartNameParts> parts = SplitPartName(candidate, kTemporarySuffix);
  // Exactly 16 lowercase hex digits for this very file, so other files in the folder are never
  // taken for orphans.
  return parts && parts->name == fileName && parts->tag.size() == kTagDigits &&
         std::all_of(parts->tag.begin(), parts->tag.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void RemoveOrphans(const std::string& path) {
  const std::string name = FileNameOf(path);
  RemoveLeftovers(FolderOf(path), kTemporarySuffix,
                  [&](const std::string& candidate) { return IsTemporaryName(candidate, name); });
}

bool ReplaceContents(const std::string& path, std::string_view contents, int mode, bool durable,
                     std::string& why) {
  const std::string name = FileNameOf(path);
  std::random_device seed;
  // Mixes two random draws with the process id, so updaters running at once pick different names;
  // each call of the name lambda draws a new tag.
  std::mt19937_64 tags((std::uint64_t{seed()} << 32) ^ seed() ^ CurrentProcessId());
  return WriteThroughPartFile(
      path, contents, [&] { return TemporaryName(name, tags()); },
      {.exclusive = true, .durable = durable, .mode = mode}, why);
}

}  // namespace platform
