// The colour scheme and the six settings, as they lie in memory and in the settings file.
#pragma once

#include <array>
#include <cstdint>

namespace settings {

// The values of the setting bytes. DisplayMode and VgaFlag hold kNotGiven while the command line
// and the prompts are still to choose them.
inline constexpr std::uint8_t kColourMode = 0;
inline constexpr std::uint8_t kMonochromeMode = 1;
inline constexpr std::uint8_t kVgaOff = 0;
inline constexpr std::uint8_t kVgaOn = 1;
inline constexpr std::uint8_t kNotGiven = 2;
inline constexpr std::uint8_t kCharsetNotGiven = 0;
inline constexpr std::uint8_t kAlignCentred = 1;
inline constexpr std::uint8_t kAlignLeft = 2;
inline constexpr std::uint8_t kHeaderTiled = 1;
inline constexpr std::uint8_t kHeaderPattern = 2;
// LoadFailed: the colour part of the settings file was not read whole.
inline constexpr std::uint8_t kLoadFailed = 1;

// 262 bytes: one attribute for every character code, then the six named attributes.
struct ColourScheme {
  std::array<std::uint8_t, 256> CharColours{};
  std::uint8_t CaptionCapitalColour = 0;
  std::uint8_t CaptionSmallColour = 0;
  std::uint8_t CaptionDotColour = 0;
  std::uint8_t CaptionSpaceColour = 0;
  std::uint8_t BarColour = 0;
  std::uint8_t PatternColour = 0;
};
static_assert(sizeof(ColourScheme) == 262);

struct SettingsState {
  ColourScheme Scheme{};
  std::uint8_t DisplayMode = 0;      // 0 colour, 1 monochrome (2: not given yet, at start-up)
  std::uint8_t HighlightColour = 0;  // 0..7, XORed into the background bits by the menu bar
  std::uint8_t Alignment = 0;        // 1 centred, 2 left
  std::uint8_t HeaderStyle = 0;      // 1 tiled caption, 2 pattern
  std::uint8_t VgaFlag = 0;          // 1 pictures are shown (2: not given yet)
  std::uint8_t CharsetNo = 0;        // 1..4 (0: not given yet)
  std::uint8_t LoadFailed = 0;       // the colour part of the settings file was not read whole
};

}  // namespace settings
