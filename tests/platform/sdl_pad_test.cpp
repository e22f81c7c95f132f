/*
 * Tests how game controller input becomes the virtual keys the game reads. PadButtonBinding gives
 * each button a kind. A Held button reads down while held, a Pulse button reads down once per
 * press, a Key button makes Press return a key-down for the window, and every other button gets an
 * empty binding. StickKey turns the left stick past its dead zone into an arrow key. PadState
 * gathers Press, Release and Axis calls per pad index and returns the combined keys on each Read.
 * Remove, Clear and DropTaps release held keys or drop presses not yet read.
 */
#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include "platform/sdl/pad_state.h"

namespace platform::sdl {
namespace {

using Kind = PadBinding::Kind;

TEST(PadButtonBindingTest, EveryButton) {
  struct Case {
    SDL_GameControllerButton button;
    PadBinding binding;
  };
  const Case cases[] = {
      // The same device states as the arrow keys.
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Kind::Held, vk::Left}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Kind::Held, vk::Right}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Kind::Held, vk::Up}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Kind::Held, vk::Down}},
      {SDL_CONTROLLER_BUTTON_A, {Kind::Held, vk::Space}},
      {SDL_CONTROLLER_BUTTON_B, {Kind::Held, 'S'}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Kind::Pulse, vk::GearDown}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Kind::Pulse, vk::GearUp}},
      {SDL_CONTROLLER_BUTTON_START, {Kind::Key, vk::Escape}},
      {SDL_CONTROLLER_BUTTON_BACK, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
      {SDL_CONTROLLER_BUTTON_X, {}},
      {SDL_CONTROLLER_BUTTON_Y, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
      {SDL_CONTROLLER_BUTTON_INVALID, {}},
      {SDL_CONTROLLER_BUTTON_MAX, {}},
  };
  for (const Case& c : cases) {
    const PadBinding b = PadButtonBinding(c.button);
    // The kind is printed as a number because the enum class has no stream output.
    EXPECT_TRUE(b == c.binding) << "button " << c.button << " gives kind "
                                << static_cast<int>(b.kind) << " key " << b.vk;
  }
}

TEST(StickKeyTest, LeftStickHoldsADirectionPastTheDeadZone) {
  struct Case {
    SDL_GameControllerAxis axis;
    int value;
    int vk;
  };
  // The dead zone sits between 13106 and 13107 on both sides. Negative Y reads as Up, and 8000 on
  // Y is still inside the dead zone.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 0, 0},
      {SDL_CONTROLLER_AXIS_LEFTX, -13106, 0},
      {SDL_CONTROLLER_AXIS_LEFTX, 13106, 0},
      {SDL_CONTROLLER_AXIS_LEFTX, -13107, vk::Left},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, vk::Left},
      {SDL_CONTROLLER_AXIS_LEFTX, 13107, vk::Right},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, vk::Right},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, vk::Up},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, vk::Down},
      {SDL_CONTROLLER_AXIS_LEFTY, 8000, 0},
      // The right stick and the triggers do nothing.
      {SDL_CONTROLLER_AXIS_RIGHTX, -32768, 0},
      {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StickKey(c.axis, c.value), c.vk) << "axis " << c.axis << " at " << c.value;
  }
}

