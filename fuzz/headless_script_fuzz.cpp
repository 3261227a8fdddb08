// libFuzzer target: the headless script parser on any text, and the host feeding what it parsed
// into a Pc that polls like the reader does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "issue_folder.h"
#include "platform/halt.h"
#include "platform/pc.h"

namespace {

// No key name gives scan code FFh.
constexpr platform::Key kEndOfScript{0, 0xFF};

// A command the parser made must stay inside the ranges the host relies on.
void CheckCommand(const headless::Command& command) {
  if (const auto* move = std::get_if<headless::MoveCommand>(&command)) {
    if (move->column < 1 || move->column > 80 || move->row < 1 || move->row > 25) std::abort();
  } else if (const auto* click = std::get_if<headless::ClickCommand>(&command)) {
    if (click->column < 1 || click->column > 80 || click->row < 1 || click->row > 25) std::abort();
  } else if (const auto* wait = std::get_if<headless::WaitCommand>(&command)) {
    if (wait->milliseconds < 0) std::abort();
  } else if (const auto* dump = std::get_if<headless::DumpCommand>(&command)) {
    if (dump->path.empty()) std::abort();
  }
}

// Dumps are not written: their file names are the fuzzer's, and would land anywhere.
std::vector<headless::Command> WithoutDumps(std::vector<headless::Command> commands) {
  std::erase_if(commands, [](const headless::Command& c) {
    return std::holds_alternative<headless::DumpCommand>(c);
  });
  return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  auto parsed = headless::ParseScript(script);
  if (const auto* error = std::get_if<headless::ParseError>(&parsed)) {
    // The line named is one of the script's lines.
    const auto lines = 1 + std::count(script.begin(), script.end(), '\n');
    if (error->line < 1 || error->line > lines || error->message.empty()) std::abort();
    return 0;
  }
  auto& commands = std::get<std::vector<headless::Command>>(parsed);
  for (const auto& command : commands) CheckCommand(command);

  // The key-name parser on its own, on every short piece of the text.
  for (std::size_t start = 0; start < size && start < 64; ++start) {
    headless::ParseKeyName(script.substr(start, 16));
  }

  // The host takes the commands as a reader polls: keys read, the mouse asked, retraces waited
  // for. Every command is taken within a few polls, so a script without waits reaches the key
  // put after its end within a bounded number of passes; the parser never makes that key.
  const bool waits = std::ranges::any_of(commands, [](const headless::Command& c) {
    return std::holds_alternative<headless::WaitCommand>(c);
  });
  const std::size_t passes = 16 * (commands.size() + 4);
  commands = WithoutDumps(std::move(commands));
  commands.push_back(headless::KeyCommand{kEndOfScript});
  headless::HeadlessHost host(std::move(commands));
  platform::PcConfig config;
  config.directory = fuzzing::IssueFolder();
  platform::Pc pc(host, config);
  try {
    for (std::size_t pass = 0; pass < passes; ++pass) {
      if (pc.KeyPressed() && pc.ReadKey() == 0 && pc.ReadKey() == kEndOfScript.scan) return 0;
      platform::Registers regs;
      regs.ax = 3;
      pc.MouseInterrupt(regs);
      if (regs.cx > 639 || regs.dx > 199) std::abort();
      if (pass % 7 == 0) pc.WaitForRetraceStart();
    }
  } catch (const platform::Halt&) {
    std::abort();  // the script cannot be used up before its last key was read
  }
  if (!waits) std::abort();  // a command was never taken
  return 0;
}
