// The rooms of the source tree: which folders each folder's files may include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The C++ standard library's headers, C++20 and the C headers in their <cname> form.
const std::set<std::string>& StandardHeaders() {
  static const std::set<std::string> headers = {
      "algorithm",   "any",           "array",
      "atomic",      "bit",           "bitset",
      "cassert",     "cctype",        "cerrno",
      "cfenv",       "cfloat",        "charconv",
      "chrono",      "cinttypes",     "climits",
      "clocale",     "cmath",         "compare",
      "complex",     "concepts",      "condition_variable",
      "csetjmp",     "csignal",       "cstdarg",
      "cstddef",     "cstdint",       "cstdio",
      "cstdlib",     "cstring",       "ctime",
      "cuchar",      "cwchar",        "cwctype",
      "deque",       "exception",     "execution",
      "filesystem",  "format",        "forward_list",
      "fstream",     "functional",    "initializer_list",
      "iomanip",     "ios",           "iosfwd",
      "iostream",    "istream",       "iterator",
      "limits",      "list",          "locale",
      "map",         "memory",        "memory_resource",
      "mutex",       "new",           "numbers",
      "numeric",     "optional",      "ostream",
      "queue",       "random",        "ranges",
      "ratio",       "regex",         "scoped_allocator",
      "set",         "shared_mutex",  "source_location",
      "span",        "sstream",       "stack",
      "stdexcept",   "streambuf",     "string",
      "string_view", "system_error",  "thread",
      "tuple",       "type_traits",   "typeindex",
      "typeinfo",    "unordered_map", "unordered_set",
      "utility",     "valarray",      "variant",
      "vector",      "version"};
  return headers;
}

struct Include {
  std::string file;  // relative to the source tree
  int line;
  std::string target;
  bool angled;
};

std::vector<Include> IncludesUnder(const fs::path& root, const fs::path& folder) {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
      ++lineNo;
      const std::size_t at = text.find("#include ");
      if (at == std::string::npos || text.find_first_not_of(" \t") != at) continue;
      const std::size_t open = text.find_first_of("<\"", at);
      const std::size_t close = text.find_first_of(">\"", open + 1);
      if (open == std::string::npos || close == std::string::npos) continue;
      found.push_back({fs::relative(entry.path(), root).generic_string(), lineNo,
                       text.substr(open + 1, close - open - 1), text[open] == '<'});
    }
  }
  return found;
}

bool StartsWithAny(const std::string& target, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (target.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

struct Room {
  std::string folder;
  std::vector<std::string> mayInclude;  // prefixes of quoted includes
  bool standardLibraryOnly;             // angled includes: the standard library only
};

// The reader's rooms reach only down and sideways as drawn here, never into a host; a host
// reaches the reader only through the entry.
const Room kRooms[] = {
    {"src/text", {"text/"}, true},
    {"src/platform", {"platform/", "text/"}, false},
    {"src/archive", {"archive/", "platform/", "text/", "program.h"}, true},
    {"src/screen", {"screen/", "platform/", "text/", "program.h"}, true},
    {"src/pictures", {"pictures/", "archive/", "screen/", "platform/", "text/", "program.h"}, true},
    {"src/settings", {"settings/", "screen/", "platform/", "text/", "program.h"}, true},
    {"src/viewer",
     {"viewer/", "archive/", "pictures/", "screen/", "settings/", "platform/", "text/",
      "program.h"},
     true},
    {"src/menu", {"menu/", "screen/", "platform/", "text/", "program.h"}, true},
    {"src/shell",
     {"shell/", "menu/", "viewer/", "archive/", "pictures/", "settings/", "screen/", "platform/",
      "text/", "program.h"},
     true},
    // The run sequence starts the reader through its entry.
    {"src/hosts/common", {"hosts/common/", "platform/", "text/", "shell/entry.h"}, false},
    {"src/hosts/headless",
     {"hosts/headless/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
     false},
    {"src/hosts/terminal",
     {"hosts/terminal/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
     false},
    {"src/hosts/sdl",
     {"hosts/sdl/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
     false},
    {"src/hosts/web",
     {"hosts/web/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
     false},
    // The tools' own headers are included by their plain names. The packer builds the issue's
    // site by running the reader's own code on the emulated PC, so it may use the reader's rooms
    // and the platform, but never a host.
    {"tools",
     {"archive/", "text/", "settings/", "platform/", "pictures/", "shell/", "screen/", "program.h"},
     false},
};

TEST(Layering, EachFolderIncludesOnlyWhatItsRoomAllows) {
  const fs::path root = VX11_SOURCE_DIR;
  for (const Room& room : kRooms) {
    if (!fs::exists(root / room.folder)) continue;  // a host not in this tree
    const std::vector<Include> includes = IncludesUnder(root, room.folder);
    EXPECT_FALSE(includes.empty()) << room.folder;
    for (const Include& include : includes) {
      const std::string where = include.file + ":" + std::to_string(include.line) + ": " +
                                (include.angled ? "<" : "\"") + include.target +
                                (include.angled ? ">" : "\"");
      if (include.angled) {
        if (room.standardLibraryOnly) {
          EXPECT_TRUE(StandardHeaders().count(include.target)) << where << " is not standard C++";
        }
        continue;
      }
      const bool ownPlainName =
          room.folder == "tools" && include.target.find('/') == std::string::npos;
      if (ownPlainName || StartsWithAny(include.target, room.mayInclude)) continue;
      ADD_FAILURE() << where << " reaches outside the room " << room.folder;
    }
  }
}

// The reader's own state: one struct of the rooms' state structs and nothing of a host.
TEST(Layering, TheProgramStateHoldsOnlyTheRoomsState) {
  const fs::path root = VX11_SOURCE_DIR;
  std::ifstream in(root / "src/program.h");
  ASSERT_TRUE(in) << "src/program.h";
  int includes = 0;
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("#include ", 0) != 0) continue;
    ++includes;
    EXPECT_TRUE(text.find("_state.h\"") != std::string::npos ||
                text == "#include \"platform/pc.h\"")
        << text;
  }
  EXPECT_GT(includes, 0);
}

}  // namespace
