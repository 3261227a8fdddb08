// Screenshots as PNG files, and reading one back through libpng.
#include "hosts/common/png_file.h"

#include "imaging/png_writer.h"

#ifdef VX11_HAVE_PNG
#include <png.h>
#endif

namespace render {

// Hands a frame's size and RGB bytes to the imaging writer, as bytes or as a file, and reads a
// file back into the same kind of frame through libpng's simplified interface.
std::optional<std::vector<std::uint8_t>> EncodePng(const Frame& frame) {
  return imaging::EncodeRgbPng(frame.width, frame.height, frame.rgb);
}

bool WritePng(const Frame& frame, const std::string& path) {
  return imaging::WriteRgbPng(path, frame.width, frame.height, frame.rgb);
}

std::optional<Frame> ReadPng(const std::string& path) {
#ifdef VX11_HAVE_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set between the two read calls: PNG_IMAGE_SIZE below depends on it, giving 3 bytes a pixel,
  // 864000 for 720 x 400.
  image.format = PNG_FORMAT_RGB;
  Frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return frame;
#else
  (void)path;
  return std::nullopt;
#endif
}

}  // namespace render
