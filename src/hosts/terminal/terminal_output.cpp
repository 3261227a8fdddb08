// Composing each frame for the terminal and writing only what changed.
#include "hosts/terminal/terminal_output.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/picture_compose.h"
#include "platform/mouse_space.h"
#include "text/code_page.h"

namespace terminal {

namespace {

constexpr std::string_view kFrameBegin = "\x1b[?2026h";  // synchronised output, where known
constexpr std::string_view kFrameEnd = "\x1b[?2026l";

WriterConfig MakeWriterConfig(const TerminalCaps& caps) {
  WriterConfig config;
  const char* colorterm = std::getenv("COLORTERM");
  config.depth = DetectColourDepth(colorterm ? colorterm : "", caps.colourCount, caps.rgb);
  config.scrollRegion = caps.scrollRegion;
  config.scrollUp = caps.scrollUp;
  config.scrollDown = caps.scrollDown;
  for (char32_t ch : text::kCodePage) {
    const int width = ::wcwidth(static_cast<wchar_t>(ch));
    if (ch >= 0x80 && (width == 0 || width == 2)) config.uncertainWidth.insert(ch);
  }
  return config;
}

}  // namespace

TerminalOutput::TerminalOutput(const TerminalCaps& caps, FrameTrace& trace)
    : writer_(MakeWriterConfig(caps)), trace_(trace) {}

void TerminalOutput::Measure(const TerminalSize& size) {
  size_ = size;
  origin_ = CentrePage(size_.width, size_.height);
  repaint_ = true;
}

void TerminalOutput::Forget() {
  writer_.Forget();
  cursorOn_ = false;
  repaint_ = true;
}

bool TerminalOutput::TooSmall(const platform::Pc& pc) const {
  return !pc.IsGraphicsMode() && (size_.width < kPageColumns || size_.height < kShortRows);
}

std::string TerminalOutput::TitleUpdate(const platform::Pc& pc, bool tooSmall) {
  std::string out;
  const bool titleRowHidden = !tooSmall && origin_.top < 0;
  if (!titleRowHidden) {
    if (titleSaved_) out += kRestoreTitle;  // the user's own title again
    titleSaved_ = false;
    title_.reset();
    return out;
  }
  std::string title = PageTitle(pc.TextPage());
  if (title_ == title) return out;
  if (!titleSaved_) out += kSaveTitle;
  titleSaved_ = true;
  out += "\x1b]2;" + title + "\a";
  title_ = std::move(title);
  return out;
}

std::string TerminalOutput::GiveBackTitle() {
  const bool saved = titleSaved_;
  titleSaved_ = false;
  title_.reset();
  return saved ? std::string(kRestoreTitle) : std::string();
}

void TerminalOutput::Present(const platform::Pc& pc, TerminalPictures& pictures,
                             TerminalSession& session) {
  if (!repaint_ && !owed_ && pc.Version() == drawnVersion_) return;
  if (session.Unsent() && !session.Flush()) {
    // Skipping a frame is safe: the next one is drawn against what the terminal shows.
    owed_ = true;
    trace_.PutOff();
    return;
  }
  owed_ = false;
  Draw(pc, pictures, session);
}

void TerminalOutput::Draw(const platform::Pc& pc, TerminalPictures& pictures,
                          TerminalSession& session) {
  drawnVersion_ = pc.Version();
  if (target_.width != size_.width || target_.height != size_.height) {
    target_ = Grid(size_.width, size_.height);
  }
  const bool graphics = pc.IsGraphicsMode();
  const bool image = graphics && pictures.DrawsImages();
  const bool tooSmall = TooSmall(pc);
  std::string out;
  if (pictures.ImageShown() && !image) {
    // Out of the picture: kitty's image is deleted; the whole page is drawn over a sixel.
    out += pictures.LeaveImage();
    repaint_ = true;
  }
  if (image) {
    // Black cells under the image, which is drawn over them.
    std::fill(target_.cells.begin(), target_.cells.end(),
              Cell{U' ', kDefaultColour, RgbColour(0, 0, 0), 0});
  } else if (graphics) {
    ComposePicture(
        pc.GraphicsMemory(), pc.Dac(), pictures.CellAspect(size_), target_,
        writer_.Depth() == ColourDepth::Ansi8 ? HalfBlockColours::Eight : HalfBlockColours::Any);
  } else if (tooSmall) {
    ComposeTooSmall(target_);
  } else {
    const int pointer = pc.MousePointerShown() ? platform::MouseCell(pc.MouseX(), pc.MouseY()) : -1;
    ComposeTextPage(pc.TextPage(), pointer, origin_, target_);
  }
  if (!graphics) out += TitleUpdate(pc, tooSmall);

  if (repaint_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_ = Grid(size_.width, size_.height);
    writer_.Forget();
    repaint_ = false;
    pictures.Cleared();
  }
  std::string cells;
  writer_.Update(shown_, target_, cells);
  if (image) cells += pictures.ImageUpdate(pc, size_, writer_);
  // On the title row of a 24-row terminal the cursor has nowhere to show.
  const bool wantCursor =
      !graphics && !tooSmall && pc.CursorVisible() && origin_.top + pc.CursorRow() - 1 >= 0;
  if (out.empty() && cells.empty() && !wantCursor && !cursorOn_) return;

  const TerminalCaps& caps = session.Caps();
  std::string frame(kFrameBegin);
  frame += out;
  if (cursorOn_ && !cells.empty()) {
    frame += caps.hideCursor;
    cursorOn_ = false;
  }
  frame += cells;
  if (wantCursor) {
    const std::size_t before = frame.size();
    writer_.MoveTo(origin_.left + pc.CursorColumn() - 1, origin_.top + pc.CursorRow() - 1, frame);
    if (!cursorOn_) {
      frame += caps.showCursor;
      cursorOn_ = true;
    } else if (frame.size() == before && out.empty() && cells.empty()) {
      return;  // nothing changed at all
    }
  } else if (cursorOn_) {
    frame += caps.hideCursor;
    cursorOn_ = false;
  }
  frame += kFrameEnd;
  // A frame the terminal did not take whole (its output held off while the reader was asked
  // to close) leaves the screen unknown: the next one draws it all.
  // A picture's frame goes without waiting (what the terminal cannot take yet stays queued);
  // text is written whole.
  const bool written = graphics ? session.Send(frame) : session.Write(frame);
  if (!written && !session.Gone()) repaint_ = true;
  const std::string_view kind = !graphics ? (tooSmall ? "notice" : "text")
                                : pictures.Mode() == GraphicsMode::Sixel ? "sixel picture"
                                : pictures.Mode() == GraphicsMode::Kitty ? "kitty picture"
                                                                         : "picture";
  trace_.Frame(frame.size(), kind);
}

}  // namespace terminal
