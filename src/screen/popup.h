// Windows over the current screen (help, messages, the search prompt and lists): the frame of a
// menu window, lines of text, the page kept and put back, and a wait for any key or click.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/page_sizes.h"
#include "platform/pc.h"

struct Program;

namespace screen {

// The border cells of a window: columns left..right, rows top..bottom.
struct Box {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
};

// A box centred on the page for `width` x `height` cells inside the border, kept on the page.
Box CentredBox(int width, int height);

// Colours of a window: the scheme's own (the frame and each character in the colour of its
// code, as a menu), or light grey on black, for the questions before the scheme is there.
enum class Look : std::uint8_t { Scheme, Plain };

// Draws the frame of a menu window with a cleared inside, and `title` in its top border.
void DrawBox(Program& program, const Box& box, std::span<const std::uint8_t> title,
             Look look = Look::Scheme);
// Writes `text` from (column, row), at most `width` cells.
void WriteText(Program& program, int column, int row, std::span<const std::uint8_t> text, int width,
               Look look = Look::Scheme);

// The 4000 bytes of the live text page, to be put back as they were.
class KeptPage {
 public:
  explicit KeptPage(Program& program);
  void Restore();

 private:
  Program& program_;
  std::array<std::uint8_t, platform::kTextPageBytes> bytes_{};
};

// Waits for a key (an extended key read whole) or a mouse click (until it is let go).
struct AnyInput {
  std::uint8_t character = 0;  // 0 for an extended key or a click
  std::uint8_t scan = 0;       // an extended key's scan code
  bool click = false;
};
AnyInput WaitForAnyInput(Program& program);

// UTF-8 text as code-page bytes; characters the code page lacks are left out.
std::vector<std::uint8_t> CodePage(std::string_view utf8);

// A window of lines over the screen until any key or click, then the screen as it was.
void ShowMessage(Program& program, std::span<const std::vector<std::uint8_t>> lines,
                 std::span<const std::uint8_t> title, Look look = Look::Scheme);

// A notice across row 25 of the menu screen for a moment (where the settings were saved): the
// menu takes it away once the time is up or a key comes, and before it hands its choice on.
inline constexpr std::int64_t kRowNoticeTicks = 3 * platform::kTicksPerSecond;
void ShowRowNotice(Program& program, std::span<const std::uint8_t> text);
void ClearRowNotice(Program& program);
// Whether a notice is shown and its time is up.
bool RowNoticeDue(const Program& program);

}  // namespace screen
