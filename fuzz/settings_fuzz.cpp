// libFuzzer target: LoadSettings on a settings file of arbitrary bytes and length.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/headless/headless_host.h"
#include "platform/pc.h"
#include "program.h"
#include "settings/settings_file.h"

namespace {

// One folder for the whole fuzzing run, removed again when the run ends.
struct FuzzFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vx11-settings-fuzz-" + std::to_string(::getpid()));
  FuzzFolder() { std::filesystem::create_directories(path); }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& Folder() {
  static const FuzzFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream file(Folder() / "VX11.CFG", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  headless::HeadlessHost host({});
  platform::PcConfig config;
  config.directory = Folder();
  platform::Pc pc(host, config);
  Program program{pc};
  program.settings.Scheme.CharColours.fill(0xA5);
  const bool whole = settings::LoadSettings(program);

  // The answer and the flag follow the length alone; every byte the file holds is stored.
  const settings::SettingsState& s = program.settings;
  if (whole != (size >= 268)) std::abort();
  if (s.LoadFailed != (size < 266 ? 1 : 0)) std::abort();
  std::uint8_t record[268];
  std::memcpy(record, &s.Scheme, 262);
  const std::uint8_t tail[] = {s.DisplayMode, s.HighlightColour, s.Alignment,
                               s.HeaderStyle, s.VgaFlag,         s.CharsetNo};
  std::memcpy(record + 262, tail, 6);
  for (std::size_t i = 0; i < 268; ++i) {
    const std::uint8_t expected = i < size ? data[i] : (i < 256 ? 0xA5 : 0);
    if (record[i] != expected) std::abort();
  }
  return 0;
}
