/*
 * Pins down the SDL key translation. VirtualKey turns a physical scancode and the Num Lock state
 * into a Windows virtual-key code, MnemonicOf turns a typed keycode into a menu letter, and
 * KeyState collects presses and releases between reads. KeyState's Read reports each code held now
 * or pressed since the previous Read, so a tick sees a tap even when the key was released before
 * it.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/sdl/key_map.h"
#include "platform/sdl/key_state.h"

namespace platform::sdl {
namespace {

// One table row: the scancode, whether Num Lock is on, and the code expected, which is 0 where the
// key has none.
struct KeyCase {
  SDL_Scancode scancode;
  bool numLock;
  int vk;
};

class VirtualKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, MapsScancodeToWindowsCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(VirtualKey(c.scancode, c.numLock), c.vk)
      << SDL_GetScancodeName(c.scancode) << " numlock " << c.numLock;
}

// Num Lock alone picks a keypad key's meaning: KP_8 reads 104 with it on and 38, the Up arrow,
// with it off. KP_ENTER is 13 both ways, and both backslash keys share 220.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualKeyTest,
    testing::Values(
        // Letters and digits, both ends of each range.
        KeyCase{SDL_SCANCODE_A, false, 65}, KeyCase{SDL_SCANCODE_H, false, 72},
        KeyCase{SDL_SCANCODE_Z, false, 90}, KeyCase{SDL_SCANCODE_1, false, 49},
        KeyCase{SDL_SCANCODE_5, false, 53}, KeyCase{SDL_SCANCODE_9, false, 57},
        KeyCase{SDL_SCANCODE_0, false, 48},
        // Arrows, the keys the game and its dialogs name, and modifiers of both sides.
        KeyCase{SDL_SCANCODE_LEFT, false, 37}, KeyCase{SDL_SCANCODE_UP, true, 38},
        KeyCase{SDL_SCANCODE_RIGHT, false, 39}, KeyCase{SDL_SCANCODE_DOWN, true, 40},
        KeyCase{SDL_SCANCODE_SPACE, false, 32}, KeyCase{SDL_SCANCODE_RETURN, false, 13},
        KeyCase{SDL_SCANCODE_KP_ENTER, true, 13}, KeyCase{SDL_SCANCODE_KP_ENTER, false, 13},
        KeyCase{SDL_SCANCODE_ESCAPE, false, 27}, KeyCase{SDL_SCANCODE_BACKSPACE, false, 8},
        KeyCase{SDL_SCANCODE_TAB, false, 9}, KeyCase{SDL_SCANCODE_F1, false, 112},
        KeyCase{SDL_SCANCODE_F2, false, 113}, KeyCase{SDL_SCANCODE_F10, false, 121},
        KeyCase{SDL_SCANCODE_F12, false, 123}, KeyCase{SDL_SCANCODE_LSHIFT, false, 16},
        KeyCase{SDL_SCANCODE_RSHIFT, false, 16}, KeyCase{SDL_SCANCODE_LCTRL, false, 17},
        KeyCase{SDL_SCANCODE_RCTRL, false, 17}, KeyCase{SDL_SCANCODE_LALT, false, 18},
        KeyCase{SDL_SCANCODE_RALT, false, 18},
        // Invulnerability lives on 220 whichever backslash key the board has.
        KeyCase{SDL_SCANCODE_BACKSLASH, false, 220},
        KeyCase{SDL_SCANCODE_NONUSBACKSLASH, false, 220},
        // Keypad, Num Lock on: digits.
        KeyCase{SDL_SCANCODE_KP_0, true, 96}, KeyCase{SDL_SCANCODE_KP_2, true, 98},
        KeyCase{SDL_SCANCODE_KP_4, true, 100}, KeyCase{SDL_SCANCODE_KP_5, true, 101},
        KeyCase{SDL_SCANCODE_KP_6, true, 102}, KeyCase{SDL_SCANCODE_KP_8, true, 104},
        KeyCase{SDL_SCANCODE_KP_9, true, 105},
        // Keypad, Num Lock off: the navigation keys printed on it.
        KeyCase{SDL_SCANCODE_KP_8, false, 38}, KeyCase{SDL_SCANCODE_KP_2, false, 40},
        KeyCase{SDL_SCANCODE_KP_4, false, 37}, KeyCase{SDL_SCANCODE_KP_6, false, 39},
        KeyCase{SDL_SCANCODE_KP_7, false, 36}, KeyCase{SDL_SCANCODE_KP_9, false, 33},
        KeyCase{SDL_SCANCODE_KP_1, false, 35}, KeyCase{SDL_SCANCODE_KP_3, false, 34},
        KeyCase{SDL_SCANCODE_KP_0, false, 45}, KeyCase{SDL_SCANCODE_KP_PERIOD, false, 46},
        KeyCase{SDL_SCANCODE_KP_5, false, 12},
        // Keys with no code stay silent.
        KeyCase{SDL_SCANCODE_UNKNOWN, false, 0}, KeyCase{SDL_SCANCODE_F13, false, 0}));

// Mnemonics follow the typed keycode, not the key's place: letters come upper case, both the slash
// and the question keycodes give '?', and keys that type nothing give 0.
TEST(MnemonicOfTest, LettersUpperCaseAndQuestionMarkOnSlashKey) {
  EXPECT_EQ(MnemonicOf(SDLK_g), 'G');
  EXPECT_EQ(MnemonicOf(SDLK_SLASH), '?');
  EXPECT_EQ(MnemonicOf(SDLK_QUESTION), '?');
  EXPECT_EQ(MnemonicOf(SDLK_LEFT), 0);
}

// The second Read is false because the tap was already reported once and no key still holds the
// code.
TEST(KeyStateTest, TapBetweenReadsReadsDownExactlyOnce) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_SPACE, 32);
  keys.Release(SDL_SCANCODE_SPACE);
  EXPECT_TRUE(keys.Read()[32]);
  EXPECT_FALSE(keys.Read()[32]);
}

TEST(KeyStateTest, HeldKeyReadsDownUntilReleased) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_LEFT, 37);
  EXPECT_TRUE(keys.Read()[37]);
  EXPECT_TRUE(keys.Read()[37]);
  keys.Release(SDL_SCANCODE_LEFT);
  EXPECT_FALSE(keys.Read()[37]);
}

// Release takes only a scancode, so it must find the code stored at Press. It clears 104 even
// though, with Num Lock off, KP_8 would now map to 38. The first Read still shows the tap.
TEST(KeyStateTest, KeyReleasedAfterNumLockChangeDoesNotStick) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_KP_8, VirtualKey(SDL_SCANCODE_KP_8, true));
  keys.Release(SDL_SCANCODE_KP_8);  // Num Lock turned off meanwhile: the release maps elsewhere
  keys.Read();
  EXPECT_TRUE(keys.Read().none());
}

// Code 16 stays down while right shift holds it. The first Read uses up the tap, so the second
// shows only what is still held.
TEST(KeyStateTest, TwoKeysOnOneCodeStayDownWhileEitherIsHeld) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_LSHIFT, 16);
  keys.Press(SDL_SCANCODE_RSHIFT, 16);
  keys.Release(SDL_SCANCODE_LSHIFT);
  keys.Read();
  EXPECT_TRUE(keys.Read()[16]);
}

TEST(KeyStateTest, ClearDropsHeldKeysAndPendingTaps) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_A, 65);
  keys.Press(SDL_SCANCODE_S, 83);
  keys.Release(SDL_SCANCODE_S);
  keys.Clear();
  EXPECT_TRUE(keys.Read().none());
}

// DropTaps voids presses already released, like Space here, but the next Read still shows held
// keys such as Left.
TEST(KeyStateTest, DroppedTapsAreVoidButHeldKeysStay) {
  KeyState keys;
  keys.Press(SDL_SCANCODE_SPACE, 32);
  keys.Release(SDL_SCANCODE_SPACE);
  keys.Press(SDL_SCANCODE_LEFT, 37);
  keys.DropTaps();
  const KeySet read = keys.Read();
  EXPECT_FALSE(read[32]);
  EXPECT_TRUE(read[37]);
}

}  // namespace
}  // namespace platform::sdl
