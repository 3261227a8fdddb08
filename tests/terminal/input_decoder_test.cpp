// The input stream: plain bytes, control keys, Alt as an ESC prefix, UTF-8 through the code
// page, sequences split across reads, the escape delay, the terminal description's keys, and
// the terminal's answers among the keys.
#include "hosts/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// Feeds raw terminal bytes to InputDecoder and checks the keys, mouse events and terminal answers
// that come out. Feed appends finished events to the caller's vector and holds back an unfinished
// sequence, which HasPartial reports. A later Feed may complete it, or Expire ends the wait and
// settles what the bytes meant. Decode does this with a fresh decoder for one read, while tests of
// split input keep one decoder across calls. Keys and Describe flatten the events into pairs or
// lines that compare easily.
std::vector<InputEvent> Decode(const std::string& bytes, bool expire = false) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.Feed(bytes, out);
  if (expire) decoder.Expire(out);
  return out;
}

// Only keys are kept; mouse events and answers are skipped, so an empty result does not prove that
// nothing was decoded.
std::vector<std::pair<int, int>> Keys(const std::vector<InputEvent>& events) {
  std::vector<std::pair<int, int>> keys;
  for (const InputEvent& e : events) {
    if (const auto* key = std::get_if<platform::Key>(&e))
      keys.emplace_back(key->character, key->scan);
  }
  return keys;
}

TEST(InputDecoder, SingleKeys) {
  struct Case {
    std::string bytes;
    const char* name;
    int ch, scan;
  };
  // A character of 0 marks a key known by its scan code alone, and a scan of 0 a character known
  // only by its code page value. Literals such as ESC and "a" are written in two pieces because a
  // hex escape takes in every hex digit that follows. Alt as the eighth bit adds 0x80: "1" is
  // 0x31, so Alt+1 arrives as 0xB1, in UTF-8 as C2 B1.
  const Case cases[] = {
      {"a", "a", 'a', 30},
      {"A", "Shift+a", 'A', 30},
      {"7", "7", '7', 8},
      {"\r", "Enter", 13, 28},
      {"\n", "Ctrl+Enter", 10, 28},
      {"\t", "Tab", 9, 15},
      {"\x7f", "Backspace", 8, 14},
      {"\x08", "Backspace as ^H", 8, 14},
      {"\x03", "Ctrl+C, an ordinary key", 3, 46},
      {"\x06", "Ctrl+F", 6, 33},
      {"\x1a", "Ctrl+Z", 26, 44},
      {"\x1b"
       "a",
       "Alt+a", 0, 30},
      {"\x1b"
       "F",
       "Alt+Shift+f", 0, 33},
      {"\x1b"
       "1",
       "Alt+1", 0, 120},
      {"\x1b"
       "0",
       "Alt+0", 0, 129},
      {"\x1b\r", "Alt+Enter", 0, 28},
      {"\xc3\xa1", "á", 0xA0, 0},
      {"\xc3\xa9", "é", 0x82, 0},
      {"\xc5\x91", "ő", 0x93, 0},
      {"\xc5\xb1", "ű", 0x96, 0},
      {"\xc5\x90", "Ő", 0xA7, 0},
      {"\xc3\x81", "Á", 0x8F, 0},
      {"\x1b[1;5P", "Ctrl+F1", 0, 94},
      {"\x1b[21;3~", "Alt+F10", 0, 113},
      // Alt as an ESC before a key's sequence (rxvt), and as the eighth bit (xterm's default),
      // in UTF-8 or as the raw byte.
      {"\x1b\x1b[11~", "Alt+F1 from rxvt", 0, 104},
      {"\x1b\x1bOQ", "Alt+F2 with SS3", 0, 105},
      {"\x1b\x1b[A", "Alt+Up", 0, 152},
      {"\xc2\xb1", "Alt+1 as \u00b1", 0, 120},
      {"\xc2\xb0", "Alt+0 as \u00b0", 0, 129},
      {"\xc2\xb9", "Alt+9 as \u00b9", 0, 128},
      {"\xb2", "Alt+2 as a byte", 0, 121},
      {"\xc2\xa7", "\u00a7 stays a character", 0x15, 0},
  };
  for (const Case& c : cases) {
    const auto keys = Keys(Decode(c.bytes));
    // Stops the test here on a wrong count, since the next line reads the first key.
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(keys[0], std::make_pair(c.ch, c.scan)) << c.name;
  }
}

