// The command line of every entry of the reader (native and web): one parser, the same options
// and the same errors.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"

namespace hosts {

enum class Frontend { Automatic, Window, Terminal, Headless };

struct Options {
  Frontend frontend = Frontend::Automatic;
  std::string script;                // the headless host's script ("-" for standard input)
  std::string graphics;              // how the terminal draws pictures; empty for its own choice
  std::string colours;               // the terminal's colours ("8", "256", "direct"); empty: found
  bool mouseAsked = false;           // --mouse: the mouse also where the terminal may hold Esc
  bool directoryGiven = false;       // --dir was on the command line
  bool printerCharsetGiven = false;  // --printer-charset was on the command line
  platform::PcConfig config;
};

enum class Request { Run, Help, Version, BadOption };

struct CommandLine {
  Request request = Request::Run;
  Options options;    // for Run
  std::string error;  // for BadOption: what is wrong, in one line
};

// Reads the arguments after the program's name. Anything that does not start with "--" (other
// than -h and -V) is one of the program's own letters.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help and the line of --version.
std::string_view UsageText();
std::string VersionLine();

// "vx11: ERROR" and where to look, on standard error.
void ReportBadOption(const std::string& error);

}  // namespace hosts
