// The headless host's script: one command a line, parsed before the run starts.
#pragma once

#include <cstdint>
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

// Parses a whole script; `type TEXT` becomes one key command per character.
std::variant<std::vector<Command>, ParseError> ParseScript(std::string_view script);

// One `key` argument ("a", "Enter", "Ctrl+F1", "Alt+Shift+Tab").
std::optional<platform::Key> ParseKeyName(std::string_view name);

}  // namespace headless
