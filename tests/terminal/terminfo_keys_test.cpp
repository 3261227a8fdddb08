// The terminal description's key names: both numberings of modified function keys, and what
// the installed descriptions of xterm and the Linux console give.
#include "hosts/terminal/terminfo_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "hosts/terminal/terminal_caps.h"

namespace terminal {
namespace {

// Returns the first entry with that name, converted by PcKey so that callers compare characters
// and scan codes; an absent name gives nullopt.
std::optional<platform::Key> KeyFor(const std::vector<KeyCapability>& caps,
                                    const std::string& name) {
  for (const KeyCapability& cap : caps) {
    if (cap.name == name) return platform::PcKey(cap.key, cap.mods);
  }
  return std::nullopt;
}

TEST(TerminfoKeys, FunctionKeyNumberings) {
  struct Case {
    const char* kf13;
    const char* name;
    int ch, scan;  // -1: not named
  };
  // With kf13 as "\x1b[1;2P" each modifier takes a block of twelve names: kf25 is Ctrl+F1 with
  // scan 94, so kf34 lies nine further on, at 94 + 9 = 103. With "\x1b[25~" the shifted keys start
  // at kf11 with scan 84, so kf13 is 84 + 2 = 86 and kf20 is the last one named.
  const Case cases[] = {
      {"\x1b[1;2P", "kf1", 0, 59},
      {"\x1b[1;2P", "kf12", 0, 134},
      {"\x1b[1;2P", "kf13", 0, 84},
      {"\x1b[1;2P", "kf15", 0, 86},  // Shift+F3
      {"\x1b[1;2P", "kf25", 0, 94},
      {"\x1b[1;2P", "kf34", 0, 103},  // Ctrl+F1, Ctrl+F10
      {"\x1b[1;2P", "kf37", 0, 94},
      {"\x1b[1;2P", "kf49", 0, 104},  // Ctrl+Shift, Alt+F1
      {"\x1b[1;2P", "kf58", 0, 113},
      {"\x1b[1;2P", "kf61", 0, 104},  // Alt+F10, Alt+Shift+F1
      {"\x1b[25~", "kf13", 0, 86},
      {"\x1b[25~", "kf20", 0, 93},  // Shift+F3, Shift+F10
      {"\x1b[25~", "kf21", -1, -1},
      {"\x1b[1;2P", "kf11", 0, 133},
      // rxvt's F11 and F12 send Shift+F1's and Shift+F2's sequences: those are what the reader
      // uses.
      {"\x1b[25~", "kf11", 0, 84},
      {"\x1b[25~", "kf12", 0, 85},
      {"", "kUP5", 0, 141},
      {"", "kDC3", 0, 163},
      {"", "kNXT5", 0, 118},
      {"", "kcbt", 0, 15},
      {"", "kLFT", 0, 75},
      {"", "knp", 0, 81},
  };
  for (const Case& c : cases) {
    const auto key = KeyFor(KeyCapabilities(c.kf13), c.name);
    // A name expected to be absent has no key to read, so this case must end before the
    // dereferences below.
    if (c.ch < 0) {
      EXPECT_FALSE(key.has_value()) << c.name;
      continue;
    }
    // A fatal check, because the next lines dereference the key; a failure here also leaves the
    // remaining cases unrun.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->character, c.ch) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
}

// Loads the installed description of a terminal type, with TERM set to it meanwhile.
std::optional<TerminalCaps> LoadAs(const char* term, std::string& error) {
  const char* old = std::getenv("TERM");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards `old` only
  // tells whether TERM was set, so an unset TERM is removed again, not left empty.
  const std::string saved = old ? old : "";
  ::setenv("TERM", term, 1);
  auto caps = LoadTerminalCaps(STDERR_FILENO, error);
  if (old) {
    ::setenv("TERM", saved.c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
  return caps;
}

std::map<std::string, std::pair<int, int>> Bindings(const TerminalCaps& caps) {
  std::map<std::string, std::pair<int, int>> bindings;
  // emplace keeps the first binding of a sequence and ignores later ones.
  for (const KeyBinding& b : caps.keys)
    bindings.emplace(b.sequence, std::make_pair(b.key.character, b.key.scan));
  return bindings;
}

TEST(TerminfoKeys, InstalledDescriptions) {
  std::string error;
  const auto xterm = LoadAs("xterm-256color", error);
  // Skipping returns from the whole test, so the console and dumb checks don't run either.
  if (!xterm || !xterm->described) GTEST_SKIP() << "no xterm-256color description installed";
  EXPECT_EQ(xterm->colourCount, 256);
  EXPECT_TRUE(xterm->scrollRegion);
  EXPECT_EQ(xterm->enterScreen, "\x1b[?1049h\x1b[22;0;0t");
  const auto keys = Bindings(*xterm);
  EXPECT_EQ(keys.at("\x1bOP"), std::make_pair(0, 59));
  EXPECT_EQ(keys.at("\x1b[1;5P"), std::make_pair(0, 94));
  // Modifier parameter 3 is Alt: Alt+F1 is 104, so Alt+F5 is 104 + 4 = 108.
  EXPECT_EQ(keys.at("\x1b[15;3~"), std::make_pair(0, 108));
  EXPECT_EQ(keys.at("\x1b[1;2R"), std::make_pair(0, 86));
  EXPECT_EQ(keys.at("\x1bOA"), std::make_pair(0, 72));

  const auto console = LoadAs("linux", error);
  // Unlike xterm's, a console description that fails to load is a failure, not a skip.
  ASSERT_TRUE(console.has_value());
  const auto linuxKeys = Bindings(*console);
  EXPECT_EQ(linuxKeys.at("\x1b[[A"), std::make_pair(0, 59));
  EXPECT_EQ(linuxKeys.at("\x1b[25~"), std::make_pair(0, 86));

  // Emptied so that the name found below can only come from this last load.
  error.clear();
  EXPECT_FALSE(LoadAs("dumb", error).has_value());
  EXPECT_NE(error.find("dumb"), std::string::npos);
}

}  // namespace
}  // namespace terminal
