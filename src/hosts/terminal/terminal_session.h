// The real terminal: opening it, raw mode and the alternate screen, its size, and writes.
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_caps.h"

namespace terminal {

struct TerminalSize {
  int width = 80;
  int height = 25;
  double cellAspect = 2.0;  // a cell's height over its width, when the terminal reports pixels
  int cellWidth = 0;        // a cell's size in pixels; 0 when the terminal does not report it
  int cellHeight = 0;
};

class TerminalSession {
 public:
  // Opens the controlling terminal (or standard input and output when they are one) and reads
  // its description; none, with a message, when there is no usable terminal.
  static std::unique_ptr<TerminalSession> Open(std::string& error);
  // A session that only writes to `fd` (not owned), a pipe or socket in place of a terminal.
  static std::unique_ptr<TerminalSession> ForOutput(int fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Raw input (no echo, no signals from keys, no flow control), the alternate screen, keypad
  // keys as described, no autowrap, cursor hidden; with `mouse`, SGR mouse reports of presses,
  // releases and drags.
  void Take(bool mouse);
  // Everything back as it was found. Safe to call when not taken.
  void GiveBack();
  bool Taken() const { return taken_; }

  int Fd() const { return fd_; }
  const termios& Original() const { return original_; }  // the settings found at the start
  const TerminalCaps& Caps() const { return caps_; }
  TerminalSize Size() const;

  // Writes all of `bytes`, waiting in poll() while the terminal holds its output off (flow
  // control, a stopped pane). Once `giveUp` says so (the reader is asked to close), the rest
  // gets kGiveUpGrace more and is then left unwritten, so a blocked terminal never keeps the
  // reader from ending. False when not all was written; no more writes once the terminal is
  // gone. What an earlier Send left unsent goes first.
  bool Write(std::string_view bytes);
  // Writes what the terminal takes now of what is left unsent and then of `bytes`, never
  // waiting; the rest stays unsent until the next Send, Flush or Write. False once gone.
  bool Send(std::string_view bytes);
  // Writes more of what is left unsent, never waiting; whether nothing is left.
  bool Flush() { return Send({}) && unsent_.empty(); }
  // Some of the last frame has not reached the terminal yet.
  bool Unsent() const { return !gone_ && !unsent_.empty(); }
  void SetGiveUp(std::function<bool()> giveUp) { giveUp_ = std::move(giveUp); }

  static constexpr auto kGiveUpGrace = std::chrono::milliseconds(1500);
  // Larger sizes are taken as this much: what the host allocates stays bounded.
  static constexpr int kMostColumns = 1024;
  static constexpr int kMostRows = 512;
  bool Gone() const { return gone_; }
  void MarkGone() { gone_ = true; }

  // The bytes that give the terminal back (also what the crash handler writes).
  std::string ResetSequence() const;

 private:
  TerminalSession(int fd, bool ownsFd, TerminalCaps caps, const termios& original);
  bool WriteWaiting(std::string_view bytes);

  int fd_;
  bool ownsFd_;
  TerminalCaps caps_;
  termios original_;
  bool taken_ = false;
  bool mouse_ = false;
  bool gone_ = false;
  int originalFlags_ = -1;
  bool stuck_ = false;  // a write gave up after its grace
  std::function<bool()> giveUp_;
  std::string unsent_;  // what Send could not write yet, in order
};

}  // namespace terminal
