// The frame a host shows, and when it is due again.
#include "hosts/common/frame_tracker.h"

namespace hosts {

std::optional<render::RenderOptions> FrameTracker::Due(const platform::Pc& pc) const {
  const render::RenderOptions options = render::LiveFrame(pc.Tick());
  const bool phaseTurned = (usesBlink_ && options.blinkOn != options_.blinkOn) ||
                           (usesCursor_ && options.cursorOn != options_.cursorOn);
  if (haveFrame_ && pc.Version() == version_ && !phaseTurned) return std::nullopt;
  return options;
}

void FrameTracker::Shown(const platform::Pc& pc, const render::RenderOptions& options,
                         const render::Frame& frame) {
  haveFrame_ = true;
  version_ = pc.Version();
  options_ = options;
  usesBlink_ = frame.usesBlink;
  usesCursor_ = frame.usesCursor;
}

std::optional<std::int64_t> FrameTracker::NextChange(std::int64_t tick) const {
  // The cursor turns every 8 ticks, blinking characters every 16 (render::LiveFrame).
  const std::int64_t period = usesCursor_ ? 8 : usesBlink_ ? 16 : 0;
  if (!haveFrame_ || period == 0) return std::nullopt;
  return (tick / period + 1) * period;
}

}  // namespace hosts
