// The benchmarks' virtual-time host and the machine they run the reader's procedures on.
#include "support/bench_machine.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "archive/archive.h"
#include "screen/mouse.h"
#include "settings/colour_scheme.h"

namespace benchsupport {

// Waiting costs no real time: the clock jumps to a later deadline and never moves back, and a poll
// that finds no key waiting can be answered with a preset one. BenchMachine builds a Pc on this
// host and a Program on that Pc, then runs the start-up steps in order.
void BenchHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  if (deadline > now_) now_ = deadline;
  // This kind of wait is only counted; returning here keeps the preset key out of it.
  if (pc.CurrentWait() == platform::WaitKind::None) {
    ++retraceWaits_;
    return;
  }
  if (answer_ && !pc.KeyWaiting()) pc.PushKey(*answer_);
}

namespace {

platform::PcConfig ConfigFor(const std::filesystem::path& folder) {
  platform::PcConfig config;
  config.directory = folder;
  return config;
}

}  // namespace

BenchMachine::BenchMachine(const std::filesystem::path& folder)
    : pc(host, ConfigFor(folder)), program(std::make_unique<Program>(Program{pc})) {
  Program& p = *program;
  archive::InitArchive(p);
  p.settings.DisplayMode = 0;
  settings::DefaultSettings(p);
  p.screen.VideoKind = 1;
  screen::ResetMouse(p);
  if (p.screen.MousePresent) screen::ShowMouse(p);
}

int EntryIndex(const Program& program, const char* name) {
  const int index = archive::FindEntry(
      program, std::span(reinterpret_cast<const std::uint8_t*>(name), std::strlen(name)));
  // Index 0 stands for not found.
  if (index == 0) throw std::runtime_error(std::string("no entry ") + name);
  return index;
}

}  // namespace benchsupport
