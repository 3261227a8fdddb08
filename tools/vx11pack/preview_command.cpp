// vx11pack preview: builds the issue into a scratch folder, runs the reader there, and builds
// again whenever a source the manifest names is saved; the reader shows each new archive at
// its next screen. The kernel tells of the saves (inotify), so an idle preview never wakes.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "commands.h"
#include "files.h"
#include "manifest.h"
#include "text/code_page.h"

extern char** environ;

namespace vx11pack {

namespace {

namespace fs = std::filesystem;

// Saves come as a burst of events (an editor writes, renames, sets the mode): the build waits
// until the burst has been quiet this long.
constexpr int kSettleMs = 20;

// The files a build reads: the manifest and every source it names, the table of contents among
// them. A manifest that cannot be read names only itself.
std::set<fs::path> Sources(const fs::path& manifest) {
  std::set<fs::path> files{fs::absolute(manifest).lexically_normal()};
  std::string error;
  const auto text = ReadWholeFile(manifest, error);
  if (!text) return files;
  Diagnostics ignored;
  for (const ManifestEntry& entry :
       ParseManifest(std::string(text->begin(), text->end()), manifest.generic_string(),
                     manifest.parent_path(), ignored)) {
    files.insert(fs::absolute(entry.source).lexically_normal());
  }
  return files;
}

// Watches the folders that hold the sources, since editors often replace a file by renaming
// a new one over it; a change counts when it is one of the sources' names.
class SourceWatch {
 public:
  SourceWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~SourceWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_; }

  void Watch(const std::set<fs::path>& files) {
    files_ = files;
    for (const fs::path& file : files) {
      const fs::path folder = file.parent_path();
      if (folders_.count(folder)) continue;
      const int wd = inotify_add_watch(
          fd_, folder.c_str(),
          IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_ONLYDIR);
      if (wd >= 0) {
        folders_.insert(folder);
        byWatch_[wd] = folder;
      }
    }
  }

  // Reads what is pending; true when a source was among it.
  bool SourceChanged() {
    bool changed = false;
    alignas(inotify_event) char buffer[8192];
    while (true) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && byWatch_.count(event->wd) &&
            files_.count(byWatch_[event->wd] / event->name)) {
          changed = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return changed;
  }

 private:
  int fd_;
  std::set<fs::path> files_;
  std::set<fs::path> folders_;
  std::map<int, fs::path> byWatch_;
};

// The reader beside the packer (installed together, or in the build tree), else on the PATH.
std::string ReaderProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate :
         {self.parent_path() / "vx11", self.parent_path().parent_path().parent_path() / "vx11"}) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "vx11";
}

// A private scratch folder for the archive the reader shows.
std::optional<fs::path> ScratchFolder(std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/vx11pack-preview-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return fs::path(pattern);
}

// The reader shows the first error of a failed build on its status line, from this file in its
// folder, in its code page; a build that succeeds takes it away.
// The status line has 80 columns: the sources are named from the manifest's folder there.
void ShowFirstError(const fs::path& scratch, const fs::path& manifest,
                    const std::vector<std::string>& errors) {
  const fs::path file = scratch / "VX11.ERR";
  std::error_code ec;
  if (errors.empty()) {
    fs::remove(file, ec);
    return;
  }
  std::string first = errors.front();
  const std::string folder = manifest.parent_path().generic_string() + "/";
  if (folder.size() > 1 && first.rfind(folder, 0) == 0) first.erase(0, folder.size());
  Bytes line;
  for (std::size_t pos = 0; pos < first.size();) {
    const char32_t ch = text::DecodeUtf8(first, pos);
    line.push_back(text::FromUnicode(ch).value_or('?'));
  }
  std::string error;
  ReplaceWholeFile(file, line, error);
}

int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kExitProblem;
}

}  // namespace

int Preview(const fs::path& manifest, const std::vector<std::string>& readerOptions,
            std::ostream& err) {
  std::string error;
  const auto scratch = ScratchFolder(error);
  if (!scratch) {
    err << "vx11pack: cannot make a scratch folder: " << error << '\n';
    return kExitProblem;
  }
  struct RemoveScratch {
    fs::path folder;
    ~RemoveScratch() {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } removeScratch{*scratch};
  const fs::path archive = *scratch / "VX11.DAT";

  std::ostringstream quiet;
  std::ostringstream firstErrors;
  if (Build(manifest, archive, quiet, firstErrors) != kExitOk) {
    err << firstErrors.str();
    return kExitProblem;
  }

  SourceWatch watch;
  if (watch.Fd() < 0) {
    err << "vx11pack: cannot watch the sources: " << std::strerror(errno) << '\n';
    return kExitProblem;
  }
  watch.Watch(Sources(manifest));

  const std::string reader = ReaderProgram();
  std::vector<std::string> args = {reader, "--dir=" + scratch->string(), "--reload-archive"};
  args.insert(args.end(), readerOptions.begin(), readerOptions.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The reader takes the terminal's keys; Ctrl+C there is the reader's, not the preview's.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, reader.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    err << "vx11pack: cannot start " << reader << ": " << std::strerror(spawned) << '\n';
    return kExitProblem;
  }
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

  std::vector<std::string> buildErrors;  // of every failed build, for the end
  int status = 0;
  while (true) {
    pollfd fds[2] = {{watch.Fd(), POLLIN, 0}, {pidfd, POLLIN, 0}};
    const int ready = ::poll(fds, pidfd >= 0 ? 2 : 1, pidfd >= 0 ? -1 : 100);
    if (ready < 0 && errno != EINTR) break;
    if (pidfd < 0 || (fds[1].revents & POLLIN)) {
      const pid_t done = ::waitpid(pid, &status, pidfd >= 0 ? 0 : WNOHANG);
      if (done == pid) break;
    }
    if (!(fds[0].revents & POLLIN) || !watch.SourceChanged()) continue;
    // The rest of the burst, then one build.
    pollfd settle{watch.Fd(), POLLIN, 0};
    while (::poll(&settle, 1, kSettleMs) > 0) watch.SourceChanged();
    std::ostringstream diagnostics;
    std::vector<std::string> errors;
    if (Build(manifest, archive, quiet, diagnostics) != kExitOk) {
      std::istringstream lines(diagnostics.str());
      for (std::string line; std::getline(lines, line);) {
        if (line.find(": error: ") != std::string::npos) errors.push_back(line);
      }
      if (errors.empty()) errors.push_back(diagnostics.str());
    }
    ShowFirstError(*scratch, manifest, errors);
    buildErrors.insert(buildErrors.end(), errors.begin(), errors.end());
    watch.Watch(Sources(manifest));  // the manifest may name new sources now
  }
  if (pidfd >= 0) ::close(pidfd);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  for (const std::string& line : buildErrors) err << line << '\n';
  return ExitStatusOf(status);
}

}  // namespace vx11pack
