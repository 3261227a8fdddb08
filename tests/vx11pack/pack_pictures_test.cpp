// Pictures in the tool: PCX kept as it is, PNG converted (exact or median cut), PCX decoded as
// shown.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "imaging/pcx_file.h"
#include "pack_format.h"
#include "picture.h"
#include "png_io.h"
#include "support/pcx_fixture.h"
#include "vx11pack/pack_test_support.h"

namespace {

using packtest::Pack;
using packtest::WriteText;
using vx11pack::IndexedImage;
namespace fs = std::filesystem;

// A PNG of RGB (3 bytes a pixel) or RGBA (4) pixels, written straight through libpng.
std::vector<std::uint8_t> WritePng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                   bool alpha) {
  // The struct starts zeroed because libpng's simplified API needs unset fields to be null or 0,
  // and the version must be set before a call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The null buffer makes this call only report the size needed, and the second call fills a
  // buffer of that size. The row stride of 0 means rows are packed without padding, so `pixels`
  // must hold width * height * 3 or 4 bytes.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// The RGB pixels of a PNG file, read straight through libpng.
std::vector<std::uint8_t> ReadPngRgb(const std::vector<std::uint8_t>& file, int& width,
                                     int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A failed read gives an empty vector and leaves `width` and `height` untouched, so callers
  // should preset them to values that fail their checks.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  // Beginning the read sets the format to the file's own, so RGB must be asked for after it and
  // before PNG_IMAGE_SIZE, which computes the buffer size from this field. A palette PNG is
  // thereby expanded to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

// The colour the stored PCX gives each pixel on the reader's screen.
std::vector<std::uint8_t> ShownRgb(const std::vector<std::uint8_t>& pcx) {
  // Goes through the palette because two pictures may number their colours differently and still
  // look the same. Index 5, for example, takes palette bytes 15, 16 and 17.
  const IndexedImage shown = vx11pack::DecodePcxAsShown(pcx);
  std::vector<std::uint8_t> rgb;
  for (const std::uint8_t index : shown.pixels) {
    for (int a = 0; a < 3; ++a) rgb.push_back(shown.palette[3 * index + a]);
  }
  return rgb;
}

// Builds an archive of one picture from `source` (written as pic.<ext>) and gives the run and
// the stored entry.
struct BuiltPicture {
  packtest::PackRun run;
  // Stays empty when the build fails, when the archive does not hold exactly one entry, or when
  // the entry's data cannot be had.
  std::vector<std::uint8_t> stored;
};

// The entry is named PIC.PCX whatever `ext` is, so a PNG source also ends up under a PCX name.
// Callers check `run.exitCode` before they rely on `stored`.
BuiltPicture BuildPicture(const std::vector<std::uint8_t>& source, const std::string& ext) {
  testsupport::TempFolder folder;
  testsupport::WriteBytes(folder.File("pic." + ext), source);
  WriteText(folder.Path() / "m.txt", "PIC.PCX picture pic." + ext + "\n");
  BuiltPicture built;
  built.run = Pack({"build", folder.File("m.txt"), "-o", folder.File("VX11.DAT")});
  if (built.run.exitCode != 0) return built;
  const auto file = testsupport::ReadBytes(folder.File("VX11.DAT"));
  const auto parsed = vx11pack::ParseArchive(file);
  if (parsed.entries.size() == 1) {
    const auto data = vx11pack::EntryData(file, parsed.entries[0]);
    if (data) built.stored.assign(data->begin(), data->end());
  }
  return built;
}

// A 320x200 picture of exactly `colours` colours (at most 256), each pixel's colour fixed by its
// place.
std::vector<std::uint8_t> FewColours(int colours) {
  std::vector<std::uint8_t> rgb;
  for (int p = 0; p < 320 * 200; ++p) {
    const int n = p % colours;
    // The first component is n itself, so no two values of n share a colour. For n = 200 the pixel
    // is (200, 55, 120), as 1400 % 256 is 120.
    for (const int v : {n, 255 - n, (n * 7) % 256}) rgb.push_back(static_cast<std::uint8_t>(v));
  }
  return rgb;
}

// A smooth picture of tens of thousands of colours.
std::vector<std::uint8_t> ManyColours() {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The divisors are the largest values of x, y and x + y (319, 199 and 518), so each
      // component runs from 0 to exactly 255.
      for (const int v : {x * 255 / 319, y * 255 / 199, (x + y) * 255 / 518}) {
        rgb.push_back(static_cast<std::uint8_t>(v));
      }
    }
  }
  return rgb;
}

