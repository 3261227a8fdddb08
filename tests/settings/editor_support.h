// Test support for the colour editor: a machine with the editor run on it from a script of input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "screen/mouse.h"
#include "settings/colour_editor.h"
#include "settings/colour_scheme.h"
#include "support/test_machine.h"

namespace settingstest {

struct EditorRun {
  std::unique_ptr<testsupport::TestMachine> machine;
  bool returned = false;  // the editor came back by itself, before the input ran out
  Program& program() { return *machine->program; }
};

struct EditorOptions {
  bool monoAdapter = false;             // the monochrome adapter, text memory at B000h
  std::function<void(Program&)> setup;  // after the colour defaults, before the editor starts
};

inline bool IsScriptLine(const std::string& item) {
  for (const char* command : {"click ", "move ", "press ", "release ", "attr ", "text ", "wait "}) {
    if (item.rfind(command, 0) == 0) return true;
  }
  return false;
}

// Each item is a key name ("Down", "Enter", "Esc") or a whole script line ("click 30 20",
// "click 40 24 right", "attr /tmp/x"). The editor runs on the colour defaults, with a mouse.
inline EditorRun RunEditor(const std::vector<std::string>& input,
                           const EditorOptions& options = {}) {
  std::string script;
  for (const std::string& item : input) {
    script += (IsScriptLine(item) ? item : "key " + item) + "\n";
  }
  // The pass that reads the last key still asks the mouse; give it time, but no more input.
  script += "wait 1000\n";
  platform::PcConfig config;
  config.adapter = options.monoAdapter ? platform::Adapter::Mono : platform::Adapter::Vga;
  EditorRun run;
  run.machine = std::make_unique<testsupport::TestMachine>(script, config);
  Program& program = run.program();
  program.screen.VideoKind = options.monoAdapter ? 2 : 1;
  program.settings.DisplayMode = 0;
  settings::DefaultSettings(program);
  screen::ResetMouse(program);
  screen::ShowMouse(program);
  if (options.setup) options.setup(program);
  try {
    settings::EditColours(program);
    run.returned = true;
  } catch (const platform::Halt&) {
    run.returned = false;
  }
  return run;
}

// The attribute of cell (column, row) in an `attr` dump: 25 lines of 160 hex digits.
inline std::uint8_t DumpAttr(const std::string& dump, int column, int row) {
  const std::size_t at = static_cast<std::size_t>(row - 1) * 161 + (column - 1) * 2;
  return static_cast<std::uint8_t>(std::stoi(dump.substr(at, 2), nullptr, 16));
}

}  // namespace settingstest
