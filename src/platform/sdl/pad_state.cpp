/*
 * Turns game-controller events into the game's key codes, one record per controller. Press,
 * Release and Axis update each pad's held buttons and stick position and mark taps; Read merges
 * the taps with everything still held into one KeySet and empties the taps, so a press released
 * between two reads is still seen once. Remove and Clear let go of one pad or of all.
 */
#include "platform/sdl/pad_state.h"

#include <SDL_gamecontroller.h>

#include <algorithm>

namespace platform::sdl {
namespace {

using Kind = PadBinding::Kind;

// 40% of full travel: worn sticks rest well off centre.
constexpr int kDeadZone = 13107;

}  // namespace

PadBinding PadButtonBinding(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {Kind::Held, vk::Left};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {Kind::Held, vk::Right};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {Kind::Held, vk::Up};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {Kind::Held, vk::Down};
    case SDL_CONTROLLER_BUTTON_A:
      return {Kind::Held, vk::Space};
    case SDL_CONTROLLER_BUTTON_B:
      return {Kind::Held, 'S'};
    // The game cannot be asked for its gear, so the shoulders send steps.
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {Kind::Pulse, vk::GearDown};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return {Kind::Pulse, vk::GearUp};
    case SDL_CONTROLLER_BUTTON_START:
      return {Kind::Key, vk::Escape};
    default:
      return {};
  }
}

int StickKey(int axis, int value) {
  const int past = value >= kDeadZone ? 1 : value <= -kDeadZone ? -1 : 0;
  if (past == 0) return 0;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) return past < 0 ? vk::Left : vk::Right;
  // Up is negative, as on screen.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) return past < 0 ? vk::Up : vk::Down;
  return 0;
}

PadState::Pad& PadState::Find(int id) {
  // An unknown id gets a fresh pad at rest, so a newly attached controller needs no separate
  // attach step.
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it != pads_.end()) return *it;
  Pad& added = pads_.emplace_back();
  added.id = id;
  return added;
}

int PadState::Press(int pad, int button) {
  const PadBinding b = PadButtonBinding(button);
  switch (b.kind) {
    case Kind::Held:
      // Remembered so each Read holds the key, and tapped as well, so a press released before the
      // next read still counts once.
      Find(pad).buttons.set(static_cast<std::size_t>(button));
      tapped_.set(static_cast<std::size_t>(b.vk));
      return 0;
    case Kind::Pulse:
      tapped_.set(static_cast<std::size_t>(b.vk));
      return 0;
    // Nothing is kept here: the caller sends this key to the window itself.
    case Kind::Key:
      return b.vk;
    case Kind::None:
      return 0;
  }
  return 0;
}

void PadState::Release(int pad, int button) {
  // Guards the 32-bit set; a release from an unknown pad matches nothing and adds no pad.
  if (button < 0 || button >= 32) return;
  for (Pad& p : pads_) {
    if (p.id == pad) p.buttons.reset(static_cast<std::size_t>(button));
  }
}

void PadState::Axis(int pad, int axis, int value) {
  Pad& p = Find(pad);
  int* at = axis == SDL_CONTROLLER_AXIS_LEFTX   ? &p.x
            : axis == SDL_CONTROLLER_AXIS_LEFTY ? &p.y
                                                : nullptr;
  if (at == nullptr) return;
  // Old and new directions are compared, so only entering a direction, or swinging straight across
  // to the opposite one, taps.
  const int before = StickKey(axis, *at);
  *at = value;
  // A flick out and back between two reads still counts, as a tap does.
  const int now = StickKey(axis, value);
  if (now != 0 && now != before) tapped_.set(static_cast<std::size_t>(now));
}

void PadState::Remove(int pad) {
  std::erase_if(pads_, [pad](const Pad& p) { return p.id == pad; });
}

void PadState::Clear() {
  pads_.clear();
  tapped_.reset();
}

KeySet PadState::Read() {
  KeySet out = tapped_;
  for (const Pad& p : pads_) {
    for (std::size_t b = 0; b < p.buttons.size(); ++b) {
      // Only Held bindings ever set a bit, so the key is the one Press chose.
      if (p.buttons[b]) out.set(static_cast<std::size_t>(PadButtonBinding(static_cast<int>(b)).vk));
    }
    if (const int k = StickKey(SDL_CONTROLLER_AXIS_LEFTX, p.x))
      out.set(static_cast<std::size_t>(k));
    if (const int k = StickKey(SDL_CONTROLLER_AXIS_LEFTY, p.y))
      out.set(static_cast<std::size_t>(k));
  }
  // Taps last a single read; held keys are rebuilt from the pads each time.
  tapped_.reset();
  return out;
}

}  // namespace platform::sdl
