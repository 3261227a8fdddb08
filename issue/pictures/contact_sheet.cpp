// contact_sheet: decodes 320 x 200 PCX pictures and lays them out in one PNG, each stretched to
// 4:3 (320 x 240, as a VGA monitor shows mode 13h) with its file name under it.
// Usage: contact_sheet [--font FONT.txt] [--columns N] [--zoom Z] OUT.png PICTURE.PCX...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyph_font.h"
#include "imaging/pcx_file.h"
#include "imaging/png_writer.h"
#include "pictures/pcx_decoder.h"

namespace {

// Turns a list of PCX files into one RGB image: main reads the options, works out the grid from
// the number of pictures, then decodes, stretches and labels them one at a time into a shared
// sheet buffer. DecodePcx gives palette indices and a palette, which main turns into colours while
// it resamples 200 rows to 240 per zoom step. The PNG is written after the last picture, so one
// unusable input ends the run with no sheet. These sizes are in sheet pixels; kCellHeight is
// multiplied by the zoom, the label and gap are not.
constexpr int kPicWidth = pictures::kRowWidth;
constexpr int kPicHeight = pictures::kPictureRows;
constexpr int kCellHeight = 240;
constexpr int kLabelHeight = 20;
constexpr int kGap = 8;

// One palette index per pixel, row after row, and three palette bytes (red, green, blue) per
// index.
struct Decoded {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPicWidth * kPicHeight, 0);
  std::uint8_t palette[imaging::kPcxPaletteBytes] = {};
};

// The picture as the reader shows it: its rows decoded by the reader's own rule from the bytes
// between the header and the palette block, which must hold all 200 rows.
std::optional<Decoded> DecodePcx(const std::vector<std::uint8_t>& file) {
  // Must come before the span below: its length is an unsigned subtraction that would wrap round
  // for a shorter file.
  if (file.size() < imaging::kPcxHeaderBytes + imaging::kPcxPaletteBlock) return std::nullopt;
  pictures::PcxDecoder decoder;
  decoder.ReadHeader(file);
  if (decoder.BytesPerLine() == 0) return std::nullopt;
  Decoded d;
  const std::span<const std::uint8_t> rows(
      file.data() + imaging::kPcxHeaderBytes,
      file.size() - imaging::kPcxHeaderBytes - imaging::kPcxPaletteBlock);
  decoder.Decode(rows, [&d](int row, const auto& pixels) {
    std::copy(pixels.begin(), pixels.end(), d.pixels.begin() + row * kPicWidth);
  });
  if (!decoder.Done()) return std::nullopt;
  // Copied out because the palette is found by counting back from the end of the file, whatever
  // the length of the rows.
  std::copy(file.end() - imaging::kPcxPaletteBytes, file.end(), d.palette);
  return d;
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
        // At least 1, since the row count divides by it. Text that is no number makes stoi throw,
        // which ends in exit code 2.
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
  columns = std::min(columns, count);
  // Rounds up: 7 pictures in 5 columns give (7 + 4) / 5 = 2 rows.
  const int rows = (count + columns - 1) / columns;
  const int cellW = kPicWidth * zoom;
  const int cellH = kCellHeight * zoom;
  const int width = kGap + columns * (cellW + kGap);
  // For 2 rows at zoom 1 this is 8 + 2 * (240 + 20 + 8) = 544.
  const int height = kGap + rows * (cellH + kLabelHeight + kGap);
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 3, 40);
  for (int n = 0; n < count; ++n) {
    std::ifstream in(inputs[n], std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and is refused by the size check in DecodePcx.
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
      // At zoom 1, y = 100 gives 100 * 200 * 256 / 240 = 21333: row 83, and 85/256 of the way to
      // row 84.
      const int r0 = sy256 >> 8;
      // The last sheet rows start from row 199, which has no row below it, so it is blended with
      // itself.
      const int r1 = std::min(kPicHeight - 1, r0 + 1);
      const int t = sy256 & 255;
      for (int x = 0; x < cellW; ++x) {
        // Columns are repeated, not blended: zoom 2 shows each one twice.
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
      const int tx = ox + (cellW - static_cast<int>(name.size()) * 8) / 2;
      const int ty = oy + cellH + 2;
      for (std::size_t c = 0; c < name.size(); ++c) {
        // Through unsigned char, so a byte above 127 does not become a negative font index.
        const int code = static_cast<unsigned char>(name[c]);
        for (int r = 0; r < 16; ++r) {
          for (int b = 0; b < 8; ++b) {
            // A glyph is 16 bytes, one per row, with the leftmost pixel in the top bit.
            if (((*font)[code * 16 + r] >> (7 - b)) & 1) {
              const int px = tx + static_cast<int>(c) * 8 + b;
              const int py = ty + r;
              // A name wider than its cell starts left of it and may leave the sheet; ty is never
              // negative, so the top needs no test.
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
  if (!imaging::WriteRgbPng(out, width, height, sheet)) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
