// Numbered screenshot files written through the shared renderer.
#include "hosts/sdl/screenshot.h"

#include <cerrno>
#include <cstdio>

#include "hosts/common/display.h"
#include "hosts/common/png_file.h"
#include "platform/safe_create.h"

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
  const auto bytes = render::EncodePng(render::RenderDisplay(pc, render::kStillFrame));
  if (!bytes) return std::nullopt;
  // Written under a temporary name and then given the first free number, never over anything
  // at that name (a name taken meanwhile moves on to the next), so a watcher never sees half a
  // file and a link planted at a name is never written through.
  std::optional<std::filesystem::path> taken;
  for (auto path = NextScreenshotPath(folder); path && !taken; path = NextScreenshotPath(folder)) {
    const int err = platform::WriteNewWholeFile(folder, path->filename().string(), *bytes, 0666);
    if (err == 0) taken = path;
    if (err != 0 && err != EEXIST) break;
  }
  return taken;
}

}  // namespace sdl
