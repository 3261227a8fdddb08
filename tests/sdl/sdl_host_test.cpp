// The window host in this process, on SDL's dummy video driver: when it renders, how SDL's events
// become keys, mouse and a close, and a fade's frames.
#ifdef VX11_HAVE_SDL
#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/halt.h"
#include "support/scenario.h"

namespace {

using platform::Clock;

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.keysym.scancode = scancode;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event Button(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);  // a silent one
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    std::string error;
    window = sdl::Window::Open({}, error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    host = std::make_unique<sdl::SdlHost>(*window, folder.Path(), [this] { return now; });
    pc = std::make_unique<platform::Pc>(*host, platform::PcConfig{});
    pc->SetCursorShape(0x2607);
  }
  void TearDown() override {
    pc.reset();
    host.reset();
    window.reset();
    SDL_Quit();
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  // Lets the host take every queued event at the program's polls, as its poll loops give them.
  void Pump() {
    for (int i = 0; i < platform::kPollsPerTick; ++i) pc->KeyPressed();
  }
  void AtTick(std::int64_t tick) {
    now = start + std::chrono::microseconds((tick * 1'000'000 + 69) / 70);
  }
  // The window the test opened (the only one).
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 256; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }
  std::uint16_t Buttons() {
    platform::Registers regs;
    regs.ax = 3;
    pc->MouseInterrupt(regs);
    return regs.bx;
  }

  testsupport::TempFolder folder;
  Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);
  Clock::time_point now = start;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::SdlHost> host;
  std::unique_ptr<platform::Pc> pc;
};

TEST_F(SdlHostTest, PresentRendersOnlyWhenTheDisplayOrAShownBlinkPhaseChanges) {
  // A change on the page renders it whole; a blink phase turning on the same page renders only
  // the cells it turns.
  host->Present(*pc);
  const int first = host->Renders();
  const auto expect = [&](int whole, int phases, const char* when) {
    EXPECT_EQ(host->Renders(), first + whole) << when;
    EXPECT_EQ(host->PhaseRenders(), phases) << when;
  };
  host->Present(*pc);
  expect(0, 0, "nothing changed");
  pc->Poke(platform::kColourTextSegment, 0, 'A');
  host->Present(*pc);
  expect(1, 0, "a character written");
  AtTick(16);
  host->Present(*pc);
  expect(1, 0, "the blink phase turns, but nothing on the page blinks");
  pc->Poke(platform::kColourTextSegment, 1, 0x8F);
  host->Present(*pc);
  expect(2, 0, "a blinking attribute written");
  AtTick(31);
  host->Present(*pc);
  expect(2, 0, "within the phase");
  AtTick(32);
  host->Present(*pc);
  expect(2, 1, "now it blinks");
  pc->SetCursorShape(0x0607);
  host->Present(*pc);
  expect(3, 1, "the cursor shown");
  AtTick(39);
  host->Present(*pc);
  expect(3, 1, "within the cursor's phase");
  AtTick(40);
  host->Present(*pc);
  expect(3, 2, "the cursor's own, faster phase");
}

TEST_F(SdlHostTest, ABlinkPhaseRedrawsOnlyItsCellsAndTheWindowLooksAsAWholeDrawWould) {
  // A blinking cell and the cursor apart, on a page with other text.
  const char text[] =
      "Mono vagy Sz\xa1"
      "nes m\xa2"
      "d?";
  for (int i = 0; text[i] != 0; ++i) {
    pc->Poke(platform::kColourTextSegment, 160 * 1 + 4 + i * 2, static_cast<std::uint8_t>(text[i]));
  }
  pc->Poke(platform::kColourTextSegment, 160 * 10 + 41 * 2, 'X');
  pc->Poke(platform::kColourTextSegment, 160 * 10 + 41 * 2 + 1, 0x8E);
  pc->SetCursorShape(0x0607);
  pc->GotoXY(30, 2);
  const auto surfacePixels = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
    EXPECT_NE(surface, nullptr);
    if (!surface) return std::vector<std::uint8_t>{};
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    return std::vector<std::uint8_t>(
        pixels, pixels + static_cast<std::size_t>(surface->pitch) * surface->h);
  };
  // Each of the four phase values once drawn whole, then again from what was kept of it.
  std::vector<std::vector<std::uint8_t>> whole;
  for (int tick = 0; tick < 64; tick += 8) {
    AtTick(tick);
    host->Present(*pc);
    if (tick < 32) whole.push_back(surfacePixels());
  }
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_NE(whole[0], whole[1]) << "the cursor's phase shows";
  EXPECT_NE(whole[0], whole[2]) << "the blinking cell's phase shows";
  EXPECT_EQ(host->PhaseDraws(), 4) << "the second round drew only the pixels that turn";
  AtTick(64 + 8);
  host->Present(*pc);
  EXPECT_EQ(surfacePixels(), whole[1]);
  AtTick(64 + 16);
  host->Present(*pc);
  EXPECT_EQ(surfacePixels(), whole[2]);
  // A new size: nothing kept fits, so the window is drawn whole again.
  const int before = host->PhaseDraws();
  SDL_SetWindowSize(TheWindow(), 800, 600);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  Push(resized);
  Pump();
  AtTick(64 + 24);
  host->Present(*pc);
  EXPECT_EQ(host->PhaseDraws(), before);
}

TEST_F(SdlHostTest, TheBellFlashesThePageOnceForAMoment) {
  host->Present(*pc);
  EXPECT_EQ(host->Flashes(), 0);
  pc->WriteChar(7);
  host->Present(*pc);
  EXPECT_EQ(host->Flashes(), 1);
  EXPECT_EQ(host->Tones(), 1) << "and a tone on the audio device";
  const int renders = host->Renders();
  host->Present(*pc);
  EXPECT_EQ(host->Flashes(), 1) << "one bell, one flash";
  now += std::chrono::milliseconds(200);
  host->Present(*pc);  // the flash is over: the page is drawn as it is
  EXPECT_EQ(host->Flashes(), 1);
  EXPECT_EQ(host->Renders(), renders) << "the frame is only drawn again, not rendered";
}

