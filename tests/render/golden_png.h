// Test support: rendered frames against golden PNGs under tests/golden/render, and a bare Pc.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/common/display.h"
#include "hosts/common/png_file.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace rendertest {

// A host that only keeps a virtual clock, for a Pc the test fills itself.
class StillHost : public platform::Host {
 public:
  void Present(const platform::Pc&) override {}
  void WaitForInput(platform::Pc&, platform::Deadline deadline) override {
    if (deadline > now) now = deadline;
  }
  platform::Clock::time_point Now() const override { return now; }
  platform::Clock::time_point now{};
};

// Whether this build writes PNG files at all.
inline bool PngSupported() {
  render::Frame probe{1, 1, {0, 0, 0}, false};
  const auto path = std::filesystem::temp_directory_path() / "vx11-png-probe.png";
  const bool ok = render::WritePng(probe, path.string());
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ok;
}

// How many pixels differ, and the first of them; -1 when the sizes differ.
struct FrameDifference {
  long count = 0;
  int firstX = -1, firstY = -1;
};
inline FrameDifference Compare(const render::Frame& a, const render::Frame& b) {
  FrameDifference d;
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) {
    d.count = -1;
    return d;
  }
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
      if (d.count++ == 0) {
        d.firstX = static_cast<int>(i / 3 % a.width);
        d.firstY = static_cast<int>(i / 3 / a.width);
      }
    }
  }
  return d;
}

// A missing golden is written and the test fails; a mismatch writes NAME.actual.png beside it.
inline void ExpectMatchesGolden(const render::Frame& frame, const std::string& name) {
  const std::filesystem::path dir = VX11_SOURCE_DIR "/tests/golden/render";
  const std::filesystem::path path = dir / (name + ".png");
  const std::filesystem::path actual = dir / (name + ".actual.png");
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(render::WritePng(frame, path.string())) << path;
    ADD_FAILURE() << "no golden yet; wrote " << path << ": check it, then run the test again";
    return;
  }
  const auto golden = render::ReadPng(path.string());
  ASSERT_TRUE(golden.has_value()) << "cannot read " << path;
  const FrameDifference d = Compare(frame, *golden);
  std::error_code ec;
  if (d.count == 0) {
    std::filesystem::remove(actual, ec);
    return;
  }
  render::WritePng(frame, actual.string());
  if (d.count < 0) {
    ADD_FAILURE() << name << ": the frame is " << frame.width << "x" << frame.height
                  << ", the golden " << golden->width << "x" << golden->height << "; see "
                  << actual;
  } else {
    ADD_FAILURE() << name << ": " << d.count << " pixels differ, the first at (" << d.firstX << ", "
                  << d.firstY << "); see " << actual;
  }
}

}  // namespace rendertest
