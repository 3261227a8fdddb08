// Showing a PCX picture: mode 13h, black palette, decode, fade in, wait, fade out, text mode.
#include "pictures/picture.h"

#include <algorithm>
#include <vector>

#include "archive/archive.h"
#include "pictures/pcx_decoder.h"
#include "pictures/picture_help.h"
#include "platform/key_codes.h"
#include "platform/page_sizes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "screen/mouse.h"

namespace pictures {

namespace {

constexpr std::size_t kPictureBufferSize = 4096;

void Stop(Program& program, std::uint16_t error) {
  if (error != 0) program.pc.RuntimeError(error);
}

void SetPalette(Program& program, const std::array<std::uint8_t, platform::kDacBytes>& palette,
                bool havePalette, int step) {
  for (int i = 0; i < 256; ++i) {
    if (havePalette) {
      SetDacColour(program, static_cast<std::uint8_t>(i), FadeValue(palette[i * 3], step),
                   FadeValue(palette[i * 3 + 1], step), FadeValue(palette[i * 3 + 2], step));
    } else {
      SetDacColour(program, static_cast<std::uint8_t>(i), 0, 0, 0);
    }
  }
}

// F1 waiting, read whole: the picture's help instead of its end.
bool HelpKeyRead(Program& program) {
  if (program.pc.ReadKey() != 0) return false;
  return program.pc.ReadKey() == platform::kScanF1;
}

// The key or the left button; the two are polled in turn. F1 shows the picture's help first.
void WaitForKeyOrClick(Program& program) {
  while (true) {
    if (program.pc.KeyPressed()) {
      if (!HelpKeyRead(program)) break;
      ShowHelpOverPicture(program);
      continue;
    }
    if (program.screen.MousePresent && screen::LeftButtonDown(program)) break;
  }
  while (program.pc.KeyPressed()) program.pc.ReadKey();
}

}  // namespace

void SetGraphicsMode(Program& program) { program.pc.SetVideoMode(platform::kGraphicsMode); }

void SetTextMode(Program& program) { program.pc.SetVideoMode(platform::kColourTextMode); }

void SetDacColour(Program& program, std::uint8_t index, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue) {
  program.pc.OutPort(0x3C8, index);
  program.pc.DisableInterrupts();
  program.pc.OutPort(0x3C9, red);
  program.pc.OutPort(0x3C9, green);
  program.pc.OutPort(0x3C9, blue);
  program.pc.EnableInterrupts();
}

// (v x s / 16 rounded, halves upward) div 4, in whole numbers: floor((v*s + 8) / 16) / 4.
std::uint8_t FadeValue(std::uint8_t v, int step) {
  return static_cast<std::uint8_t>(((v * step + 8) / 16) / 4);
}

void ShowPicture(Program& program, std::span<const std::uint8_t> name, std::uint8_t inColour) {
  const int index = archive::FindEntry(program, name);
  if (index == 0) program.pc.Exit(0);
  const archive::DirEntry& entry = program.archive.Directory[index];

  SetGraphicsMode(program);
  for (int i = 0; i < 256; ++i) SetDacColour(program, static_cast<std::uint8_t>(i), 0, 0, 0);

  platform::FileHandle file = 0;
  Stop(program, program.pc.OpenFile(archive::kArchiveName, platform::OpenMode::ReadOnly, file));
  Stop(program, program.pc.SeekFile(file, static_cast<std::uint32_t>(entry.Offset)));

  // An entry whose size is 0 or less has no data at all.
  const std::uint32_t size = entry.Size > 0 ? static_cast<std::uint32_t>(entry.Size) : 0;
  PcxDecoder decoder;
  std::array<std::uint8_t, kPictureBufferSize> buffer{};
  // The last 768 bytes read, whatever chunk they came in: the palette when the pixels end early.
  std::vector<std::uint8_t> tail;
  std::uint32_t bytesRead = 0;
  std::uint32_t undecoded = 0;
  const auto keepTail = [&](std::span<const std::uint8_t> bytes) {
    tail.insert(tail.end(), bytes.begin(), bytes.end());
    if (tail.size() > platform::kDacBytes)
      tail.erase(tail.begin(), tail.end() - platform::kDacBytes);
  };

  while (bytesRead < size && !decoder.Done()) {
    const std::uint32_t want = std::min<std::uint32_t>(kPictureBufferSize, size - bytesRead);
    // Data that runs past the end of the archive is a failed read, reported as such.
    const platform::FileResult read = program.pc.ReadExact(file, std::span(buffer.data(), want));
    Stop(program, read.error);
    const bool first = bytesRead == 0;
    bytesRead += want;
    std::span<const std::uint8_t> chunk(buffer.data(), want);
    if (first) decoder.ReadHeader(chunk);
    const std::size_t used = decoder.Decode(
        first ? chunk.subspan(std::min<std::size_t>(128, want)) : chunk,
        [&](int row, const std::array<std::uint8_t, kRowWidth>& pixels) {
          for (int x = 0; x < kRowWidth; ++x) {
            program.pc.Poke(platform::kGraphicsSegment,
                            static_cast<std::uint16_t>(row * kRowWidth + x), pixels[x]);
          }
        });
    const std::size_t skipped = first ? std::min<std::size_t>(128, want) : 0;
    undecoded += static_cast<std::uint32_t>(want - skipped - used);
    keepTail(chunk);
  }
  // The rest of the entry, read in chunks so the palette can be found at its end.
  while (bytesRead < size) {
    const std::uint32_t want = std::min<std::uint32_t>(kPictureBufferSize, size - bytesRead);
    const platform::FileResult read = program.pc.ReadExact(file, std::span(buffer.data(), want));
    Stop(program, read.error);
    bytesRead += want;
    undecoded += want;
    keepTail(std::span<const std::uint8_t>(buffer.data(), want));
  }
  Stop(program, program.pc.CloseFile(file));

  // The palette is the entry's last 768 bytes, when the pixels left any byte undecoded. A tail
  // shorter than 768 bytes fills the first colours and leaves the rest black.
  std::array<std::uint8_t, platform::kDacBytes> palette{};
  const bool havePalette = undecoded > 0;
  if (havePalette) {
    std::copy(tail.begin(), tail.end(), palette.begin());
    if (inColour == 0) {
      for (int i = 0; i < 256; ++i) {
        const int sum = palette[i * 3] + palette[i * 3 + 1] + palette[i * 3 + 2];
        const auto grey = static_cast<std::uint8_t>((sum + 1) / 3);
        palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = grey;
      }
    }
    for (int step = 1; step <= 16; ++step) {
      program.pc.WaitForRetraceStart();
      SetPalette(program, palette, true, step);
    }
  }

  WaitForKeyOrClick(program);

  for (int step = 15; step >= 0; --step) {
    program.pc.WaitForRetraceStart();
    SetPalette(program, palette, havePalette, step);
  }
  SetTextMode(program);
}

}  // namespace pictures