TEST(InputDecoder, CharactersTheCodePageLacksAreDropped) {
  EXPECT_TRUE(Decode("\xe2\x82\xac").empty());  // €
  EXPECT_EQ(Keys(Decode("\xe2\x82\xac"
                        "b")),
            (std::vector<std::pair<int, int>>{{'b', 48}}));
  // A stray continuation byte is dropped alone and does not swallow the key after it.
  EXPECT_EQ(Keys(Decode("\x80z")), (std::vector<std::pair<int, int>>{{'z', 44}}));
}

TEST(InputDecoder, ManyEventsInOneRead) {
  const auto events = Decode("\x1b[Ab\x1b[<0;5;6M\x1b[99~x\r");
  ASSERT_EQ(events.size(), 5u);  // the unknown sequence is dropped whole
  // std::get throws if the event is of another type, so these lines check the kind as well as the
  // value.
  EXPECT_EQ(std::get<platform::Key>(events[0]).scan, 72);
  EXPECT_EQ(std::get<platform::Key>(events[1]).character, 'b');
  // The button, column and row are passed on as sent, 0;5;6, with the column and row not shifted
  // to start from 0.
  const MouseEvent press{MouseAction::Press, 0, 5, 6};
  EXPECT_EQ(std::get<MouseEvent>(events[2]), press);
  EXPECT_EQ(std::get<platform::Key>(events[3]).character, 'x');
  EXPECT_EQ(std::get<platform::Key>(events[4]).character, 13);
}

TEST(InputDecoder, SequencesSplitAcrossReadsWait) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  for (const char* part : {"\x1b", "[", "1;", "5", "P"}) {
    // Checked before each part, so no piece short of the final P may produce an event.
    EXPECT_TRUE(out.empty());
    decoder.Feed(part, out);
  }
  ASSERT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{0, 94}}));
  EXPECT_FALSE(decoder.HasPartial());

  out.clear();
  // The first of the two bytes of ő; code page value 0x93 can only follow once the second arrives.
  decoder.Feed("\xc5", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.HasPartial());
  decoder.Feed("\x91", out);
  EXPECT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{0x93, 0}}));
}

TEST(InputDecoder, TheEscapeDelayEndsAnUnfinishedSequence) {
  struct Case {
    std::string bytes;
    const char* name;
    std::vector<std::pair<int, int>> keys;
  };
  // An ESC with one more character can still be read as an Alt key, so ESC [ becomes scan 26. Once
  // parameters have followed, the fragment is discarded rather than replayed as typed digits.
  const Case cases[] = {
      {"\x1b", "a lone ESC is Esc", {{27, 1}}},
      {"\x1b\x1b", "two ESCs are two Escs", {{27, 1}, {27, 1}}},
      {"\x1b[", "ESC [ is Alt+[", {{0, 26}}},
      {"\x1bO", "ESC O is Alt+Shift+o", {{0, 24}}},
      {"\x1b[1;5", "a broken-off sequence gives nothing", {}},
      {"\xc3", "half a character gives nothing", {}},
  };
  for (const Case& c : cases) {
    InputDecoder decoder;
    std::vector<InputEvent> out;
    decoder.Feed(c.bytes, out);
    // Read before Expire, which clears the held bytes.
    const bool waited = decoder.HasPartial();
    decoder.Expire(out);
    EXPECT_TRUE(waited) << c.name;
    EXPECT_FALSE(decoder.HasPartial()) << c.name;
    EXPECT_EQ(Keys(out), c.keys) << c.name;
  }
}

TEST(InputDecoder, TwoEscapesWaitForWhatFollows) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.Feed("\x1b\x1b", out);
  EXPECT_TRUE(out.empty()) << "Alt+F1 from rxvt may be on its way";
  EXPECT_TRUE(decoder.HasPartial());
  // Completes ESC ESC [ 12 ~, so the first ESC is read as Alt and not as a key of its own.
  decoder.Feed("[12~", out);
  EXPECT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{0, 105}}));  // Alt+F2
  out.clear();
  decoder.Feed("\x1b\x1b", out);
  decoder.Expire(out);
  EXPECT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{27, 1}, {27, 1}}));
}

TEST(InputDecoder, TheDescriptionsKeysComeFirst) {
  // The Linux console sends Shift+F3 as ESC [ 25 ~, which xterm's forms do not know.
  InputDecoder decoder({{"\x1b[25~", {0, 86}}, {"\x7f", {0, 75}}});
  std::vector<InputEvent> out;
  // The table gives 0x7f the scan 75, so a lookup there would show up in place of Backspace's 8
  // and 14.
  decoder.Feed("\x1b[25~\x7f", out);
  // Single control bytes are decoded the same way whatever the description says.
  EXPECT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{0, 86}, {8, 14}}));
}

