#include <SDL.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/input.h"
#include "platform/sdl/sdl_backend.h"
#include "support/scoped_env.h"

namespace platform {
namespace {

using testing_support::ScopedEnv;

// The newest window: the one the backend just opened.
Uint32 NewestWindowId() {
  Uint32 newest = 0;
  for (Uint32 id = 1; id < 256; ++id) {
    if (SDL_GetWindowFromID(id) != nullptr) newest = id;
  }
  return newest;
}

void PushWindowEvent(Uint32 window, SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 window, SDL_Scancode sc, bool repeat = false, bool down = true,
             Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.key.keysym.mod = mod;
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  SDL_PushEvent(&e);
}

void PushText(Uint32 window, const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

// A controller's event, as SDL sends it for a pad that is not really there.
void PushPadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushPadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  SDL_PushEvent(&e);
}

void PushPadAdded(int deviceIndex) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEADDED;
  e.cdevice.which = deviceIndex;
  SDL_PushEvent(&e);
}

void PushPadRemoved(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  SDL_PushEvent(&e);
}

// Sends the system's quit after a delay, from SDL's timer thread.
void QuitAfter(Uint32 ms) {
  SDL_AddTimer(
      ms,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
}

struct Recorder : WindowEvents {
  std::vector<int> keys;
  std::vector<int> repeats;  // those of keys that came as auto-repeats
  int paints = 0;
  std::function<void()> onPaint;
  std::function<void()> onClose;
  void Paint() override {
    ++paints;
    if (onPaint) onPaint();
  }
  void KeyDown(int code, bool repeat) override {
    keys.push_back(code);
    if (repeat) repeats.push_back(code);
  }
  void CloseRequested() override {
    if (onClose) onClose();
  }
};

// Windows on the dummy video driver, fed events as the system would send them.
class SdlBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_TIMER);
    backend = MakeSdlBackend();
    events.onClose = [this] { backend->Quit(); };
  }
  void TearDown() override {
    backend.reset();
    SDL_QuitSubSystem(SDL_INIT_TIMER);
  }

  void Open() {
    backend->OpenMainWindow(events, menu, timer);
    window = NewestWindowId();
  }

  std::unique_ptr<Backend> backend;
  Recorder events;
  TMainMenu menu;
  TDXTimer timer;
  Uint32 window = 0;
};

TEST_F(SdlBackendTest, KeysAndTicksGoOnOnlyWhileTheWindowHasFocus) {
  Open();
  std::vector<KeySet> reads;
  timer.OnTimer = [&] {
    reads.push_back(backend->ReadKeys());
    if (reads.size() == 1) {
      PushKey(window, SDL_SCANCODE_SPACE);
      PushKey(window, SDL_SCANCODE_SPACE, false, false);  // a tap between two ticks
    } else if (reads.size() == 2) {
      PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
      QuitAfter(300);  // about nine ticks' time
    }
  };
  PushKey(window, SDL_SCANCODE_ESCAPE);
  PushKey(window, SDL_SCANCODE_ESCAPE, true);  // repeats go through, marked
  PushKey(window, SDL_SCANCODE_LEFT, true);
  PushKey(window, SDL_SCANCODE_KP_8);  // Num Lock off: Up
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  backend->Run();

  EXPECT_EQ(events.keys, (std::vector<int>{vk::Escape, vk::Escape, vk::Left, vk::Up, vk::Space}));
  EXPECT_EQ(events.repeats, (std::vector<int>{vk::Escape, vk::Left}));
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_TRUE(reads[0][vk::Up]);
  EXPECT_FALSE(reads[0][vk::Space]);
  EXPECT_TRUE(reads[1][vk::Space]);
  EXPECT_TRUE(reads[1][vk::Up]);
  EXPECT_TRUE(backend->ReadKeys().none());
}

