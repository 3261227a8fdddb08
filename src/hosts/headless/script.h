// The headless host's script: one command a line, parsed before the run starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pc.h"

namespace headless {

struct KeyCommand {
  platform::Key key;
};
struct MoveCommand {
  int column, row;
};
struct ButtonCommand {
  platform::MouseButton button;
  bool down;
};
struct ClickCommand {
  int column, row;
  platform::MouseButton button;
};
struct WaitCommand {
  int milliseconds;
};
enum class DumpKind : std::uint8_t { Text, Attr, Vga, Png };
struct DumpCommand {
  DumpKind kind;
  std::string path;
};

using Command =
    std::variant<KeyCommand, MoveCommand, ButtonCommand, ClickCommand, WaitCommand, DumpCommand>;

struct ParseError {
  int line;
  std::string message;
};

// The longest line a script may hold, its line end not counted.
inline constexpr std::size_t kMaxScriptLineBytes = 65536;

// Reads a whole script from `in`; a line longer than kMaxScriptLineBytes is an error found as soon
// as the line passes the limit, so a runaway line costs no more memory than that.
std::variant<std::string, ParseError> ReadScript(std::istream& in);

// Parses a whole script; `type TEXT` becomes one key command per character.
std::variant<std::vector<Command>, ParseError> ParseScript(std::string_view script);

// One `key` argument ("a", "Enter", "Ctrl+F1", "Alt+Shift+Tab").
std::optional<platform::Key> ParseKeyName(std::string_view name);

}  // namespace headless
