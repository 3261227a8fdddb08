// The command line of every entry of the reader: options, their errors, --help and --version.
#include "hosts/common/options.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifndef VX11_VERSION
// Turns the argument vector into a CommandLine in one pass from left to right, then checks that
// the options fit together. ParseCommandLine tries each word against a chain of names; ValueOf
// finds the value of an option that takes one and tells the loop, through shared locals, whether
// it used up the next word. The first error ends the parse with a result made by Bad. Rules
// between options wait until the loop is over, so the options may come in any order. The version
// falls back to "0" where the build defines none.
#define VX11_VERSION "0"
#endif

namespace hosts {

namespace {

// A raw string, shown exactly as it stands here. Quotes and brackets may be used freely, but a
// closing bracket directly followed by a double quote would end the text.
constexpr std::string_view kUsage = R"(Usage: vx11 [OPTION]... [LETTER]...
Reads the disk magazine "Vexmorandil XI." from the issue folder (VX11.DAT, any
letter case).

Letters, each judged by its first character, answer the three questions of the
first start:
  m / s      monochrome or colour display
  v / n      VGA (pictures shown) or no VGA
  1 .. 4     the screen font
Once the settings are saved (VX11.CFG), the letters are ignored and nothing is
asked. To give other answers, remove VX11.CFG (from the issue folder, or from
the state folder where the issue folder cannot be written) and start with the
new letters, e.g. 'vx11 s v 3'. The font can also be changed, and saved, in the
settings menu.

Options (a value follows '=' or comes as the next word: --dir FOLDER):
  --frontend=sdl|terminal|headless
                    the host. By default the terminal when standard input and
                    output are a terminal; otherwise the window, when its module
                    is installed and a display answers, else the terminal
  --script=FILE     the headless host's script (- for standard input)
  --adapter=vga|mono  the display adapter (default vga)
  --no-mouse        no mouse driver
  --mouse           the mouse in the terminal also under GNU screen (which then
                    holds Esc back until the next key)
  --ask             ask the three questions of the first start again
  --graphics=auto|halfblock|sixel|kitty
                    how the terminal draws pictures (default auto: kitty or
                    sixel graphics where the terminal has them, otherwise half
                    blocks)
  --colours=8|256|direct
                    the terminal's colours (default: what it says it shows)
  --printer=PATH|"|COMMAND"
                    where printouts go (default VX11.PRN in the issue folder);
                    |lp pipes each printout to lp
  --printer-charset=utf8|cp
                    the printout as UTF-8 text, or as the program's own
                    code-page bytes for an old printer (cp437 is the same as cp)
  --dir=FOLDER      the issue folder (default: the current folder when it holds
                    VX11.DAT, otherwise the installed sample issue); a leading
                    ~ is the home folder, also in --dir=~/issue
  --reload-archive  show VX11.DAT anew at the next screen whenever it is
                    rebuilt (vx11pack preview starts the reader so)
  -h, --help        this text
  -V, --version     the version

Keys: the arrows, Home, End, PgUp, PgDn, Enter and Esc; the mouse works too
(left button chooses, right button goes back). Esc in the main menu, or its
LOGOUT row, leaves the reader; Ctrl+C leaves from anywhere. F1 shows the keys of
the screen, F2 the list of bookmarks, F3 or Ctrl+F searches the issue (then
F3 / Shift+F3: the next / previous hit). In an article P prints it and K shows
its picture; Ctrl+F1..F10 (or Shift+F1..F10) set a bookmark, Alt+F1..F10 (or
Alt+1..Alt+0) open one from a menu. In the window F12 saves a screenshot
(vx11-NNNN.png in the current folder) and Alt+Enter switches full screen.

Environment:
  XDG_STATE_HOME    the user's state folder (default ~/.local/state): its vx11/
                    keeps the settings, bookmarks and printout of an issue
                    whose folder cannot take them
  DISPLAY, WAYLAND_DISPLAY
                    a desktop for the window
  VX11_SDL_SCALE=fit|integer
                    the window's page as large as fits at 4:3 (default), or
                    pixel-exact at whole multiples of 720 x 400
  VX11_SDL_FULLSCREEN=1
                    start the window in full screen
  VX11_SDL_GRAB=1   desktop shortcuts reach the reader while the window has
                    focus
  ESCDELAY=MS       how long the terminal waits after a lone Esc (default 25)
  COLORTERM=truecolor
                    exact colours in the terminal
  VX11_TERMINAL_TRACE=FILE
                    a log of each terminal frame's size and delay

Exit status: 0 at the end of a run; 1 when the terminal cannot be used (there is
none, or it cannot place its cursor, as TERM=dumb); 2 for a wrong option or a
window that cannot be shown; after a run-time error's report its number (2 no
archive, 100 a damaged one, ...); 125 when a headless script is used up.
)";

