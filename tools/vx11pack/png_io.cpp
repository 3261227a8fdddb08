// Reading and writing PNG through libpng.
#include "png_io.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

namespace vx11pack {

namespace {

// Converts PNG bytes to the 320x200 indexed picture and back. ReadPng runs libpng over memory, and
// its callbacks share one ReadContext that holds the read position and the error text. It leaves
// palette indices or RGBA in a RawPicture; PictureFromPng copies the indices as they are, or
// blends the RGBA over black and hands it to Quantise. PngFromPicture uses libpng's simplified
// interface and needs none of that state. Failures reported by libpng come back as text in the
// variant.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Plain data shared with libpng's callbacks; nothing here needs a destructor, since libpng leaves
// a failed read with longjmp.
struct ReadContext {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
  char message[256];
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
  // The position moves only after this check, so the subtraction cannot wrap. png_error does not
  // return, so a short file never reaches the copy.
  if (length > context->size - context->pos) png_error(png, "the PNG file ends early");
  std::memcpy(out, context->data + context->pos, length);
  context->pos += length;
}

// libpng requires an error handler not to return. The message is copied into the context first,
// cut to 255 characters, so that ReadPng can still read it after the jump.
void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
  std::snprintf(context->message, sizeof context->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct RawPicture {
  bool palette = false;
  std::array<std::uint8_t, 768> colours{};
  std::vector<std::uint8_t> pixels;  // indices, or RGBA
};

// Returns an empty text when the read worked.
std::string ReadPng(std::span<const std::uint8_t> file, RawPicture& out) {
  ReadContext context{file.data(), file.size(), 0, {}};
  // Sized for the larger case, RGBA with 256000 bytes; a palette picture fills the first 64000.
  // This buffer and the row list exist before setjmp, so a long jump skips neither destructor.
  out.pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0);
  std::array<png_bytep, kPictureHeight> rows{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
  if (png == nullptr) return "cannot start libpng";
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "cannot start libpng";
  }
  // Errors in the libpng calls below land here. png and info got their values before setjmp and do
  // not change before such a jump, so both can still be used to free libpng's memory.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::string("bad PNG: ") + context.message;
  }
  png_set_read_fn(png, &context, ReadBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // This must come before the rows are read, because the buffer and the row pointers fit just this
  // size.
  if (width != kPictureWidth || height != kPictureHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "the PNG is " + std::to_string(width) + "x" + std::to_string(height) +
           "; pictures must be exactly 320x200 (they are not scaled)";
  }
  const int colourType = png_get_color_type(png, info);
  out.palette = colourType == PNG_COLOR_TYPE_PALETTE;
  if (out.palette) {
    png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    // The palette belongs to libpng and is copied before the structs are destroyed. With fewer
    // than 256 entries the remaining colours stay black.
    for (int i = 0; i < entries && i < 256; ++i) {
      out.colours[3 * i] = palette[i].red;
      out.colours[3 * i + 1] = palette[i].green;
      out.colours[3 * i + 2] = palette[i].blue;
    }
  } else {
    png_set_expand(png);  // low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque fourth byte where the picture has no alpha, so that rows take four bytes a
    // pixel for all non-palette types.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Makes the transformations above take effect, so they must all be set before it and the rows
  // read after it.
  png_read_update_info(png, info);
  const std::size_t stride = out.palette ? kPictureWidth : kPictureWidth * 4;
  for (int y = 0; y < kPictureHeight; ++y) rows[y] = out.pixels.data() + y * stride;
  png_read_image(png, rows.data());
  // Reading on to the end chunk means a file cut off after its pixel data is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return {};
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature &&
         std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

std::variant<PngPicture, std::string> PictureFromPng(std::span<const std::uint8_t> png) {
  RawPicture raw;
  if (std::string error = ReadPng(png, raw); !error.empty()) return error;
  PngPicture picture;
  if (raw.palette) {
    picture.fromPalette = true;
    // Copies just the first 64000 bytes, the part of the buffer that holds indices.
    std::copy_n(raw.pixels.begin(), picture.image.pixels.size(), picture.image.pixels.begin());
    picture.image.palette = raw.colours;
    return picture;
  }
  RgbImage rgb{kPictureWidth, kPictureHeight, {}};
  rgb.rgb.reserve(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 3);
  for (std::size_t p = 0; p < raw.pixels.size(); p += 4) {
    const unsigned alpha = raw.pixels[p + 3];
    for (int a = 0; a < 3; ++a) {  // over black
      // Adding 127 rounds to the nearest value: 200 at alpha 127 is 25400 / 255 = 99.6 and gives
      // 100. Alpha 255 keeps the value and alpha 0 gives 0.
      rgb.rgb.push_back(static_cast<std::uint8_t>((raw.pixels[p + a] * alpha + 127) / 255));
    }
  }
  Quantised quantised = Quantise(rgb);
  picture.image = std::move(quantised.image);
  picture.exact = quantised.exact;
  picture.colours = quantised.colours;
  return picture;
}

std::variant<Bytes, std::string> PngFromPicture(const IndexedImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = kPictureWidth;
  png.height = kPictureHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 256;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size; the second call writes into a buffer of that
  // size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), kPictureWidth,
                                 image.palette.data())) {
    return std::string("cannot write PNG: ") + png.message;
  }
  Bytes out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), kPictureWidth,
                                 image.palette.data())) {
    return std::string("cannot write PNG: ") + png.message;
  }
  out.resize(size);
  return out;
}

}  // namespace vx11pack
