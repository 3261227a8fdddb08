// The headless script: key names and codes, commands, and errors with their line numbers.
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Both halves of a key are checked. Extended keys have character 0 and are told apart by the scan
// code alone, while "é" and "ő" have a character and scan 0. Names match in any case ("pgup"), but
// a single letter keeps its own: "a" and "A" share scan 30 and differ in the character.
TEST(ScriptKeys, NamesGiveTheCodesOfAPcKeyboard) {
  struct Case {
    const char* name;
    std::uint8_t ch, scan;
  };
  // The rows at the ends of a range guard against slips by one: Ctrl+F1 to Ctrl+F10 are 94 to 103
  // and Alt+F1 to Alt+F10 go on from 104 to 113. Alt+0 is 129, after Alt+1 at 120, since 0 follows
  // 9 on the keyboard's digit row. Ctrl+c gives the control code 3, c being the third letter.
  const Case cases[] = {
      {"Ctrl+F1", 0, 94}, {"Alt+F1", 0, 104},  {"Alt+F10", 0, 113},  {"Right", 0, 77},
      {"Delete", 0, 83},  {"Shift+F3", 0, 86}, {"F12", 0, 134},      {"Enter", 13, 28},
      {"Esc", 27, 1},     {"Space", 32, 57},   {"Tab", 9, 15},       {"Backspace", 8, 14},
      {"PgDn", 0, 81},    {"pgup", 0, 73},     {"Home", 0, 71},      {"End", 0, 79},
      {"a", 'a', 30},     {"A", 'A', 30},      {"Shift+m", 'M', 50}, {"1", '1', 2},
      {"Alt+1", 0, 120},  {"Alt+0", 0, 129},   {"Alt+x", 0, 45},     {"Ctrl+c", 3, 46},
      {"+", '+', 13},     {"é", 0x82, 0},      {"ő", 0x93, 0},       {"Ctrl+F10", 0, 103},
  };
  for (const Case& c : cases) {
    const auto key = headless::ParseKeyName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->character, c.ch) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
  // A modifier needs a key after it, and a name must match as a whole, so "Enterr" is not Enter.
  // One character is not enough either: "€" is refused where "é" is taken.
  for (const char* bad : {"Ctrl+", "F13", "Enterr", "ab", "€"}) {
    EXPECT_FALSE(headless::ParseKeyName(bad).has_value()) << bad;
  }
}

TEST(ScriptKeys, CommonOtherSpellingsAreTheSameKeys) {
  struct Case {
    const char* alias;
    const char* name;
  };
  // The last three rows show that an alias also works after a modifier.
  const Case cases[] = {
      {"Escape", "Esc"},
      {"escape", "Esc"},
      {"Return", "Enter"},
      {"PageUp", "PgUp"},
      {"PageDown", "PgDn"},
      {"PgDown", "PgDn"},
      {"Prior", "PgUp"},
      {"Next", "PgDn"},
      {"Del", "Delete"},
      {"Ins", "Insert"},
      {"BS", "Backspace"},
      {"ArrowUp", "Up"},
      {"ArrowDown", "Down"},
      {"ArrowLeft", "Left"},
      {"ArrowRight", "Right"},
      {"Spacebar", "Space"},
      {"Ctrl+Return", "Ctrl+Enter"},
      {"Alt+PageDown", "Alt+PgDn"},
      {"Shift+Del", "Shift+Delete"},
  };
  for (const Case& c : cases) {
    const auto alias = headless::ParseKeyName(c.alias);
    const auto key = headless::ParseKeyName(c.name);
    // Both must parse before they are compared; otherwise two names that both fail could pass as
    // equal.
    ASSERT_TRUE(alias.has_value()) << c.alias;
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(alias->character, key->character) << c.alias;
    EXPECT_EQ(alias->scan, key->scan) << c.alias;
  }
}