// The value of `--name=VALUE`, or of `--name VALUE` (the next word, taken from `next`). A bare
// `--name` with no word after it sets `missing`.
std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view name,
                                        const char* next, bool& tookNext,
                                        std::string_view& missing) {
  // The size test keeps the index of '=' in range. The '=' must follow the name directly: in
  // "--printer-charset=cp" the character after "--printer" is '-', so that word is not taken for
  // --printer.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    // "--dir=" gives an empty value here, not none, so callers that cannot use an empty value
    // refuse it themselves.
    return arg.substr(name.size() + 1);
  }
  // The next word is taken whatever it looks like: "--script -" depends on this, and "--dir --ask"
  // names a folder "--ask".
  if (arg == name && next != nullptr) {
    tookNext = true;
    return std::string_view(next);
  }
  if (arg == name) missing = name;
  return std::nullopt;
}

// Starts from a fresh CommandLine, so options read before the error are not handed back.
CommandLine Bad(std::string error) {
  CommandLine result;
  result.request = Request::BadOption;
  result.error = std::move(error);
  return result;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// `~` and `~/...` as the home folder, for a path the shell did not expand (`--dir=~/x`).
std::string HomeExpanded(std::string_view path, const char* home) {
  // Only the user's own home is meant: "~name/x" stays as typed. substr shortens its count for a
  // path of fewer than two characters, so an empty path is fine here.
  const bool tilde = path == "~" || path.substr(0, 2) == "~/";
  if (!tilde || home == nullptr || *home == '\0') return std::string(path);
  // Dropping only the tilde keeps the slash: with HOME=/home/u, "~/issue" becomes "/home/u/issue"
  // and "~" becomes "/home/u".
  return std::string(home) + std::string(path.substr(1));
}

}  // namespace

