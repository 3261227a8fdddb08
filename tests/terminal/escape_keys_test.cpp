// Key sequences of xterm-style terminals, rxvt and the Linux console, and the PC keys they give.
#include "hosts/terminal/escape_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

// Checks the decoding of terminal key sequences in its three steps. EscapeSequenceLength finds
// where a sequence at the front of the input ends, KeyFromEscapeSequence turns a whole sequence
// into a character and a scan code, and ModifiersFromParameter reads the modifier number inside
// it. Each test runs a table of inputs; in KeyCase a character of 0 belongs to keys known by their
// scan code alone.
struct KeyCase {
  const char* sequence;
  const char* name;  // what the key is, for the failure message
  std::uint8_t ch, scan;
};

TEST(EscapeKeys, SequencesGiveThePcKeys) {
  // A modifier changes the scan code itself: F10 is 68 alone, 93 with Shift, 103 with Ctrl and 113
  // with Alt. Of several modifiers one decides, Alt before Ctrl before Shift. Where no separate
  // code is expected, Shift has no effect, as with Shift+Delete, which stays 83. In the last case,
  // Unicode 225 arrives as the code-page byte 0xA0 with scan code 0.
  const KeyCase cases[] = {
      {"\x1b[A", "Up", 0, 72},
      {"\x1bOA", "Up in keypad mode", 0, 72},
      {"\x1b[B", "Down", 0, 80},
      {"\x1b[C", "Right", 0, 77},
      {"\x1bOD", "Left in keypad mode", 0, 75},
      {"\x1b[1;5A", "Ctrl+Up", 0, 141},
      {"\x1b[1;3B", "Alt+Down", 0, 160},
      {"\x1b[1;9A", "Meta+Up as Alt+Up", 0, 152},
      {"\x1b[H", "Home", 0, 71},
      {"\x1bOF", "End in keypad mode", 0, 79},
      {"\x1b[1~", "Home as VT220", 0, 71},
      {"\x1b[7~", "Home as rxvt", 0, 71},
      {"\x1b[4~", "End as VT220", 0, 79},
      {"\x1b[5~", "Page Up", 0, 73},
      {"\x1b[6~", "Page Down", 0, 81},
      {"\x1b[5;5~", "Ctrl+Page Up", 0, 132},
      {"\x1b[2~", "Insert", 0, 82},
      {"\x1b[3~", "Delete", 0, 83},
      {"\x1bOP", "F1", 0, 59},
      {"\x1bOS", "F4", 0, 62},
      {"\x1b[15~", "F5", 0, 63},
      {"\x1b[21~", "F10", 0, 68},
      {"\x1b[23~", "F11", 0, 133},
      {"\x1b[24~", "F12", 0, 134},
      {"\x1b[1;5P", "Ctrl+F1", 0, 94},
      {"\x1b[1;5S", "Ctrl+F4", 0, 97},
      {"\x1b[21;5~", "Ctrl+F10", 0, 103},
      {"\x1b[1;3P", "Alt+F1", 0, 104},
      {"\x1b[15;3~", "Alt+F5", 0, 108},
      {"\x1b[21;3~", "Alt+F10", 0, 113},
      {"\x1b[1;2Q", "Shift+F2", 0, 85},
      {"\x1b[1;2R", "Shift+F3", 0, 86},
      {"\x1b[21;2~", "Shift+F10", 0, 93},
      {"\x1b[24;5~", "Ctrl+F12", 0, 138},
      {"\x1b[1;7P", "Ctrl+Alt+F1 (Alt wins)", 0, 104},
      {"\x1b[1;6P", "Ctrl+Shift+F1 (Ctrl wins)", 0, 94},
      {"\x1bO5P", "Ctrl+F1 with the modifier after SS3", 0, 94},
      {"\x1bO2R", "Shift+F3 with the modifier after SS3", 0, 86},
      {"\x1b[[A", "F1 on the Linux console", 0, 59},
      {"\x1b[[E", "F5 on the Linux console", 0, 63},
      {"\x1b[11~", "F1 as rxvt", 0, 59},
      {"\x1b[11^", "Ctrl+F1 as rxvt", 0, 94},
      {"\x1b[3$", "Shift+Delete as rxvt", 0, 83},
      {"\x1b[Z", "Shift+Tab", 0, 15},
      {"\x1bOM", "keypad Enter", 13, 28},
      {"\x1bOk", "keypad +", '+', 13},
      {"\x1b[97;5u", "Ctrl+a as CSI u", 1, 30},
      {"\x1b[27u", "Esc as CSI u", 27, 1},
      {"\x1b[13;5u", "Ctrl+Enter as CSI u", 10, 28},
      {"\x1b[27;3;120~", "Alt+x as modifyOtherKeys", 0, 45},
      {"\x1b[225;1u", "á as CSI u", 0xA0, 0},
  };
  for (const KeyCase& c : cases) {
    const auto key = KeyFromEscapeSequence(c.sequence);
    // Stops the test here, because the lines below would read an empty optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->character, c.ch) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
}

TEST(EscapeKeys, ReportsAndUnknownSequencesAreNoKeys) {
  // Among these are mouse and focus reports, replies to device queries and the start of a
  // bracketed paste, which share their form with keys but must not act as key presses. The rest
  // are unknown numbers or letters, an unfinished sequence and a plain character.
  for (const char* sequence :
       {"\x1b[<0;1;1M", "\x1b[I", "\x1b[O", "\x1b[?1;2c", "\x1b[>0;1c", "\x1b[99~", "\x1b[200~",
        "\x1b[1;5X", "\x1bOx1", "\x1b[[Z", "\x1b[", "x"}) {
    EXPECT_FALSE(KeyFromEscapeSequence(sequence).has_value()) << testing::PrintToString(sequence);
  }
}

TEST(EscapeKeys, SequenceLengthWaitsForTheFinalByte) {
  struct Case {
    std::string bytes;
    std::size_t length;
  };
  // A length of 0 means either that more bytes are needed or that this is no sequence. Bytes after
  // the end are not counted, so ESC [ A x gives 3. ESC [ M is a mouse report that takes three more
  // bytes whatever they are: with two of them the answer is still 0, with the third it is 6. A $
  // also ends a sequence, as rxvt sends it for Shift.
  const Case cases[] = {
      {"\x1b", 0},         {"\x1b[", 0},          {"\x1b[1;5", 0},
      {"\x1b[1;5P", 6},    {"\x1b[Ax", 3},        {"\x1bO", 0},
      {"\x1bOPQ", 3},      {"\x1bO5", 0},         {"\x1bO5P", 4},
      {"\x1b[[", 0},       {"\x1b[[A", 4},        {"\x1b[M a", 0},
      {"\x1b[M ab!", 6},   {"\x1b[<0;10;5m", 10}, {"\x1b[2$", 4},
      {"\x1b[1\x1b[A", 3},  // broken off by a new ESC: ends before it
      {"\x1bx", 0},         // not a sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeSequenceLength(c.bytes), c.length) << testing::PrintToString(c.bytes);
  }
}

TEST(EscapeKeys, ModifierParameter) {
  struct Case {
    int parameter;
    bool shift, ctrl, alt;
  };
  // The parameter is 1 plus a sum of bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta, which counts as Alt. So
  // 6 is 1 + 1 + 4, Shift and Ctrl, and 9 is Meta alone. A 0 has to give no modifiers, although
  // taking 1 from it would set every bit.
  const Case cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, false, false},
                        {3, false, false, true},  {4, true, false, true},   {5, false, true, false},
                        {6, true, true, false},   {7, false, true, true},   {8, true, true, true},
                        {9, false, false, true}};
  for (const Case& c : cases) {
    const platform::Modifiers mods = ModifiersFromParameter(c.parameter);
    EXPECT_EQ(mods.shift, c.shift) << c.parameter;
    EXPECT_EQ(mods.ctrl, c.ctrl) << c.parameter;
    EXPECT_EQ(mods.alt, c.alt) << c.parameter;
  }
}

}  // namespace
}  // namespace terminal