TEST(PackPictures, APngWithAtMost256ColoursIsExact) {
  // One colour and the full 256 are the two ends of the range that needs no reduction. The error
  // text must be empty as well, since a reduction would be reported there.
  for (const int colours : {1, 2, 200, 256}) {
    const auto rgb = FewColours(colours);
    const auto built = BuildPicture(WritePng(320, 200, rgb, false), "png");
    ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
    EXPECT_EQ(built.run.err, "") << colours;
    EXPECT_TRUE(vx11pack::LooksLikePcx(built.stored));
    EXPECT_FALSE(vx11pack::PcxShapeProblem(built.stored).has_value());
    EXPECT_EQ(ShownRgb(built.stored), rgb) << colours;
  }
}

TEST(PackPictures, APngWithMoreColoursIsReducedByMedianCut) {
  const auto rgb = ManyColours();
  const auto built = BuildPicture(WritePng(320, 200, rgb, false), "png");
  ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
  EXPECT_NE(built.run.err.find("colours reduced to 256 by median cut"), std::string::npos)
      << built.run.err;
  const auto shown = ShownRgb(built.stored);
  // Must stop the test on a mismatch, because the loop below indexes both vectors by the size of
  // `rgb`.
  ASSERT_EQ(shown.size(), rgb.size());
  double squared = 0;
  int worst = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const int d = int{shown[i]} - int{rgb[i]};
    squared += d * d;
    worst = std::max(worst, std::abs(d));
  }
  // The mean is taken over colour components, 320 * 200 * 3 = 192000 of them, not over pixels. The
  // root mean square limits the overall error, while `worst` catches a single component far off
  // that the mean would hide.
  const double rms = std::sqrt(squared / static_cast<double>(rgb.size()));
  EXPECT_LT(rms, 12.0);
  EXPECT_LT(worst, 80);
}

TEST(PackPictures, APalettePngKeepsItsIndicesAndPalette) {
  IndexedImage image;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<std::uint8_t>(255 - i % 256);
  }
  // With all palette entries the same colour, a converter that matched pixels by colour would
  // merge them into one index. Only one that copies the indices can give the bytes that EncodePcx
  // makes from `image`.
  for (int c = 0; c < 256; ++c) image.palette[3 * c] = image.palette[3 * c + 2] = 9;  // all alike
  const auto png = vx11pack::PngFromPicture(image);
  ASSERT_TRUE(std::holds_alternative<vx11pack::Bytes>(png));
  const auto built = BuildPicture(std::get<vx11pack::Bytes>(png), "png");
  ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
  EXPECT_EQ(built.stored, vx11pack::EncodePcx(image));
}

TEST(PackPictures, TransparentPixelsBecomeBlack) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 320 * 200; ++i) {
    const bool clear = i % 2 == 0;
    // Clear and opaque pixels carry the same colour, so the black expected below can only come
    // from the alpha value.
    for (const std::uint8_t v : {200, 100, 50}) rgba.push_back(v);
    rgba.push_back(clear ? 0 : 255);
  }
  const auto built = BuildPicture(WritePng(320, 200, rgba, true), "png");
  ASSERT_EQ(built.run.exitCode, 0) << built.run.err;
  const auto shown = ShownRgb(built.stored);
  // The first two pixels cover both cases: pixel 0 is clear and turns black, pixel 1 is opaque and
  // keeps 200, 100, 50.
  EXPECT_EQ(std::vector<std::uint8_t>(shown.begin(), shown.begin() + 6),
            (std::vector<std::uint8_t>{0, 0, 0, 200, 100, 50}));
}

TEST(PackPictures, RefusesWhatItCannotStore) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> source;
    std::string error;
  };
  const Case cases[] = {
      {"small PNG", WritePng(100, 50, std::vector<std::uint8_t>(100 * 50 * 3, 1), false),
       "pic.bin: error: the PNG is 100x50; pictures must be exactly 320x200 (they are not scaled)"},
      {"text", packtest::Bytes("just text\n"), "pic.bin: error: not a PCX or PNG file"},
      {"cut PNG",
       [] {
         auto png = WritePng(320, 200, FewColours(3), false);
         // 60 bytes keep the 8-byte signature and the 25-byte IHDR chunk, so the file still counts
         // as a PNG of the right size and fails only when its later data is read.
         png.resize(60);
         return png;
       }(),
       "pic.bin: error: bad PNG"},
  };
  for (const Case& c : cases) {
    // The neutral extension "bin" gives no hint of the format, so each message has to come from
    // the content.
    const auto built = BuildPicture(c.source, "bin");
    EXPECT_EQ(built.run.exitCode, 1) << c.what;
    EXPECT_NE(built.run.err.find(c.error), std::string::npos) << c.what << "\n" << built.run.err;
  }
}

