// PCX pictures from the archive in mode 13h, with palette fades in and out.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct Program;

namespace pictures {

void SetGraphicsMode(Program& program);
void SetTextMode(Program& program);
void SetDacColour(Program& program, std::uint8_t index, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue);

// One fade step's DAC value for an 8-bit palette value v at step s (0..16).
std::uint8_t FadeValue(std::uint8_t v, int step);

void ShowPicture(Program& program, std::span<const std::uint8_t> name, std::uint8_t inColour);

}  // namespace pictures
