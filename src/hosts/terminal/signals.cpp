// Signal handlers that only set flags and wake the host's poll, and the crash restore.
#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace terminal {

namespace {

volatile sig_atomic_t gClose = 0;
volatile sig_atomic_t gResize = 0;
volatile sig_atomic_t gSuspend = 0;
volatile sig_atomic_t gResume = 0;
volatile sig_atomic_t gTaken = 0;
volatile sig_atomic_t gAny = 0;  // any of the flags above set since the last take
int gWakePipe[2] = {-1, -1};
int gTtyFd = -1;
termios gOriginal{};
std::array<char, 512> gReset{};
std::size_t gResetLength = 0;
std::vector<char> gAltStack;

constexpr int kRequestSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
struct sigaction gPrevious[64];

void Wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gWakePipe[1], &byte, 1);
  errno = saved;
}

void OnRequest(int sig) {
  switch (sig) {
    case SIGWINCH:
      gResize = 1;
      break;
    case SIGTSTP:
      gSuspend = 1;
      break;
    case SIGCONT:
      gResume = 1;
      break;
    default:
      gClose = 1;
      break;
  }
  gAny = 1;
  Wake();
}

void OnCrash(int sig) {
  if (gTaken && gTtyFd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(gTtyFd, gReset.data(), gResetLength);
    ::tcsetattr(gTtyFd, TCSANOW, &gOriginal);
    gTaken = 0;
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action once this handler returns
}

}  // namespace

void InstallSignalHandlers(int ttyFd, const termios& original, const std::string& resetSequence) {
  gTtyFd = ttyFd;
  gOriginal = original;
  gResetLength = std::min(resetSequence.size(), gReset.size());
  std::memcpy(gReset.data(), resetSequence.data(), gResetLength);
  if (gWakePipe[0] < 0 && ::pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    gWakePipe[0] = gWakePipe[1] = -1;
  }
  gAny = 0;
  gClose = 0;
  gResize = 0;
  gSuspend = 0;
  gResume = 0;

  // A stack of its own, so that a stack overflow still reaches the crash handler.
  gAltStack.assign(1 << 16, 0);
  stack_t stack{};
  stack.ss_sp = gAltStack.data();
  stack.ss_size = gAltStack.size();
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnRequest;
  for (int sig : kRequestSignals) ::sigaction(sig, &action, &gPrevious[sig]);
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  action.sa_handler = OnCrash;
  for (int sig : kCrashSignals) ::sigaction(sig, &action, &gPrevious[sig]);
}

void RemoveSignalHandlers() {
  for (int sig : kRequestSignals) ::sigaction(sig, &gPrevious[sig], nullptr);
  for (int sig : kCrashSignals) ::sigaction(sig, &gPrevious[sig], nullptr);
  stack_t stack{};
  stack.ss_flags = SS_DISABLE;
  ::sigaltstack(&stack, nullptr);
  gTaken = 0;
}

void SetTerminalTaken(bool taken) { gTaken = taken ? 1 : 0; }

int SignalWakeFd() { return gWakePipe[0]; }

bool SignalsArrived() { return gAny != 0; }

bool CloseSignalArrived() { return gClose != 0; }

SignalsSeen TakeSignals() {
  char buffer[64];
  while (gWakePipe[0] >= 0 && ::read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
  // The flags are read and cleared with the signals held back, so that none is lost between.
  sigset_t block, previous;
  sigemptyset(&block);
  for (int sig : kRequestSignals) sigaddset(&block, sig);
  ::sigprocmask(SIG_BLOCK, &block, &previous);
  SignalsSeen seen;
  seen.close = gClose != 0;
  seen.resize = gResize != 0;
  seen.suspend = gSuspend != 0;
  seen.resume = gResume != 0;
  gClose = 0;
  gResize = 0;
  gSuspend = 0;
  gResume = 0;
  gAny = 0;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return seen;
}

}  // namespace terminal