TEST_F(SdlHostTest, KeyEventsBecomePcKeysAndTheirTextIsNotTypedTwice) {
  Push(KeyDown(SDLK_F1, KMOD_LCTRL));
  Push(KeyDown(SDLK_a, KMOD_NONE, SDL_SCANCODE_A));  // a layout where this key types á
  Push(Text("á"));
  Push(KeyDown(SDLK_SPACE));
  Push(Text(" "));
  Push(KeyDown(SDLK_x, KMOD_LALT, SDL_SCANCODE_X));
  Push(Text("x"));
  Push(KeyDown(SDLK_F12));  // the window's screenshot, not a key
  Push(Text("ő"));          // text without a key press of its own (an input method)
  Push(KeyDown(SDLK_1, KMOD_LALT, SDL_SCANCODE_1));
  Pump();
  const std::uint8_t expected[] = {0, 94, 0xA0, ' ', 0, 45, 0x93, 0, 120};
  for (const std::uint8_t byte : expected) {
    ASSERT_TRUE(pc->KeyWaiting());
    EXPECT_EQ(pc->ReadKey(), byte);
  }
  EXPECT_FALSE(pc->KeyWaiting());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "vx11-0001.png"));
}

TEST_F(SdlHostTest, AScreenshotIsNamedInTheTitleBarForAMoment) {
  // Each step ends with a key, so that the host does not sleep in real time until the notice's
  // end while the test's clock stands still.
  const auto step = [&](std::chrono::seconds later, bool screenshot) {
    now += later;
    if (screenshot) Push(KeyDown(SDLK_F12));
    Push(KeyDown(SDLK_SPACE));
    Push(Text(" "));
    Pump();
    while (pc->KeyWaiting()) pc->ReadKey();
  };
  const std::string name = window->Title();
  step(std::chrono::seconds(0), true);
  const std::string shot = (folder.Path() / "vx11-0001.png").string();
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(window->Title(), name + " - screenshot " + shot);
  step(std::chrono::seconds(2), false);
  EXPECT_NE(window->Title(), name) << "still there after two seconds";
  step(std::chrono::seconds(3), false);
  EXPECT_EQ(window->Title(), name);
  // A folder that cannot take one: said the same way.
  std::filesystem::remove_all(folder.Path());
  step(std::chrono::seconds(0), true);
  EXPECT_EQ(window->Title(), name + " - cannot write a screenshot in " + folder.Path().string());
  step(std::chrono::seconds(5), false);
}

TEST_F(SdlHostTest, TheMouseFollowsThePictureAndAQuickClickIsStillSeen) {
  platform::Registers regs;
  regs.ax = 0;
  pc->MouseInterrupt(regs);
  const sdl::Rect picture = window->Picture();
  // The middle of text cell (11, 4): driver position (80, 24).
  const int x = picture.x + (10 * 9 + 4) * picture.w / 720;
  const int y = picture.y + (3 * 16 + 8) * picture.h / 400;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = x;
  motion.motion.y = y;
  Push(motion);
  Pump();
  EXPECT_EQ(pc->MouseX() / 8, 10);
  EXPECT_EQ(pc->MouseY() / 8, 3);

  // Down and up between two polls: the program still sees the press, then the release.
  Push(Button(true, x, y));
  Push(Button(false, x, y));
  Pump();
  EXPECT_EQ(Buttons(), 1);
  Pump();
  EXPECT_EQ(Buttons(), 0);

  // A release held back for a program that does not look is let go after a quarter second.
  Push(Button(true, x, y));
  Push(Button(false, x, y));
  Pump();
  now += std::chrono::milliseconds(300);
  Pump();
  EXPECT_EQ(Buttons(), 0);
}

TEST_F(SdlHostTest, ClosingTheWindowEndsTheRunAtTheNextPoll) {
  for (const bool quitEvent : {true, false}) {
    platform::Pc closing(*host, platform::PcConfig{});
    SDL_Event e{};
    if (quitEvent) {
      e.type = SDL_QUIT;
    } else {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
    }
    Push(e);
    host->WaitForInput(closing, now);
    try {
      closing.KeyPressed();
      ADD_FAILURE() << "the poll went on after the close";
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.kind, platform::HaltKind::Close);
    }
  }
}

// With the real clock: each of a fade's 16 steps changes the DAC and waits for a retrace,
// and each is a frame of its own.
TEST_F(SdlHostTest, EveryStepOfAFadeIsAFrame) {
  sdl::SdlHost realTime(*window, folder.Path());
  platform::Pc fading(realTime, platform::PcConfig{});
  fading.SetVideoMode(0x13);
  realTime.Present(fading);
  const int before = realTime.Renders();
  const std::int64_t firstTick = fading.Tick();
  for (int step = 1; step <= 16; ++step) {
    fading.OutPort(0x3C8, 0);
    for (int i = 0; i < 3; ++i) fading.OutPort(0x3C9, static_cast<std::uint8_t>(step * 4 - 1));
    fading.WaitForRetraceStart();
  }
  EXPECT_EQ(realTime.Renders(), before + 16);
  EXPECT_GE(fading.Tick() - firstTick, 16);
  fading.WaitForRetraceStart();  // nothing changed: no frame
  EXPECT_EQ(realTime.Renders(), before + 16);
}

}  // namespace
#endif  // VX11_HAVE_SDL
