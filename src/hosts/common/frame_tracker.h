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
  // Whether the frame due shows the same page as the one shown, only in other blink phases:
  // then only the phase cells need drawing again.
  bool OnlyPhasesTurned(const platform::Pc& pc) const {
    return haveFrame_ && pc.Version() == version_;
  }
  // The frame shown was brought to the phases of `options` (its phase cells drawn again).
  void PhasesShown(const render::RenderOptions& options) { options_ = options; }
  // The phases the frame shown is in, as far as it shows them: one of four values, the same
  // for two frames of one page that look the same.
  int ShownPhases() const {
    return (usesBlink_ && options_.blinkOn ? 1 : 0) | (usesCursor_ && options_.cursorOn ? 2 : 0);
  }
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
