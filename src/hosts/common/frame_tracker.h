// Redraw only when the screen or a blink phase it shows changed: which frame a host shows, and
// when it would next change by itself.
#pragma once

#include <cstdint>
#include <optional>

#include "hosts/common/display.h"
#include "platform/pc.h"

namespace hosts {

class FrameTracker {
 public:
  // The options of the frame to render now; none while the frame shown is still right.
  std::optional<render::RenderOptions> Due(const platform::Pc& pc) const;
  // The frame rendered with `options` is on the screen now.
  void Shown(const platform::Pc& pc, const render::RenderOptions& options,
             const render::Frame& frame);
  // The frame shown is gone (a lost texture, a new canvas): the next present renders again.
  void Forget() { haveFrame_ = false; }
  bool HaveFrame() const { return haveFrame_; }
  // The first tick after `tick` at which the frame shown turns by itself (a blinking cell or
  // the cursor changes phase); none when it never does.
  std::optional<std::int64_t> NextChange(std::int64_t tick) const;

 private:
  bool haveFrame_ = false;
  std::uint64_t version_ = 0;
  render::RenderOptions options_{};
  bool usesBlink_ = false;
  bool usesCursor_ = false;
};

}  // namespace hosts
