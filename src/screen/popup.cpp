// Windows over the current screen: frame, text, the kept page and the wait for any input.
#include "screen/popup.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "program.h"
#include "screen/highlight.h"
#include "screen/mouse.h"
#include "screen/text_page.h"
#include "screen/window_frame.h"
#include "text/code_page.h"

namespace screen {

namespace {

// Draws windows straight into the live text page and waits for input by polling the keyboard, then
// the mouse if there is one. ShowMessage shows the full order: keep the page, size and draw the
// box, write the lines, wait, restore. The row notice does not wait: it saves row 25 and a
// deadline in the shell state, and RowNoticeDue and ClearRowNotice work from those later.
constexpr std::uint8_t kPlainText = 0x07;   // light grey on black
constexpr std::uint8_t kPlainTitle = 0x0F;  // white on black

std::uint8_t TextAttr(const Program& program, std::uint8_t ch, Look look) {
  return look == Look::Plain ? kPlainText : program.settings.Scheme.CharColours[ch];
}

}  // namespace

Box CentredBox(int width, int height) {
  // The limits leave room for the border and the title bar: the largest box, 78 x 22 inside, has
  // its border on columns 1 and 80 and rows 2 and 25.
  width = std::clamp(width, 1, platform::kPageColumns - 2);
  height = std::clamp(height, 1, platform::kPageRows - 3);
  Box box;
  // A width of 40 gives left 20 and right 61, with 19 free columns on each side.
  box.left = (platform::kPageColumns - (width + 2)) / 2 + 1;
  box.right = box.left + width + 1;
  // Centred below the title bar on row 1.
  box.top = 2 + (platform::kPageRows - 1 - (height + 2)) / 2;
  box.bottom = box.top + height + 1;
  return box;
}

void DrawBox(Program& program, const Box& box, std::span<const std::uint8_t> title, Look look) {
  // DrawFrame and this function each hold a guard; the driver counts hides against shows, so the
  // pointer returns only when the outer one ends.
  screen::ScreenWrite guard(program);
  DrawFrame(program, box.left, box.top, box.right, box.bottom,
            look == Look::Plain ? kPlainText : -1);
  if (title.empty()) return;
  // Two cells of the top border are set aside for the spaces around the title; a longer title is
  // cut.
  const int room = box.right - box.left - 3;
  const int n = std::min(static_cast<int>(title.size()), room);
  // Centres title and spaces together: with left 20, right 61 and 10 characters, start is 35 and
  // the title takes columns 36 to 45.
  const int start = box.left + 1 + (box.right - box.left - 1 - (n + 2)) / 2;
  const std::uint8_t space = ' ';
  const auto put = [&](int column, std::uint8_t ch) {
    if (!OnPage(column, box.top)) return;
    screen::PutCell(program, column, box.top, ch,
                    look == Look::Plain ? kPlainTitle : program.settings.Scheme.CharColours[ch]);
  };
  put(start, space);
  for (int j = 0; j < n; ++j) put(start + 1 + j, title[static_cast<std::size_t>(j)]);
  put(start + 1 + n, space);
}

void WriteText(Program& program, int column, int row, std::span<const std::uint8_t> text, int width,
               Look look) {
  screen::ScreenWrite guard(program);
  const int n = std::min(static_cast<int>(text.size()), width);
  for (int j = 0; j < n; ++j) {
    const std::uint8_t ch = text[static_cast<std::size_t>(j)];
    if (OnPage(column + j, row))
      screen::PutCell(program, column + j, row, ch, TextAttr(program, ch, look));
  }
}

KeptPage::KeptPage(Program& program) : program_(program) {
  const std::uint16_t segment = screen::LiveSegment(program_);
  for (std::size_t i = 0; i < bytes_.size(); ++i)
    bytes_[i] = program_.pc.Peek(segment, static_cast<std::uint16_t>(i));
}

// The page comes back only through this call, as the destructor does not write it. The kept bytes
// stay unchanged, so a second call writes the same page again.
void KeptPage::Restore() {
  screen::ScreenWrite guard(program_);
  const std::uint16_t segment = screen::LiveSegment(program_);
  for (std::size_t i = 0; i < bytes_.size(); ++i)
    program_.pc.Poke(segment, static_cast<std::uint16_t>(i), bytes_[i]);
}

AnyInput WaitForAnyInput(Program& program) {
  AnyInput input;
  while (true) {
    if (program.pc.KeyPressed()) {
      input.character = program.pc.ReadKey();
      if (input.character == 0) input.scan = program.pc.ReadKey();
      return input;
    }
    if (!program.screen.MousePresent) continue;
    if (screen::LeftButtonDown(program)) {
      // Returning while the button is still down would let the next poll take the same press for a
      // new click.
      screen::WaitForLeftRelease(program);
      input.click = true;
      return input;
    }
    if (screen::RightButtonDown(program)) {
      screen::WaitForRightRelease(program);
      input.click = true;
      return input;
    }
  }
}

std::vector<std::uint8_t> CodePage(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Only the decoder moves `pos` on, so the end of the loop depends on it.
    if (const auto byte = text::FromUnicode(text::DecodeUtf8(utf8, pos))) bytes.push_back(*byte);
  }
  return bytes;
}