TEST(PackPictures, APcxIsStoredAsItIsWithAWarningWhenTheReaderCannotShowItWhole) {
  IndexedImage image;
  auto pcx = vx11pack::EncodePcx(image);
  const auto built = BuildPicture(pcx, "pcx");
  ASSERT_EQ(built.run.exitCode, 0);
  EXPECT_EQ(built.stored, pcx);
  EXPECT_EQ(built.run.err, "");
  // A header of 64 x 200 pixels and 64 bytes a line over the 320 x 200 rows.
  const std::vector<std::uint8_t> narrow = imaging::PcxHeader(64, 200, 64);
  // Replaces only the header and leaves the picture data after it alone. The build must still
  // succeed and store these bytes unchanged, with the mismatch reported as a warning.
  std::copy(narrow.begin(), narrow.end(), pcx.begin());
  const auto odd = BuildPicture(pcx, "pcx");
  ASSERT_EQ(odd.run.exitCode, 0);
  EXPECT_EQ(odd.stored, pcx);
  EXPECT_NE(odd.run.err.find("warning: the picture is 64x200 with 64 bytes a line; the reader "
                             "shows 320x200 pictures"),
            std::string::npos)
      << odd.run.err;
}

TEST(PackPictures, ExtractWritesThePictureAsTheReaderShowsItAsPng) {
  testsupport::TempFolder folder;
  // 256 colours are the most that fit without reduction, so the way from PNG to PCX and back to
  // PNG must lose nothing.
  const auto rgb = FewColours(256);
  testsupport::WriteBytes(folder.File("pic.png"), WritePng(320, 200, rgb, false));
  WriteText(folder.Path() / "m.txt", "PIC.PCX picture pic.png\n");
  ASSERT_EQ(Pack({"build", folder.File("m.txt"), "-o", folder.File("VX11.DAT")}).exitCode, 0);
  ASSERT_EQ(
      Pack({"extract", folder.File("VX11.DAT"), "PIC.PCX", "-o", folder.File("out")}).exitCode, 0);
  // Zeros make the size checks fail if the PNG cannot be read.
  int width = 0, height = 0;
  const auto back =
      ReadPngRgb(testsupport::ReadBytes(folder.File("out/PIC.PCX.png")), width, height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  EXPECT_EQ(back, rgb);
}

TEST(DecodePcxAsShown, ReadsRunsAsTheReaderDoes) {
  struct Case {
    const char* what;
    // The bytes a line written into the header, called L in the last case's name.
    int rowLength;
    std::vector<std::uint8_t> body;    // after the header
    std::vector<std::uint8_t> expect;  // the first pixels of the screen
  };
  const Case cases[] = {
      {"C1 C0 is one pixel of 192", 320, {0xC1, 0xC0, 5}, {192, 5}},
      {"a lone C0 is one pixel of 192", 320, {0xC0, 5}, {192, 5}},
      {"FF 07 is 63 pixels of 7",
       320,
       {0xFF, 7, 9},
       [] {
         // FF has its top two bits set, which marks a run, and its low six bits give the count 63.
         // The 9 after it is a plain pixel.
         std::vector<std::uint8_t> v(63, 7);
         v.push_back(9);
         return v;
       }()},
      {"a run goes on into the next row",
       2,
       {0xC3, 4},
       [] {
         // C3 asks for three pixels but a row holds two, so the third opens the second row, at
         // screen position 320.
         std::vector<std::uint8_t> v(320 + 1, 0);
         v[0] = v[1] = v[320] = 4;
         return v;
       }()},
      {"a short row is padded with 0",
       1,
       {6, 7},
       [] {
         std::vector<std::uint8_t> v(321, 0);
         v[0] = 6;
         v[320] = 7;
         return v;
       }()},
      {"with L = 0 every byte ends a row, a count byte too",
       0,
       {0xC3, 5, 7},
       [] {
         // The count byte C3 ends row 0 without a pixel. Its three 5s then end rows 1, 2 and 3,
         // and the 7 ends row 4, which puts them at 320, 640, 960 and 1280.
         std::vector<std::uint8_t> v(4 * 320 + 1, 0);
         v[320] = v[640] = v[960] = 5;
         v[1280] = 7;
         return v;
       }()},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pcx = testsupport::PcxHeader(static_cast<std::uint16_t>(c.rowLength));
    std::copy(c.body.begin(), c.body.end(), std::back_inserter(pcx));
    // Only completed rows reach the screen: colour 0 runs fill the rest of the 200 rows.
    for (int i = 0; i < 200 * 320 / 63 + 2; ++i) pcx.insert(pcx.end(), {0xFF, 0});
    // The filler is 200 * 320 / 63 + 2 = 1017 runs of 63 pixels, 64071 in all, which is enough for
    // the 64000 pixels of a full screen even at 320 bytes a line.
    const IndexedImage shown = vx11pack::DecodePcxAsShown(pcx);
    EXPECT_EQ(std::vector<std::uint8_t>(shown.pixels.begin(),
                                        shown.pixels.begin() + static_cast<long>(c.expect.size())),
              c.expect)
        << c.what;
  }
}

}  // namespace
