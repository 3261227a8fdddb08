// The reader itself, run without a screen: its table of contents, its article lines and its
// pictures as it would show them, for the site.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack_format.h"
#include "settings/settings_state.h"
#include "shell/shell_state.h"

namespace vx11pack {

// Mode 13h as the reader leaves it once a picture has faded in: 64000 pixels and the DAC's
// 256 colours of 6 bits each.
struct ShownPicture {
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> dac{};
};

// A logo of the issue and its share of the reader's random number 1..100 at start.
struct LogoShare {
  int share = 0;
  Bytes name;
};

class ReaderSession {
 public:
  // Opens the issue folder's VX11.DAT as the reader does; the reason in `error` when it cannot.
  static std::unique_ptr<ReaderSession> Open(const std::filesystem::path& folder,
                                             std::string& error);
  ~ReaderSession();

  const std::array<shell::MenuRow, 201>& MenuTable() const;
  // The colour scheme the reader starts with when there is no settings file, in colour mode.
  const settings::ColourScheme& DefaultScheme() const;
  bool HasEntry(std::span<const std::uint8_t> name) const;
  // The issue's name, from its own table of contents or the built-in one; code-page bytes.
  Bytes IssueName() const;
  // The logos the reader picks from at start, from its own table of contents or the built-in.
  std::vector<LogoShare> Logos() const;
  // What a picture-series row at `position` shows after its own picture.
  std::vector<Bytes> SeriesPictures(int position) const;
  // The article's lines as the reader shows them (at most 80 characters each), or nothing
  // with the reason when the reader could not load it.
  std::optional<std::vector<Bytes>> ArticleLines(std::span<const std::uint8_t> name,
                                                 std::string& error);
  std::optional<ShownPicture> Picture(std::span<const std::uint8_t> name, std::string& error);

 private:
  struct Machine;
  explicit ReaderSession(std::unique_ptr<Machine> machine);
  std::unique_ptr<Machine> machine_;
};

}  // namespace vx11pack
