// LPT1's sink: a file the bytes are appended to, or a command each printout is piped to. Every
// wait on it is bounded, and a signal ends it, so a printer that blocks cannot hold the reader.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/safe_create.h"
#include "platform/save_folders.h"
#include "text/code_page.h"

extern char** environ;

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

// The most of a command's standard error that is kept: its first lines say what went wrong.
constexpr std::size_t kCommandErrorBytes = 4096;

std::string Reason() { return std::strerror(errno); }

int MillisecondsLeft(Steady::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until `pid` has ended or the deadline passed; true when it ended and was reaped, with
// its wait status in `status`. A signal ends the wait early, so that a request to close is heard.
bool WaitForExit(pid_t pid, Steady::time_point deadline, int& status) {
  if (::waitpid(pid, &status, WNOHANG) == pid) return true;
#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, MillisecondsLeft(deadline));
    ::close(pidfd);
    return ready > 0 && ::waitpid(pid, &status, WNOHANG) == pid;
  }
#endif
  // Without process descriptors: look again every 10 ms, sleeping in between.
  while (Steady::now() < deadline) {
    const timespec pause{0, 10'000'000};
    if (::nanosleep(&pause, nullptr) != 0) return false;
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
  }
  return false;
}

// Where the controls the printout itself writes begin: the CR, LF and form feeds that end each
// write (a line's end, a page's). Before them every byte is text, a code below 20h too: in
// UTF-8 it is the code page's picture for it, as on the screen, so that an article's ESC or BEL
// never reaches a terminal that shows the printout as a control.
std::size_t PrintoutsOwnControls(std::span<const std::uint8_t> data) {
  std::size_t end = data.size();
  while (end > 0 && (data[end - 1] == '\r' || data[end - 1] == '\n' || data[end - 1] == '\f')) {
    --end;
  }
  return end;
}

}  // namespace

Printer::Printer(PrinterConfig config, const std::filesystem::path& directory, SaveFolders* saves)
    : config_(std::move(config)), saves_(saves) {
  if (!config_.target.empty() && config_.target.front() == '|') {
    piped_ = true;
  } else if (!config_.target.empty()) {
    path_ = std::filesystem::path(config_.target);
    inIssueFolder_ = path_.is_relative();
    if (inIssueFolder_) path_ = directory / path_;
  }
}

Printer::~Printer() {
  EndPrintout();
  for (pid_t pid : stragglers_) {
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, WNOHANG);
  }
}

bool Printer::StartCommand() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    Lose("the printer command " + CommandName() + " could not be started (" + Reason() + ")");
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The printout on standard input; what the command says goes nowhere, so that it never
  // reaches the screen the reader draws.
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Its standard error is kept to tell why a printout failed: in a file of a fixed size, sealed
  // so that it cannot grow (what goes past the end is lost), never on the screen.
  childErrors_ = ::memfd_create("vx11-printer-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (childErrors_ >= 0 &&
      (::ftruncate(childErrors_, kCommandErrorBytes) != 0 ||
       ::fcntl(childErrors_, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)) {
    ::close(childErrors_);
    childErrors_ = -1;
  }
  if (childErrors_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, childErrors_, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // A session (or at least a process group) of its own: the command has no way to the terminal
  // the reader draws on, gets none of its signals, and one that outstays its welcome is ended
  // with its children. The signals the reader ignores or holds are the command's again.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;
#else
  posix_spawnattr_setpgroup(&attributes, 0);
  flags |= POSIX_SPAWN_SETPGROUP;
#endif
  posix_spawnattr_setflags(&attributes, flags);
  // The command is the user's own, from the command line; nothing read from a file reaches it.
  char shell[] = "/bin/sh";
  char dashC[] = "-c";
  std::string command = config_.target.substr(1);
  char* argv[] = {shell, dashC, command.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    if (childErrors_ >= 0) ::close(childErrors_);
    childErrors_ = -1;
    errno = spawned;
    Lose("the printer command " + CommandName() + " could not be started (" + Reason() + ")");
    return false;
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  child_ = pid;
  return true;
#endif
}

bool Printer::OpenSink() {
  if (fd_ >= 0) return true;
  ReapStragglers();
  if (piped_) return StartCommand();
  errno = 0;
  if (path_.empty()) {
    // The default printout: a plain file only, wherever it can be kept.
    fd_ = saves_ ? saves_->OpenForAppend("VX11.PRN") : -1;
    if (fd_ < 0) {
      Lose("VX11.PRN could be written neither in the issue folder nor in the state folder" +
           (errno != 0 ? " (" + Reason() + ")" : std::string()));
    }
  } else {
    // A file named on the command line is the user's own choice: a device or a pipe too. A
    // pipe without a reader is a printer that is off. A name in the issue folder is never
    // followed through a link there; a full path may be one.
    fd_ =
        OpenForAppending(AT_FDCWD, path_.c_str(), 0666,
                         inIssueFolder_ ? AppendTarget::FileOrDevice : AppendTarget::ThroughLinks);
    if (fd_ < 0) {
      Lose(path_.string() + " could not be opened (" +
           (errno == ENXIO   ? std::string("a pipe that no one reads")
            : errno == ELOOP ? std::string("a link in the issue folder, which is never followed")
                             : Reason()) +
           ")");
    }
  }
  return fd_ >= 0;
}

bool Printer::Send(const std::uint8_t* data, std::size_t size) {
  const Steady::time_point deadline = Steady::now() + kPrinterWriteLimit;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) return false;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      sendFailed_ = true;
      // A command that ends early is told of by its exit status once the printout ends.
      if (!(piped_ && errno == EPIPE)) {
        Lose((piped_ ? "the printer command " + CommandName() : path_.string()) +
             " could not be written (" + (n == 0 ? std::string("it took nothing") : Reason()) +
             ")");
      }
      return false;
    }
    pollfd fd{fd_, POLLOUT, 0};
    // A signal (a request to close among them) or the limit ends the wait and the printout.
    const int ready = ::poll(&fd, 1, MillisecondsLeft(deadline));
    if (ready == 0) {
      sendFailed_ = true;
      Lose((piped_ ? "the printer command " + CommandName() : path_.string()) +
           " took nothing for " + std::to_string(kPrinterWriteLimit.count() / 1000) + " seconds");
    }
    if (ready <= 0) return false;
  }
  return true;
}

