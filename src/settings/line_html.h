// An article line as HTML text in the colours of a colour scheme, shared by every HTML view.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "settings/settings_state.h"

namespace settings {

// The CSS class of an attribute byte: "a" and two upper-case hex digits ("a0E").
std::string AttributeClass(std::uint8_t attribute);

// One of the VGA's 16 text colours as CSS ("#aa5500").
std::string TextColourCss(std::uint8_t colour);

// One line of code-page bytes as HTML: every run of characters that the scheme gives one
// attribute becomes a span of that attribute's class, the text escaped and in UTF-8 (code 0 as
// a space). The line is not padded: what follows it shows the page's own background.
std::string LineToHtml(std::span<const std::uint8_t> bytes, const ColourScheme& scheme);

// The style rules of every attribute class the scheme's character colours use, in the VGA's
// 16 text colours; a set blink bit makes the class blink.
std::string SchemeStyleSheet(const ColourScheme& scheme);

}  // namespace settings
