#pragma once

namespace platform {

// Windows virtual-key codes, the one list of them: the keyboard map, the
// game and the dialogs all name keys from here. Letters and digits are
// their capital ASCII characters ('A', '1').
namespace vk {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;  // keypad 5 with Num Lock off
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;  // Alt
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int PrintScreen = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int LeftWin = 91;
constexpr int RightWin = 92;
constexpr int Apps = 93;
constexpr int Numpad0 = 96;
constexpr int Numpad1 = 97;
constexpr int Numpad2 = 98;
constexpr int Numpad3 = 99;
constexpr int Numpad4 = 100;
constexpr int Numpad5 = 101;
constexpr int Numpad6 = 102;
constexpr int Numpad7 = 103;
constexpr int Numpad8 = 104;
constexpr int Numpad9 = 105;
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;  // F1 to F12 in a row
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
// A gamepad's shoulder buttons: no key of a keyboard sends these. Each
// press reads down at one Update only, so it steps the gear once.
constexpr int GearDown = 0x88;
constexpr int GearUp = 0x89;
constexpr bool ReadOncePerPress(int code) { return code == GearDown || code == GearUp; }
// The punctuation keys of a US keyboard.
constexpr int Semicolon = 186;
constexpr int Equals = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Grave = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Apostrophe = 222;
}  // namespace vk

}  // namespace platform
