// `cfg`: a complete settings file, so a run starts without the three questions.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "hosts/headless/headless_host.h"
#include "platform/pc.h"
#include "probe/probe.h"
#include "program.h"
#include "settings/colour_scheme.h"
#include "settings/settings_file.h"

namespace probe {

// Creates a program on a headless host whose directory is the given folder, fills its settings
// with defaults, applies the VGA choice and saves them. Any other arguments, or a failed save,
// throw, which main turns into exit status 1.
int WriteSettings(const Arguments& args) {
  if (args.size() != 2 || (args[1] != "vga" && args[1] != "novga")) {
    throw std::invalid_argument("usage: cfg FOLDER vga|novga");
  }
  headless::HeadlessHost host({});
  platform::PcConfig config;
  config.directory = args[0];
  platform::Pc pc(host, config);
  auto program = std::make_unique<Program>(Program{pc});
  program->settings.DisplayMode = 0;  // colour
  settings::DefaultSettings(*program);
  // Set after DefaultSettings, as is the charset below, so the defaults cannot overwrite them.
  program->settings.VgaFlag = args[1] == "vga" ? 1 : 0;
  program->settings.CharsetNo = 1;
  if (!settings::SaveSettings(*program)) throw std::runtime_error("cannot write VX11.CFG");
  return 0;
}

}  // namespace probe
