// contact_sheet: decodes 320 x 200 PCX pictures and lays them out in one PNG, each stretched to
// 4:3 (320 x 240, as a VGA monitor shows mode 13h) with its file name under it.
// Usage: contact_sheet [--font FONT.txt] [--columns N] [--zoom Z] OUT.png PICTURE.PCX...
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "glyph_font.h"

namespace {

// Reads PCX files one by one, expands each through its own palette and paints it into a cell of
// one RGB buffer, which is written as a PNG at the end. DecodePcx turns a file's bytes into colour
// indices and a palette, or into nothing when the data runs out; main does the layout, the
// vertical stretch and the labels; WritePng takes the finished buffer. The first picture that
// cannot be decoded ends the run before the output file is opened. Exit code 2 means bad
// arguments, 1 a failed picture or write.
constexpr int kPicWidth = 320;
constexpr int kPicHeight = 200;
constexpr int kCellHeight = 240;
constexpr int kLabelHeight = 20;
constexpr int kGap = 8;

struct Decoded {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPicWidth * kPicHeight, 0);
  std::uint8_t palette[768] = {};
};

// Plain PCX decoding: bytes above C0h start a run, every other byte is one pixel; the palette is
// the last 768 bytes of the file.
std::optional<Decoded> DecodePcx(const std::vector<std::uint8_t>& file) {
  // The least size is the 128-byte header plus 769 bytes at the end: the palette and the one byte
  // in front of it, which is skipped unread.
  if (file.size() < 128 + 769) return std::nullopt;
  const int bytesPerLine = file[66] | (file[67] << 8);
  if (bytesPerLine <= 0) return std::nullopt;
  Decoded d;
  std::size_t pos = 128;
  const std::size_t end = file.size() - 769;
  for (int y = 0; y < kPicHeight; ++y) {
    int x = 0;
    while (x < bytesPerLine) {
      if (pos >= end) return std::nullopt;
      int run = 1;
      std::uint8_t value = file[pos++];
      if (value > 0xC0) {
        run = value - 0xC0;
        if (pos >= end) return std::nullopt;
        value = file[pos++];
      }
      // A run is cut at the end of the line and its rest dropped, so each row starts with a fresh
      // byte. Bytes past column 319 are consumed as padding without being stored; columns a short
      // line does not reach keep index 0.
      for (int k = 0; k < run && x < bytesPerLine; ++k, ++x) {
        if (x < kPicWidth) d.pixels[y * kPicWidth + x] = value;
      }
    }
  }
  for (int i = 0; i < 768; ++i) d.palette[i] = file[file.size() - 768 + i];
  return d;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this one branch frees the structs and closes
  // the file for a failure in any call below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at this point, so the result of the close decides
  // whether the write succeeded.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<picgen::GlyphFont> font;
  int columns = 5;
  int zoom = 1;
  std::string out;
  std::vector<std::string> inputs;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--font" && i + 1 < argc) {
        font = picgen::LoadGlyphFont(argv[++i]);
      } else if (arg == "--columns" && i + 1 < argc) {
        columns = std::max(1, std::stoi(argv[++i]));
      } else if (arg == "--zoom" && i + 1 < argc) {
        zoom = std::max(1, std::stoi(argv[++i]));
      } else if (out.empty()) {
        out = arg;
      } else {
        inputs.push_back(arg);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact_sheet: %s\n", e.what());
    return 2;
  }
  if (out.empty() || inputs.empty()) {
    std::fprintf(stderr,
                 "usage: contact_sheet [--font F.txt] [--columns N] [--zoom Z] OUT.png PCX...\n");
    return 2;
  }
  const int count = static_cast<int>(inputs.size());
  // With at least one input both values are 1 or more, so the divisions below are defined. Rows
  // round up: 7 pictures in 5 columns give (7 + 4) / 5 = 2.
  columns = std::min(columns, count);
  const int rows = (count + columns - 1) / columns;
  const int cellW = kPicWidth * zoom;
  const int cellH = kCellHeight * zoom;
  const int width = kGap + columns * (cellW + kGap);
  const int height = kGap + rows * (cellH + kLabelHeight + kGap);
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 3, 40);
  for (int n = 0; n < count; ++n) {
    std::ifstream in(inputs[n], std::ios::binary);
    // A file that cannot be opened yields an empty vector, which DecodePcx rejects by its size.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const std::optional<Decoded> pic = DecodePcx(file);
    if (!pic) {
      std::fprintf(stderr, "contact_sheet: %s is not a 320 x 200 PCX picture\n", inputs[n].c_str());
      return 1;
    }
    const int ox = kGap + (n % columns) * (cellW + kGap);
    const int oy = kGap + (n / columns) * (cellH + kLabelHeight + kGap);
    for (int y = 0; y < cellH; ++y) {
      // Source row position in 1/256 rows, blending the two nearest rows.
      const int sy256 = (y * kPicHeight * 256) / cellH;
      // At zoom 1, y = 1 gives position 213: row 0 with weight 213 towards row 1. The last line, y
      // = 239, gives row 199, where r1 is held at 199 so the blend stays inside the picture.
      const int r0 = sy256 >> 8;
      const int r1 = std::min(kPicHeight - 1, r0 + 1);
      const int t = sy256 & 255;
      for (int x = 0; x < cellW; ++x) {
        const int sx = x / zoom;
        const std::uint8_t* a = &pic->palette[pic->pixels[r0 * kPicWidth + sx] * 3];
        const std::uint8_t* b = &pic->palette[pic->pixels[r1 * kPicWidth + sx] * 3];
        std::uint8_t* dst = &sheet[((static_cast<std::size_t>(oy) + y) * width + ox + x) * 3];
        for (int k = 0; k < 3; ++k) {
          // The VGA shows the top six bits of each value.
          const int va = (a[k] >> 2) * 255 / 63;
          const int vb = (b[k] >> 2) * 255 / 63;
          dst[k] = static_cast<std::uint8_t>(va + ((vb - va) * t) / 256);
        }
      }
    }
    if (font) {
      const std::string name = std::filesystem::path(inputs[n]).filename().string();
      // The size is cast before subtracting because an unsigned result would wrap for names wider
      // than the cell. Such names start left of it, and the test below clips them at the sheet's
      // edges.
      const int tx = ox + (cellW - static_cast<int>(name.size()) * 8) / 2;
      const int ty = oy + cellH + 2;
      for (std::size_t c = 0; c < name.size(); ++c) {
        const int code = static_cast<unsigned char>(name[c]);
        for (int r = 0; r < 16; ++r) {
          for (int b = 0; b < 8; ++b) {
            // A glyph is 16 bytes, one per row, with the leftmost pixel in the highest bit.
            if (((*font)[code * 16 + r] >> (7 - b)) & 1) {
              const int px = tx + static_cast<int>(c) * 8 + b;
              const int py = ty + r;
              if (px < 0 || px >= width || py >= height) continue;
              std::uint8_t* dst = &sheet[(static_cast<std::size_t>(py) * width + px) * 3];
              dst[0] = 230;
              dst[1] = 230;
              dst[2] = 210;
            }
          }
        }
      }
    }
  }
  if (!WritePng(out, width, height, sheet)) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
