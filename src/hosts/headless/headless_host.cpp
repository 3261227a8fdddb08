// Feeding script commands into the Pc whenever the reader asks for input, in virtual time.
#include "hosts/headless/headless_host.h"

#include <signal.h>

#include <array>
#include <csignal>
#include <cstdio>

#include "platform/halt.h"

namespace headless {

namespace {

// The requests to end a run: each ends it as "LOGOUT" does, at the reader's next wait, so a save
// under way is finished (or undone) and leaves no temporary file.
constexpr std::array<int, 3> kCloseSignals = {SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t gCloseAsked = 0;

void NoteClose(int) { gCloseAsked = 1; }

}  // namespace

HeadlessHost::HeadlessHost(std::vector<Command> commands) : commands_(std::move(commands)) {
  struct sigaction action {};
  action.sa_handler = NoteClose;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
    ::sigaction(kCloseSignals[i], &action, &previous_[i]);
  }
}

HeadlessHost::~HeadlessHost() {
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
    ::sigaction(kCloseSignals[i], &previous_[i], nullptr);
  }
}

void HeadlessHost::WaitForInput(platform::Pc& pc, platform::Deadline deadline) {
  const platform::WaitKind kind = pc.CurrentWait();
  const auto letTimePass = [&] {
    if (deadline > now_) now_ = deadline;
  };
  if (gCloseAsked != 0) {
    pc.RequestClose();
    return letTimePass();
  }
  // A retrace wait takes no command: time moves on to the next tick. A click's release comes
  // then at the latest, as a button is up long before a fade ends: the click that ends a
  // picture is not seen again by the menu behind it.
  if (kind == platform::WaitKind::None) {
    if (pendingRelease_) {
      pc.SetMouseButton(*pendingRelease_, false);
      pendingRelease_.reset();
    }
    return letTimePass();
  }
  if (kind == platform::WaitKind::Poll) {
    // While a key is waiting or a button change is unseen, the next command waits, so that a
    // dump shows the screen after the earlier input was handled. A poll loop that goes a whole
    // tick without taking them (one that only waits for a button's release) gets the next
    // command all the same.
    const bool pending = pc.KeyWaiting() || pc.MouseChangeUnseen();
    if (pending && !pendingForATick_) {
      pendingForATick_ = true;
      return letTimePass();
    }
    pendingForATick_ = false;
    // Input the program has just taken gets one tick to be acted on: a poll right after a key
    // was read (the menu asks the mouse before it acts on Enter) or after a press was seen
    // (a pass that asks for each button in turn finds it whichever it asks first) takes no
    // command yet. A blocking key read needs no such pause: it means all was handled.
    if (settle_ && !pending) {
      settle_ = false;
      return letTimePass();
    }
  }
  settle_ = false;
  if (waitUntil_) {
    if (*waitUntil_ > now_) {
      now_ = std::min(deadline, *waitUntil_);
      return;
    }
    waitUntil_.reset();
  }
  if (pendingRelease_) {
    pc.SetMouseButton(*pendingRelease_, false);
    pendingRelease_.reset();
    settle_ = true;
    return;
  }
  while (next_ < commands_.size()) {
    const Command& command = commands_[next_++];
    if (const auto* key = std::get_if<KeyCommand>(&command)) {
      pc.PushKey(key->key);
      settle_ = true;
      return;
    }
    if (const auto* move = std::get_if<MoveCommand>(&command)) {
      const platform::MousePoint place = platform::CellToMouse(move->column - 1, move->row - 1);
      pc.MoveMouse(place.x, place.y);
      continue;
    }
    if (const auto* button = std::get_if<ButtonCommand>(&command)) {
      if (!pc.MousePresent()) continue;
      pc.SetMouseButton(button->button, button->down);
      settle_ = true;
      return;
    }
    if (const auto* click = std::get_if<ClickCommand>(&command)) {
      if (!pc.MousePresent()) continue;
      const platform::MousePoint place = platform::CellToMouse(click->column - 1, click->row - 1);
      pc.MoveMouse(place.x, place.y);
      pc.SetMouseButton(click->button, true);
      pendingRelease_ = click->button;
      settle_ = true;
      return;
    }
    if (const auto* wait = std::get_if<WaitCommand>(&command)) {
      waitUntil_ = now_ + std::chrono::milliseconds(wait->milliseconds);
      now_ = std::min(deadline, *waitUntil_);
      return;
    }
    if (const auto* dump = std::get_if<DumpCommand>(&command)) {
      RunDump(pc, *dump);
      continue;
    }
  }
  std::fprintf(stderr, "vx11: the script is used up while the program waits for input\n");
  throw platform::Halt{platform::HaltKind::ScriptExhausted, 125};
}

bool HeadlessHost::RunDump(const platform::Pc& pc, const DumpCommand& dump) {
  if (WriteDump(pc, dump.kind, dump.path)) return true;
  std::fprintf(stderr, "vx11: cannot write %s\n", dump.path.c_str());
  failed_ = true;
  return false;
}

void HeadlessHost::Finish(const platform::Pc& pc) {
  while (next_ < commands_.size()) {
    if (const auto* dump = std::get_if<DumpCommand>(&commands_[next_])) RunDump(pc, *dump);
    ++next_;
  }
}

}  // namespace headless
