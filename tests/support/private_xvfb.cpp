// Child processes and a private X server for the end-to-end tests of the window.
#include "support/private_xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Folders are tried in PATH order and the first hit wins. An unset PATH counts as empty, which
// yields no folder and so no result.
std::optional<fs::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look after the limit: a condition that came true during the final sleep still counts,
  // and a limit of zero still asks once.
  return done();
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const fs::path& cwd, const fs::path& output, int keepFd) {
  // If the fork fails, pid_ stays negative, Started() is false and the destructor has nothing to
  // stop.
  pid_ = ::fork();
  if (pid_ == 0) {
    // The folder is changed before the output file is opened, so a relative output path is taken
    // from `cwd`. Exit status 126 means the folder could not be entered, 127 that the program
    // could not be run.
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // Closes descriptors 3 to 255, among them the two just duplicated and the read end of the
    // display pipe.
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    std::vector<char*> args;
    args.reserve(argv.size());
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
}

Child::~Child() {
  // Ended() also collects a child that has already finished, so no signal goes to a process id
  // that is no longer ours.
  if (pid_ <= 0 || Ended()) return;
  ::kill(pid_, SIGTERM);
  if (!WaitUntil([&] { return Ended().has_value(); }, std::chrono::seconds(10))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Child::Ended() {
  // waitpid hands out an exit status only once, so it is kept in status_ and later calls answer
  // from there. While the child runs, WNOHANG makes waitpid return 0 and the result stays empty.
  if (!status_ && pid_ > 0) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return status_;
}

void Child::Signal(int sig) const { ::kill(pid_, sig); }

PrivateXvfb::PrivateXvfb(const fs::path& xvfb, const fs::path& logFolder) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // The child keeps only the write end. With the parent's copy closed right after, a server that
  // dies closes the pipe, and the read below sees its end instead of waiting out the limit.
  server_.emplace(
      std::vector<std::string>{xvfb.string(), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-ac"},
      std::vector<std::string>{}, logFolder, logFolder / "xvfb.log", fds[1]);
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = Clock::now() + std::chrono::seconds(30);
  // Polling in steps of one second lets the 30 second limit be checked while the server is silent.
  while (Clock::now() < end && ::poll(&p, 1, 1000) >= 0) {
    char c = 0;
    if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
    // The number is read a byte at a time up to the newline: "99" and a newline give ":99".
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

}  // namespace testsupport