TEST_F(SdlBackendTest, PadPlaysBesideTheKeyboardAndLetsGoWhenUnplugged) {
  Open();
  std::vector<KeySet> reads;
  timer.OnTimer = [&] {
    reads.push_back(backend->ReadKeys());
    if (reads.size() == 1) {
      // Each lets go of one key the other still holds.
      PushKey(window, SDL_SCANCODE_LEFT, false, false);
      PushPadButton(7, SDL_CONTROLLER_BUTTON_A, false);
    } else if (reads.size() == 2) {
      PushPadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768);
      PushPadButton(7, SDL_CONTROLLER_BUTTON_B);
    } else if (reads.size() == 3) {
      PushPadRemoved(7);
    } else {
      backend->Quit();
    }
  };
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(window, SDL_SCANCODE_LEFT);
  PushKey(window, SDL_SCANCODE_SPACE);
  PushPadButton(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  PushPadButton(7, SDL_CONTROLLER_BUTTON_A);
  PushPadButton(7, SDL_CONTROLLER_BUTTON_START);
  PushPadButton(7, SDL_CONTROLLER_BUTTON_START, false);
  QuitAfter(2000);  // a safety net only
  backend->Run();

  // Start is the keyboard's Esc; the pad's other buttons send no messages.
  EXPECT_EQ(events.keys, (std::vector<int>{vk::Left, vk::Space, vk::Escape}));
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_TRUE(reads[0][vk::Left] && reads[0][vk::Space]);
  EXPECT_TRUE(reads[1][vk::Left]) << "held on the pad";
  EXPECT_TRUE(reads[1][vk::Space]) << "held on the keyboard";
  EXPECT_TRUE(reads[2][vk::Up] && reads[2]['S']);
  EXPECT_FALSE(reads[3][vk::Left] || reads[3][vk::Up] || reads[3]['S']) << "the pad is gone";
  EXPECT_TRUE(reads[3][vk::Space]);
}

// A game controller SDL drives itself; its device index, or -1.
int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  return SDL_JoystickAttachVirtualEx(&desc);
}

// A pad SDL drives itself: plugged in after the first frame, pressed, pulled out.
TEST_F(SdlBackendTest, PadsStartAfterTheFirstFrameAndComeAndGo) {
  Open();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "looked for before the first frame";
  // The dummy display gives no window the focus SDL wants for pad events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const TBitmap frame(8, 8);
  backend->Present(frame, 0, 0, nullptr);
  ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << SDL_GetError();
  const int index = AttachVirtualPad();
  if (index < 0) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();

  std::vector<KeySet> reads;
  bool pressed = false;
  timer.OnTimer = [&] {
    const KeySet read = backend->ReadKeys();
    if (!pressed) {
      // Pressed once the game has the pad open, or the press makes no event.
      if (SDL_GameControllerFromInstanceID(id) == nullptr) return;
      SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
      SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
      pressed = true;
      return;
    }
    if (reads.empty() && !read[vk::Space]) return;
    reads.push_back(read);
    if (reads.size() == 1) {
      SDL_JoystickClose(stick);
      stick = nullptr;
      SDL_JoystickDetachVirtual(index);
    } else if (SDL_GameControllerFromInstanceID(id) == nullptr) {
      backend->Quit();
    }
  };
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  QuitAfter(3000);  // a safety net only
  backend->Run();
  if (stick != nullptr) SDL_JoystickClose(stick);

  ASSERT_GE(reads.size(), 2u) << "the pad's press never came";
  EXPECT_TRUE(reads.front()[vk::Space] && reads.front()[vk::Up]);
  EXPECT_FALSE(reads.back()[vk::Space] || reads.back()[vk::Up]) << "held after it was pulled out";
}

// Paused with a pad plugged in, the loop still sleeps: it looks for input
// now and then, not every millisecond as SDL's own wait would, and Start
// still reaches the window.
TEST_F(SdlBackendTest, APluggedPadNeitherKeepsThePausedLoopBusyNorGoesUnheard) {
  Open();
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const TBitmap frame(8, 8);
  backend->Present(frame, 0, 0, nullptr);
  const int index = AttachVirtualPad();
  if (index < 0) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
  static SDL_Joystick* stick = nullptr;
  stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  timer.Enabled = false;  // paused: nothing to wait for but input
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_AddTimer(
      300,
      [](Uint32, void*) -> Uint32 {
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
        return 0;
      },
      nullptr);
  QuitAfter(800);
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
  backend->Run();
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);

  EXPECT_EQ(events.keys, (std::vector<int>{vk::Escape}));
  // Polling each millisecond would sleep and wake some 800 times.
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 150);
}

