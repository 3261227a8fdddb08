// The settings file VX11.CFG: 262 bytes of colour scheme and six one-byte settings, 268 in all.
#include "settings/settings_file.h"

#include <array>
#include <cstring>
#include <span>

#include "program.h"

namespace settings {

namespace {

constexpr std::size_t kSchemeSize = sizeof(ColourScheme);
static_assert(kSchemeSize + 6 == kSettingsFileSize);

// One read of the file: every byte that arrives is kept; true only when all the asked bytes came.
bool ReadInto(platform::Pc& pc, platform::FileHandle handle, std::span<std::uint8_t> target) {
  std::array<std::uint8_t, kSchemeSize> buffer{};
  const std::span<std::uint8_t> asked(buffer.data(), target.size());
  const platform::FileResult result = pc.ReadFile(handle, asked);
  std::memcpy(target.data(), buffer.data(), result.count);
  return result.error == 0 && result.count == target.size();
}

std::span<std::uint8_t> OneByte(std::uint8_t& value) { return {&value, 1}; }

std::span<std::uint8_t> SchemeBytes(ColourScheme& scheme) {
  return {reinterpret_cast<std::uint8_t*>(&scheme), kSchemeSize};
}

}  // namespace

bool LoadSettings(Program& program) {
  SettingsState& settings = program.settings;
  platform::Pc& pc = program.pc;
  platform::FileHandle handle = 0;
  // Opened for reading and writing although it is only read: a file marked read-only fails here.
  if (pc.OpenFile(kSettingsFileName, platform::OpenMode::ReadWrite, handle) != 0) {
    settings.LoadFailed = kLoadFailed;
    return false;
  }
  // The scheme is read straight into its record, as it lies in memory.
  bool colourPart = ReadInto(pc, handle, SchemeBytes(settings.Scheme));
  // Every read is made even after a short one, so each later value keeps its own outcome.
  colourPart = ReadInto(pc, handle, OneByte(settings.DisplayMode)) && colourPart;
  colourPart = ReadInto(pc, handle, OneByte(settings.HighlightColour)) && colourPart;
  colourPart = ReadInto(pc, handle, OneByte(settings.Alignment)) && colourPart;
  colourPart = ReadInto(pc, handle, OneByte(settings.HeaderStyle)) && colourPart;
  if (!colourPart) settings.LoadFailed = kLoadFailed;
  bool whole = ReadInto(pc, handle, OneByte(settings.VgaFlag)) && colourPart;
  whole = ReadInto(pc, handle, OneByte(settings.CharsetNo)) && whole;
  pc.CloseFile(handle);
  return whole;
}

// The new file replaces the old one only once it is written whole; a failure leaves the old one.
bool SaveSettings(Program& program) {
  const SettingsState& settings = program.settings;
  std::array<std::uint8_t, kSettingsFileSize> record{};
  std::memcpy(record.data(), &settings.Scheme, kSchemeSize);
  const std::uint8_t tail[] = {settings.DisplayMode, settings.HighlightColour, settings.Alignment,
                               settings.HeaderStyle, settings.VgaFlag,         settings.CharsetNo};
  std::memcpy(record.data() + kSchemeSize, tail, sizeof(tail));
  return program.pc.ReplaceFile(kSettingsFileName, record) == 0;
}

}  // namespace settings