// Keys as "key CHAR,SCAN", answers as "attributes V;V..." or "cell H;W".
std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
  std::vector<std::string> out;
  for (const InputEvent& e : events) {
    if (const auto* key = std::get_if<platform::Key>(&e)) {
      out.push_back("key " + std::to_string(key->character) + "," + std::to_string(key->scan));
    } else if (const auto* report = std::get_if<TerminalReport>(&e)) {
      // Capabilities and versions carry text, so they are finished here and skip the number list
      // below.
      if (report->kind == TerminalReport::Kind::Capability) {
        out.push_back("capability " + report->name + "=" + report->text);
        continue;
      }
      if (report->kind == TerminalReport::Kind::Version) {
        out.push_back("version " + report->text);
        continue;
      }
      std::string text = report->kind == TerminalReport::Kind::CellSize ? "cell" : "attributes";
      // A space goes before the first number and a semicolon before the others; with no numbers
      // the bare word remains.
      for (std::size_t i = 0; i < report->values.size(); ++i) {
        text += (i == 0 ? " " : ";") + std::to_string(report->values[i]);
      }
      out.push_back(text);
    } else {
      out.push_back("mouse");
    }
  }
  return out;
}

TEST(InputDecoder, TheTerminalsAnswersAmongTheKeys) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    const char* name;
    Lines events;
  };
  // For the cell size the leading 6 only selects the kind of report, leaving 20;10 as values.
  // Capability names and values arrive in hex, 323536 being "256". The digit before +r tells
  // success (1) from refusal (0); a refused answer is consumed up to its terminator, so the x
  // after it is still a key.
  const Case cases[] = {
      {"\x1b[?62;4;22c", "device attributes", {"attributes 62;4;22"}},
      {"\x1b[?1;2c", "a VT100's", {"attributes 1;2"}},
      {"\x1b[?c", "no attributes", {"attributes"}},
      {"\x1b[6;20;10t", "the cell size", {"cell 20;10"}},
      {"a\x1b[?6cb", "keys around an answer stay keys", {"key 97,30", "attributes 6", "key 98,48"}},
      {"\x1b[8;30;100t", "the size in cells is no answer asked for", {}},
      {"\x1b[4;600;800t", "nor the size in pixels", {}},
      {"\x1b[62;4c", "an answer without ? is none", {}},
      {"\x1b[?6;1:2c", "nor one with sub-parameters", {}},
      {"\x1bP>|XTerm(390)\x1b\\", "XTVERSION", {"version XTerm(390)"}},
      {"\x1bP1+r636f6c6f7273=323536\x1b\\", "XTGETTCAP colors", {"capability colors=256"}},
      {"\x1bP1+r524742\x1b\\", "XTGETTCAP RGB without a value", {"capability RGB="}},
      {"\x1bP0+r524742\x1b\\x", "a capability the terminal lacks", {"key 120,45"}},
      {"\x1bP1+r5g\x1b\\", "no hex, no answer", {}},
  };
  // The whole list is compared, so an answer leaking out as stray keys would fail too.
  for (const Case& c : cases) EXPECT_EQ(Describe(Decode(c.bytes)), c.events) << c.name;

  // An answer split across reads waits for its end.
  InputDecoder decoder;
  std::vector<InputEvent> out;
  // The key before the answer is delivered at once; only the unfinished answer is held back.
  decoder.Feed("a\x1b[?63;1;", out);
  EXPECT_EQ(Describe(out), (Lines{"key 97,30"}));
  EXPECT_TRUE(decoder.HasPartial());
  // The number list resumes where the read broke off, so 63;1; and 4c give 63;1;4. The vector was
  // not cleared, so the earlier key is still in front.
  decoder.Feed("4c", out);
  EXPECT_EQ(Describe(out), (Lines{"key 97,30", "attributes 63;1;4"}));
  EXPECT_FALSE(decoder.HasPartial());
  out.clear();
  decoder.Feed("\x1bP>|tmux 3", out);
  EXPECT_TRUE(out.empty());
  decoder.Feed(".3a\x1b\\", out);
  EXPECT_EQ(Describe(out), (Lines{"version tmux 3.3a"}));
  // Alt+Shift+P typed alone is no answer: once the delay is over, it is the key.
  out.clear();
  // ESC P also opens the version and capability answers above, so these two bytes alone cannot be
  // settled until Expire.
  decoder.Feed("\x1bP", out);
  decoder.Expire(out);
  EXPECT_EQ(Keys(out), (std::vector<std::pair<int, int>>{{0, 25}}));
}

}  // namespace
}  // namespace terminal
