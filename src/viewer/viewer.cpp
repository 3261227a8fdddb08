// The article viewer's loop: keys and mouse, scrolling, the picture, bookmarks and printing.
#include "viewer/viewer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "archive/archive.h"
#include "pictures/picture.h"
#include "platform/key_codes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "screen/build_error.h"
#include "screen/help.h"
#include "screen/highlight.h"
#include "screen/mouse.h"
#include "screen/popup.h"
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

// How far above the top of the page a search hit's line is shown.
constexpr int kHitRowsAbove = 2;
// How long the confirmation of a bookmark stays on the status line.
constexpr std::int64_t kNoticeTicks = platform::kTicksPerSecond * 3 / 2;
// Over the arrows, clear of "Vissza" and the position.
constexpr int kNoticeColumns = kBackZone.from - 1;

struct Viewer {
  Program& program;
  std::uint8_t row;
  std::span<const std::uint8_t> title;
  bool hasPicture;
  std::int16_t topLine = 1;
  std::uint8_t key = kNoKey;
  bool atHits = false;            // opened from the list of a search's hits
  std::int64_t noticeUntil = -1;  // the tick the status line's confirmation goes at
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

// The hit the article was opened at, or stepped to, marked with the highlight bar's colours
// until the next redraw of the page.
void MarkHit(Viewer& v) {
  const auto& shown = v.program.viewer;
  const SearchHit& hit = shown.SearchHits[static_cast<std::size_t>(shown.SearchIndex)];
  const int screenRow = kFirstPageRow + hit.Line - v.topLine;
  if (screenRow < kFirstPageRow || screenRow > kLastPageRow || hit.Length == 0) return;
  screen::ToggleHighlight(
      v.program, hit.Column, static_cast<std::uint8_t>(screenRow),
      static_cast<std::uint8_t>(std::min(platform::kPageColumns, hit.Column + hit.Length - 1)));
}

void ShowHitInPlace(Viewer& v) {
  const auto& shown = v.program.viewer;
  Clamp(v, shown.SearchHits[static_cast<std::size_t>(shown.SearchIndex)].Line - kHitRowsAbove);
  Redraw(v);
  MarkHit(v);
}

// F3 and Shift+F3 in an article opened at a hit: the next or previous hit, here when it is in
// this article, otherwise in its own (the viewer ends and the search opens that one).
void StepToHit(Viewer& v, SearchStep step) {
  auto& shown = v.program.viewer;
  const int count = static_cast<int>(shown.SearchHits.size());
  shown.SearchIndex = (shown.SearchIndex + static_cast<int>(step) + count) % count;
  if (shown.SearchHits[static_cast<std::size_t>(shown.SearchIndex)].Row == v.row) {
    ShowHitInPlace(v);
  } else {
    shown.PendingStep = step;
    v.key = kKeyEsc;
  }
}

// "Könyvjelző 3 beállítva", the confirmation that bookmark 3 was set, on the status line.
void ShowBookmarkNotice(Viewer& v, int number) {
  Program& program = v.program;
  std::vector<std::uint8_t> notice = screen::CodePage("   Könyvjelző ");
  if (number >= 10) notice.push_back('1');
  notice.push_back(static_cast<std::uint8_t>('0' + number % 10));
  const std::vector<std::uint8_t> set = screen::CodePage(" beállítva");
  notice.insert(notice.end(), set.begin(), set.end());
  notice.resize(kNoticeColumns, ' ');
  {
    screen::ScreenWrite guard(program);
    for (int c = 1; c <= kNoticeColumns; ++c)
      screen::PutCell(program, c, kStatusRow, notice[static_cast<std::size_t>(c - 1)],
                      program.settings.Scheme.BarColour);
  }
  v.noticeUntil = program.pc.Tick() + kNoticeTicks;
  program.pc.KeepTickingUntil(v.noticeUntil);
}

void ClearNotice(Viewer& v) {
  v.noticeUntil = -1;
  DrawStatusLine(v.program, v.hasPicture);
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
  int bookmark = 0;
  if (scan >= kScanCtrlF1 && scan <= kScanCtrlF10) {
    bookmark = scan - kScanCtrlF1 + 1;
  } else if (scan >= kScanShiftF1 && scan <= kScanShiftF10) {
    // Shift+F1..F10 set bookmarks too: desktops often take Ctrl+Fn.
    bookmark = scan - kScanShiftF1 + 1;
  }
  if (bookmark != 0) SetBookmark(v.program, bookmark, v.row, v.topLine);
  Redraw(v);
  if (bookmark != 0) ShowBookmarkNotice(v, bookmark);
  v.key = kNoKey;
}

// Without printing allowed "P" only beeps: the bell goes through the console at the top left
// corner, which draws nothing.
void Beep(Program& program) {
  program.pc.GotoXY(1, 1);
  program.pc.WriteChar(platform::kBell);
  program.pc.GotoXY(1, 1);
}

// The keys added to the viewer's own: help, search, and the steps between hits. True when the
// key was one of them; the page is then as it was, or shows the hit stepped to.
bool HandleAddedKey(Viewer& v, std::uint8_t scan) {
  if (scan == platform::kScanF1) {
    screen::ShowHelp(v.program, screen::HelpScreen::Viewer);
  } else if (scan == platform::kScanF3 && v.atHits) {
    StepToHit(v, SearchStep::Next);
  } else if (scan == platform::kScanShiftF3 && v.atHits) {
    StepToHit(v, SearchStep::Previous);
  } else if (scan == platform::kScanF3) {
    v.program.shell.RunSearch(v.program);
  } else {
    return false;
  }
  return true;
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
      screen::WaitForLeftRelease(program);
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
    screen::WaitForRightRelease(program);
    v.key = kKeyEsc;
  } else if (r == kStatusRow && (UpArrows(c) || DownArrows(c))) {
    Clamp(v, UpArrows(c) ? 1 : LastTopLine(program.archive.LineCount));
    Redraw(v);
    screen::WaitForRightRelease(program);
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
  const auto& shown = program.viewer;
  v.atHits = shown.SearchIndex >= 0 &&
             shown.SearchIndex < static_cast<int>(shown.SearchHits.size()) &&
             shown.SearchHits[static_cast<std::size_t>(shown.SearchIndex)].Row == row;
  v.topLine = std::min(startLine, program.archive.LineCount);
  // Only a damaged bookmark file gives a start line below 1; it starts at line 1 at once.
  if (v.topLine < 1) v.topLine = 1;

  DrawStatusLine(program, v.hasPicture);
  if (v.atHits) {
    ShowHitInPlace(v);
  } else {
    ShowPosition(program, v.topLine);
    DrawPage(program, v.topLine);
  }
  screen::DrawBuildError(program);

  do {
    program.viewer.ShownRow = row;
    program.viewer.ShownTopLine = v.topLine;
    v.key = program.pc.KeyPressed() ? program.pc.ReadKey() : kNoKey;
    if (v.noticeUntil >= 0 && (v.key != kNoKey || program.pc.Tick() >= v.noticeUntil)) {
      ClearNotice(v);
    }
    if (v.key == 0) {
      const std::uint8_t scan = program.pc.ReadKey();
      if (HandleAddedKey(v, scan)) {
        if (v.key == 0) v.key = kNoKey;
      } else {
        HandleExtendedKey(v, scan);
      }
    } else if (v.key == platform::kCtrlF) {
      program.shell.RunSearch(program);
    }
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
    // A rebuilt archive: the caller opens the article again from it, at this top line.
    if (archive::ArchiveRebuilt(program)) {
      program.viewer.ReloadAsked = true;
      program.viewer.ReloadTopLine = v.topLine;
      break;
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
  // The issue's name at the left and the title ending in column 80.
  std::array<std::uint8_t, 80> header{};
  header.fill(' ');
  const auto name = screen::IssueName(program);
  const std::size_t titleLength = std::min<std::size_t>(title.size(), header.size());
  const std::size_t nameLength = std::min(name.size(), header.size() - titleLength);
  std::copy_n(name.begin(), nameLength, header.begin());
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
