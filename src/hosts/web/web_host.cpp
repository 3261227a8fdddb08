// Drawing, sleeping and input for the browser host.
#include "hosts/web/web_host.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "hosts/web/page_calls.h"
#include "platform/file_names.h"

namespace web {

namespace {

// A default Region has width 0, which DrawIfChanged takes to mean that there is nothing to draw.
struct Region {
  int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs between two RGBA frames of the same
// size; empty when none does. The page then copies and draws only that much.
Region ChangedRegion(const std::vector<std::uint8_t>& before,
                     const std::vector<std::uint8_t>& after, int width, int height) {
  // Packs red, green and blue into one number for comparing. Alpha is left out, as DrawIfChanged
  // writes 0xFF for every pixel.
  const auto pixel = [&](const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16);
  };
  // These starting values lie outside the frame, so the first differing row replaces them all;
  // bottom still at -1 afterwards means the frames are equal.
  int left = width, right = -1, top = height, bottom = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const std::size_t at = y * rowBytes;
    if (std::equal(before.begin() + at, before.begin() + at + rowBytes, after.begin() + at)) {
      continue;
    }
    top = std::min(top, y);
    bottom = y;
    // Neither scan checks the row's bounds: the row comparison above has found a difference, and
    // with alpha constant it must be in a pixel's colour, so both scans stop inside the row.
    int x = 0;
    while (pixel(before, x, y) == pixel(after, x, y)) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (pixel(before, x, y) == pixel(after, x, y)) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return {};
  // Both edges are inclusive, hence the + 1: differences in columns 3 to 7 of rows 10 to 12 give
  // {3, 10, 5, 3}.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

WebHost::WebHost(BrowserFiles& files) : files_(files) {}

void WebHost::DrawIfChanged(const platform::Pc& pc) {
  const auto options = frame_.Due(pc);
  if (!options) return;
  const render::Frame frame = render::RenderDisplay(pc, *options);
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  nextRgba_.resize(pixels * 4);
  // Widens three bytes a pixel to four: pixel 2 moves from bytes 6 to 8 of the frame to bytes 8 to
  // 10, with its alpha in byte 11.
  for (std::size_t i = 0; i < pixels; ++i) {
    nextRgba_[i * 4 + 0] = frame.rgb[i * 3 + 0];
    nextRgba_[i * 4 + 1] = frame.rgb[i * 3 + 1];
    nextRgba_[i * 4 + 2] = frame.rgb[i * 3 + 2];
    nextRgba_[i * 4 + 3] = 0xFF;
  }
  // ChangedRegion indexes both buffers with one width and height, so it may run only when the
  // sizes match; otherwise the whole frame counts as changed.
  const bool sameSize =
      frame_.HaveFrame() && frame.width == shownWidth_ && frame.height == shownHeight_;
  const Region changed = sameSize ? ChangedRegion(rgba_, nextRgba_, frame.width, frame.height)
                                  : Region{0, 0, frame.width, frame.height};
  // The swap must follow the comparison, which needs the old frame in rgba_, and precede the draw,
  // which sends the new one. The old buffer is reused for the next frame.
  rgba_.swap(nextRgba_);
  if (changed.width > 0) {
    vx11_draw(rgba_.data(), frame.width, frame.height, changed.x, changed.y, changed.width,
              changed.height);
  }
  // Recorded even when no pixel differed and nothing was drawn.
  frame_.Shown(pc, *options, frame);
  shownWidth_ = frame.width;
  shownHeight_ = frame.height;
}

void WebHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  // When this returns true, the call ends without drawing, storing files or sleeping.
  if (input_.StartWait(pc, Now())) return;
  DrawIfChanged(pc);
  if (input_.BellRang(pc) > 0) vx11_bell();
  files_.StoreChangedFiles();
  // Every poll ends a printout under way before it waits; a retrace wait does not.
  if (pc.CurrentWait() != platform::WaitKind::None) files_.OfferPrintout();

  const hosts::Wake wake = input_.Plan(pc, deadline, &frame_);
  const auto now = Now();
  // A wake time already past gives a delay of 0, never a negative one.
  const double delay =
      wake.at > now ? std::chrono::duration<double, std::milli>(wake.at - now).count() : 0.0;
  switch (wake.kind) {
    case hosts::WakeKind::InputOnly:
      vx11_wait(0, kWakeOnInputOnly);
      return;
    case hosts::WakeKind::BlinkPhase:
      vx11_wait(delay, kWakeAtBlinkPhase);
      return;
    case hosts::WakeKind::Deadline:
      vx11_wait(delay, kWakeAtDeadline);
      return;
  }
}

// Always true, so vx11_key reports every translated key as taken while a run is active.
bool WebHost::Key(platform::Pc& pc, platform::Key key) {
  input_.Key(key);
  input_.FeedNow(pc);
  input_.Gave();
  return true;
}

bool WebHost::Pointer(platform::Pc& pc, double x, double y, double width, double height,
                      bool mouse) {
  // Written as !(width > 0) so that a NaN size is refused along with zero and negative ones.
  if (!pc.MousePresent() || !(width > 0) || !(height > 0)) return false;
  const platform::MousePoint place = platform::ScaleToMouseSpace(x, y, width, height);
  // A mouse event at the unchanged place still counts while the pointer is hidden; a finger or pen
  // there does not.
  const bool reveals = mouse && !pc.MousePointerShown();
  if (place.x == pc.MouseX() && place.y == pc.MouseY() && !reveals) return false;
  pc.MoveMouse(place.x, place.y, mouse);
  input_.Gave();
  return true;
}

bool WebHost::Button(platform::Pc& pc, platform::MouseButton button, bool down) {
  if (!pc.MousePresent()) return false;
  if (down) {
    input_.Press(pc, button, Now(), false);
  } else {
    input_.Release(pc, button, Now(), false);
  }
  return true;
}

bool WebHost::LetGoOfButtons(platform::Pc& pc) { return input_.ReleaseAll(pc, Now()); }

void WebHost::BeforeRead(std::string_view name, std::uint64_t offset, std::size_t size) {
  constexpr std::string_view kArchive = platform::kIssueArchiveName;
  // Only the letters of `name` are upper-cased, so the match relies on kArchive being in capitals.
  // Names of different lengths never match.
  const bool archive = std::equal(name.begin(), name.end(), kArchive.begin(), kArchive.end(),
                                  [](char a, char b) { return std::toupper(a) == b; });
  if (archive) vx11_fetch(static_cast<double>(offset), static_cast<double>(size));
}

void WebHost::RequestClose(platform::Pc& pc) {
  pc.RequestClose();
  input_.Gave();
}

// Unlike WaitForInput, this offers the printout whatever the wait state, and does not sleep
// afterwards.
void WebHost::Finish(const platform::Pc& pc) {
  DrawIfChanged(pc);
  files_.StoreChangedFiles();
  files_.OfferPrintout();
}

}  // namespace web
