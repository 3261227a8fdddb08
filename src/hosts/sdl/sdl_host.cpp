// Presenting and waiting for the window host; SDL's events into keys, mouse and close.
#include "hosts/sdl/sdl_host.h"

#include <chrono>
#include <cstdio>

#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/screenshot.h"

namespace sdl {

SdlHost::SdlHost(Window& window, std::filesystem::path screenshotFolder, ClockSource clock)
    : window_(window), screenshotFolder_(std::move(screenshotFolder)), clock_(std::move(clock)) {}

void SdlHost::Present(const platform::Pc& pc) {
  const render::RenderOptions options = render::LiveFrame(pc.Tick());
  const bool phaseTurned = (shownUsesBlink_ && options.blinkOn != shownOptions_.blinkOn) ||
                           (shownUsesCursor_ && options.cursorOn != shownOptions_.cursorOn);
  if (!haveFrame_ || pc.Version() != shownVersion_ || phaseTurned) {
    const render::Frame frame = render::RenderDisplay(pc, options);
    window_.SetFrame(frame);
    haveFrame_ = true;
    shownVersion_ = pc.Version();
    shownOptions_ = options;
    shownUsesBlink_ = frame.usesBlink;
    shownUsesCursor_ = frame.usesCursor;
    needsDraw_ = true;
    ++renders_;
  }
  if (needsDraw_) {
    window_.Draw();
    needsDraw_ = false;
  }
}

namespace {
constexpr auto kLongestHeldRelease = std::chrono::milliseconds(250);
}  // namespace

bool SdlHost::ReleaseHeldButtons(platform::Pc& pc) {
  if (heldReleases_ == 0) return false;
  if (pc.MouseChangeUnseen() && clock_() - heldSince_ < kLongestHeldRelease) {
    return false;
  }
  for (const auto button : {platform::MouseButton::Left, platform::MouseButton::Right}) {
    if (heldReleases_ & static_cast<std::uint8_t>(button)) pc.SetMouseButton(button, false);
  }
  heldReleases_ = 0;
  return true;
}

void SdlHost::Button(platform::Pc& pc, platform::MouseButton button, bool down) {
  const auto bit = static_cast<std::uint8_t>(button);
  if (down) {
    heldReleases_ &= static_cast<std::uint8_t>(~bit);  // pressed again: it stays down
    pc.SetMouseButton(button, true);
    return;
  }
  if (pc.MouseChangeUnseen()) {
    if (heldReleases_ == 0) heldSince_ = clock_();
    heldReleases_ |= bit;
    return;
  }
  pc.SetMouseButton(button, false);
}

void SdlHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  if (ReleaseHeldButtons(pc)) return;
  // A key fed at an earlier wait that the reader has not taken yet (it was asking the mouse
  // when the key came): one more pass lets it take the key now, not a tick later.
  if (pc.KeyWaiting() && pc.CurrentWait() == platform::WaitKind::Poll) {
    if (!keyPassGiven_) {
      keyPassGiven_ = true;
      return;
    }
  } else {
    keyPassGiven_ = false;
  }
  while (true) {
    const auto now = clock_();
    const int timeout =
        deadline > now
            ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count())
            : 0;
    bool fed = false;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout)) {
      fed = Handle(pc, event);
      while (SDL_PollEvent(&event)) fed = Handle(pc, event) || fed;
    }
    if (needsDraw_ && haveFrame_) {
      window_.Draw();
      needsDraw_ = false;
    }
    if (fed || ReleaseHeldButtons(pc) || clock_() >= deadline) return;
  }
}

bool SdlHost::HandleKeyDown(platform::Pc& pc, const SDL_Keysym& keysym) {
  switch (WindowActionFor(keysym)) {
    case WindowAction::Screenshot:
      if (const auto path = TakeScreenshot(pc, screenshotFolder_)) {
        std::fprintf(stderr, "vx11: screenshot %s\n", path->filename().c_str());
      } else {
        std::fprintf(stderr, "vx11: cannot write a screenshot in %s\n", screenshotFolder_.c_str());
      }
      return false;
    case WindowAction::ToggleFullscreen:
      window_.ToggleFullscreen();
      needsDraw_ = true;
      return false;
    case WindowAction::None:
      break;
  }
  const KeyDownResult result = TranslateKeyDown(keysym);
  suppressText_ = result.swallowsText;
  if (!result.key) return false;
  pc.PushKey(*result.key);
  return true;
}

void SdlHost::MoveMouse(platform::Pc& pc, int windowX, int windowY) {
  int x = windowX;
  int y = windowY;
  window_.ToOutput(x, y);
  const Rect picture = window_.Picture();
  const DriverPoint point = DriverPosition(picture, x, y);
  pc.MoveMouse(point.x, point.y);
  window_.SetPointerOverPicture(pc.MousePresent() && OnPicture(picture, x, y));
}

bool SdlHost::Handle(platform::Pc& pc, const SDL_Event& event) {
  // Only the event right behind a key press can be that press's text.
  const bool textOfLastPress = suppressText_;
  suppressText_ = false;
  switch (event.type) {
    case SDL_QUIT:
      pc.RequestClose();
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          pc.RequestClose();
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A button let go outside the window would never be seen released.
          Button(pc, platform::MouseButton::Left, false);
          Button(pc, platform::MouseButton::Right, false);
          return true;
        default:
          needsDraw_ = true;  // exposed, resized, restored: draw the picture again
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      haveFrame_ = false;  // the textures' contents are gone: render again at the next present
      return true;
    case SDL_KEYDOWN:
      return HandleKeyDown(pc, event.key.keysym);
    case SDL_TEXTINPUT: {
      if (textOfLastPress) return false;
      bool any = false;
      for (const platform::Key key : TranslateText(event.text.text)) {
        pc.PushKey(key);
        any = true;
      }
      return any;
    }
    case SDL_MOUSEMOTION:
      MoveMouse(pc, event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      MoveMouse(pc, event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT) {
        Button(pc, platform::MouseButton::Left, down);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        Button(pc, platform::MouseButton::Right, down);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sdl
