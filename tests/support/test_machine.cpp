// A Pc and a fresh Program for in-process tests.
#include "support/test_machine.h"

#include <stdexcept>

#include "hosts/headless/script.h"

namespace testsupport {

namespace {
// Parses the script before the host is built, so a bad line leaves TestMachine's constructor as an
// exception with its line number. The members then follow in declaration order, since pc takes the
// host and the program takes pc.
std::vector<headless::Command> Parse(const std::string& script) {
  auto parsed = headless::ParseScript(script);
  if (auto* error = std::get_if<headless::ParseError>(&parsed)) {
    throw std::runtime_error("bad test script line " + std::to_string(error->line) + ": " +
                             error->message);
  }
  return std::get<std::vector<headless::Command>>(parsed);
}
}  // namespace

TestMachine::TestMachine(const std::string& script, platform::PcConfig config)
    : host(Parse(script)),
      pc(host, std::move(config)),
      program(std::make_unique<Program>(Program{pc})) {}

}  // namespace testsupport
