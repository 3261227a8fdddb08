// The terminal host: taking the terminal and giving it back, signals, the start's questions,
// and the wait in ppoll().
#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>

#include "hosts/terminal/colour_query.h"
#include "hosts/terminal/signals.h"

namespace terminal {

namespace {

using platform::Clock;

constexpr auto kAnswerWait = std::chrono::milliseconds(100);

timespec Timeout(Clock::duration left) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(left, Clock::duration::zero()))
          .count();
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

TerminalHost::TerminalHost(std::unique_ptr<TerminalSession> session, bool mouse,
                           GraphicsChoice graphics, std::optional<ColourDepth> colours)
    : session_(std::move(session)),
      mouse_(mouse),
      output_(session_->Caps(), trace_),
      pictures_(graphics, trace_),
      input_(session_->Caps().keys, trace_) {
  session_->SetGiveUp([this] { return closePending_ || CloseSignalArrived(); });
  TakeTerminal();
  InstallSignalHandlers(session_->Fd(), session_->Original(), session_->ResetSequence());
  SetTerminalTaken(true);
  MeasureTerminal();
  if (colours) output_.SetDepth(*colours);
  asksColours_ = !colours && output_.Depth() != ColourDepth::TrueColour;
  if (pictures_.AsksTerminal() || asksColours_) AskTerminal();
  if (pictures_.ChooseMode()) output_.Repaint();
  if (!pictures_.DrawsImages()) trace_.Graphics(GraphicsModeName(GraphicsMode::HalfBlock));
}

TerminalHost::~TerminalHost() {
  GiveBackTerminal();
  session_->SetGiveUp(nullptr);
  RemoveSignalHandlers();
}

void TerminalHost::TakeTerminal() {
  session_->Take(mouse_);
  output_.Forget();
}

void TerminalHost::GiveBackTerminal() {
  const std::string leave = pictures_.LeaveImage() + output_.GiveBackTitle();
  if (!leave.empty()) session_->Write(leave);
  SetTerminalTaken(false);
  session_->GiveBack();
}

void TerminalHost::MeasureTerminal() { output_.Measure(session_->Size()); }

void TerminalHost::HandleSignals() {
  if (!SignalsArrived()) return;
  const SignalsSeen seen = TakeSignals();
  if (seen.close) closePending_ = true;
  if (seen.suspend) {
    GiveBackTerminal();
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

void TerminalHost::AskTerminal() {
  std::string questions;
  if (asksColours_) questions += kColourQuestions;
  questions +=
      pictures_.AsksTerminal() ? TerminalPictures::kQuestions : TerminalPictures::kLastQuestion;
  if (!session_->Write(questions)) return;
  const auto end = Clock::now() + kAnswerWait;
  while (!pictures_.Answered() && !session_->Gone() && !closePending_) {
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero()) break;
    const timespec timeout = Timeout(left);
    pollfd fd{session_->Fd(), POLLIN, 0};
    if (::ppoll(&fd, 1, &timeout, nullptr) > 0 && fd.revents != 0) ReadInput();
    // Keys typed meanwhile stay queued for the reader.
    for (const TerminalReport& report : input_.TakeReports()) TakeReport(report);
  }
}

void TerminalHost::ReadInput() {
  if (input_.Read(session_->Fd())) return;
  session_->MarkGone();  // the terminal hung up
  closePending_ = true;
}

void TerminalHost::TakeReport(const TerminalReport& report) {
  if (asksColours_) output_.SetDepth(DepthFromAnswer(output_.Depth(), report));
  if (pictures_.TakeReport(report)) output_.Repaint();
}

bool TerminalHost::TakeEvents(platform::Pc& pc) {
  const TerminalSize& size = output_.Size();
  const PointerMap map{output_.Origin(), pictures_.ShownArea(size)};
  EventsTaken taken = input_.TakeEvents(pc, map, output_.TooSmall(pc));
  for (const TerminalReport& report : taken.reports) TakeReport(report);
  if (taken.closeAsked) {
    closePending_ = true;
    pc.RequestClose();
  }
  return taken.gave;
}

void TerminalHost::Present(const platform::Pc& pc) {
  HandleSignals();
  // Nothing more is drawn once the run is to end: the terminal may not be taking output.
  if (session_->Gone() || closePending_) return;
  // The terminal's own bell (or its visual flash, as the user set it up).
  if (input_.Rules().BellRang(pc) > 0) session_->Write("\a");
  output_.Present(pc, pictures_, *session_);
}

void TerminalHost::SendRest(const platform::Pc& pc) {
  // The frame put off meanwhile is drawn as soon as the last one is out, the newest picture.
  if (session_->Flush() && output_.Owed()) Present(pc);
}

void TerminalHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  HandleSignals();
  if (closePending_) {
    pc.RequestClose();
    return;
  }
  hosts::InputRules& rules = input_.Rules();
  if (rules.StartWait(pc, Clock::now(), TakeEvents(pc))) return;

  // The terminal blinks and shows the cursor itself: once the reader only waits for input,
  // nothing here changes before input comes.
  const hosts::Wake wake = rules.Plan(pc, deadline, nullptr);
  std::optional<Clock::time_point> wakeAt;
  if (wake.kind != hosts::WakeKind::InputOnly) wakeAt = wake.at;
  if (const auto escape = input_.EscapeDeadline()) {
    wakeAt = wakeAt ? std::min(*wakeAt, *escape) : *escape;
  }
  timespec timeout{};
  if (wakeAt) timeout = Timeout(*wakeAt - Clock::now());
  // While a frame is still on its way, the wait also wakes when the terminal takes more.
  const short out = session_->Unsent() ? POLLOUT : 0;
  pollfd fds[2] = {{session_->Fd(), static_cast<short>(POLLIN | out), 0},
                   {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = (fds[1].fd >= 0 && !session_->Gone()) ? 2 : 1;
  if (session_->Gone()) fds[0].fd = -1;
  const int ready = ::ppoll(fds, count, wakeAt ? &timeout : nullptr, nullptr);
  if (ready > 0 && (fds[0].revents & ~POLLOUT) != 0) ReadInput();
  if (ready > 0 && (fds[0].revents & POLLOUT) != 0) SendRest(pc);
  input_.ExpireEscape(Clock::now());
  HandleSignals();
  if (closePending_) {
    pc.RequestClose();
    return;
  }
  rules.EndWait(pc, Clock::now(), TakeEvents(pc));
}

}  // namespace terminal
