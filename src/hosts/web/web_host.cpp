// Drawing, sleeping and input for the browser host.
#include "hosts/web/web_host.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "hosts/web/page_calls.h"

namespace web {

namespace {

constexpr auto kLongestHeldRelease = std::chrono::milliseconds(250);
// Waits with nothing new before the host sleeps until input: the reader has settled.
constexpr int kQuietWaitsBeforeSleep = 2;
// The cursor's blink phase is the shorter one; the characters' phase turns with every other.
constexpr std::int64_t kPhaseTicks = 8;

constexpr std::uint8_t Bit(platform::MouseButton button) {
  return static_cast<std::uint8_t>(button);
}

struct Region {
  int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs between two RGBA frames of the same
// size; empty when none does. The page then copies and draws only that much.
Region ChangedRegion(const std::vector<std::uint8_t>& before,
                     const std::vector<std::uint8_t>& after, int width, int height) {
  const auto pixel = [&](const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16);
  };
  int left = width, right = -1, top = height, bottom = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const std::size_t at = y * rowBytes;
    if (std::equal(before.begin() + at, before.begin() + at + rowBytes, after.begin() + at)) {
      continue;
    }
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (pixel(before, x, y) == pixel(after, x, y)) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (pixel(before, x, y) == pixel(after, x, y)) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

WebHost::WebHost(BrowserFiles& files) : files_(files) {}

void WebHost::DrawIfChanged(const platform::Pc& pc) {
  render::RenderOptions options = render::LiveFrame(pc.Tick());
  options.drawPointer = options.drawPointer && mouseSeen_;
  const bool phaseTurned = (shownUsesBlink_ && options.blinkOn != shownOptions_.blinkOn) ||
                           (shownUsesCursor_ && options.cursorOn != shownOptions_.cursorOn);
  const bool pointerTurned = options.drawPointer != shownOptions_.drawPointer;
  if (haveFrame_ && pc.Version() == shownVersion_ && !phaseTurned && !pointerTurned) return;
  const render::Frame frame = render::RenderDisplay(pc, options);
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  nextRgba_.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    nextRgba_[i * 4 + 0] = frame.rgb[i * 3 + 0];
    nextRgba_[i * 4 + 1] = frame.rgb[i * 3 + 1];
    nextRgba_[i * 4 + 2] = frame.rgb[i * 3 + 2];
    nextRgba_[i * 4 + 3] = 0xFF;
  }
  const bool sameSize = haveFrame_ && frame.width == shownWidth_ && frame.height == shownHeight_;
  const Region changed = sameSize ? ChangedRegion(rgba_, nextRgba_, frame.width, frame.height)
                                  : Region{0, 0, frame.width, frame.height};
  rgba_.swap(nextRgba_);
  if (changed.width > 0) {
    vx11_draw(rgba_.data(), frame.width, frame.height, changed.x, changed.y, changed.width,
              changed.height);
  }
  haveFrame_ = true;
  shownWidth_ = frame.width;
  shownHeight_ = frame.height;
  shownVersion_ = pc.Version();
  shownOptions_ = options;
  shownUsesBlink_ = frame.usesBlink;
  shownUsesCursor_ = frame.usesCursor;
}

bool WebHost::MaySleepUntilInput(const platform::Pc& pc) const {
  if (quietWaits_ < kQuietWaitsBeforeSleep || buttonsDown_ != 0 || heldReleases_ != 0) {
    return false;  // a held button scrolls at the frame rate
  }
  switch (pc.CurrentWait()) {
    case platform::WaitKind::BlockingKeyRead:
      return true;  // only a key ends it; the mouse is not asked
    case platform::WaitKind::Poll:
      return !pc.KeyWaiting() && !pc.MouseChangeUnseen();
    case platform::WaitKind::None:
      return false;  // a retrace wait is timed by nature
  }
  return false;
}

void WebHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  if (!fed_ && pc.Version() == lastWaitVersion_) {
    quietWaits_ = std::min(quietWaits_ + 1, kQuietWaitsBeforeSleep);
  } else {
    quietWaits_ = 0;
  }
  fed_ = false;
  lastWaitVersion_ = pc.Version();
  if (ReleaseHeldButtons(pc)) {
    fed_ = true;
    return;
  }
  DrawIfChanged(pc);
  files_.StoreChangedFiles();
  // Every poll ends a printout under way before it waits; a retrace wait does not.
  if (pc.CurrentWait() != platform::WaitKind::None) files_.OfferPrintout();

