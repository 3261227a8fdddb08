// PNG output through libpng: 8-bit RGB rows, no interlace, the default compression.
#include "imaging/png_writer.h"

#include "platform/safe_create.h"

#ifdef VX11_HAVE_PNG
#include <png.h>
#endif

namespace imaging {

// Builds the whole PNG in memory and only then hands the finished bytes to the file writer, so a
// failed encoding leaves the target path untouched. libpng pushes its output through a callback
// that appends to a vector, and any error it meets jumps back to the single cleanup branch.
std::optional<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height,
                                                      std::span<const std::uint8_t> rgb) {
#ifdef VX11_HAVE_PNG
  // The factors are widened before multiplying so that large sizes do not overflow int. Surplus
  // bytes are accepted and ignored.
  if (width <= 0 || height <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call lands here again with setjmp returning nonzero, so this branch
  // also frees what a half-finished write holds.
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
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // libpng takes a non-const row pointer but only reads it.
    png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
#else
  (void)width;
  (void)height;
  (void)rgb;
  return std::nullopt;
#endif
}

bool WriteRgbPng(const std::string& path, int width, int height,
                 std::span<const std::uint8_t> rgb) {
  const auto bytes = EncodeRgbPng(width, height, rgb);
  return bytes && platform::ReplaceWholeFile(path, *bytes, 0666) == 0;
}

}  // namespace imaging
