// Test support: a Pc under the headless host with a Program on it, in the test's own process.
#pragma once

#include <memory>
#include <string>

#include "hosts/headless/headless_host.h"
#include "platform/pc.h"
#include "program.h"

namespace testsupport {

// The script's commands are taken as the program asks for input, as in a real headless run.
struct TestMachine {
  explicit TestMachine(const std::string& script = "", platform::PcConfig config = {});
  headless::HeadlessHost host;
  platform::Pc pc;
  std::unique_ptr<Program> program;
};

}  // namespace testsupport
