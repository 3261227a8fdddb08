// Parses the host options, picks a host, runs the reader, returns its exit code.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/run_headless.h"
#include "platform/pc.h"
#ifdef VX11_HAVE_TERMINAL
#include "hosts/terminal/run_terminal.h"
#endif
#ifdef VX11_HAVE_SDL
#include "hosts/sdl/run_sdl.h"
#endif

#ifndef VX11_VERSION
#define VX11_VERSION "0"
#endif

namespace {

constexpr const char* kUsage = R"(Usage: vx11 [OPTION]... [LETTER]...
Reads the disk magazine "Vexmorandil XI." from the issue folder (VX11.DAT).

Letters (each judged by its first character; ignored once VX11.CFG is saved):
  m / s      monochrome or colour display
  v / n      VGA (pictures shown) or no VGA
  1 .. 4     the screen font
Options:
  --frontend=sdl|terminal|headless  the host (default: sdl when built and a display
                                    is there, otherwise terminal)
  --script=FILE                     the headless host's script (- for standard input)
  --adapter=vga|mono                the display adapter (default vga)
  --no-mouse                        no mouse driver
  --graphics=auto|halfblock|sixel|kitty
                                    how the terminal frontend draws pictures (default
                                    auto: kitty or sixel graphics where the terminal
                                    has them, otherwise half blocks)
  --printer=PATH|"|COMMAND"         where printouts go (default VX11.PRN in the issue
                                    folder); |lp pipes each printout to lp
  --printer-charset=cp437|utf8      the printout's bytes as stored, or as UTF-8
  --dir=PATH                        the issue folder (default the current directory)
  --help, --version
Keys: the arrows, Home, End, PgUp, PgDn, Enter and Esc; Ctrl+F1..F10 set a bookmark in an
article (Shift+F1..F10 too), Alt+F1..F10 open one from a menu (Alt+1..Alt+0 too).
)";

struct Options {
  std::string frontend;
  std::string script;
  std::string graphics;
  platform::PcConfig config;
};

[[noreturn]] void BadOption(const std::string& message) {
  std::fprintf(stderr, "vx11: %s\nTry 'vx11 --help'.\n", message.c_str());
  std::exit(2);
}

std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view name) {
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") {
      options.config.parameters.emplace_back(arg);  // the program's own letters
      continue;
    }
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("vx11 %s\n", VX11_VERSION);
      std::exit(0);
    } else if (arg == "--no-mouse") {
      options.config.mousePresent = false;
    } else if (auto v = ValueOf(arg, "--frontend")) {
      if (*v != "sdl" && *v != "terminal" && *v != "headless") {
        BadOption("unknown frontend '" + std::string(*v) + "'");
      }
      options.frontend = *v;
    } else if (auto v = ValueOf(arg, "--graphics")) {
      if (*v != "auto" && *v != "halfblock" && *v != "sixel" && *v != "kitty") {
        BadOption("unknown graphics '" + std::string(*v) + "'");
      }
      options.graphics = *v;
    } else if (auto v = ValueOf(arg, "--script")) {
      options.script = *v;
    } else if (auto v = ValueOf(arg, "--adapter")) {
      if (*v == "vga") {
        options.config.adapter = platform::Adapter::Vga;
      } else if (*v == "mono") {
        options.config.adapter = platform::Adapter::Mono;
      } else {
        BadOption("unknown adapter '" + std::string(*v) + "'");
      }
    } else if (auto v = ValueOf(arg, "--printer")) {
      if (v->empty() || *v == "|") BadOption("--printer needs a file or |COMMAND");
      options.config.printer.target = *v;
    } else if (auto v = ValueOf(arg, "--printer-charset")) {
      if (*v == "utf8") {
        options.config.printer.utf8 = true;
      } else if (*v == "cp437") {
        options.config.printer.utf8 = false;
      } else {
        BadOption("unknown printer charset '" + std::string(*v) + "'");
      }
    } else if (auto v = ValueOf(arg, "--dir")) {
      if (v->empty()) BadOption("--dir needs a folder");
      options.config.directory = std::string(*v);
    } else {
      BadOption("unknown option '" + std::string(arg) + "'");
    }
  }
  if (options.frontend.empty() && !options.graphics.empty()) options.frontend = "terminal";
  if (options.frontend.empty()) {
#ifdef VX11_HAVE_SDL
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    options.frontend = ((display && *display) || (wayland && *wayland)) ? "sdl" : "terminal";
#else
    options.frontend = "terminal";
#endif
  }
  if (options.frontend == "headless" && options.script.empty()) {
    BadOption("the headless frontend needs --script=FILE");
  }
  if (options.frontend != "headless" && !options.script.empty()) {
    BadOption("--script is for the headless frontend");
  }
  if (options.frontend != "terminal" && !options.graphics.empty()) {
    BadOption("--graphics is for the terminal frontend");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that ends early is a printer error
  if (options.frontend == "headless") {
    return headless::RunHeadless(std::move(options.config), options.script);
  }
#ifdef VX11_HAVE_SDL
  if (options.frontend == "sdl") return sdl::RunSdl(std::move(options.config));
#else
  if (options.frontend == "sdl") BadOption("this build has no SDL window; use --frontend=terminal");
#endif
#ifdef VX11_HAVE_TERMINAL
  terminal::TerminalOptions terminalOptions;
  if (!options.graphics.empty()) terminalOptions.graphics = options.graphics;
  return terminal::RunTerminal(std::move(options.config), terminalOptions);
#else
  BadOption("this build has no terminal host");
#endif
}
