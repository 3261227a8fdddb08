// Presenting and waiting for the window host; SDL's events into keys, mouse and close.
#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "hosts/common/text_keys.h"
#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/screenshot.h"

namespace sdl {

// Turns the Pc's display into window draws and SDL's events into Pc input. Present starts and ends
// the bell, renders when the frame tracker gives options, and draws when needsDraw_ is set.
// WaitForInput sleeps until an event or the nearest wake time and sends events through Handle.
// Keys are queued in keys_ and fed to the Pc after the events are handled, while mouse moves and
// close requests go to it directly.
SdlHost::SdlHost(Window& window, std::filesystem::path screenshotFolder, ClockSource clock)
    : window_(window), screenshotFolder_(std::move(screenshotFolder)), clock_(std::move(clock)) {}

namespace {
// The bell's flash: long enough to be seen, short enough not to hide the page.
constexpr auto kFlashLength = std::chrono::milliseconds(120);
// A notice in the title bar: long enough to be read.
constexpr auto kNoticeLength = std::chrono::seconds(4);
}  // namespace

void SdlHost::StartFlash() {
  // A bell during a flash starts its 120 ms again.
  flashSince_ = clock_();
  ++flashes_;
  needsDraw_ = true;
  if (tone_.Ring(platform::Clock::now())) ++tones_;
}

std::optional<platform::Clock::time_point> SdlHost::FlashEnd() const {
  std::optional<platform::Clock::time_point> end;
  if (flashSince_) end = *flashSince_ + kFlashLength;
  // The tone keeps real time, whatever clock the host was given.
  if (const auto toneEnd = tone_.Due()) {
    // The tone's remaining real time is added to the host's clock, so both ends compare on one
    // clock: 160 ms left gives clock_() + 160 ms.
    const auto at = clock_() + (*toneEnd - platform::Clock::now());
    end = end ? std::min(*end, at) : at;
  }
  return end;
}

void SdlHost::ShowNotice(const std::string& notice) {
  window_.ShowNotice(notice);
  noticeUntil_ = clock_() + kNoticeLength;
}

void SdlHost::EndNotice() {
  if (!noticeUntil_ || clock_() < *noticeUntil_) return;
  window_.ShowNotice("");
  noticeUntil_.reset();
}

void SdlHost::EndBell() {
  // Settle may put the tone's end off while audio is still queued, so one call at that time need
  // not close the device.
  tone_.Settle(platform::Clock::now());
  if (flashSince_ && clock_() >= *flashSince_ + kFlashLength) {
    flashSince_.reset();
    needsDraw_ = true;
  }
}

void SdlHost::Present(const platform::Pc& pc) {
  if (input_.BellRang(pc) > 0) StartFlash();
  EndBell();
  EndNotice();
  if (const auto options = frame_.Due(pc)) {
    if (frame_.OnlyPhasesTurned(pc) && !shown_.phaseCells.empty()) {
      // A blink phase turned on the same page: only its blinking cells and the cursor change.
      render::RenderPhaseCells(pc, *options, shown_);
      frame_.PhasesShown(*options);
      window_.SetPhases(shown_, frame_.ShownPhases());
      ++phaseRenders_;
      if (!needsDraw_ && !flashSince_ && window_.DrawPhases()) {
        ++phaseDraws_;
        return;
      }
    } else {
      shown_ = render::RenderDisplay(pc, *options);
      frame_.Shown(pc, *options, shown_);
      window_.SetFrame(shown_, frame_.ShownPhases());
      ++renders_;
    }
    needsDraw_ = true;
  }
  if (needsDraw_) {
    window_.Draw(flashSince_.has_value());
    needsDraw_ = false;
  }
}

void SdlHost::Button(platform::Pc& pc, platform::MouseButton button, bool down) {
  if (down) {
    input_.Press(pc, button, clock_());
  } else {
    input_.Release(pc, button, clock_());
  }
}

void SdlHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  if (input_.StartWait(pc, clock_())) return;
  while (true) {
    const hosts::Wake wake = input_.Plan(pc, deadline, &frame_);
    std::optional<platform::Clock::time_point> wakeAt;
    if (wake.kind != hosts::WakeKind::InputOnly) wakeAt = wake.at;
    if (const auto end = FlashEnd()) wakeAt = wakeAt ? std::min(*wakeAt, *end) : *end;
    if (noticeUntil_) wakeAt = wakeAt ? std::min(*wakeAt, *noticeUntil_) : *noticeUntil_;
    int timeout = -1;  // until an event
    if (wakeAt) {
      const auto now = clock_();
      timeout = *wakeAt > now
                    ? static_cast<int>(
                          std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count())
                    : 0;
    }
    bool fed = false;
    SDL_Event event;
    bool timeCame = false;
    const bool gotEvent = WaitEvent(event, timeout, timeCame);
    if (gotEvent) {
      fed = Handle(pc, event);
      while (SDL_PollEvent(&event)) fed = Handle(pc, event) || fed;
    }
    const auto now = clock_();
    EndBell();
    EndNotice();
    if (needsDraw_ && frame_.HaveFrame()) {
      window_.Draw(flashSince_.has_value());
      needsDraw_ = false;
    }
    if (input_.EndWait(pc, now, fed)) return;
    if (timeCame) return;
    if (wake.kind != hosts::WakeKind::InputOnly && now >= wake.at) return;
  }
}

bool SdlHost::WaitEvent(SDL_Event& event, int timeout, bool& timeCame) {
  timeCame = false;
  X11Link* connection = window_.Connection();
  if (connection && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    if (connection->Sleep(timeout) == X11Link::Woken::TimeCame) {
      timeCame = true;
      return false;
    }
    return SDL_PollEvent(&event) != 0;  // what came may be no event of SDL's: then wait again
  }
  const bool got = SDL_WaitEventTimeout(&event, timeout) != 0;
  timeCame = !got && timeout >= 0;
  return got;
}

bool SdlHost::HandleKeyDown(platform::Pc& pc, const SDL_Keysym& keysym) {
  switch (WindowActionFor(keysym)) {
    case WindowAction::Screenshot:
      // Said in the title bar, where a window's user looks, and on standard error.
      if (const auto path = TakeScreenshot(pc, screenshotFolder_)) {
        std::fprintf(stderr, "vx11: screenshot %s\n", path->filename().c_str());
        ShowNotice("screenshot " + path->string());
      } else {
        std::fprintf(stderr, "vx11: cannot write a screenshot in %s\n", screenshotFolder_.c_str());
        ShowNotice("cannot write a screenshot in " + screenshotFolder_.string());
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
  input_.Key(*result.key);
  return true;
}

void SdlHost::MoveMouse(platform::Pc& pc, int windowX, int windowY) {
  int x = windowX;
  int y = windowY;
  window_.ToOutput(x, y);
  const Rect picture = window_.Picture();
  const platform::MousePoint point = DriverPosition(picture, x, y);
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
          return input_.ReleaseAll(pc, clock_());
        default:
          needsDraw_ = true;  // exposed, resized, restored: draw the picture again
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frame_.Forget();  // the textures' contents are gone: render again at the next present
      return true;
    case SDL_KEYDOWN:
      return HandleKeyDown(pc, event.key.keysym);
    case SDL_TEXTINPUT: {
      if (textOfLastPress) return false;
      bool any = false;
      for (const platform::Key key : hosts::TranslateText(event.text.text)) {
        input_.Key(key);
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