  if (MaySleepUntilInput(pc)) {
    if (!shownUsesBlink_ && !shownUsesCursor_) {
      vx11_wait(0, kWakeOnInputOnly);
      return;
    }
    // Awake again when the next blink phase has begun (the current tick may be part gone).
    const std::int64_t tick = pc.Tick();
    const std::int64_t next = (tick / kPhaseTicks + 1) * kPhaseTicks;
    vx11_wait(static_cast<double>(next - tick) * 1000.0 / platform::kTicksPerSecond,
              kWakeAtBlinkPhase);
    return;
  }
  const auto now = Now();
  const double delay =
      deadline > now ? std::chrono::duration<double, std::milli>(deadline - now).count() : 0.0;
  vx11_wait(delay, kWakeAtDeadline);
}

bool WebHost::Key(platform::Pc& pc, platform::Key key) {
  pc.PushKey(key);
  fed_ = true;
  return true;
}

bool WebHost::Pointer(platform::Pc& pc, double x, double y, double width, double height,
                      bool mouse) {
  if (!pc.MousePresent() || !(width > 0) || !(height > 0)) return false;
  if (mouse && !mouseSeen_) {
    mouseSeen_ = true;
    fed_ = true;  // the pointer appears at the next wait
  }
  const auto scale = [](double offset, double span, int units) {
    const double at = std::floor(offset / span * units);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(units - 1)));
  };
  const int driverX = scale(x, width, 640);
  const int driverY = scale(y, height, 200);
  if (driverX == pc.MouseX() && driverY == pc.MouseY()) return false;
  pc.MoveMouse(driverX, driverY);
  fed_ = true;
  return true;
}

bool WebHost::Button(platform::Pc& pc, platform::MouseButton button, bool down) {
  if (!pc.MousePresent()) return false;
  const std::uint8_t bit = Bit(button);
  if (down) {
    heldReleases_ &= static_cast<std::uint8_t>(~bit);  // pressed again: it stays down
    buttonsDown_ |= bit;
    pc.SetMouseButton(button, true);
  } else {
    if ((buttonsDown_ & bit) == 0) return false;
    buttonsDown_ &= static_cast<std::uint8_t>(~bit);
    if (pc.MouseChangeUnseen()) {
      if (heldReleases_ == 0) heldSince_ = Now();
      heldReleases_ |= bit;
    } else {
      pc.SetMouseButton(button, false);
    }
  }
  fed_ = true;
  return true;
}

bool WebHost::LetGoOfButtons(platform::Pc& pc) {
  bool any = false;
  for (const auto button : {platform::MouseButton::Left, platform::MouseButton::Right}) {
    if (buttonsDown_ & Bit(button)) any = Button(pc, button, false) || any;
  }
  return any;
}

bool WebHost::ReleaseHeldButtons(platform::Pc& pc) {
  if (heldReleases_ == 0) return false;
  if (pc.MouseChangeUnseen() && Now() - heldSince_ < kLongestHeldRelease) return false;
  for (const auto button : {platform::MouseButton::Left, platform::MouseButton::Right}) {
    if (heldReleases_ & Bit(button)) pc.SetMouseButton(button, false);
  }
  heldReleases_ = 0;
  return true;
}

void WebHost::BeforeRead(std::string_view name, std::uint64_t offset, std::size_t size) {
  constexpr std::string_view kArchive = "VX11.DAT";
  const bool archive = std::equal(name.begin(), name.end(), kArchive.begin(), kArchive.end(),
                                  [](char a, char b) { return std::toupper(a) == b; });
  if (archive) vx11_fetch(static_cast<double>(offset), static_cast<double>(size));
}

void WebHost::RequestClose(platform::Pc& pc) {
  pc.RequestClose();
  fed_ = true;
}

void WebHost::Finish(const platform::Pc& pc) {
  DrawIfChanged(pc);
  files_.StoreChangedFiles();
  files_.OfferPrintout();
}

}  // namespace web