TEST(Script, CommandsCommentsAndTypedText) {
  // Twelve lines give fourteen commands: the comment and the blank line give none, and "type ab c"
  // gives four key commands, one for each character with the space included. So the move is at
  // index 5 and the png dump at 13.
  const auto parsed = headless::ParseScript(
      "# a comment\n\nkey Down\ntype ab c\nmove 80 25\nclick 3 4 right\npress left\n"
      "release left\nwait 250\ntext out.txt\nattr a.txt\nvga v.bin\npng p.png\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<headless::Command>>(parsed));
  const auto& commands = std::get<std::vector<headless::Command>>(parsed);
  ASSERT_EQ(commands.size(), 14u);
  EXPECT_EQ(std::get<headless::KeyCommand>(commands[0]).key.scan, 80);
  EXPECT_EQ(std::get<headless::KeyCommand>(commands[1]).key.character, 'a');
  EXPECT_EQ(std::get<headless::KeyCommand>(commands[3]).key.character, ' ');
  EXPECT_EQ(std::get<headless::KeyCommand>(commands[4]).key.character, 'c');
  // Column 80 and row 25 are still accepted here; the error cases refuse column 81 and row 26.
  EXPECT_EQ(std::get<headless::MoveCommand>(commands[5]).column, 80);
  const auto& click = std::get<headless::ClickCommand>(commands[6]);
  EXPECT_EQ(click.row, 4);
  EXPECT_EQ(click.button, platform::MouseButton::Right);
  EXPECT_TRUE(std::get<headless::ButtonCommand>(commands[7]).down);
  EXPECT_FALSE(std::get<headless::ButtonCommand>(commands[8]).down);
  EXPECT_EQ(std::get<headless::WaitCommand>(commands[9]).milliseconds, 250);
  EXPECT_EQ(std::get<headless::DumpCommand>(commands[13]).kind, headless::DumpKind::Png);
  EXPECT_EQ(std::get<headless::DumpCommand>(commands[10]).path, "out.txt");
}

TEST(Script, ErrorsNameTheirLine) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view script;
    int line;
  };
  const Case cases[] = {{"key Down\nfly away\n", 2},
                        {"\n\nkey Nope\n", 3},
                        {"move 81 1\n", 1},
                        {"click 1 26\n", 1},
                        {"press middle\n", 1},
                        {"wait -3\n", 1},
                        {"key\n", 1},
                        {"text\n", 1},
                        {"type x€\n", 1},
                        {"key a\ntext out\0.txt\n"sv, 2},
                        {"png \0\n"sv, 1}};
  for (const Case& c : cases) {
    const auto parsed = headless::ParseScript(c.script);
    ASSERT_TRUE(std::holds_alternative<headless::ParseError>(parsed)) << c.script;
    EXPECT_EQ(std::get<headless::ParseError>(parsed).line, c.line) << c.script;
  }
}

// A line past the limit is refused, however it is read, and reading stops at it: a runaway
// line costs no more memory than the limit.
TEST(Script, ALineLongerThanTheLimitIsRefused) {
  // "type " takes 5 bytes, so this line is exactly at the limit and the next one is a single byte
  // over it.
  const std::string longest = "type " + std::string(headless::kMaxScriptLineBytes - 5, 'x');
  const std::string tooLong = longest + "x";
  struct Case {
    std::string script;
    std::optional<int> errorLine;
  };
  // The line ending does not count towards the limit, be it "\n" or "\r\n". A comment is held to
  // the limit as well, and so is a last line without an ending.
  const Case cases[] = {
      {"key a\n" + longest + "\nkey b\n", std::nullopt},
      {"key a\n" + longest + "\r\nkey b\n", std::nullopt},
      {"key a\n" + tooLong + "\nkey b\n", 2},
      {tooLong, 1},
      {"# " + tooLong + "\n", 1},
  };
  for (const Case& c : cases) {
    const auto parsed = headless::ParseScript(c.script);
    std::istringstream in(c.script);
    // The stream reader must agree with the parser on each case. It hands back the script's text,
    // not commands, and that text must be unchanged, "\r" included.
    const auto read = headless::ReadScript(in);
    if (!c.errorLine) {
      EXPECT_TRUE(std::holds_alternative<std::vector<headless::Command>>(parsed));
      ASSERT_TRUE(std::holds_alternative<std::string>(read));
      EXPECT_EQ(std::get<std::string>(read), c.script);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<headless::ParseError>(parsed)) << c.script.substr(0, 20);
    EXPECT_EQ(std::get<headless::ParseError>(parsed).line, *c.errorLine);
    ASSERT_TRUE(std::holds_alternative<headless::ParseError>(read)) << c.script.substr(0, 20);
    const auto& error = std::get<headless::ParseError>(read);
    EXPECT_EQ(error.line, *c.errorLine);
    EXPECT_NE(error.message.find("longer than"), std::string::npos) << error.message;
  }
}

// Standard input that never ends a line: reading must stop at the limit instead of taking all.
class EndlessLine : public std::streambuf {
 protected:
  // Called whenever the chunk is used up, it offers the same chunk again and never reports the end
  // of input, so a reader meets neither a line ending nor an end of file.
  int_type underflow() override {
    chunk_.fill('y');
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    return traits_type::to_int_type('y');
  }

 private:
  // The stream reads straight out of this array, so it has to live as long as the buffer object.
  std::array<char, 4096> chunk_{};
};

TEST(Script, AnEndlessLineIsRefusedOnceItPassesTheLimit) {
  EndlessLine endless;
  std::istream in(&endless);
  // A reader that waited for the end of the line would hang here instead of failing an
  // expectation.
  const auto read = headless::ReadScript(in);
  ASSERT_TRUE(std::holds_alternative<headless::ParseError>(read));
  EXPECT_EQ(std::get<headless::ParseError>(read).line, 1);
}

}  // namespace
