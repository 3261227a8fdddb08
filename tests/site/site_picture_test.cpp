// The site's pictures against the real reader: each PNG shows what the `vga` dump holds once
// the picture has faded in.
#include <gtest/gtest.h>
#include <png.h>

#include "platform/vga_palette.h"
#include "site/site_support.h"

namespace {

#ifdef VX11_SAMPLE_ISSUE

// Compares each listed picture as the site builder's PNG and as the real program's screen dump,
// which must give the same RGB bytes. PngAsRgb and DumpAsRgb bring both to one form, 320 x 200
// pixels of three bytes each, row by row. Both return an empty vector on failure, so the test
// checks sizes before contents. The site is built once for all cases, while each case runs the
// program in a temporary folder of its own.
std::vector<std::uint8_t> PngAsRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // PNG_IMAGE_SIZE depends on the format, so this must come before the buffer is sized: 320 x 200
  // x 3 is 192000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (image.width != 320 || image.height != 200 ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return rgb;
}

std::vector<std::uint8_t> DumpAsRgb(const std::vector<std::uint8_t>& dump) {
  std::vector<std::uint8_t> rgb;
  if (dump.size() != 64000 + 768) return rgb;
  for (std::size_t i = 0; i < 64000; ++i) {
    for (int c = 0; c < 3; ++c) {
      // The palette follows the pixels, three bytes per colour, so index 255 reads bytes 64765 to
      // 64767, the last of the dump.
      rgb.push_back(platform::DacTo8Bit(dump[64000 + dump[i] * 3u + static_cast<unsigned>(c)]));
    }
  }
  return rgb;
}

using sitetest::BuiltSite;

TEST(SitePictures, EachPngEqualsTheReadersScreen) {
  BuiltSite site;
  const std::string archive = std::string(VX11_SAMPLE_ISSUE) + "/VX11.DAT";
  sitetest::BuildSite(site, archive);
  ASSERT_EQ(site.run.exitCode, 0) << site.run.err;

  std::string down8, down10;
  for (int i = 0; i < 8; ++i) down8 += "key Down\n";
  for (int i = 0; i < 10; ++i) down10 += "key Down\n";
  const struct {
    const char* what;
    std::string keys;  // from the main menu to the picture on the screen
    const char* page;
    const char* png;
  } cases[] = {
      {"a picture row", "key Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n", "balaton.html",
       "balaton.png"},
      {"the third picture of the series",
       "key Down\nkey Down\nkey Down\nkey Enter\nkey End\nkey Up\nkey Enter\nkey Space\nkey "
       "Space\n",
       "add1.html", "add3.png"},
      {"an article's companion picture, key K",
       down8 + "key Enter\n" + down10 + "key Enter\nkey k\n", "hajos.html", "hajos.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder issue;
    std::filesystem::copy_file(archive, issue.File("VX11.DAT"));
    // The logo comes first at start-up; a key ends it.
    const auto run =
        testsupport::RunScript(issue, "key Space\n" + c.keys + "vga shown.vga\n", {"s", "v", "4"});
    ASSERT_TRUE(std::filesystem::exists(issue.File("shown.vga"))) << run.err;
    const std::vector<std::uint8_t> expected =
        DumpAsRgb(testsupport::ReadBytes(issue.File("shown.vga")));
    // Without this check two failed reads, both empty, would compare as equal.
    ASSERT_EQ(expected.size(), 64000u * 3);
    const std::vector<std::uint8_t> png = PngAsRgb((site.Dir() / c.png).string());
    ASSERT_EQ(png.size(), expected.size());
    // Compared as a bool so that a mismatch does not print the pixel data.
    EXPECT_TRUE(png == expected);
    EXPECT_NE(site.Page(c.page).find(std::string("<img src=\"") + c.png + "\""), std::string::npos);
  }
}

#endif

}  // namespace