TEST(PadStateTest, HeldButtonReadsDownUntilReleasedAndATapOnce) {
  PadState pad;
  pad.Press(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad.Press(0, SDL_CONTROLLER_BUTTON_A);
  pad.Release(0, SDL_CONTROLLER_BUTTON_A);  // a tap between two reads
  // A press and release between two reads still shows Space once. The next read drops Space, but
  // Left stays down until it is released.
  KeySet read = pad.Read();
  EXPECT_TRUE(read[vk::Left]);
  EXPECT_TRUE(read[vk::Space]);
  read = pad.Read();
  EXPECT_TRUE(read[vk::Left]);
  EXPECT_FALSE(read[vk::Space]);
  pad.Release(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(pad.Read().none());
}

TEST(PadStateTest, ShoulderStepsReadDownOncePerPressEvenWhileHeld) {
  PadState pad;
  pad.Press(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_TRUE(pad.Read()[vk::GearUp]);
  EXPECT_TRUE(pad.Read().none()) << "still held, but one press is one step";
  pad.Release(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  pad.Press(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_TRUE(pad.Read()[vk::GearDown]);
}

TEST(PadStateTest, StartIsAKeyDownForTheWindowAndHoldsNothing) {
  PadState pad;
  // Start's binding is Key, so Press returns Escape and puts nothing into the set. A Held button
  // such as A returns 0 from Press.
  EXPECT_EQ(pad.Press(0, SDL_CONTROLLER_BUTTON_START), vk::Escape);
  EXPECT_EQ(pad.Press(0, SDL_CONTROLLER_BUTTON_A), 0);
  pad.Release(0, SDL_CONTROLLER_BUTTON_A);
  pad.Read();
  EXPECT_TRUE(pad.Read().none());
}

TEST(PadStateTest, StickHoldsWhilePastTheDeadZoneAndAFlickIsNotLost) {
  PadState pad;
  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTY, 5000);  // resting off centre
  KeySet read = pad.Read();
  EXPECT_TRUE(read[vk::Left]);
  EXPECT_FALSE(read[vk::Up] || read[vk::Down]);
  EXPECT_TRUE(pad.Read()[vk::Left]);
  // Back to the middle, then out and back the other way before the next read.
  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTX, 100);
  // The stick went back to centre, which lets Left go, then past the dead zone to the right and
  // back to 100. Right is still seen once. It is gone on the following read because 100 is inside
  // the dead zone.
  read = pad.Read();
  EXPECT_TRUE(read[vk::Right]);
  EXPECT_FALSE(read[vk::Left]);
  EXPECT_TRUE(pad.Read().none());
}

TEST(PadStateTest, TwoPadsOnOneKeyStayDownWhileEitherHoldsIt) {
  PadState pad;
  pad.Press(1, SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Axis(2, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pad.Release(1, SDL_CONTROLLER_BUTTON_DPAD_UP);
  // The first read may still carry the released press. The second shows Up held only by pad 2's
  // stick.
  pad.Read();
  EXPECT_TRUE(pad.Read()[vk::Up]);
  pad.Axis(2, SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_TRUE(pad.Read().none());
}

TEST(PadStateTest, RemovedPadLetsGoOfWhatItHeldAndOnlyThat) {
  PadState pad;
  pad.Press(1, SDL_CONTROLLER_BUTTON_A);
  pad.Press(1, SDL_CONTROLLER_BUTTON_B);
  pad.Axis(1, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.Press(2, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Read();
  // Removing pad 1 lets go of its Space, 'S' and stick Right, but leaves pad 2's Down.
  pad.Remove(1);
  const KeySet read = pad.Read();
  EXPECT_FALSE(read[vk::Space] || read['S'] || read[vk::Right]);
  EXPECT_TRUE(read[vk::Down]);
  // Late events of the gone pad change nothing.
  pad.Release(1, SDL_CONTROLLER_BUTTON_A);
  // A late release and a repeated Remove for pad 1 find nothing left to change.
  pad.Remove(1);
  pad.Remove(2);
  EXPECT_TRUE(pad.Read().none());
}

TEST(PadStateTest, ClearDropsEverythingAndDroppedTapsKeepHeldButtons) {
  PadState pad;
  pad.Press(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad.Press(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  // DropTaps discards the unread shoulder press but keeps the held D-pad Right.
  pad.DropTaps();
  KeySet read = pad.Read();
  EXPECT_TRUE(read[vk::Right]);
  EXPECT_FALSE(read[vk::GearUp]);

  pad.Axis(0, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  pad.Press(0, SDL_CONTROLLER_BUTTON_A);
  // Clear drops everything: the held stick, the held A and any press not yet read.
  pad.Clear();
  EXPECT_TRUE(pad.Read().none());
}

}  // namespace
}  // namespace platform::sdl
