// Pictures as terminal images: the cells they take, the DAC lookup, and the sixel and kitty
// bytes libchafa makes of a small test picture (red above, blue below).
#include "hosts/terminal/picture_image.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace terminal {
namespace {

std::vector<std::uint8_t> RedOverBlue() {
  std::vector<std::uint8_t> pixels(64000);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = y < 100 ? 1 : 2;
  }
  std::array<std::uint8_t, 768> dac{};
  dac[3] = 63;  // 1: red
  dac[8] = 63;  // 2: blue
  return PictureRgb(pixels, dac);
}

std::vector<std::uint8_t> Base64Decode(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') {
      v = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      v = c - 'a' + 26;
    } else if (c >= '0' && c <= '9') {
      v = c - '0' + 52;
    } else if (c == '+') {
      v = 62;
    } else if (c == '/') {
      v = 63;
    } else {
      continue;  // padding
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

TEST(PictureImage, SixelsKeepTheLastRowFree) {
  struct Case {
    int width, height;
    PictureArea halfBlock, sixel;
  };
  const Case cases[] = {
      {100, 30, {10, 0, 80, 30}, {11, 0, 77, 29}},  // limited by the height
      {80, 25, {6, 0, 67, 25}, {8, 0, 64, 24}},
      {100, 100, {0, 31, 100, 37}, {0, 31, 100, 37}},  // limited by the width: room below
      {1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageArea(GraphicsMode::HalfBlock, c.width, c.height, 2.0), c.halfBlock)
        << c.width << "x" << c.height;
    EXPECT_EQ(ImageArea(GraphicsMode::Kitty, c.width, c.height, 2.0), c.halfBlock)
        << c.width << "x" << c.height;
    const PictureArea sixel = ImageArea(GraphicsMode::Sixel, c.width, c.height, 2.0);
    EXPECT_EQ(sixel, c.sixel) << c.width << "x" << c.height;
    if (c.height > 1) {
      EXPECT_LT(sixel.top + sixel.rows, c.height) << c.width << "x" << c.height;
    }
  }
}

TEST(PictureImage, PixelsThroughTheDac) {
  std::vector<std::uint8_t> pixels(64000, 0);
  pixels[1] = 7;
  pixels[63999] = 255;
  std::array<std::uint8_t, 768> dac{};
  dac[0] = 21;  // 0: 85, 170, 4
  dac[1] = 42;
  dac[2] = 1;
  dac[7 * 3] = 63;
  dac[255 * 3 + 2] = 32;
  const std::vector<std::uint8_t> rgb = PictureRgb(pixels, dac);
  ASSERT_EQ(rgb.size(), 192000u);
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 6),
            (std::vector<std::uint8_t>{85, 170, 4, 255, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.end() - 3, rgb.end()),
            (std::vector<std::uint8_t>{0, 0, 130}));
}

TEST(PictureImage, HalfBlocksAndBuildsWithoutLibchafaMakeNoImage) {
  const std::vector<std::uint8_t> rgb = RedOverBlue();
  EXPECT_TRUE(EncodeImage(GraphicsMode::HalfBlock, rgb, 8, 4, {10, 20}).empty());
  EXPECT_TRUE(EncodeImage(GraphicsMode::Sixel, rgb, 0, 4, {10, 20}).empty());
  EXPECT_TRUE(
      EncodeImage(GraphicsMode::Sixel, std::vector<std::uint8_t>(100), 8, 4, {10, 20}).empty());
  if (!ImagesBuilt()) {
    EXPECT_TRUE(EncodeImage(GraphicsMode::Sixel, rgb, 8, 4, {10, 20}).empty());
    EXPECT_TRUE(EncodeImage(GraphicsMode::Kitty, rgb, 8, 4, {10, 20}).empty());
  }
}

TEST(PictureImage, SixelFrameIsOneDcsStringAsLargeAsItsCells) {
  if (!ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  const std::string sixel = EncodeImage(GraphicsMode::Sixel, RedOverBlue(), 8, 4, {10, 20});
  // DCS P1;P2;P3 q, the raster attributes (80 x 80 pixels, cut to whole six-pixel bands),
  // the data, ST; no other escape inside.
  ASSERT_GT(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  const std::size_t q = sixel.find('q');
  ASSERT_NE(q, std::string::npos);
  EXPECT_EQ(sixel.substr(2, q - 2).find_first_not_of("0123456789;"), std::string::npos) << sixel;
  EXPECT_EQ(sixel.substr(q + 1, 10), "\"1;1;80;78");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  EXPECT_EQ(sixel.find('\x1b', 1), sixel.size() - 2);
  // The two colours among its registers, in percent.
  EXPECT_NE(sixel.find(";2;100;0;0"), std::string::npos) << sixel;
  EXPECT_NE(sixel.find(";2;0;0;100"), std::string::npos) << sixel;
  // Another cell size gives another image size.
  const std::string larger = EncodeImage(GraphicsMode::Sixel, RedOverBlue(), 8, 4, {12, 24});
  EXPECT_NE(larger.find("\"1;1;96;96"), std::string::npos);
}

TEST(PictureImage, KittyImageIsApcTransmissionsOfTheDoubledPicture) {
  if (!ImagesBuilt()) GTEST_SKIP() << "built without libchafa";
  const std::string kitty = EncodeImage(GraphicsMode::Kitty, RedOverBlue(), 8, 4, {10, 20});
  // The header: transmit and show, 640 x 400 pixels over 8 x 4 cells, the cursor kept, no
  // answer; then the data in chunks, the last with m=0.
  const std::string header = "\x1b_Ga=T,f=32,s=640,v=400,c=8,r=4,C=1,q=2,m=1\x1b\\";
  ASSERT_EQ(kitty.substr(0, header.size()), header);
  std::vector<std::uint8_t> rgba;  // each chunk is base64 of its own
  std::size_t at = header.size();
  bool last = false;
  while (at < kitty.size()) {
    ASSERT_EQ(kitty.substr(at, 3), "\x1b_G") << at;
    const std::size_t end = kitty.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string chunk = kitty.substr(at + 3, end - at - 3);
    const std::size_t semicolon = chunk.find(';');
    const std::string control = chunk.substr(0, semicolon);
    EXPECT_FALSE(last) << "data after the last chunk";
    last = control == "m=0";
    if (semicolon != std::string::npos) {
      const std::vector<std::uint8_t> bytes = Base64Decode(chunk.substr(semicolon + 1));
      rgba.insert(rgba.end(), bytes.begin(), bytes.end());
    }
    at = end + 2;
  }
  EXPECT_TRUE(last);
  ASSERT_EQ(rgba.size(), 640u * 400 * 4);
  const auto pixel = [&](int x, int y) {
    const auto at = rgba.begin() + (y * 640 + x) * 4;
    return std::vector<std::uint8_t>(at, at + 4);
  };
  const std::vector<std::uint8_t> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(320, 199), red);   // the picture's line 99
  EXPECT_EQ(pixel(320, 200), blue);  // its line 100
  EXPECT_EQ(pixel(639, 399), blue);
  // Every pixel is one of the two, opaque: the picture is doubled without blending, and each
  // chunk's last byte arrives whole.
  int others = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) others += pixel(x, y) != (y < 200 ? red : blue);
  }
  EXPECT_EQ(others, 0);
}

}  // namespace
}  // namespace terminal
