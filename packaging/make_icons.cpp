// Draws the desktop icons at build time: the middle of a logo picture of the sample issue,
// square as the screen shows it, at each size the icon theme asks for.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/common/png_file.h"
#include "picture.h"

namespace {

// The part of the 320x200 picture that is square on a 4:3 screen (its pixels are 1.2 times as
// tall as wide): 160 pixels across and 133 down, around the middle, below the title.
constexpr int kLeft = 80, kTop = 60, kWidth = 160, kHeight = 133;
constexpr int kSamples = 8;  // per output pixel and direction

render::Frame Icon(const vx11pack::IndexedImage& picture, int size) {
  render::Frame frame;
  frame.width = frame.height = size;
  frame.rgb.resize(static_cast<std::size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px = kLeft + (x * kSamples + sx) * kWidth / (size * kSamples);
          const int py = kTop + (y * kSamples + sy) * kHeight / (size * kSamples);
          const int index =
              picture.pixels[static_cast<std::size_t>(py) * vx11pack::kPictureWidth + px];
          for (int c = 0; c < 3; ++c) sum[c] += picture.palette[index * 3 + c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        frame.rgb[(static_cast<std::size_t>(y) * size + x) * 3 + c] =
            static_cast<std::uint8_t>(sum[c] / (kSamples * kSamples));
      }
    }
  }
  return frame;
}

}  // namespace

// make_icons PICTURE.PCX OUTPUT_FOLDER NAME SIZE...: OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_icons PICTURE.PCX OUTPUT_FOLDER NAME SIZE...\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> pcx((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  if (pcx.empty() || vx11pack::PcxShapeProblem(pcx)) {
    std::fprintf(stderr, "make_icons: %s is not a 320x200 picture\n", argv[1]);
    return 1;
  }
  const vx11pack::IndexedImage picture = vx11pack::DecodePcxAsShown(pcx);
  for (int i = 4; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) /
                                         (std::to_string(size) + "x" + std::to_string(size)) /
                                         "apps";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (std::string(argv[3]) + ".png")).string();
    if (!render::WritePng(Icon(picture, size), path)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