// An option given twice keeps its last value, while letters add up in order. Help or version ends
// the parse at once, so "--help --bogus" shows the help but "--bogus --help" is an error.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  // Null when HOME is not set; HomeExpanded then leaves paths as typed.
  const char* home = std::getenv("HOME");
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    bool tookNext = false;
    std::string_view missing;  // an option that takes a value, given none
    // Captures by reference, so a match in the chain below can set this word's `tookNext` or
    // `missing`.
    const auto Value = [&](std::string_view name) {
      return ValueOf(arg, name, next, tookNext, missing);
    };
    // Tested before the letters, because "-h" does not start with "--" and would otherwise be
    // passed on as one of them.
    if (arg == "--help" || arg == "-h") {
      result.request = Request::Help;
      return result;
    }
    if (arg == "--version" || arg == "-V") {
      result.request = Request::Version;
      return result;
    }
    if (arg.substr(0, 2) != "--") {
      options.config.parameters.emplace_back(arg);  // the program's own letters
    } else if (arg == "--no-mouse") {
      // Both mouse options set both fields, so whichever comes last wins completely.
      options.config.mousePresent = false;
      options.mouseAsked = false;
    } else if (arg == "--mouse") {
      options.config.mousePresent = true;
      options.mouseAsked = true;
    } else if (auto v = Value("--colours")) {
      // An empty value is refused too, so an empty `colours` after the loop means the option was
      // not given. --graphics keeps the same rule.
      if (*v != "8" && *v != "256" && *v != "direct") {
        return Bad("unknown colours " + Quoted(*v) + " (8, 256 or direct)");
      }
      options.colours = *v;
    } else if (arg == "--ask") {
      options.config.askAgain = true;
    } else if (arg == "--reload-archive") {
      options.config.reloadArchive = true;
    } else if (auto v = Value("--frontend")) {
      if (*v == "sdl") {
        options.frontend = Frontend::Window;
      } else if (*v == "terminal") {
        options.frontend = Frontend::Terminal;
      } else if (*v == "headless") {
        options.frontend = Frontend::Headless;
      } else {
        return Bad("unknown frontend " + Quoted(*v));
      }
    } else if (auto v = Value("--graphics")) {
      if (*v != "auto" && *v != "halfblock" && *v != "sixel" && *v != "kitty") {
        return Bad("unknown graphics " + Quoted(*v));
      }
      options.graphics = *v;
    } else if (auto v = Value("--script")) {
      // "--script=" leaves the script empty, which the checks after the loop treat as no script.
      options.script = *v == "-" ? std::string(*v) : HomeExpanded(*v, home);
    } else if (auto v = Value("--adapter")) {
      if (*v == "vga") {
        options.config.adapter = platform::Adapter::Vga;
      } else if (*v == "mono") {
        options.config.adapter = platform::Adapter::Mono;
      } else {
        return Bad("unknown adapter " + Quoted(*v));
      }
    } else if (auto v = Value("--printer")) {
      // The empty test also guards front() below, which needs at least one character. A lone bar
      // names no command.
      if (v->empty() || *v == "|") return Bad("--printer needs a file or |COMMAND");
      // A command keeps its leading bar, which marks it as one, and its text is not expanded; only
      // a file path gets the home folder.
      options.config.printer.target = v->front() == '|' ? std::string(*v) : HomeExpanded(*v, home);
    } else if (auto v = Value("--printer-charset")) {
      if (*v == "utf8") {
        options.config.printer.utf8 = true;
      } else if (*v == "cp" || *v == "cp437") {
        options.config.printer.utf8 = false;
      } else {
        return Bad("unknown printer charset " + Quoted(*v));
      }
      // Set for either charset, so a choice that equals the default can still be told from none.
      options.printerCharsetGiven = true;
    } else if (auto v = Value("--dir")) {
      if (v->empty()) return Bad("--dir needs a folder");
      options.config.directory = HomeExpanded(*v, home);
      options.directoryGiven = true;
    } else {
      // `missing` is set only when a known option that takes a value is the last word: "--dir"
      // alone gives "--dir needs a value", while "--ask=1" matches nothing and is unknown.
      if (!missing.empty()) return Bad(std::string(missing) + " needs a value");
      return Bad("unknown option " + Quoted(arg));
    }
    // Steps over a value taken from the next word; otherwise the folder in "--dir x" would be read
    // again as a letter.
    if (tookNext) ++i;
  }
  // Must come before the checks below: "--graphics=sixel" alone picks the terminal here, and would
  // be refused if the frontend were still automatic.
  if (options.frontend == Frontend::Automatic &&
      (!options.graphics.empty() || !options.colours.empty())) {
    options.frontend = Frontend::Terminal;
  }
  if (options.frontend == Frontend::Headless && options.script.empty()) {
    return Bad("the headless frontend needs --script=FILE");
  }
  // A script does not pick its frontend: with the automatic choice it is an error as well.
  if (options.frontend != Frontend::Headless && !options.script.empty()) {
    return Bad("--script is for the headless frontend");
  }
  // The automatic case was settled above, so this refuses only an explicit window or headless
  // frontend. The same holds for --colours.
  if (options.frontend != Frontend::Terminal && !options.graphics.empty()) {
    return Bad("--graphics is for the terminal frontend");
  }
  if (options.frontend != Frontend::Terminal && !options.colours.empty()) {
    return Bad("--colours is for the terminal frontend");
  }
  // `request` still has its default, Run.
  return result;
}

// The view points into a string literal, so it stays valid for the whole run.
std::string_view UsageText() { return kUsage; }

// Ends with its own line feed, so it can be written as it is.
std::string VersionLine() { return std::string("vx11 ") + VX11_VERSION + "\n"; }

// The error is an argument and not the format, so a percent sign in the user's word is printed as
// typed.
void ReportBadOption(const std::string& error) {
  std::fprintf(stderr, "vx11: %s\nTry 'vx11 --help'.\n", error.c_str());
}

}  // namespace hosts
