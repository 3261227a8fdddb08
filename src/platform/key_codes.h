// The character and scan codes of the PC keyboard that the reader and the hosts act on.
#pragma once

#include <cstdint>

namespace platform {

// Characters a key gives.
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kCtrlF = 6;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kBell = 7;  // written, not typed: the console rings for it

// What the reader's key variables hold while no key was read.
inline constexpr std::uint8_t kNoKey = 254;

// Scan codes: the plain keys.
inline constexpr std::uint8_t kScanEsc = 1;
inline constexpr std::uint8_t kScanBackspace = 14;
inline constexpr std::uint8_t kScanTab = 15;
inline constexpr std::uint8_t kScanEnter = 28;
inline constexpr std::uint8_t kScanSpace = 57;
inline constexpr std::uint8_t kScanF1 = 59;
inline constexpr std::uint8_t kScanF2 = 60;
inline constexpr std::uint8_t kScanF3 = 61;
inline constexpr std::uint8_t kScanF10 = 68;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanF12 = 134;

// F1..F10 with Shift, Ctrl and Alt: ten consecutive codes each.
inline constexpr std::uint8_t kScanShiftF1 = 84;
inline constexpr std::uint8_t kScanShiftF3 = 86;
inline constexpr std::uint8_t kScanShiftF10 = 93;
inline constexpr std::uint8_t kScanCtrlF1 = 94;
inline constexpr std::uint8_t kScanCtrlF10 = 103;
inline constexpr std::uint8_t kScanAltF1 = 104;
inline constexpr std::uint8_t kScanAltF10 = 113;

// Alt with the digit row 1, 2, ..., 9, 0.
inline constexpr std::uint8_t kScanAlt1 = 120;
inline constexpr std::uint8_t kScanAlt0 = 129;

// F11 and F12 with Shift, Ctrl and Alt.
inline constexpr std::uint8_t kScanShiftF11 = 135;
inline constexpr std::uint8_t kScanShiftF12 = 136;
inline constexpr std::uint8_t kScanCtrlF11 = 137;
inline constexpr std::uint8_t kScanCtrlF12 = 138;
inline constexpr std::uint8_t kScanAltF11 = 139;
inline constexpr std::uint8_t kScanAltF12 = 140;

}  // namespace platform
