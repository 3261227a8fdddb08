// An article line as HTML: one span per run of one colour, escaped text, the classes' rules.
#include "settings/line_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/colour_scheme.h"
#include "support/test_machine.h"

namespace {

settings::ColourScheme DefaultColourScheme() {
  testsupport::TestMachine machine;
  machine.program->settings.DisplayMode = 0;
  settings::DefaultSettings(*machine.program);
  return machine.program->settings.Scheme;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> codes) {
  std::vector<std::uint8_t> bytes;
  for (const int c : codes) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

TEST(LineToHtml, RunsOfOneColourShareASpanAndTheTextIsEscapedThroughTheCodePage) {
  const settings::ColourScheme scheme = DefaultColourScheme();
  struct Case {
    std::vector<std::uint8_t> line;
    std::string html;
  };
  const Case cases[] = {
      {{}, ""},
      {Bytes({'a', 'b'}), "<span class=\"a02\">ab</span>"},
      {Bytes({'A', 'b', '1'}),
       "<span class=\"a0A\">A</span><span class=\"a02\">b</span><span class=\"a06\">1</span>"},
      // Escaped characters, and the code page's Hungarian letters in UTF-8 (93h is ő).
      {Bytes({'<', '&', '>', '"'}), "<span class=\"a03\">&lt;&amp;&gt;&quot;</span>"},
      {Bytes({0x93, 0x96}), "<span class=\"a02\">\xC5\x91\xC5\xB1</span>"},
      // A frame corner and a full block: frames and blocks have colours of their own.
      {Bytes({0xC9, 0xDB}),
       "<span class=\"a0E\">\xE2\x95\x94</span><span class=\"a06\">\xE2\x96\x88</span>"},
      // Code 0 is shown as a space, in its own colour (black on black).
      {Bytes({0}), "<span class=\"a00\"> </span>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings::LineToHtml(c.line, scheme), c.html);
  }
}

TEST(LineToHtml, EveryCharacterTakesTheAttributeTheSchemeGivesItsCode) {
  settings::ColourScheme scheme{};
  for (int code = 0; code < 256; ++code) scheme.CharColours[code] = static_cast<std::uint8_t>(code);
  std::vector<std::uint8_t> line;
  line.reserve(256);
  for (int code = 0; code < 256; ++code) line.push_back(static_cast<std::uint8_t>(code));
  const std::string html = settings::LineToHtml(line, scheme);
  std::size_t at = 0;
  for (int code = 0; code < 256; ++code) {
    const std::string open = "<span class=\"" + settings::AttributeClass(code) + "\">";
    at = html.find(open, at);
    ASSERT_NE(at, std::string::npos) << code;
    at += open.size();
  }
}

TEST(SchemeStyleSheet, HasARuleForEveryAttributeUsedInTheVgaTextColours) {
  settings::ColourScheme scheme{};
  scheme.CharColours.fill(0x1E);   // yellow on blue
  scheme.CharColours['x'] = 0x8C;  // blinking light red on black
  const std::string css = settings::SchemeStyleSheet(scheme);
  EXPECT_NE(css.find(".a1E{color:#ffff55;background:#0000aa}"), std::string::npos) << css;
  EXPECT_NE(css.find(".a8C{color:#ff5555;background:#000000;animation:"), std::string::npos) << css;
  EXPECT_NE(css.find("@keyframes vx11-blink"), std::string::npos);
  EXPECT_EQ(css.find(".a02"), std::string::npos);  // no rule for an unused attribute
}

}  // namespace
