// Signals while the reader owns the terminal: requests to end, resizes, suspension, and a
// best-effort restore of the terminal when the program crashes.
#pragma once

#include <termios.h>

#include <string>

namespace terminal {

struct SignalsSeen {
  bool close = false;    // SIGTERM, SIGHUP, SIGINT: end the run as "LOGOUT" does
  bool resize = false;   // SIGWINCH
  bool suspend = false;  // SIGTSTP: give the terminal back and stop
  bool resume = false;   // SIGCONT: take the terminal again
};

// Installs the handlers (one set per process). `resetSequence` and `original` are what a crash
// handler writes and sets before the signal takes its default course.
void InstallSignalHandlers(int ttyFd, const termios& original, const std::string& resetSequence);
void RemoveSignalHandlers();

// Whether the crash handler is to restore the terminal (false while it is given back).
void SetTerminalTaken(bool taken);

// Readable when a signal has come; a poll on it wakes the host.
int SignalWakeFd();

// Whether a signal has come since the last take: a cheap test for every poll.
bool SignalsArrived();

// Whether a request to end (SIGTERM, SIGHUP, SIGINT) has come and not been taken yet.
bool CloseSignalArrived();

// Takes the signals seen since the last call.
SignalsSeen TakeSignals();

}  // namespace terminal
