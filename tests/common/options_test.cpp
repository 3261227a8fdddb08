// The command line shared by the native program and the web page: what each option sets, and
// the errors.
#include "hosts/common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls the parser the way main would, with the program's name in argv[0] so that the arguments
// under test begin at index 1. The pointers borrow from args, and there is no null pointer after
// the last one, so the count alone marks the end.
hosts::CommandLine Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"vx11"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return hosts::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, HelpAndVersionInBothSpellingsStopAtTheirPlace) {
  struct Case {
    std::vector<std::string> args;
    hosts::Request request;
  };
  // The two rows that mix a request with --bogus belong together: whichever comes first decides,
  // so -h hides the bad option after it, while --help cannot rescue the one before it.
  const Case cases[] = {
      {{"--help"}, hosts::Request::Help},
      {{"-h"}, hosts::Request::Help},
      {{"s", "-h", "--bogus"}, hosts::Request::Help},  // read from the left, up to the request
      {{"--version"}, hosts::Request::Version},
      {{"-V"}, hosts::Request::Version},
      {{"--bogus", "--help"}, hosts::Request::BadOption},
      {{"-x"}, hosts::Request::Run},  // one of the program's letters, which it ignores
  };
  for (const Case& c : cases) {
    // The message takes the first argument, so a row here needs at least one.
    EXPECT_EQ(Parse(c.args).request, c.request) << c.args.front();
  }
}

TEST(CommandLine, OptionsSetTheHostAndThePc) {
  // Bare words stand between the options on purpose: they must be gathered in their own order,
  // whatever options separate them.
  const hosts::CommandLine line =
      Parse({"s", "--adapter=mono", "--no-mouse", "--printer=|lp", "--printer-charset=cp",
             "--dir=/some/issue", "v", "--graphics=sixel", "3"});
  ASSERT_EQ(line.request, hosts::Request::Run);
  const hosts::Options& o = line.options;
  EXPECT_EQ(o.frontend, hosts::Frontend::Terminal);  // --graphics implies the terminal
  EXPECT_EQ(o.graphics, "sixel");
  EXPECT_EQ(o.config.adapter, platform::Adapter::Mono);
  EXPECT_FALSE(o.config.mousePresent);
  EXPECT_EQ(o.config.printer.target, "|lp");
  EXPECT_FALSE(o.config.printer.utf8);
  EXPECT_TRUE(o.printerCharsetGiven);
  EXPECT_EQ(o.config.directory, "/some/issue");
  EXPECT_TRUE(o.directoryGiven);
  EXPECT_EQ(o.config.parameters, (std::vector<std::string>{"s", "v", "3"}));

  // No arguments at all: the defaults, with both "given" marks unset so that a default can be told
  // from a choice.
  const hosts::Options plain = Parse({}).options;
  EXPECT_EQ(plain.frontend, hosts::Frontend::Automatic);
  EXPECT_FALSE(plain.directoryGiven);
  EXPECT_FALSE(plain.printerCharsetGiven);
}

TEST(CommandLine, TheTerminalsColoursAndTheMouseUnderScreen) {
  struct Case {
    std::vector<std::string> args;
    std::string colours;
    // mousePresent starts out true and mouseAsked false, so a plain --mouse shows only in
    // mouseAsked, while --no-mouse clears both. For --mouse --no-mouse the result is therefore
    // false, false, and in the opposite order true, true.
    bool mousePresent, mouseAsked;
  };
  const Case cases[] = {
      {{}, "", true, false},
      {{"--colours=8"}, "8", true, false},
      {{"--colours=256", "--mouse"}, "256", true, true},
      {{"--colours=direct", "--no-mouse"}, "direct", false, false},
      {{"--no-mouse", "--mouse"}, "", true, true},  // the last one counts
      {{"--mouse", "--no-mouse"}, "", false, false},
  };
  for (const Case& c : cases) {
    const hosts::CommandLine line = Parse(c.args);
    ASSERT_EQ(line.request, hosts::Request::Run) << line.error;
    EXPECT_EQ(line.options.colours, c.colours);
    EXPECT_EQ(line.options.config.mousePresent, c.mousePresent);
    EXPECT_EQ(line.options.mouseAsked, c.mouseAsked);
    // Rows without a colour option leave the frontend unchecked.
    if (!c.colours.empty()) {
      EXPECT_EQ(line.options.frontend, hosts::Frontend::Terminal);  // as --graphics does
    }
  }
}

