// The web fonts of all four of the reader's fonts pass the OpenType sanitizer browsers use.
#include <gtest/gtest.h>

#include <cstdio>

#include "settings/font_table.h"
#include "support/archive_builder.h"
#include "support/scenario.h"
#include "text/code_page.h"
#include "truetype_font.h"
#include "woff2_font.h"

namespace {

// Builds each of the four fonts as TrueType and, where compression gives a result, as WOFF2, and
// runs the external ots-sanitize tool on both. The font bytes go through files in a temporary
// folder. Sanitize starts the tool through a shell and returns its output, standard error
// included, for use in the failure messages.
std::string Sanitize(const std::string& in, const std::string& out, int& exitCode) {
  const std::string command = "ots-sanitize '" + in + "' '" + out + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run ots-sanitize";
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose waits for the tool and gives a wait status, not an exit code, hence WEXITSTATUS. It
  // comes after the read loop has met the end of the output.
  const int status = pclose(pipe);
  exitCode = status == -1 ? -1 : WEXITSTATUS(status);
  return output;
}

TEST(WebFont, EveryFontPassesTheSanitizer) {
  testsupport::TempFolder work;
  std::array<char32_t, 256> unicodeOf{};
  for (int code = 0; code < 256; ++code) {
    unicodeOf[static_cast<std::size_t>(code)] = text::ToUnicode(static_cast<std::uint8_t>(code));
  }
  for (int font = 1; font <= 4; ++font) {
    SCOPED_TRACE("font " + std::to_string(font));
    std::array<std::uint8_t, 4096> glyphs{};
    // Font n starts at (n - 1) * 4096 in the table, so font 3 starts at 8192.
    std::copy_n(settings::FontTable.begin() + (font - 1) * 4096, 4096, glyphs.begin());
    const webfont::FontBytes trueType =
        webfont::BuildTrueType(glyphs, unicodeOf, "VX11 Font " + std::to_string(font));
    testsupport::WriteBytes(work.File("font.ttf"), trueType);
    int exitCode = -1;
    std::string output = Sanitize(work.File("font.ttf"), work.File("clean.ttf"), exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("sanitized successfully"), std::string::npos) << output;
    if (const auto woff2 = webfont::CompressWoff2(trueType)) {
      testsupport::WriteBytes(work.File("font.woff2"), *woff2);
      output = Sanitize(work.File("font.woff2"), work.File("clean2.ttf"), exitCode);
      EXPECT_EQ(exitCode, 0) << output;
      EXPECT_LT(woff2->size(), trueType.size());
    }
  }
}

}  // namespace
