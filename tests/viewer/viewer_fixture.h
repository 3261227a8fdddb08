// Shared set-up for the viewer tests: an article of numbered lines loaded straight into a
// program, the viewer run on a script, and readings of the status line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "program.h"
#include "screen/mouse.h"
#include "screen/screen_fixture.h"
#include "screen/text_page.h"
#include "support/test_machine.h"
#include "viewer/viewer.h"

namespace testsupport {

inline std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// "Line 0001", "Line 0002", ...: row 2 of the page names the top line.
inline std::string NumberedLine(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "Line " + digits;
}

inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(NumberedLine(n));
  return lines;
}

// Puts the lines in the article list as the loader leaves them, and the blank line in place.
inline void LoadLines(Program& program, const std::vector<std::string>& lines) {
  auto& archive = program.archive;
  archive.LineStore.clear();
  archive::TextLine* previous = nullptr;
  for (const std::string& text : lines) {
    archive::TextLine& line = archive.LineStore.emplace_back();
    line.Text.Assign(Bytes(text));
    if (previous) previous->Next = &line;
    previous = &line;
  }
  archive.FirstLine = archive.LineStore.empty() ? nullptr : &archive.LineStore.front();
  archive.LineCount = static_cast<std::int16_t>(archive.LineStore.size());
  program.shell.BlankLine.Text.Assign(Bytes(std::string(80, ' ')));
  program.shell.BlankLine.Next = nullptr;
}

// How a run of the viewer ended.
struct ViewerEnd {
  bool returned = false;                   // the viewer left by itself
  std::optional<platform::HaltKind> halt;  // or the run ended under it
  int code = 0;
};

struct ViewerCall {
  std::uint8_t printable = 1;
  std::uint8_t row = 1;
  std::int16_t startLine = 1;
  std::string title = "Test article";
  std::string pictureName;
};

inline ViewerEnd RunViewer(Program& program, const ViewerCall& call) {
  ViewerEnd end;
  try {
    viewer::ViewArticle(program, call.printable, call.row, call.startLine, Bytes(call.title),
                        Bytes(call.pictureName));
    end.returned = true;
  } catch (const platform::Halt& halt) {
    end.halt = halt.kind;
    end.code = halt.code;
  }
  return end;
}

// A colour page with the test scheme and the mouse driver reset and its pointer shown.
inline void PrepareViewer(Program& program, int lineCount, bool mouse = true) {
  UseTestScheme(program);
  if (mouse) {
    screen::ResetMouse(program);
    screen::ShowMouse(program);
  }
  LoadLines(program, NumberedLines(lineCount));
}

// The line number the status line shows (columns 64..67), and the percentage (74..76).
inline std::string ShownLine(const Program& program) { return RowText(program, 25, 64, 67); }
inline std::string ShownPercent(const Program& program) { return RowText(program, 25, 74, 76); }
inline int ShownTopLine(const Program& program) { return std::stoi(ShownLine(program)); }

}  // namespace testsupport