void ShowMessage(Program& program, std::span<const std::vector<std::uint8_t>> lines,
                 std::span<const std::uint8_t> title, Look look) {
  KeptPage kept(program);
  int width = static_cast<int>(title.size()) + 4;
  // The 4 extra cells hold the margins around the text. In the widest box 75 cells are left for a
  // line, and WriteText cuts what is longer.
  for (const auto& line : lines) width = std::max(width, static_cast<int>(line.size()) + 4);
  const Box box = CentredBox(width, static_cast<int>(lines.size()) + 2);
  DrawBox(program, box, title, look);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteText(program, box.left + 3, box.top + 2 + static_cast<int>(i), lines[i],
              box.right - box.left - 4, look);
  }
  WaitForAnyInput(program);
  kept.Restore();
}

void ShowRowNotice(Program& program, std::span<const std::uint8_t> text) {
  // An earlier notice has to go first, or its text would be saved below as the row to put back.
  ClearRowNotice(program);
  shell::ShellState& shell = program.shell;
  screen::ScreenWrite guard(program);
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const auto i = static_cast<std::size_t>(c - 1) * 2;
    shell.NoticeCovered[i] = screen::CharAt(program, c, platform::kPageRows);
    shell.NoticeCovered[i + 1] = screen::AttrAt(program, c, platform::kPageRows);
  }
  // A 30-character text starts in column 26. Cells beside the text keep what they showed.
  const int start = 1 + (platform::kPageColumns - static_cast<int>(text.size())) / 2;
  for (std::size_t j = 0; j < text.size(); ++j) {
    screen::PutCell(program, start + static_cast<int>(j), platform::kPageRows, text[j],
                    program.settings.Scheme.BarColour);
  }
  shell.NoticeUntil = program.pc.Tick() + kRowNoticeTicks;
  program.pc.KeepTickingUntil(shell.NoticeUntil);
}

void ClearRowNotice(Program& program) {
  shell::ShellState& shell = program.shell;
  // A negative NoticeUntil means that no notice is up, so a repeated call leaves row 25 alone and
  // old saved cells are not written over newer ones.
  if (shell.NoticeUntil < 0) return;
  shell.NoticeUntil = -1;
  screen::ScreenWrite guard(program);
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const auto i = static_cast<std::size_t>(c - 1) * 2;
    screen::PutCell(program, c, platform::kPageRows, shell.NoticeCovered[i],
                    shell.NoticeCovered[i + 1]);
  }
}

bool RowNoticeDue(const Program& program) {
  // The first test is needed because the idle value -1 would otherwise count as a time already
  // passed.
  return program.shell.NoticeUntil >= 0 && program.pc.Tick() >= program.shell.NoticeUntil;
}

}  // namespace screen
