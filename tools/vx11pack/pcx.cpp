// 320x200 256-colour PCX files: written by the shared writer, decoded by the reader's own rule.
#include <algorithm>

#include "imaging/pcx_file.h"
#include "picture.h"
#include "pictures/pcx_decoder.h"

namespace vx11pack {

namespace {

// Converts between the tool's fixed 320x200 indexed image and PCX bytes, and explains what is
// wrong with a PCX of another shape. Encoding goes to the shared imaging writer, decoding to the
// reader's PcxDecoder, whose rows are copied into the image one by one. Decoding does not call the
// shape check, so a caller that wants a warning asks for it separately.
constexpr std::size_t kHeader = imaging::kPcxHeaderBytes;
constexpr std::size_t kPaletteBlock = imaging::kPcxPaletteBlock;

// Reads low byte first; the caller must have checked that at + 1 lies inside the data.
int Get16(std::span<const std::uint8_t> data, std::size_t at) {
  return data[at] | (data[at + 1] << 8);
}

}  // namespace

Bytes EncodePcx(const IndexedImage& image) {
  return imaging::EncodePcx(image.pixels, kPictureWidth, image.palette);
}

IndexedImage DecodePcxAsShown(std::span<const std::uint8_t> pcx) {
  IndexedImage image;
  // The image starts out all zero, so returning it untouched gives the black picture.
  if (pcx.size() < kHeader) return image;
  pictures::PcxDecoder decoder;
  decoder.ReadHeader(pcx);
  const std::size_t used =
      decoder.Decode(pcx.subspan(kHeader), [&image](int row, const auto& pixels) {
        // Each row lands at row * 320, so row 3 starts at pixel 960; rows the decoder does not
        // deliver stay 0.
        std::copy(pixels.begin(), pixels.end(),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * kPictureWidth);
      });
  // The palette is there only when decoding left bytes over.
  if (kHeader + used < pcx.size() && pcx.size() >= imaging::kPcxPaletteBytes) {
    // The palette is taken by its distance from the end of the file, without looking at the marker
    // byte before it.
    std::copy_n(pcx.end() - imaging::kPcxPaletteBytes, imaging::kPcxPaletteBytes,
                image.palette.begin());
  }
  return image;
}

std::optional<std::string> PcxShapeProblem(std::span<const std::uint8_t> pcx) {
  // This size test must stay first, since the header fields below are read at fixed offsets up to
  // byte 67.
  if (pcx.size() < kHeader + kPaletteBlock || pcx[0] != imaging::kPcxManufacturer) {
    return "not a PCX file with a 256-colour palette";
  }
  if (pcx[pcx.size() - kPaletteBlock] != imaging::kPcxPaletteMarker)
    return "no 256-colour palette block at the end";
  // The header holds inclusive corners, so 0 to 319 gives a width of 320.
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