TEST_F(SdlBackendTest, MenuTakesItsKeysAndTheWindowIsRepaintedAfterTheCommand) {
  std::vector<std::string> clicks;
  int paintsAtClick = -1;
  menu.Items.Add("Games1", "Game").Add("N1", "Continue", [&] {
    clicks.push_back("Continue");
    paintsAtClick = events.paints;
  });
  menu.Items.Add("About1", "&?").Add("GamesAbout1", "About ... ");
  timer.Enabled = false;
  events.onPaint = [&] {
    if (!clicks.empty()) backend->Quit();
  };
  Open();
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(window, SDL_SCANCODE_F10);
  PushKey(window, SDL_SCANCODE_ESCAPE);  // leaves the bar: the menu's
  PushKey(window, SDL_SCANCODE_ESCAPE);  // the game's
  PushKey(window, SDL_SCANCODE_F10);
  PushKey(window, SDL_SCANCODE_DOWN);
  PushKey(window, SDL_SCANCODE_RETURN);
  QuitAfter(2000);  // a safety net only
  backend->Run();

  EXPECT_EQ(events.keys, (std::vector<int>{vk::Escape}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Continue"}));
  EXPECT_GT(events.paints, paintsAtClick);  // the drop-down's place repainted after the command
}

struct Dialog : ModalWindow {
  Uint32 id = 0;
  int paints = 0;
  std::vector<int> keys;
  std::string text;
  bool doubleClick = false;
  int ups = 0;
  bool closed = false;
  std::function<void()> first;  // more input, queued before the dialog's own

  TSize ClientSize() const override { return {200, 100}; }
  void Paint(TBitmap& client) override {
    EXPECT_EQ(client.Width(), 200);
    // The repaint that follows the input ends the dialog.
    if (++paints > 1) {
      closed = !keys.empty();
      return;
    }
    id = NewestWindowId();
    if (first) first();
    PushKey(id, SDL_SCANCODE_RETURN);
    PushText(id, "\xC3\xA9");
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
  }
  void KeyDown(int code) override { keys.push_back(code); }
  void MouseDown(int, int, bool dbl) override { doubleClick = dbl; }
  void MouseUp(int, int) override { ++ups; }
  void TextInput(std::string_view utf8) override { text += utf8; }
  bool Closed() const override { return closed; }
};

TEST_F(SdlBackendTest, DialogBeforeTheMainWindowGetsItsInputAndEndsWhenClosed) {
  Dialog dialog;
  QuitAfter(2000);  // a safety net only
  backend->RunModal(dialog);
  EXPECT_TRUE(dialog.closed);
  EXPECT_EQ(dialog.keys, (std::vector<int>{vk::Enter}));
  EXPECT_EQ(dialog.text, "\xC3\xA9");
  EXPECT_TRUE(dialog.doubleClick);
  EXPECT_EQ(dialog.ups, 1);
}

TEST_F(SdlBackendTest, ADialogTakesNoKeyHeldFromBeforeItAndOneEscPerPress) {
  Dialog dialog;
  dialog.first = [&dialog] {
    // Space held from the game: neither its repeats nor what they type.
    PushKey(dialog.id, SDL_SCANCODE_SPACE, true);
    PushText(dialog.id, " ");
    // Keys pressed in the dialog repeat, but for Esc: one cancel a press.
    PushKey(dialog.id, SDL_SCANCODE_LEFT);
    PushKey(dialog.id, SDL_SCANCODE_LEFT, true);
    PushKey(dialog.id, SDL_SCANCODE_ESCAPE);
    PushKey(dialog.id, SDL_SCANCODE_ESCAPE, true);
  };
  QuitAfter(2000);  // a safety net only
  backend->RunModal(dialog);
  EXPECT_EQ(dialog.keys, (std::vector<int>{vk::Left, vk::Left, vk::Escape, vk::Enter}));
  EXPECT_EQ(dialog.text, "\xC3\xA9");
}

// Frames through the scale the player asked for: after a full frame and
// then only changed parts, the window shows exactly the latest frame
// through the view, black around it, nothing stale.
TEST_F(SdlBackendTest, ScaledFramesShowTheLatestFrameWhateverPartChanged) {
  for (const int scale : {0, 2}) {
    SCOPED_TRACE(scale);
    TDisplayMode mode;
    mode.Scale = scale;
    backend.reset();
    backend = MakeSdlBackend(mode);
    const TSize screen = backend->ScreenSize();
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    const TFieldView view = FullScreenView({bounds.w, bounds.h}, mode);
    EXPECT_EQ(screen, view.Logical);
    timer.Enabled = false;
    Open();
    const int x = screen.Width / 2 - 400;
    const int y = screen.Height / 2 - 300;
    TBitmap frame(800, 600);
    std::srand(3);
    auto scribble = [&](const TRect& r) {
      for (int yy = r.Top; yy < r.Bottom; ++yy)
        for (int xx = r.Left; xx < r.Right; ++xx) frame.SetPixel(xx, yy, std::rand() & 0xFFFFFF);
    };
    scribble({0, 0, 800, 600});
    backend->Present(frame, x, y, nullptr);
    for (int round = 0; round < 4; ++round) {
      TDamage changed;
      changed.Reset(800, 600);
      changed.Clear();
      const TRect r{round * 150, 40 + round * 100, round * 150 + 90, 100 + round * 120};
      scribble(r);
      changed.Mark(r);
      backend->Present(frame, x, y, &changed);

      std::vector<std::uint32_t> expected(static_cast<std::size_t>(bounds.w) * bounds.h, 0);
      TViewPainter().Paint(frame, x, y, nullptr, view,
                           {expected.data(), bounds.w * 4, {bounds.w, bounds.h}});
      SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(window));
      ASSERT_NE(shown, nullptr);
      ASSERT_EQ(shown->w, bounds.w);
      for (int row = 0; row < bounds.h; ++row) {
        const auto* got = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(shown->pixels) + row * shown->pitch);
        for (int col = 0; col < bounds.w; ++col) {
          ASSERT_EQ(got[col] & 0xFFFFFF, expected[row * bounds.w + col])
              << "round " << round << " at " << col << "," << row;
        }
      }
    }
  }
}

