// Parses the host options, picks a host, runs the reader, returns its exit code.
#include <csignal>
#include <cstdio>
#include <string>

#include "hosts/common/host_choice.h"
#include "hosts/common/options.h"
#include "hosts/headless/run_headless.h"
#include "start/install_paths.h"
#include "start/window_loader.h"
#ifdef VX11_HAVE_TERMINAL
#include "hosts/terminal/run_terminal.h"
#endif

namespace {

// A stop before the reader starts: one line, exit status 2.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "vx11: %s\n", reason.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hosts::CommandLine commandLine = hosts::ParseCommandLine(argc, argv);
  switch (commandLine.request) {
    case hosts::Request::Help:
      std::fwrite(hosts::UsageText().data(), 1, hosts::UsageText().size(), stdout);
      return 0;
    case hosts::Request::Version:
      std::fputs(hosts::VersionLine().c_str(), stdout);
      return 0;
    case hosts::Request::BadOption:
      hosts::ReportBadOption(commandLine.error);
      return 2;
    case hosts::Request::Run:
      break;
  }
  hosts::Options& options = commandLine.options;
  const auto programFolder = start::ProgramFolder();
  if (!options.directoryGiven) options.config.directory = start::DefaultIssueFolder(programFolder);
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that ends early is a printer error

  if (options.frontend == hosts::Frontend::Headless) {
    return headless::RunHeadless(std::move(options.config), options.script);
  }
  const bool windowAsked = options.frontend == hosts::Frontend::Window;
  // A program typed in a terminal runs there; otherwise a desktop, where one is announced (the
  // window module is not even loaded without one), gets the window.
  const bool windowChosen = options.frontend == hosts::Frontend::Automatic &&
                            !hosts::StartedFromATerminal() && hosts::DisplayAnnounced();
  if (windowAsked || windowChosen) {
    std::string problem;
    const hosts::WindowEntry* window =
        start::LoadWindowModule(start::WindowModuleCandidates(programFolder), problem);
    if (window != nullptr) {
      const int status = window->run(options.config, problem);
      if (status != hosts::kNoWindow) return status;
      problem = "no window can be shown: " + problem + " (try --frontend=terminal)";
    }
    if (windowAsked) return Refuse(problem);
  }
#ifdef VX11_HAVE_TERMINAL
  terminal::TerminalOptions terminalOptions;
  if (!options.graphics.empty()) terminalOptions.graphics = options.graphics;
  terminalOptions.colours = options.colours;
  terminalOptions.mouseAsked = options.mouseAsked;
  return terminal::RunTerminal(std::move(options.config), terminalOptions);
#else
  return Refuse(
      "this vx11 has no terminal host and no window can be shown; try --frontend=headless");
#endif
}
