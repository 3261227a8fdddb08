// The article page (rows 2 to 24) and the viewer's status line with the position (row 25).
#include "viewer/page.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/page_sizes.h"
#include "program.h"
#include "screen/text_page.h"
#include "text/literal.h"

namespace viewer {

using namespace text::literals;

namespace {

constexpr std::uint8_t kUpArrow = 24;
constexpr std::uint8_t kDownArrow = 25;

// The position: "Sor:", the top line's number, and the share above the page with a % after it.
constexpr int kLineLabelColumn = 59;
constexpr int kLineNumberColumn = 64;
constexpr int kLineNumberWidth = 4;
constexpr int kPercentColumn = 74;
constexpr int kPercentWidth = 3;

constexpr auto kBackLabel = "Vissza"_cp;
constexpr auto kPictureLabel = "«Kép»"_cp;
static_assert(kBackLabel.View().size() == kBackZone.to - kBackZone.from + 1);
static_assert(kPictureLabel.View().size() == kPictureZone.to - kPictureZone.from + 1);

void Fill(std::array<std::uint8_t, 81>& line, StatusZone zone, std::uint8_t ch) {
  for (int c = zone.from; c <= zone.to; ++c) line[c] = ch;
}

void Place(std::array<std::uint8_t, 81>& line, int from, std::span<const std::uint8_t> text) {
  for (std::size_t i = 0; i < text.size(); ++i) line[from + i] = text[i];
}

// Decimal digits of a number, with a minus sign when negative, no leading zeros.
std::size_t Decimal(std::int32_t value, std::array<std::uint8_t, 12>& out) {
  std::array<std::uint8_t, 12> reversed{};
  std::size_t n = 0;
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    reversed[n++] = static_cast<std::uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (value < 0) out[length++] = '-';
  while (n > 0) out[length++] = reversed[--n];
  return length;
}

// Stores a number right-aligned in `width` cells from `column`, padded with spaces on the left;
// a longer text keeps its first `width` characters.
void PutNumber(Program& program, int column, int width, std::int32_t value) {
  std::array<std::uint8_t, 12> digits{};
  const std::size_t length = Decimal(value, digits);
  const std::size_t used = std::min<std::size_t>(length, static_cast<std::size_t>(width));
  const std::size_t pad = static_cast<std::size_t>(width) - used;
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
    const std::uint8_t ch = i < pad ? ' ' : digits[i - pad];
    screen::PutCell(program, column + static_cast<int>(i), kStatusRow, ch, bar);
  }
}

}  // namespace

std::int32_t PositionPercent(std::int16_t topLine, std::int16_t lineCount) {
  const std::int32_t n = lineCount;
  // A line above the first counts as the first, so the share is never negative and the
  // divisor never 0.
  const std::int32_t top = topLine < 1 ? 1 : topLine;
  if (top >= LastTopLine(n)) return 100;
  // (top - 1) x 100 / (last top line - 1), rounded to the nearest whole number, halves up; both
  // are positive here, so "up" is away from zero. The product is well inside 32 bits.
  const std::int32_t numerator = (top - 1) * 100;
  const std::int32_t divisor = LastTopLine(n) - 1;
  return (2 * numerator + divisor) / (2 * divisor);
}

void DrawStatusLine(Program& program, bool hasPicture) {
  screen::ScreenWrite guard(program);
  std::array<std::uint8_t, platform::kPageColumns + 1> status{};  // columns 1..80
  Fill(status, {1, platform::kPageColumns}, ' ');
  Fill(status, kUpArrowZone, kUpArrow);
  Fill(status, kDownArrowZone, kDownArrow);
  Fill(status, kUpDoubleZone, kUpArrow);
  Fill(status, kDownDoubleZone, kDownArrow);
  Place(status, kBackZone.from, kBackLabel.View());
  if (hasPicture) Place(status, kPictureZone.from, kPictureLabel.View());
  Place(status, kLineLabelColumn, "Sor:"_cp);
  status[kPercentColumn + kPercentWidth + 1] = '%';
  const std::uint8_t bar = program.settings.Scheme.BarColour;
  for (int c = 1; c <= platform::kPageColumns; ++c)
    screen::PutCell(program, c, kStatusRow, status[c], bar);
}

void ShowPosition(Program& program, std::int16_t topLine) {
  screen::ScreenWrite guard(program);
  PutNumber(program, kLineNumberColumn, kLineNumberWidth, topLine);
  PutNumber(program, kPercentColumn, kPercentWidth,
            PositionPercent(topLine, program.archive.LineCount));
}

void DrawPage(Program& program, std::int16_t topLine) {
  screen::ScreenWrite guard(program);
  const archive::TextLine* blank = &program.shell.BlankLine;
  const archive::TextLine* line = program.archive.FirstLine ? program.archive.FirstLine : blank;
  // The walk stays on the last line when the top line lies past the end.
  for (std::int32_t k = 2; k <= topLine; ++k) {
    if (line->Next == nullptr) break;
    line = line->Next;
  }
  const auto& colours = program.settings.Scheme.CharColours;
  for (int r = kFirstPageRow; r <= kLastPageRow; ++r) {
    for (int c = 1; c <= platform::kPageColumns; ++c) {
      const std::uint8_t ch =
          static_cast<std::size_t>(c) <= line->Text.size() ? line->Text.At(c) : ' ';
      screen::PutCell(program, c, r, ch, colours[ch]);
    }
    line = line->Next ? line->Next : blank;
  }
}

}  // namespace viewer