TEST_F(SdlBackendTest, LosingTheFocusLetsGoOfThePad) {
  Open();
  std::vector<KeySet> reads;
  timer.OnTimer = [&] {
    const KeySet read = backend->ReadKeys();
    if (!reads.empty()) {
      reads.push_back(read);
      return backend->Quit();
    }
    if (!read[vk::Left]) return;  // the pad's press is not in yet
    reads.push_back(read);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PushPadButton(5, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  QuitAfter(2000);  // a safety net only
  backend->Run();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_FALSE(reads[1][vk::Left]);
}

TEST_F(SdlBackendTest, PadDoesNothingUnderADialogAndPlaysAgainAfterIt) {
  timer.Enabled = false;
  Open();
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  Dialog dialog;
  dialog.first = [] {
    PushPadAdded(0);
    PushPadButton(3, SDL_CONTROLLER_BUTTON_START);
    PushPadButton(3, SDL_CONTROLLER_BUTTON_A);
    PushPadButton(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    PushPadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  };
  QuitAfter(2000);  // a safety net only
  backend->RunModal(dialog);
  EXPECT_EQ(dialog.keys, (std::vector<int>{vk::Enter}));
  EXPECT_TRUE(events.keys.empty()) << "no pause from Start under the dialog";

  KeySet seen;
  timer.OnTimer = [&] {
    seen |= backend->ReadKeys();
    if (seen[vk::Right]) backend->Quit();
  };
  timer.Enabled = true;
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  PushPadButton(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  backend->Run();
  EXPECT_TRUE(seen[vk::Right]);
  EXPECT_FALSE(seen[vk::Space] || seen[vk::Left] || seen[vk::GearUp]);
}

TEST_F(SdlBackendTest, FlightKeysGoByPlaceAndMenuLettersByWhatTheKeyTypes) {
  std::vector<std::string> clicks;
  menu.Items.Add("Games1", "Game").Add("N1", "Continue", [&] {
    clicks.push_back("Continue");
    backend->Quit();
  });
  timer.Enabled = false;
  Open();
  PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  struct Press {
    SDL_Scancode place;
    SDL_Keycode types;
    Uint16 mod;
  };
  const Press presses[] = {
      // French: A and Q swap places, and the digit row types punctuation.
      {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE},
      {SDL_SCANCODE_A, SDLK_q, KMOD_NONE},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE},
      // Dvorak: G sits where U is, C where I is.
      {SDL_SCANCODE_U, SDLK_g, KMOD_LALT},
      {SDL_SCANCODE_I, SDLK_c, KMOD_NONE},
  };
  for (const Press& p : presses) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.keysym = {p.place, p.types, p.mod, 0};
    SDL_PushEvent(&e);
  }
  QuitAfter(2000);  // a safety net only
  backend->Run();
  EXPECT_EQ(events.keys, (std::vector<int>{'Q', 'A', '1'}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Continue"}));
}

TEST_F(SdlBackendTest, AltF4ClosesTheWindowAsTheSystemsCloseDoes) {
  int closes = 0;
  events.onClose = [&] {
    ++closes;
    backend->Quit();
  };
  timer.Enabled = false;
  Open();
  PushKey(window, SDL_SCANCODE_F4);  // alone, F4 is a key like any other
  PushKey(window, SDL_SCANCODE_F4, false, true, KMOD_LALT);
  PushKey(window, SDL_SCANCODE_A);  // never reached: the close ends the loop first
  QuitAfter(2000);                  // a safety net only
  backend->Run();
  EXPECT_EQ(events.keys, (std::vector<int>{115}));
  EXPECT_EQ(closes, 1);
}

// The backend took SIGTERM over, unless it was ignored when the program started.
bool SigtermIsCaught() {
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

TEST_F(SdlBackendTest, ASignalEndsEveryLoopAtOnceWithoutAskingTheWindow) {
  if (!SigtermIsCaught()) GTEST_SKIP() << "SIGTERM is ignored in this process";
  int closes = 0;
  events.onClose = [&] {
    ++closes;
    backend->Quit();
  };
  timer.Enabled = false;
  events.onPaint = [&] {
    if (events.paints == 1) std::raise(SIGTERM);
  };
  Open();
  QuitAfter(2000);  // a safety net only
  backend->Run();
  EXPECT_EQ(backend->QuitSignal(), SIGTERM);
  EXPECT_EQ(closes, 0) << "no close, so no dialog before the end";

  Dialog later;
  backend->RunModal(later);
  EXPECT_EQ(later.paints, 0) << "no dialog comes up once a signal ended the loops";

  backend.reset();
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL) << "the signal is the system's again";
}

// An X display that takes connections and answers none for `silence`, then
// hangs up on them: a client waits on it outside the game's loop, as on a
// box nobody closes.
class SilentDisplay {
 public:
  explicit SilentDisplay(std::chrono::milliseconds silence) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (int n = 9000 + ::getpid() % 500; listener_ >= 0 && number_ < 0 && n < 9600; ++n) {
      // Where X clients look first: an abstract socket, so no file is left.
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, path.data(), path.size());
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
          ::listen(listener_, 4) == 0)
        number_ = n;
    }
    server_ = std::thread([this, silence] { Serve(silence); });
  }
  ~SilentDisplay() {
    stop_ = true;
    server_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;

  bool Listening() const { return number_ >= 0; }
  std::string Name() const { return ":" + std::to_string(number_); }

 private:
  void Serve(std::chrono::milliseconds silence) {
    const auto end = std::chrono::steady_clock::now() + silence;
    std::vector<int> taken;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) == 1) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) taken.push_back(fd);
      }
    }
    for (const int fd : taken) {
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
    }
  }

  int listener_ = -1;
  int number_ = -1;
  std::atomic<bool> stop_{false};
  std::thread server_;
};

