// Writing 320x200 256-colour PCX files and decoding PCX entries the way the reader does.
#include <algorithm>

#include "picture.h"

namespace vx11pack {

namespace {

constexpr std::size_t kHeader = 128;
constexpr std::size_t kPaletteBlock = 769;

void Put16(Bytes& out, std::size_t at, int v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

int Get16(std::span<const std::uint8_t> data, std::size_t at) {
  return data[at] | (data[at + 1] << 8);
}

}  // namespace

Bytes EncodePcx(const IndexedImage& image) {
  Bytes out(kHeader, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version: 256-colour palette at the end
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  Put16(out, 8, kPictureWidth - 1);
  Put16(out, 10, kPictureHeight - 1);
  Put16(out, 12, kPictureWidth);  // dots per inch, as many programs write them
  Put16(out, 14, kPictureHeight);
  out[65] = 1;  // planes
  Put16(out, 66, kPictureWidth);
  Put16(out, 68, 1);  // colour palette
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* row = image.pixels.data() + y * kPictureWidth;
    int x = 0;
    while (x < kPictureWidth) {
      int run = 1;
      while (x + run < kPictureWidth && run < 63 && row[x + run] == row[x]) ++run;
      // A value of C0h or more alone would read as a count, so it always goes as a run.
      if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  out.push_back(12);
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  return out;
}

IndexedImage DecodePcxAsShown(std::span<const std::uint8_t> pcx) {
  IndexedImage image;
  if (pcx.size() < kHeader) return image;
  const int rowLength = Get16(pcx, 66);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(rowLength, kPictureWidth)), 0);
  int y = 0;
  int place = 0;
  int run = 0;
  std::size_t pos = kHeader;
  // The row ends once the place reaches L: after a pixel, and after a count byte (L = 0).
  const auto endRowIfFull = [&] {
    if (place < rowLength) return;
    std::copy_n(line.begin(), kPictureWidth, image.pixels.begin() + y * kPictureWidth);
    std::fill(line.begin(), line.end(), 0);
    place = 0;
    ++y;
  };
  for (; pos < pcx.size() && y < kPictureHeight; ++pos) {
    const std::uint8_t b = pcx[pos];
    int count = 1;
    if (run > 0) {
      count = run;
      run = 0;
    } else if (b > 0xC0) {
      run = b - 0xC0;
      endRowIfFull();
      continue;
    }
    for (; count > 0 && y < kPictureHeight; --count) {
      line[static_cast<std::size_t>(place++)] = b;
      endRowIfFull();
    }
  }
  // The palette is there only when decoding left bytes over.
  if (pos < pcx.size() && pcx.size() >= 768) {
    std::copy_n(pcx.end() - 768, 768, image.palette.begin());
  }
  return image;
}

std::optional<std::string> PcxShapeProblem(std::span<const std::uint8_t> pcx) {
  if (pcx.size() < kHeader + kPaletteBlock || pcx[0] != 10) {
    return "not a PCX file with a 256-colour palette";
  }
  if (pcx[pcx.size() - kPaletteBlock] != 12) return "no 256-colour palette block at the end";
  const int width = Get16(pcx, 8) - Get16(pcx, 4) + 1;
  const int height = Get16(pcx, 10) - Get16(pcx, 6) + 1;
  if (pcx[3] != 8 || pcx[65] != 1) return "not 8 bits a pixel in one plane";
  if (width != kPictureWidth || height != kPictureHeight || Get16(pcx, 66) != kPictureWidth) {
    return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " with " +
           std::to_string(Get16(pcx, 66)) + " bytes a line; the reader shows 320x200 pictures";
  }
  return std::nullopt;
}

}  // namespace vx11pack
