// vx11pack's command line: the commands, their options and the help texts.
#include <optional>

#include "commands.h"
#include "contents_text.h"
#include "manifest.h"

#ifndef VX11_VERSION
// Turns the command line into one call of a command function. RunPack deals with version, help and
// preview itself, and sends the other commands through ParseOptions, which sorts the words into
// operands and options and stops at the first mistake. RunPack then checks the operand count and
// the option values that need it, and calls the command. Wrong usage ends in Usage, with a message
// and the short synopsis on the error stream; help goes to the normal output and counts as
// success.
#define VX11_VERSION "0"
#endif

namespace vx11pack {

namespace {

// Shown after each usage error as well as at the head of the full help, so it stays a bare
// synopsis. The commands and options here have to be kept in step with RunPack and ParseOptions by
// hand.
constexpr const char* kUsage =
    "usage: vx11pack build MANIFEST -o ARCHIVE\n"
    "       vx11pack list ARCHIVE\n"
    "       vx11pack extract ARCHIVE [NAME...] -o FOLDER [--force]\n"
    "       vx11pack verify ARCHIVE [--require NAMES_FILE]...\n"
    "       vx11pack site ARCHIVE -o FOLDER [--font=1..4] [--reader=URL]\n"
    "                     [--base-url=URL] [--date=TEXT] [--colophon=FILE] [--force]\n"
    "       vx11pack new FOLDER [--name NAME]\n"
    "       vx11pack preview MANIFEST [READER OPTIONS...]\n"
    "       vx11pack --help | COMMAND --help | --version\n";

constexpr const char* kOverview =
    "vx11pack builds, lists, unpacks and checks VX11.DAT, the archive of the reader's\n"
    "articles and pictures, and writes the issue as a website.\n"
    "\n"
    "Commands (an option's value follows '=' or comes as the next word):\n"
    "  build MANIFEST -o ARCHIVE\n"
    "      pack the entries the manifest lists (see below)\n"
    "  list ARCHIVE\n"
    "      index, name, offset, size and kind (text or PCX) of each entry\n"
    "  extract ARCHIVE [NAME...] -o FOLDER [--force]\n"
    "      articles as UTF-8 text (NAME.txt, LF line ends), pictures as the stored\n"
    "      PCX (NAME) and a PNG of it (NAME.png); without names every entry the\n"
    "      reader can find, and the manifest vx11pack.manifest that builds the\n"
    "      archive again. Files already in FOLDER are kept unless --force; nothing is\n"
    "      written outside FOLDER or through a symbolic link.\n"
    "  verify ARCHIVE [--require NAMES_FILE]...\n"
    "      check the signature, the entry count (0..100), that every entry lies\n"
    "      inside the file, overlaps, name lengths and duplicate names; with\n"
    "      --require, that every name of NAMES_FILE (one a line, '#' comments) is in\n"
    "      the archive\n"
    "  site ARCHIVE -o FOLDER [--font=1..4] [--reader=URL] [--base-url=URL]\n"
    "       [--date=TEXT] [--colophon=FILE] [--force]\n"
    "      the issue as static web pages: a cover (the logo, the opening of the main\n"
    "      menu's first article), the contents, every article and picture, a search\n"
    "      page, the reader's font N (default 4) as a web font; --reader links the\n"
    "      interactive reader at URL (and each article to the reader at it);\n"
    "      --base-url=URL (http:// or https://) gives the pages their canonical\n"
    "      addresses and writes sitemap.xml; --date puts the issue's date (one line,\n"
    "      as written) on the cover and --colophon the UTF-8 text of FILE (empty\n"
    "      lines between paragraphs). Files already in FOLDER are kept unless\n"
    "      --force.\n"
    "  new FOLDER [--name NAME]\n"
    "      a starter issue to build on: a manifest, its table of contents, a logo\n"
    "      and a picture, and the authoring guide as its articles; NAME (default\n"
    "      \"My Issue\") is its name\n"
    "  preview MANIFEST [READER OPTIONS...]\n"
    "      build into a scratch folder and open the reader there (with the options\n"
    "      given, as vx11 takes them); each save of a source builds again, and the\n"
    "      reader shows the new issue at its next screen. A failed build keeps the\n"
    "      last good one and shows its first error on the status line; all errors\n"
    "      are written when the reader ends\n"
    "\n"
    "Exit status: 0 all well, 1 a problem was found or the command failed, 2 bad\n"
    "usage.\n"
    "\n";

// A text of its own because both forms of HelpFor use it: the help of build, and the full help.
constexpr const char* kBuildNotes =
    "\n"
    "Articles: each line of the text becomes one line of the reader. A character the\n"
    "code page lacks (or a tab, or the code-page character 0Dh) is an error, reported\n"
    "as FILE:LINE:COLUMN; a line over 80 characters is a warning, since the reader\n"
    "shows only 80 (and of a line over 255 only a part of its end). A text with LF\n"
    "line ends that ends with a newline comes back byte for byte from extract.\n";

// Only build has a help text of its own. Any other word, including an empty or unknown one, gets
// the full text, so callers need not check the command first.
std::string HelpFor(const std::string& command) {
  if (command == "build") {
    // The std::string at the front makes the + join text; two plain character pointers cannot be
    // added.
    return std::string("usage: vx11pack build MANIFEST -o ARCHIVE\n\n") + kManifestHelp +
           kBuildNotes + "\n" + kContentsHelp;
  }
  return std::string(kUsage) + "\n" + kOverview + kManifestHelp + kBuildNotes + "\n" +
         kContentsHelp;
}

// What ParseOptions found. An unset optional means the option was not given, which RunPack needs
// to tell apart from an empty value such as --date=. A non-empty `error` means that parsing
// stopped early and the other fields may be incomplete.
struct Parsed {
  std::vector<std::string> operands;
  std::optional<std::string> output;
  std::vector<std::string> required;
  std::optional<std::string> font;
  std::optional<std::string> reader;
  std::optional<std::string> baseUrl;
  std::optional<std::string> date;
  std::optional<std::string> colophon;
  std::optional<std::string> name;
  bool force = false;
  bool help = false;
  std::string error;
};

// Whether `arg` is the option `name`, alone (its value the next word) or as `name=VALUE`.
bool Named(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// Sorts the words after the command, which is args[0], into operands and options. An option is
// known only to the commands it belongs to, so --force after list is an unknown option. When an
// option is repeated the last value stands, except for --require, whose values add up.
Parsed ParseOptions(const std::vector<std::string>& args, const std::string& command) {
  Parsed parsed;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Gives the option's value in either spelling. --font=3 yields "3" from the word itself;
    // --font 3 takes the next word and moves i past it, so that the loop does not read it again as
    // an operand. The next word is taken whatever it looks like, even when it begins with '-'.
    const auto value = [&](const std::string& option) -> std::optional<std::string> {
      if (arg.size() > option.size() && arg.compare(0, option.size() + 1, option + "=") == 0) {
        return arg.substr(option.size() + 1);
      }
      if (i + 1 >= args.size()) {
        parsed.error = option + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    // A lone '-' and an empty word are operands, as is each word after "--", which lets a name
    // that begins with '-' be given.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      parsed.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      parsed.help = true;
    } else if ((command == "build" || command == "extract" || command == "site") &&
               (arg == "-o" || Named(arg, "--output"))) {
      // The short form takes its value only from the next word: -o=X is not recognised and ends as
      // an unknown option.
      parsed.output = value(arg == "-o" ? "-o" : "--output");
    } else if ((command == "extract" || command == "site") && arg == "--force") {
      parsed.force = true;
    } else if (command == "site" && Named(arg, "--font")) {
      parsed.font = value("--font");
    } else if (command == "site" && Named(arg, "--base-url")) {
      parsed.baseUrl = value("--base-url");
    } else if (command == "site" && Named(arg, "--reader")) {
      parsed.reader = value("--reader");
    } else if (command == "site" && Named(arg, "--date")) {
      parsed.date = value("--date");
    } else if (command == "site" && Named(arg, "--colophon")) {
      parsed.colophon = value("--colophon");
    } else if (command == "new" && Named(arg, "--name")) {
      parsed.name = value("--name");
    } else if (command == "verify" && Named(arg, "--require")) {
      if (auto names = value("--require")) parsed.required.push_back(*names);
    } else {
      parsed.error = "unknown option '" + arg + "' for " + command;
    }
    // The first mistake ends the loop, so a later word cannot replace its message.
    if (!parsed.error.empty()) break;
  }
  return parsed;
}

int Usage(std::ostream& err, const std::string& message) {
  err << "vx11pack: " << message << '\n' << kUsage;
  return kExitUsage;
}

}  // namespace

int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The command is read from args[0] below, so an empty list has to be turned away first.
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  if (command == "-V" || command == "--version") {
    out << "vx11pack " << VX11_VERSION << '\n';
    return kExitOk;
  }
  if (command == "-h" || command == "--help" || command == "help") {
    // Both "help" and "help build" come here; without a second word the empty name selects the
    // full text.
    out << HelpFor(args.size() > 1 ? args[1] : "");
    return kExitOk;
  }
  // Each name accepted here needs a branch of its own further down, since whatever is left at the
  // end of the function runs as verify.
  if (command != "build" && command != "list" && command != "extract" && command != "verify" &&
      command != "site" && command != "new" && command != "preview") {
    return Usage(err, "unknown command '" + command + "'");
  }
  // Everything after the manifest is the reader's.
  if (command == "preview") {
    // The manifest must come directly after the command. A word that begins with '-' in its place
    // is wrong usage, except for a request for help.
    if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
      if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out << HelpFor(command);
        return kExitOk;
      }
      return Usage(err, "preview takes a manifest, then the reader's options");
    }
    // The remaining words are passed on unparsed, so even --help after the manifest goes to the
    // reader.
    return Preview(args[1], std::vector<std::string>(args.begin() + 2, args.end()), err);
  }
  const Parsed parsed = ParseOptions(args, command);
  // Help is tested before the error: "build --help --bogus" prints the help. In the other order
  // the loop stops at --bogus before it sees --help, and the result is a usage error.
  if (parsed.help) {
    out << HelpFor(command);
    return kExitOk;
  }
  if (!parsed.error.empty()) return Usage(err, parsed.error);
  const auto& operands = parsed.operands;
  if (command == "new") {
    if (operands.size() != 1) return Usage(err, "new takes one folder");
    return New(operands[0], parsed.name.value_or(kStarterName), out, err);
  }
  if (command == "build") {
    if (operands.size() != 1) return Usage(err, "build takes one manifest");
    if (!parsed.output) return Usage(err, "build needs -o ARCHIVE");
    return Build(operands[0], *parsed.output, out, err);
  }
  if (command == "list") {
    if (operands.size() != 1) return Usage(err, "list takes one archive");
    return List(operands[0], out, err);
  }
  if (command == "extract") {
    if (operands.empty()) return Usage(err, "extract needs an archive");
    if (!parsed.output) return Usage(err, "extract needs -o FOLDER");
    // The first operand is the archive, the rest are entry names; an empty list asks for all
    // entries.
    return Extract(operands[0], {operands.begin() + 1, operands.end()}, *parsed.output,
                   parsed.force, out, err);
  }
  if (command == "site") {
    if (operands.size() != 1) return Usage(err, "site takes one archive");
    if (!parsed.output) return Usage(err, "site needs -o FOLDER");
    SiteOptions options;
    if (parsed.font) {
      // Exactly one character from '1' to '4' is taken, so "04" and "10" are refused and the
      // subtraction below gives the number directly: '3' - '0' is 3.
      if (parsed.font->size() != 1 || (*parsed.font)[0] < '1' || (*parsed.font)[0] > '4') {
        return Usage(err, "--font takes 1, 2, 3 or 4");
      }
      options.font = (*parsed.font)[0] - '0';
    }
    options.readerLink = parsed.reader;
    if (parsed.baseUrl) {
      std::string base = *parsed.baseUrl;
      const bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
      if (!web || base.find_first_of("\"<>' \t\n") != std::string::npos) {
        return Usage(err, "--base-url takes an http:// or https:// address");
      }
      if (!base.ends_with('/')) base += '/';
      options.baseUrl = base;
    }
    if (parsed.date && !IsSiteDate(*parsed.date)) {
      return Usage(err, "--date takes one line of UTF-8 text (at most 100 bytes)");
    }
    options.date = parsed.date;
    if (parsed.colophon) options.colophon = *parsed.colophon;
    options.overwrite = parsed.force;
    return Site(operands[0], *parsed.output, options, out, err);
  }
  // Only verify is left here, as the other commands have returned above.
  if (operands.size() != 1) return Usage(err, "verify takes one archive");
  return Verify(operands[0], {parsed.required.begin(), parsed.required.end()}, out, err);
}

}  // namespace vx11pack
