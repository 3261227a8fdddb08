// The window on a private X server: a blink phase reaches the window with no round trip to the
// server and shows what SDL would have drawn, and the wait sleeps on the connection until the
// time, an event or a signal held back while the reader was busy.
#include <gtest/gtest.h>

#if defined(VX11_HAVE_SDL) && defined(VX11_HAVE_X11)
#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/pc.h"
#include "support/private_xvfb.h"
#include "support/scenario.h"
// The X headers last: their macros (None, Status) would rename words of the ones above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

using Clock = platform::Clock;

class X11LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL loads and unloads the X libraries at run time, and what they keep until the exit
    // cannot be told from a leak.
    if (kLeakChecked) GTEST_SKIP() << "the leak check cannot tell the X libraries' own caches";
    const auto xvfb = testsupport::FindOnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is needed";
    server_ = std::make_unique<testsupport::PrivateXvfb>(*xvfb, logs_.Path());
    ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", server_->Display().c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    window_ = sdl::Window::Open({}, error);
    ASSERT_TRUE(window_) << error;
    ASSERT_NE(window_->Connection(), nullptr) << "the window is on X11";
    host_ = std::make_unique<sdl::SdlHost>(*window_, logs_.Path(), [this] { return now_; });
    pc_ = std::make_unique<platform::Pc>(*host_, platform::PcConfig{});
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(TheWindow(), &info), SDL_TRUE);
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
  }
  void TearDown() override {
    pc_.reset();
    host_.reset();
    window_.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    ::unsetenv("DISPLAY");
  }

  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 256; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }
  void AtTick(std::int64_t tick) {
    now_ = start_ + std::chrono::microseconds((tick * 1'000'000 + 69) / 70);
  }
  // What the server holds of the window, in the window surface's layout.
  std::vector<std::uint8_t> ServerPixels() {
    SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
    XSync(display_, False);
    std::vector<std::uint8_t> pixels;
    XImage* image = XGetImage(display_, xwindow_, 0, 0, static_cast<unsigned>(surface->w),
                              static_cast<unsigned>(surface->h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        for (int shift : {0, 8, 16}) pixels.push_back(static_cast<std::uint8_t>(pixel >> shift));
      }
    }
    XDestroyImage(image);
    return pixels;
  }
  std::vector<std::uint8_t> SurfacePixels() {
    SDL_Surface* surface = SDL_GetWindowSurface(TheWindow());
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const std::uint32_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * surface->pitch / 4;
      for (int x = 0; x < surface->w; ++x) {
        for (int shift : {0, 8, 16}) pixels.push_back(static_cast<std::uint8_t>(row[x] >> shift));
      }
    }
    return pixels;
  }

  testsupport::TempFolder logs_;
  std::unique_ptr<testsupport::PrivateXvfb> server_;
  Clock::time_point start_ = Clock::time_point{} + std::chrono::hours(1);
  Clock::time_point now_ = start_;
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::SdlHost> host_;
  std::unique_ptr<platform::Pc> pc_;
  Display* display_ = nullptr;
  Window xwindow_ = 0;
};

TEST_F(X11LinkTest, ABlinkPhaseReachesTheWindowWithNoRoundTripAndShowsWhatSdlDrew) {
  ASSERT_EQ(SDL_GetWindowSurface(TheWindow())->format->BytesPerPixel, 4);
  const char text[] =
      "Mono vagy Sz\xa1nes m\xa2"
      "d?";
  for (int i = 0; text[i] != 0; ++i) {
    pc_->Poke(platform::kColourTextSegment, 160 + 4 + i * 2, static_cast<std::uint8_t>(text[i]));
  }
  pc_->SetCursorShape(0x0607);
  pc_->GotoXY(30, 2);
  // The first round draws each phase whole (and keeps its pixels); the second only the
  // pixels that turn.
  for (int tick = 0; tick < 32; tick += 8) {
    AtTick(tick);
    host_->Present(*pc_);
  }
  const int wholeDraws = host_->PhaseDraws();
  for (int tick = 32; tick < 64; tick += 8) {
    XSync(display_, False);
    const unsigned long answered = LastKnownRequestProcessed(display_);
    const unsigned long sent = NextRequest(display_);
    AtTick(tick);
    host_->Present(*pc_);
    EXPECT_GT(NextRequest(display_), sent) << "tick " << tick << ": the pixels were sent";
    EXPECT_EQ(LastKnownRequestProcessed(display_), answered)
        << "tick " << tick << ": no answer was waited for";
    EXPECT_EQ(ServerPixels(), SurfacePixels()) << "tick " << tick;
  }
  EXPECT_EQ(host_->PhaseDraws(), wholeDraws + 4) << "each phase drew only its pixels";
}

TEST_F(X11LinkTest, TheWaitSleepsOnTheConnectionUntilTheTimeAnEventOrAHeldBackSignal) {
  sdl::X11Link& link = *window_->Connection();
  // Bounded, so that a wake-up missed fails here instead of hanging: far longer than either
  // wake-up takes.
  constexpr int kLongSleep = 20'000;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  EXPECT_EQ(link.Sleep(20), sdl::X11Link::Woken::TimeCame) << "nothing came";

  // An event from another client wakes the sleep.
  Display* other = XOpenDisplay(server_->Display().c_str());
  ASSERT_NE(other, nullptr);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = xwindow_;
  message.xclient.format = 32;
  message.xclient.message_type = XInternAtom(other, "VX11_TEST", False);
  XSendEvent(other, xwindow_, False, NoEventMask, &message);
  XFlush(other);
  EXPECT_EQ(link.Sleep(kLongSleep), sdl::X11Link::Woken::Something);
  XCloseDisplay(other);
  while (SDL_PollEvent(&event)) {
  }

  // SIGTERM while the reader is busy waits for the next sleep, which it ends, and SDL then
  // tells the window to close.
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_EQ(link.Sleep(kLongSleep), sdl::X11Link::Woken::Something);
  bool quit = false;
  while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
  EXPECT_TRUE(quit);
}

}  // namespace

#else
TEST(X11LinkTest, ABlinkPhaseReachesTheWindowWithNoRoundTripAndShowsWhatSdlDrew) {
  GTEST_SKIP() << "built without SDL2 on X11";
}
#endif
