// PNG output and input through libpng.
#include "hosts/common/png_file.h"

#include "platform/safe_create.h"

#ifdef VX11_HAVE_PNG
#include <png.h>
#endif

namespace render {

std::optional<std::vector<std::uint8_t>> EncodePng(const Frame& frame) {
#ifdef VX11_HAVE_PNG
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp writer, png_bytep data, png_size_t size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
        out->insert(out->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    png_write_row(png, &frame.rgb[static_cast<std::size_t>(y) * frame.width * 3]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
#else
  (void)frame;
  return std::nullopt;
#endif
}

bool WritePng(const Frame& frame, const std::string& path) {
  const auto bytes = EncodePng(frame);
  return bytes && platform::ReplaceWholeFile(path, *bytes, 0666) == 0;
}

std::optional<Frame> ReadPng(const std::string& path) {
#ifdef VX11_HAVE_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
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
