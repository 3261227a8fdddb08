// The table of terminfo key capabilities.
#include "hosts/terminal/terminfo_keys.h"

namespace terminal {

namespace {

using platform::Modifiers;
using platform::NamedKey;

// Counts on F1 to F12 being consecutive enumerators, and checks no range: n must be 1 to 12, which
// the callers' arithmetic keeps to.
NamedKey FunctionKey(int n) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1);
}

}  // namespace

std::vector<KeyCapability> KeyCapabilities(std::string_view kf13) {
  std::vector<KeyCapability> caps = {
      {"kcuu1", NamedKey::Up, {}},
      {"kcud1", NamedKey::Down, {}},
      {"kcub1", NamedKey::Left, {}},
      {"kcuf1", NamedKey::Right, {}},
      {"khome", NamedKey::Home, {}},
      {"kend", NamedKey::End, {}},
      {"kpp", NamedKey::PgUp, {}},
      {"knp", NamedKey::PgDn, {}},
      {"kdch1", NamedKey::Delete, {}},
      {"kich1", NamedKey::Insert, {}},
      {"kent", NamedKey::Enter, {}},
      {"kcbt", NamedKey::Tab, {.shift = true}},
      {"kri", NamedKey::Up, {.shift = true}},
      {"kind", NamedKey::Down, {.shift = true}},
  };
  // The extended names xterm's descriptions give modified cursor and editing keys: no suffix
  // for Shift, 3 Alt, 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt.
  struct Extended {
    const char* stem;
    NamedKey key;
  };
  const Extended extended[] = {
      {"kUP", NamedKey::Up},     {"kDN", NamedKey::Down},  {"kLFT", NamedKey::Left},
      {"kRIT", NamedKey::Right}, {"kHOM", NamedKey::Home}, {"kEND", NamedKey::End},
      {"kPRV", NamedKey::PgUp},  {"kNXT", NamedKey::PgDn}, {"kDC", NamedKey::Delete},
      {"kIC", NamedKey::Insert},
  };
  const struct {
    const char* suffix;
    Modifiers mods;
  } suffixes[] = {
      {"", {.shift = true}},
      {"3", {.alt = true}},
      {"4", {.shift = true, .alt = true}},
      {"5", {.ctrl = true}},
      {"6", {.shift = true, .ctrl = true}},
      {"7", {.ctrl = true, .alt = true}},
  };
  for (const Extended& e : extended) {
    for (const auto& s : suffixes) caps.push_back({std::string(e.stem) + s.suffix, e.key, s.mods});
  }

  for (int n = 1; n <= 10; ++n) caps.push_back({"kf" + std::to_string(n), FunctionKey(n), {}});
  const bool xtermStyle = kf13.find(';') != std::string_view::npos;
  if (xtermStyle) {
    caps.push_back({"kf11", NamedKey::F11, {}});
    caps.push_back({"kf12", NamedKey::F12, {}});
    const Modifiers groups[] = {{.shift = true},
                                {.ctrl = true},
                                {.shift = true, .ctrl = true},
                                {.alt = true},
                                {.shift = true, .alt = true}};
    for (int n = 13; n <= 72; ++n) {
      const int group = (n - 13) / 12;
      caps.push_back({"kf" + std::to_string(n), FunctionKey((n - 13) % 12 + 1), groups[group]});
    }
  } else {
    // rxvt's and the Linux console's numbering: F11 to F20 are Shift+F1 to Shift+F10, and the
    // F11 and F12 keys send what Shift+F1 and Shift+F2 do. The reader has no use for F11 and
    // F12, and sets bookmarks with Shift+F1 and Shift+F2, so kf11 and kf12 are those.
    for (int n = 11; n <= 20; ++n) {
      caps.push_back({"kf" + std::to_string(n), FunctionKey(n - 10), {.shift = true}});
    }
  }
  return caps;
}

}  // namespace terminal