TEST(CommandLine, EachFrontendAndCharsetSpelling) {
  struct Case {
    std::vector<std::string> args;
    hosts::Frontend frontend;
    bool utf8;
  };
  // The headless row carries --script because that frontend is refused without one. Both cp437 and
  // cp must turn utf8 off.
  const Case cases[] = {
      {{"--frontend=sdl", "--printer-charset=utf8"}, hosts::Frontend::Window, true},
      {{"--frontend=terminal", "--printer-charset=cp437"}, hosts::Frontend::Terminal, false},
      {{"--frontend=headless", "--script=-", "--printer-charset=cp"},
       hosts::Frontend::Headless,
       false},
  };
  for (const Case& c : cases) {
    const hosts::CommandLine line = Parse(c.args);
    ASSERT_EQ(line.request, hosts::Request::Run) << c.args.front() << ": " << line.error;
    EXPECT_EQ(line.options.frontend, c.frontend);
    EXPECT_EQ(line.options.config.printer.utf8, c.utf8);
  }
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Three kinds of error: a value that is unknown, a value that is missing or empty, and options
  // that do not go together. An empty value (--dir=) and no value at all (--dir as the last word)
  // have different messages. The row with --printer and | as separate words shows that a value may
  // also follow as the next argument and meets the same check. --script=x alone is an error, so it
  // does not choose its frontend as --graphics does.
  const Case cases[] = {
      {{"--frontend=x11"}, "unknown frontend 'x11'"},
      {{"--graphics=ascii"}, "unknown graphics 'ascii'"},
      {{"--adapter=cga"}, "unknown adapter 'cga'"},
      {{"--printer-charset=latin2"}, "unknown printer charset 'latin2'"},
      {{"--printer="}, "--printer needs a file or |COMMAND"},
      {{"--printer=|"}, "--printer needs a file or |COMMAND"},
      {{"--dir="}, "--dir needs a folder"},
      {{"--frontend"}, "--frontend needs a value"},
      {{"s", "--dir"}, "--dir needs a value"},
      {{"--printer", "|"}, "--printer needs a file or |COMMAND"},
      {{"--printer-charset"}, "--printer-charset needs a value"},
      {{"--"}, "unknown option '--'"},
      {{"--frontend=headless"}, "the headless frontend needs --script=FILE"},
      {{"--script=x"}, "--script is for the headless frontend"},
      {{"--frontend=sdl", "--graphics=kitty"}, "--graphics is for the terminal frontend"},
      {{"--colours=16"}, "unknown colours '16' (8, 256 or direct)"},
      {{"--frontend=sdl", "--colours=8"}, "--colours is for the terminal frontend"},
  };
  for (const Case& c : cases) {
    const hosts::CommandLine line = Parse(c.args);
    EXPECT_EQ(line.request, hosts::Request::BadOption) << c.args.front();
    // The whole text is compared, so a change of wording in the parser must be made here too.
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, HelpNamesTheHostsKeysTheAnswersAndTheEnvironment) {
  const std::string usage(hosts::UsageText());
  // Each word may stand anywhere in the text. The spaces around P and K keep a capital inside a
  // longer word from counting as the key.
  for (const char* word :
       {"-h, --help", "-V, --version", " P ", " K ", "F12", "Alt+Enter", "remove VX11.CFG",
        "vx11 s v 3", "XDG_STATE_HOME", "ESCDELAY", "VX11_SDL_SCALE", "VX11_SDL_FULLSCREEN",
        "VX11_SDL_GRAB", "VX11_TERMINAL_TRACE", "utf8|cp"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
