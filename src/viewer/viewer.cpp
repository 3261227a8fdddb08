// The article viewer's loop: keys and mouse, scrolling, the picture, bookmarks and printing.
#include "viewer/viewer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pictures/picture.h"
#include "platform/key_codes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "screen/mouse.h"
#include "screen/text_page.h"
#include "screen/title_bars.h"
#include "settings/charset.h"
#include "text/literal.h"
#include "viewer/bookmarks.h"
#include "viewer/page.h"

namespace viewer {

using namespace text::literals;

namespace {

using platform::kKeyEsc;
using platform::kNoKey;
using platform::kScanCtrlF1;
using platform::kScanCtrlF10;
using platform::kScanDown;
using platform::kScanEnd;
using platform::kScanHome;
using platform::kScanPgDn;
using platform::kScanPgUp;
using platform::kScanShiftF1;
using platform::kScanShiftF10;
using platform::kScanUp;

constexpr std::uint8_t kPictureKey = 75;  // "K"

constexpr int kPageStep = 20;

struct Viewer {
  Program& program;
  std::uint8_t row;
  std::span<const std::uint8_t> title;
  bool hasPicture;
  std::int16_t topLine = 1;
  std::uint8_t key = kNoKey;
};

// The top line stays within 1 .. max(1, LastTopLine); the sums are taken in 32 bits, so no
// step can wrap the 16-bit line number.
void Clamp(Viewer& v, std::int32_t wanted) {
  const std::int32_t last = LastTopLine(v.program.archive.LineCount);
  if (wanted > last) wanted = last;
  if (wanted < 1) wanted = 1;
  v.topLine = static_cast<std::int16_t>(wanted);
}

void Redraw(Viewer& v) {
  DrawPage(v.program, v.topLine);
  ShowPosition(v.program, v.topLine);
}

bool UpArrows(int c) { return kUpArrowZone.Holds(c) || kUpDoubleZone.Holds(c); }
bool DownArrows(int c) { return kDownArrowZone.Holds(c) || kDownDoubleZone.Holds(c); }
bool DoubleArrows(int c) { return kUpDoubleZone.Holds(c) || kDownDoubleZone.Holds(c); }

void HandleExtendedKey(Viewer& v, std::uint8_t scan) {
  const std::int32_t top = v.topLine;
  std::int32_t wanted = top;
  switch (scan) {
    case kScanHome:
      wanted = 1;
      break;
    case kScanUp:
      wanted = top - 1;
      break;
    case kScanPgUp:
      wanted = top - kPageStep;
      break;
    case kScanEnd:
      wanted = LastTopLine(v.program.archive.LineCount);
      break;
    case kScanDown:
      wanted = top + 1;
      break;
    case kScanPgDn:
      wanted = top + kPageStep;
      break;
    default:
      break;
  }
  Clamp(v, wanted);
  if (scan >= kScanCtrlF1 && scan <= kScanCtrlF10) {
    SetBookmark(v.program, scan - kScanCtrlF1 + 1, v.row, v.topLine);
  } else if (scan >= kScanShiftF1 && scan <= kScanShiftF10) {
    // Shift+F1..F10 set bookmarks too: desktops often take Ctrl+Fn.
    SetBookmark(v.program, scan - kScanShiftF1 + 1, v.row, v.topLine);
  }
  Redraw(v);
  v.key = kNoKey;
}

// Without printing allowed "P" only beeps: the bell goes through the console at the top left
// corner, which draws nothing.
void Beep(Program& program) {
  program.pc.GotoXY(1, 1);
  program.pc.WriteChar(platform::kBell);
  program.pc.GotoXY(1, 1);
}

void HandleLeftButton(Viewer& v) {
  Program& program = v.program;
  const int c = screen::MouseColumn(program);
  const int r = screen::MouseRow(program);
  if (r != kStatusRow) return;
  if (UpArrows(c) || DownArrows(c)) {
    Clamp(v, v.topLine + (UpArrows(c) ? -1 : 1));
    Redraw(v);
    // The double arrows scroll once a click; the six-arrow blocks go on while the button is held.
    if (DoubleArrows(c)) {
      while (screen::LeftButtonDown(program)) {
      }
    }
  } else if (kBackZone.Holds(c)) {
    v.key = kKeyEsc;
  } else if (kPictureZone.Holds(c) && v.hasPicture) {
    v.key = kPictureKey;
  }
}

void HandleRightButton(Viewer& v) {
  Program& program = v.program;
  const int c = screen::MouseColumn(program);
  const int r = screen::MouseRow(program);
  if (r >= 1 && r <= kLastPageRow) {
    while (screen::RightButtonDown(program)) {
    }
    v.key = kKeyEsc;
  } else if (r == kStatusRow && (UpArrows(c) || DownArrows(c))) {
    Clamp(v, UpArrows(c) ? 1 : LastTopLine(program.archive.LineCount));
    Redraw(v);
    while (screen::RightButtonDown(program)) {
    }
  }
}

void ShowArticlePicture(Viewer& v, std::span<const std::uint8_t> pictureName) {
  Program& program = v.program;
  const bool mouse = program.screen.MousePresent != 0;
  if (mouse) screen::HideMouse(program);
  pictures::ShowPicture(program, pictureName,
                        static_cast<std::uint8_t>(1 - program.settings.DisplayMode));
  program.pc.SetVideoMode(platform::kColourTextMode);
  settings::LoadCharset(program, program.settings.CharsetNo);
  if (mouse) screen::ShowMouse(program);
  screen::HideTextCursor(program);
  screen::DrawArticleTitleBar(program, v.title);
  DrawStatusLine(program, true);
  Redraw(v);
}

}  // namespace

void ViewArticle(Program& program, std::uint8_t printable, std::uint8_t row, std::int16_t startLine,
                 std::span<const std::uint8_t> title, std::span<const std::uint8_t> pictureName) {
  Viewer v{program, row, title, !pictureName.empty()};
  v.topLine = std::min(startLine, program.archive.LineCount);
  // Only a damaged bookmark file gives a start line below 1; it starts at line 1 at once.
  if (v.topLine < 1) v.topLine = 1;

  DrawStatusLine(program, v.hasPicture);
  ShowPosition(program, v.topLine);
  DrawPage(program, v.topLine);

  do {
    program.viewer.ShownRow = row;
    program.viewer.ShownTopLine = v.topLine;
    v.key = program.pc.KeyPressed() ? program.pc.ReadKey() : kNoKey;
    if (v.key == 0) HandleExtendedKey(v, program.pc.ReadKey());
    if (v.key == 'P' || v.key == 'p') {
      if (printable == kPrintingAllowed) {
        PrintArticle(program, title);
      } else {
        Beep(program);
      }
    }
    if (program.screen.MousePresent) {
      if (screen::LeftButtonDown(program)) HandleLeftButton(v);
      if (screen::RightButtonDown(program)) HandleRightButton(v);
    }
    if ((v.key == 'K' || v.key == 'k') && v.hasPicture &&
        program.settings.VgaFlag == settings::kVgaOn) {
      ShowArticlePicture(v, pictureName);
    }
  } while (v.key != kKeyEsc);
  program.viewer.ShownRow = 0;
}

void PrintArticle(Program& program, std::span<const std::uint8_t> title) {
  // An output error stays pending, and further output is skipped, until the test after the
  // next article line ends the printout.
  bool failed = false;
  std::vector<std::uint8_t> buffer;
  const auto send = [&](std::span<const std::uint8_t> line) {
    if (failed) return;
    buffer.assign(line.begin(), line.end());
    buffer.push_back(13);
    buffer.push_back(10);
    if (program.pc.PrinterWrite(buffer) != 0) failed = true;
  };

  send({});
  // "Vexmorandil XI." at the left and the title ending in column 80.
  std::array<std::uint8_t, 80> header{};
  header.fill(' ');
  const auto name = "Vexmorandil XI."_cp;
  const std::size_t titleLength = std::min<std::size_t>(title.size(), header.size());
  const std::size_t nameLength = std::min(name.size(), header.size() - titleLength);
  std::copy_n(name.View().begin(), nameLength, header.begin());
  std::copy_n(title.begin(), titleLength, header.end() - static_cast<std::ptrdiff_t>(titleLength));
  send(header);
  send({});
  send({});
  for (const archive::TextLine* line = program.archive.FirstLine; line != nullptr;
       line = line->Next) {
    send(line->Text.View());
    if (failed) break;
  }
}

}  // namespace viewer
