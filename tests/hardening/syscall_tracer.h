// Runs the real binary under ptrace and interrupts one of its file saves from outside: once it
// opens the save's temporary file, the Nth system call after that is either not let through
// (SIGKILL at its entry, as a crash or power cut there would) or made to fail with an error.
// Nothing in the program knows about it. Linux on x86-64 only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hardening {

#if defined(__linux__) && defined(__x86_64__)
inline constexpr bool kCanTrace = true;
#else
inline constexpr bool kCanTrace = false;
#endif

enum class Fault {
  None,  // only watch
  Kill,  // SIGKILL at the entry of the chosen call: it never runs
  Fail,  // the chosen call is skipped and returns -EIO (-ENOSPC for a write)
  Term,  // SIGTERM sent at the entry of the chosen call: a request to end during the save
};

struct TracedRun {
  bool traced = false;      // ptrace was available
  bool killed = false;      // the run ended by our SIGKILL
  int exitCode = -1;        // when it exited
  int signal = 0;           // the signal that ended it, when one did
  bool armed = false;       // the temporary file was opened
  std::vector<long> calls;  // the system calls entered from the temporary file's open on
};

#if defined(__linux__) && defined(__x86_64__)

namespace tracer_detail {

inline std::string ReadString(pid_t pid, unsigned long address) {
  std::string out;
  for (int word = 0; word < 512; ++word) {
    errno = 0;
    const long value = ::ptrace(PTRACE_PEEKDATA, pid, address + word * sizeof(long), nullptr);
    if (errno != 0) break;
    for (std::size_t i = 0; i < sizeof(long); ++i) {
      const char c = static_cast<char>((static_cast<unsigned long>(value) >> (8 * i)) & 0xFF);
      if (c == '\0') return out;
      out.push_back(c);
    }
  }
  return out;
}

// The temporary file of a save of `target` in this program: ".TARGET.<number>.tmp".
inline bool IsTempOf(const std::string& path, const std::string& target) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.rfind("." + target + ".", 0) == 0 && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}  // namespace tracer_detail

// Runs `argv` (argv[0] the binary) in `cwd`, with standard output and error to the two files.
// `at` counts the calls from the temporary file's open (0) on; -1 never interrupts.
// Runs argv with its own state home (XDG_STATE_HOME), so that runs side by side never share one.
inline TracedRun RunTraced(const std::vector<std::string>& argv, const std::string& cwd,
                           const std::string& outPath, const std::string& errPath,
                           const std::string& target, int at, Fault fault,
                           const std::string& stateHome) {
  TracedRun run;
  // Everything the child needs is made before the fork: other threads may hold the heap's lock.
  std::vector<std::string> environment;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = entry + ":";
    } else if (entry.rfind("XDG_STATE_HOME=", 0) == 0) {
      continue;
    } else {
      environment.push_back(entry);
    }
  }
  // The leak checker stops the world with ptrace itself, which a traced process cannot do.
  environment.push_back(asan + "detect_leaks=0");
  environment.push_back("XDG_STATE_HOME=" + stateHome);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || none < 0) ::_exit(126);
    ::dup2(none, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
    ::raise(SIGSTOP);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
  }
  run.traced = true;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
  bool inCall = false;
  bool failing = false;
  long failWith = -EIO;
  int deliver = 0;
  while (true) {
    // ptrace takes the signal to deliver in its pointer argument.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    deliver = 0;
    if (::waitpid(pid, &status, 0) != pid) break;
    if (WIFEXITED(status)) {
      run.exitCode = WEXITSTATUS(status);
      break;
    }
    if (WIFSIGNALED(status)) {
      run.killed = WTERMSIG(status) == SIGKILL;
      run.signal = WTERMSIG(status);
      break;
    }
    if (!WIFSTOPPED(status)) continue;
    const int sig = WSTOPSIG(status);
    if (sig == (SIGTRAP | 0x80)) {
      user_regs_struct regs{};
      ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
      if (!inCall) {
        const long nr = static_cast<long>(regs.orig_rax);
        if (!run.armed && (nr == SYS_openat || nr == SYS_open)) {
          const unsigned long path = nr == SYS_openat ? regs.rsi : regs.rdi;
          run.armed = tracer_detail::IsTempOf(tracer_detail::ReadString(pid, path), target);
        }
        if (run.armed) {
          const int index = static_cast<int>(run.calls.size());
          run.calls.push_back(nr);
          if (index == at && fault == Fault::Term) ::kill(pid, SIGTERM);  // delivered after it
          if (index == at && fault == Fault::Kill) {
            ::kill(pid, SIGKILL);
            deliver = 0;
            continue;  // the next wait reports the kill
          }
          if (index == at && fault == Fault::Fail) {
            failWith = nr == SYS_write ? -ENOSPC : -EIO;
            regs.orig_rax = static_cast<unsigned long long>(-1);  // no such call: skipped
            ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
            failing = true;
          }
        }
        inCall = true;
      } else {
        if (failing) {
          regs.rax = static_cast<unsigned long long>(failWith);
          ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
          failing = false;
        }
        inCall = false;
      }
    } else if (sig == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXEC) {
      // the new program image: nothing to deliver
    } else {
      deliver = sig;  // an ordinary signal goes on to the program
    }
  }
  return run;
}

#else

inline TracedRun RunTraced(const std::vector<std::string>&, const std::string&, const std::string&,
                           const std::string&, const std::string&, int, Fault, const std::string&) {
  return {};
}

#endif

}  // namespace hardening
