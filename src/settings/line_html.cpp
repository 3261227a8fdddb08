// An article line as HTML spans, one per run of one attribute, and the classes' style rules.
#include "settings/line_html.h"

#include <array>
#include <cstdio>

#include "platform/vga_palette.h"
#include "text/code_page.h"

namespace settings {

namespace {

// Turns code-page bytes into HTML whose colours come from CSS classes. LineToHtml groups
// neighbouring bytes of equal attribute into a span and escapes each byte into UTF-8, while
// SchemeStyleSheet writes the rules behind those classes. Both get the class names from
// AttributeClass, so a line belongs with a sheet made from the same scheme.
void AppendEscaped(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    default:
      text::AppendUtf8(out, byte == 0 ? U' ' : text::ToUnicode(byte));
  }
}

}  // namespace

std::string TextColourCss(std::uint8_t colour) {
  const platform::Rgb rgb = platform::kTextColours[colour & 15];
  // Room for the hash sign, six hex digits and the closing zero.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return buffer;
}

std::string AttributeClass(std::uint8_t attribute) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "a%02X", attribute);
  return buffer;
}

std::string LineToHtml(std::span<const std::uint8_t> bytes, const ColourScheme& scheme) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t attribute = scheme.CharColours[bytes[i]];
    out += "<span class=\"" + AttributeClass(attribute) + "\">";
    // The byte that gave the attribute always matches it, so each span takes at least one byte and
    // the outer loop moves on.
    for (; i < bytes.size() && scheme.CharColours[bytes[i]] == attribute; ++i) {
      AppendEscaped(out, bytes[i]);
    }
    out += "</span>";
  }
  return out;
}

std::string SchemeStyleSheet(const ColourScheme& scheme) {
  std::array<bool, 256> used{};
  for (const std::uint8_t attribute : scheme.CharColours) used[attribute] = true;
  std::string css;
  bool anyBlink = false;
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (!used[attribute]) continue;
    const auto a = static_cast<std::uint8_t>(attribute);
    // Attribute 0x1E gives text colour 14 on background 1; the mask 7 keeps the blink bit out of
    // the background.
    css.append(".")
        .append(AttributeClass(a))
        .append("{color:")
        .append(TextColourCss(a & 15))
        .append(";background:")
        .append(TextColourCss((a >> 4) & 7));
    if (a & 0x80) {
      css += ";animation:vx11-blink 0.9s steps(1) infinite";
      anyBlink = true;
    }
    css += "}\n";
  }
  // The rule is shared by all blinking classes, so it is written once. With steps(1) the text
  // shows for the first half of each period and is transparent for the second.
  if (anyBlink) css += "@keyframes vx11-blink{50%{color:transparent}}\n";
  return css;
}

}  // namespace settings