bool Printer::Write(std::span<const std::uint8_t> data) {
  if (failed_) return false;
  if (!OpenSink()) {
    failed_ = true;
    return false;
  }
  bool sent;
  if (config_.utf8) {
    std::string utf8;
    const std::size_t lineEnd = PrintoutsOwnControls(data);
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (i >= lineEnd) {
        utf8.push_back(static_cast<char>(data[i]));
      } else {
        text::AppendUtf8(utf8, text::ToUnicode(data[i]));
      }
    }
    sent = Send(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  } else {
    sent = Send(data.data(), data.size());
  }
  if (!sent) failed_ = true;
  return sent;
}

void Printer::EndPrintout() {
  failed_ = false;
  const bool sendFailed = std::exchange(sendFailed_, false);
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (child_ < 0) return;
  // The command has its whole printout; it gets a little time to finish, then is told to end.
  int status = 0;
  if (!WaitForExit(child_, Steady::now() + kPrinterExitLimit, status)) {
    ::kill(-child_, SIGTERM);
    if (::waitpid(child_, &status, WNOHANG) != child_) stragglers_.push_back(child_);
    Lose("the printer command " + CommandName() + " was still running " +
         std::to_string(kPrinterExitLimit.count() / 1000) +
         " seconds after its printout and was stopped");
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    const std::string said = CommandError();
    Lose("the printer command " + CommandName() + " failed (exit status " +
         std::to_string(WEXITSTATUS(status)) + ")" + (said.empty() ? "" : ": " + said));
  } else if (WIFSIGNALED(status)) {
    Lose("the printer command " + CommandName() + " was ended by signal " +
         std::to_string(WTERMSIG(status)));
  } else if (sendFailed) {
    Lose("the printer command " + CommandName() + " ended before it took the whole printout");
  }
  child_ = -1;
  if (childErrors_ >= 0) {
    ::close(childErrors_);
    childErrors_ = -1;
  }
}

void Printer::Lose(std::string reason) {
  if (loss_.empty()) loss_ = std::move(reason);
}

std::string Printer::TakeLoss() { return std::exchange(loss_, std::string()); }

std::string Printer::CommandName() const { return "'" + config_.target.substr(1) + "'"; }

std::string Printer::CommandError() const {
  std::array<char, kCommandErrorBytes> bytes{};
  if (childErrors_ < 0) return {};
  const ssize_t n = ::pread(childErrors_, bytes.data(), bytes.size(), 0);
  // One line: the lines joined by "; ", control characters as spaces, up to the first NUL
  // (the file's unused room).
  std::string said;
  for (ssize_t i = 0; i < n && bytes[static_cast<std::size_t>(i)] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if (c == '\n') {
      said += "; ";
    } else {
      said.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
    }
  }
  while (!said.empty() && (said.back() == ' ' || said.back() == ';')) said.pop_back();
  return said;
}

void Printer::ReapStragglers() {
  std::erase_if(stragglers_, [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace platform
