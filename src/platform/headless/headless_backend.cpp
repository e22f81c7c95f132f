/*
 * Records what the game would show, play and read instead of driving devices, so a runner can
 * check it and feed keys to it.
 */
#include "platform/headless/headless_backend.h"

#include <stdexcept>

namespace platform {

void RecordingAudio::Open() {
  // FailOpen makes Open throw as a missing device would.
  if (FailOpen) throw std::runtime_error("no sound device");
  open_ = true;
}

void RecordingAudio::Play(int item, int) {
  // Plays before Open are dropped.
  if (open_) plays_.push_back(item);
}

std::vector<int> RecordingAudio::TakePlays() {
  std::vector<int> out;
  out.swap(plays_);
  return out;
}

void HeadlessBackend::OpenMainWindow(WindowEvents& events, TMainMenu& menu, TDXTimer&) {
  // The runner steps the game itself; the timer only says when it would.
  events_ = &events;
  menu_ = &menu;
}

void HeadlessBackend::Present(const TBitmap& frame, int x, int y, const TDamage* changed) {
  lastFrame_ = &frame;
  // Assigned in place, so a run of presents allocates nothing.
  if (changed != nullptr) {
    lastChanged_ = *changed;
  } else {
    lastChanged_.reset();
  }
  lastPos_ = {x, y};
  ++presentCount_;
}

KeySet HeadlessBackend::ReadKeys() {
  // A key tapped and released between reads is still seen once.
  KeySet out = held_ | tapped_;
  tapped_.reset();
  return out;
}

void HeadlessBackend::PressKey(int code) {
  if (code < 1 || code > 255) return;
  // Keys read once per press are never held; they arrive only through tapped_.
  if (!vk::ReadOncePerPress(code)) held_.set(code);
  tapped_.set(code);
  if (events_ != nullptr) events_->KeyDown(code, false);
}

void HeadlessBackend::RepeatKey(int code) {
  // Repeats come only for a key still held.
  if (code < 1 || code > 255 || !held_[code]) return;
  if (events_ != nullptr) events_->KeyDown(code, true);
}

void HeadlessBackend::ReleaseKey(int code) {
  if (code < 1 || code > 255) return;
  held_.reset(code);
}

}  // namespace platform
