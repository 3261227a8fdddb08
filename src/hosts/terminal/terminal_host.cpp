// The host's output side: taking the terminal, signals, and presenting each changed frame.
#include "hosts/terminal/terminal_host.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "hosts/terminal/colours.h"
#include "hosts/terminal/picture_compose.h"
#include "hosts/terminal/signals.h"
#include "platform/safe_create.h"
#include "text/code_page.h"

namespace terminal {

namespace {

using platform::Clock;

constexpr std::string_view kFrameBegin = "\x1b[?2026h";  // synchronised output, where known
constexpr std::string_view kFrameEnd = "\x1b[?2026l";

std::chrono::milliseconds EscapeDelayFromEnvironment() {
  // ESCDELAY as curses programs know it; a short default, since Esc is a key the reader uses.
  int ms = 25;
  if (const char* value = std::getenv("ESCDELAY")) {
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    if (end != value && parsed >= 0) ms = static_cast<int>(std::min(parsed, 2000L));
  }
  return std::chrono::milliseconds(ms);
}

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

TerminalHost::TerminalHost(std::unique_ptr<TerminalSession> session, bool mouse,
                           GraphicsChoice graphics)
    : session_(std::move(session)),
      mouse_(mouse),
      decoder_(session_->Caps().keys),
      writer_(MakeWriterConfig(session_->Caps())),
      escapeDelay_(EscapeDelayFromEnvironment()),
      graphicsChoice_(graphics),
      environment_(GraphicsEnvironmentFromProcess()) {
  if (const char* path = std::getenv("VX11_TERMINAL_TRACE"); path && *path) {
    // Appended to as a plain file only, never through a link.
    const int fd =
        platform::OpenForAppending(AT_FDCWD, path, 0666, platform::AppendTarget::PlainFile);
    if (fd >= 0 && ::fcntl(fd, F_SETFL, O_APPEND) == 0) trace_ = ::fdopen(fd, "a");
    if (fd >= 0 && !trace_) ::close(fd);
  }
  session_->SetGiveUp([this] { return closePending_ || CloseSignalArrived(); });
  TakeTerminal();
  InstallSignalHandlers(session_->Fd(), session_->Original(), session_->ResetSequence());
  SetTerminalTaken(true);
  MeasureTerminal();
  if (AsksTerminal(graphicsChoice_, ImagesBuilt())) AskTerminal();
  ChooseGraphicsMode();
  if (trace_ && graphics_ == GraphicsMode::HalfBlock) std::fputs("graphics: halfblock\n", trace_);
}

TerminalHost::~TerminalHost() {
  DeleteImages();
  SetTerminalTaken(false);
  session_->GiveBack();
  session_->SetGiveUp(nullptr);
  RemoveSignalHandlers();
  if (trace_) {
    std::fprintf(trace_, "end: %llu bytes written\n",
                 static_cast<unsigned long long>(bytesWritten_));
    std::fclose(trace_);
  }
}

void TerminalHost::TakeTerminal() {
  session_->Take(mouse_);
  writer_.Forget();
  cursorOn_ = false;
  repaint_ = true;
}

void TerminalHost::MeasureTerminal() {
  size_ = session_->Size();
  origin_ = CentrePage(size_.width, size_.height);
  repaint_ = true;
}

void TerminalHost::HandleSignals() {
  if (!SignalsArrived()) return;
  const SignalsSeen seen = TakeSignals();
  if (seen.close) closePending_ = true;
  if (seen.suspend) {
    DeleteImages();
    SetTerminalTaken(false);
    session_->GiveBack();
    ::raise(SIGSTOP);  // stopped here until continued
    TakeTerminal();
    SetTerminalTaken(true);
    MeasureTerminal();
  } else if (seen.resume) {
    TakeTerminal();  // the shell may have changed the terminal's modes meanwhile
    MeasureTerminal();
  }
  if (seen.resize) MeasureTerminal();
}

bool TerminalHost::TooSmall(const platform::Pc& pc) const {
  return !pc.IsGraphicsMode() && (size_.width < kPageColumns || size_.height < kPageRows);
}

void TerminalHost::Present(const platform::Pc& pc) {
  HandleSignals();
  // Nothing more is drawn once the run is to end: the terminal may not be taking output.
  if (session_->Gone() || closePending_) return;
  // The terminal's own bell (or its visual flash, as the user set it up).
  if (input_.BellRang(pc) > 0) session_->Write("\a");
  if (!repaint_ && pc.Version() == drawnVersion_) return;
  Draw(pc);
}

void TerminalHost::Draw(const platform::Pc& pc) {
  drawnVersion_ = pc.Version();
  if (target_.width != size_.width || target_.height != size_.height) {
    target_ = Grid(size_.width, size_.height);
  }
  const bool graphics = pc.IsGraphicsMode();
  const bool image = graphics && graphics_ != GraphicsMode::HalfBlock;
  const bool tooSmall = TooSmall(pc);
  std::string out;
  if (imageShown_ && !image) {
    // Out of the picture: kitty's image is deleted; the whole page is drawn over a sixel.
    if (graphics_ == GraphicsMode::Kitty) out += kKittyDeleteImages;
    imageShown_ = false;
    repaint_ = true;
  }
  if (image) {
    // Black cells under the image, which is drawn over them.
    std::fill(target_.cells.begin(), target_.cells.end(),
              Cell{U' ', kDefaultColour, RgbColour(0, 0, 0), 0});
  } else if (graphics) {
    ComposePicture(pc.GraphicsMemory(), pc.Dac(), CellAspect(), target_);
  } else if (tooSmall) {
    ComposeTooSmall(target_);
  } else {
    const int pointer = pc.MousePointerShown() ? platform::MouseCell(pc.MouseX(), pc.MouseY()) : -1;
    ComposeTextPage(pc.TextPage(), pointer, origin_, target_);
  }

  if (repaint_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_ = Grid(size_.width, size_.height);
    writer_.Forget();
    repaint_ = false;
    imageShown_ = false;  // a clear takes sixels and kitty's images alike
  }
  std::string cells;
  writer_.Update(shown_, target_, cells);
  if (image) cells += ImageUpdate(pc);
  const bool wantCursor = !graphics && !tooSmall && pc.CursorVisible();
  if (out.empty() && cells.empty() && !wantCursor && !cursorOn_) return;

  const TerminalCaps& caps = session_->Caps();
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
  if (!session_->Write(frame) && !session_->Gone()) repaint_ = true;
  bytesWritten_ += frame.size();
  if (trace_) {
    const char* kind = !graphics                          ? (tooSmall ? "notice" : "text")
                       : graphics_ == GraphicsMode::Sixel ? "sixel picture"
                       : graphics_ == GraphicsMode::Kitty ? "kitty picture"
                                                          : "picture";
    if (inputTime_) {
      const auto us =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *inputTime_);
      std::fprintf(trace_, "frame %zu bytes, %s, %lld us after input\n", frame.size(), kind,
                   static_cast<long long>(us.count()));
    } else {
      std::fprintf(trace_, "frame %zu bytes, %s\n", frame.size(), kind);
    }
    std::fflush(trace_);
  }
  inputTime_.reset();
}

}  // namespace terminal