// A dialog that, on its first key, shows a message and times its wait, a
// signal coming from outside while the message is up.
struct MessageRaiser : ModalWindow {
  Backend* backend = nullptr;
  std::chrono::steady_clock::duration waited{};
  bool asked = false;

  TSize ClientSize() const override { return {260, 352}; }
  void Paint(TBitmap&) override {
    if (asked) return;
    asked = true;
    PushKey(NewestWindowId(), SDL_SCANCODE_RETURN);
  }
  void KeyDown(int) override {
    std::thread signal([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(::getpid(), SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    backend->ShowMessage("Unable to write to /nowhere/Vantor.sav");
    waited = std::chrono::steady_clock::now() - start;
    signal.join();
  }
  void MouseDown(int, int, bool) override {}
  void MouseUp(int, int) override {}
  void TextInput(std::string_view) override {}
  bool Closed() const override { return false; }
};

TEST_F(SdlBackendTest, ASignalUnderTheMessageBoxEndsTheGameAtOnce) {
  if (!SigtermIsCaught()) GTEST_SKIP() << "SIGTERM is ignored in this process";
  // A box of the system's, would the backend ask for one, waits on this
  // display for seconds, with the loop out of reach.
  SilentDisplay display(std::chrono::seconds(6));
  ASSERT_TRUE(display.Listening());
  const ScopedEnv x11("DISPLAY", display.Name());
  const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  timer.Enabled = false;
  Open();
  MessageRaiser owner;
  owner.backend = backend.get();
  QuitAfter(10000);  // a safety net only
  backend->RunModal(owner);
  EXPECT_EQ(backend->QuitSignal(), SIGTERM);
  EXPECT_LT(owner.waited, std::chrono::seconds(2)) << "the box waited out of the loop's reach";
}

}  // namespace
}  // namespace platform
