// Numbered screenshot files written through the shared renderer.
#include "hosts/sdl/screenshot.h"

#include <cstdio>

#include "hosts/common/display.h"
#include "hosts/common/png_file.h"

namespace sdl {

std::optional<std::filesystem::path> NextScreenshotPath(const std::filesystem::path& folder) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "vx11-%04d.png", n);
    std::error_code ec;
    const std::filesystem::path path = folder / name;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> TakeScreenshot(const platform::Pc& pc,
                                                    const std::filesystem::path& folder) {
  auto path = NextScreenshotPath(folder);
  if (!path) return std::nullopt;
  // Written beside its final name and renamed, so a watcher never sees half a file.
  const std::filesystem::path partial = path->string() + ".part";
  if (!render::WritePng(render::RenderDisplay(pc, render::kStillFrame), partial.string())) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::rename(partial, *path, ec);
  if (ec) return std::nullopt;
  return path;
}

}  // namespace sdl
