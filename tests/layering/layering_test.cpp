// The rooms of the source tree: which folders each folder's files may include.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario.h"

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

// Headers of the POSIX system interface that the rooms near the machine may use.
const std::vector<std::string>& PosixHeaders() {
  static const std::vector<std::string> headers = {"dirent.h", "dlfcn.h",   "fcntl.h",
                                                   "poll.h",   "signal.h",  "spawn.h",
                                                   "sys/",     "termios.h", "unistd.h"};
  return headers;
}

struct Include {
  std::string file;  // relative to the source tree
  int line;
  std::string target;
  bool angled;
};

bool IsCode(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

std::vector<Include> IncludesOf(const fs::path& root, const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    const std::size_t at = text.find("#include ");
    if (at == std::string::npos || text.find_first_not_of(" \t") != at) continue;
    const std::size_t open = text.find_first_of("<\"", at);
    const std::size_t close = text.find_first_of(">\"", open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    found.push_back({fs::relative(file, root).generic_string(), lineNo,
                     text.substr(open + 1, close - open - 1), text[open] == '<'});
  }
  return found;
}

bool StartsWithAny(const std::string& target, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (target.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// A room is a folder (the files directly in it) or one file. `mayInclude` are the prefixes of
// its quoted includes, "./" standing for a header beside the including file; `headers` are what
// it may include in angle brackets: "std" (the C++ standard library), "posix" (the system
// interface above) or a library's header or header folder. A room that holds no code keeps
// data only: glyph sources, articles, or nothing but other rooms.
struct Room {
  std::string path;
  std::vector<std::string> mayInclude;
  std::vector<std::string> headers;
  bool holdsCode = true;
};

Room DataRoom(std::string path) { return {std::move(path), {}, {}, false}; }

const std::vector<std::string> kStd = {"std"};
const std::vector<std::string> kStdPosix = {"std", "posix"};

// The reader's rooms reach only down and sideways as drawn here, never into a host; a host
// reaches the reader only through the entry. The table is also the map in docs/architecture.md.
const std::vector<Room>& Rooms() {
  static const std::vector<Room> rooms = {
      DataRoom("src"),
      // The program's start picks a host; the window is a module it loads, never linked in.
      {"src/main.cpp",
       {"hosts/common/", "hosts/headless/", "hosts/terminal/", "start/"},
       kStdPosix},
      // Where the native program's installed parts are, and loading its window module.
      {"src/start", {"start/", "hosts/common/window_module.h", "platform/"}, kStdPosix},
      {"src/program.h",
       {"archive/", "platform/", "screen/", "settings/", "shell/", "viewer/"},
       kStd},
      {"src/text", {"text/"}, kStd},
      // The issue key's SHA-256 comes from nettle.
      {"src/platform", {"platform/", "text/"}, {"std", "posix", "nettle/"}},
      {"src/archive", {"archive/", "platform/", "text/", "program.h"}, kStd},
      {"src/screen", {"screen/", "platform/", "text/", "program.h"}, kStd},
      {"src/pictures",
       {"pictures/", "archive/", "screen/", "platform/", "text/", "program.h"},
       kStd},
      {"src/settings", {"settings/", "screen/", "platform/", "text/", "program.h"}, kStd},
      DataRoom("src/settings/fonts"),
      {"src/viewer",
       {"viewer/", "archive/", "pictures/", "screen/", "settings/", "platform/", "text/",
        "program.h"},
       kStd},
      {"src/menu", {"menu/", "screen/", "platform/", "text/", "program.h"}, kStd},
      {"src/shell",
       {"shell/", "menu/", "viewer/", "archive/", "pictures/", "settings/", "screen/", "platform/",
        "text/", "program.h"},
       kStd},
      // Picture files for the hosts, the tools and the picture generator; never the reader's.
      {"src/imaging", {"imaging/", "platform/safe_create.h"}, {"std", "png.h"}},
      DataRoom("src/hosts"),
      // The run sequence starts the reader through its entry.
      {"src/hosts/common",
       {"hosts/common/", "imaging/", "platform/", "text/", "shell/entry.h"},
       {"std", "posix", "png.h"}},
      {"src/hosts/headless",
       {"hosts/headless/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
       kStdPosix},
      {"src/hosts/terminal",
       {"hosts/terminal/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
       {"std", "posix", "curses.h", "term.h", "chafa.h"}},
      // On X11 the window also speaks to its X connection itself (a blink phase, the wait).
      {"src/hosts/sdl",
       {"hosts/sdl/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
       {"std", "posix", "SDL.h", "SDL_syswm.h", "X11/"}},
      {"src/hosts/web",
       {"hosts/web/", "hosts/common/", "platform/", "text/", "shell/entry.h"},
       {"std", "posix", "emscripten/"}},
      DataRoom("src/hosts/web/page"),
      DataRoom("tools"),
      // The build's generator makes its files the program's one safe way.
      {"tools/fontgen", {"./", "platform/safe_create.h"}, kStd},
      DataRoom("tools/fontgen/drawn"),
      {"tools/fontsheet", {"./", "glyph_parser.h", "imaging/"}, kStd},
      // The packer builds the site by running the reader's own code on the emulated PC,
      // so it may use the reader's rooms and the platform, but never a host.
      {"tools/vx11pack",
       {"./", "archive/", "text/", "settings/", "platform/", "pictures/", "shell/", "screen/",
        "program.h", "imaging/", "truetype_font.h", "woff2_font.h"},
       {"std", "posix", "png.h"}},
      {"tools/webfont", {"./"}, {"std", "posix", "woff2/"}},
      DataRoom("issue"),
      DataRoom("issue/articles"),
      {"issue/pictures",
       {"./", "imaging/", "pictures/pcx_decoder.h", "platform/safe_create.h"},
       kStd},
  };
  return rooms;
}

// The top folders whose every folder and code file must be in a room.
const char* const kHouse[] = {"src", "tools", "issue"};

const Room* RoomOf(const std::vector<Room>& rooms, const std::string& path) {
  for (const Room& room : rooms) {
    if (room.path == path) return &room;
  }
  return nullptr;
}

bool AngledAllowed(const Room& room, const std::string& target) {
  for (const std::string& header : room.headers) {
    if (header == "std" && StandardHeaders().count(target)) return true;
    if (header == "posix" && StartsWithAny(target, PosixHeaders())) return true;
    if (target.rfind(header, 0) == 0) return true;
  }
  return false;
}

void CheckFile(const fs::path& root, const fs::path& file, const Room& room,
               std::vector<std::string>& problems) {
  for (const Include& include : IncludesOf(root, file)) {
    const std::string where = include.file + ":" + std::to_string(include.line) + ": " +
                              (include.angled ? "<" : "\"") + include.target +
                              (include.angled ? ">" : "\"");
    if (include.angled) {
      if (!AngledAllowed(room, include.target)) {
        problems.push_back(where + " is not a header the room " + room.path + " may use");
      }
      continue;
    }
    const bool beside = include.target.find('/') == std::string::npos &&
                        fs::exists(file.parent_path() / include.target);
    const bool besideAllowed = beside && std::find(room.mayInclude.begin(), room.mayInclude.end(),
                                                   "./") != room.mayInclude.end();
    if (besideAllowed || StartsWithAny(include.target, room.mayInclude)) continue;
    problems.push_back(where + " reaches outside the room " + room.path);
  }
}

// Every folder of the house must be a room, and every code file must keep to its room: the
// file's own room where it has one, else its folder's.
std::vector<std::string> CheckHouse(const fs::path& root, const std::vector<Room>& rooms) {
  std::vector<std::string> problems;
  std::vector<fs::path> folders;
  for (const char* top : kHouse) {
    if (!fs::is_directory(root / top)) continue;
    folders.push_back(root / top);
    for (auto it = fs::recursive_directory_iterator(root / top);
         it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_directory()) continue;
      // What Python leaves beside a script it ran is no part of the house.
      if (it->path().filename() == "__pycache__") {
        it.disable_recursion_pending();
        continue;
      }
      folders.push_back(it->path());
    }
  }
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    const std::string name = fs::relative(folder, root).generic_string();
    const Room* room = RoomOf(rooms, name);
    if (room == nullptr) {
      problems.push_back(name +
                         "/ is a folder of no room: give it one in the layering test "
                         "and in docs/architecture.md");
      continue;
    }
    int codeFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file() || !IsCode(entry.path())) continue;
      const std::string fileName = fs::relative(entry.path(), root).generic_string();
      const Room* fileRoom = RoomOf(rooms, fileName);
      if (fileRoom != nullptr) {
        CheckFile(root, entry.path(), *fileRoom, problems);
        continue;
      }
      if (!room->holdsCode) {
        problems.push_back(fileName + " is code in " + name + "/, a room that holds none");
        continue;
      }
      ++codeFiles;
      CheckFile(root, entry.path(), *room, problems);
    }
    if (room->holdsCode && codeFiles == 0) problems.push_back(name + "/ holds no code any more");
  }
  return problems;
}

TEST(Layering, EveryFolderIsARoomAndEachFileIncludesOnlyWhatItsRoomAllows) {
  for (const std::string& problem : CheckHouse(VX11_SOURCE_DIR, Rooms())) ADD_FAILURE() << problem;
}

// A made-up house: each case adds files to a tree that keeps to its rooms, and the check must
// name the fault.
class MadeUpHouse {
 public:
  MadeUpHouse() {
    for (const Room& room : Rooms()) {
      if (fs::path(room.path).has_extension()) continue;
      fs::create_directories(folder_.Path() / room.path);
      if (room.holdsCode) Write(room.path + "/part.h", "#pragma once\n#include <cstdint>\n");
    }
    Write("src/main.cpp", "#include \"hosts/common/options.h\"\n");
    Write("src/program.h", "#include \"platform/pc.h\"\n");
  }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((folder_.Path() / path).parent_path());
    std::ofstream(folder_.Path() / path) << text;
  }
  std::vector<std::string> Problems() const { return CheckHouse(folder_.Path(), Rooms()); }

 private:
  testsupport::TempFolder folder_;
};

struct FaultCase {
  const char* name;
  const char* path;
  const char* text;
  const char* named;  // a part of the problem the check reports
};

TEST(Layering, TheCheckNamesEachKindOfFault) {
  const FaultCase cases[] = {
      {"a new host folder", "src/hosts/fifth/fifth_host.cpp",
       "#include <SDL.h>\n#include \"shell/startup.h\"\n",
       "src/hosts/fifth/ is a folder of no room"},
      {"a new tool", "tools/sixth/main.cpp", "#include <cstdio>\n",
       "tools/sixth/ is a folder of no room"},
      {"an empty new folder", "issue/extras/readme.txt", "notes\n",
       "issue/extras/ is a folder of no room"},
      {"the start reaching the window", "src/main.cpp", "#include \"hosts/sdl/sdl_host.h\"\n",
       "src/main.cpp:1: \"hosts/sdl/sdl_host.h\" reaches outside the room src/main.cpp"},
      {"the reader including a host library", "src/menu/menu_sdl.cpp", "#include <SDL.h>\n",
       "src/menu/menu_sdl.cpp:1: <SDL.h> is not a header the room src/menu may use"},
      {"a room reaching up", "src/settings/colours.cpp", "#include \"menu/menu_layout.h\"\n",
       "reaches outside the room src/settings"},
      {"a host reaching past the entry", "src/hosts/web/reach.cpp",
       "#include \"shell/startup.h\"\n", "reaches outside the room src/hosts/web"},
      {"code beside main.cpp", "src/extra.cpp", "int x;\n",
       "src/extra.cpp is code in src/, a room that holds none"},
      {"code among the fonts", "src/settings/fonts/font5.h", "#pragma once\n",
       "src/settings/fonts/font5.h is code in src/settings/fonts/"},
  };
  {
    MadeUpHouse clean;
    EXPECT_EQ(clean.Problems(), std::vector<std::string>{}) << "the made-up house keeps its rooms";
  }
  for (const FaultCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    MadeUpHouse house;
    house.Write(tc.path, tc.text);
    const std::vector<std::string> problems = house.Problems();
    ASSERT_FALSE(problems.empty());
    bool named = false;
    for (const std::string& problem : problems)
      named = named || problem.find(tc.named) != std::string::npos;
    EXPECT_TRUE(named) << problems.front();
  }
}

// The map's table: the rows of docs/architecture.md that start with a room in backticks, the
// second column its quoted includes and the third its angled ones, each in backticks.
std::vector<Room> RoomsOfMap(std::istream& map) {
  std::vector<Room> rooms;
  const auto ticked = [](const std::string& cell) {
    std::vector<std::string> items;
    for (std::size_t open = cell.find('`'); open != std::string::npos;
         open = cell.find('`', open + 1)) {
      const std::size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      items.push_back(cell.substr(open + 1, close - open - 1));
      open = close;
    }
    return items;
  };
  for (std::string line; std::getline(map, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t from = 1;
    for (std::size_t bar = line.find('|', from); bar != std::string::npos;
         bar = line.find('|', from)) {
      cells.push_back(line.substr(from, bar - from));
      from = bar + 1;
    }
    if (cells.size() < 3) continue;
    const std::vector<std::string> path = ticked(cells[0]);
    if (path.size() != 1) continue;
    Room room{path.front(), ticked(cells[1]), {}, true};
    for (std::string header : ticked(cells[2])) {
      if (header.size() > 2 && header.front() == '<' && header.back() == '>') {
        header = header.substr(1, header.size() - 2);
      }
      room.headers.push_back(header);
    }
    room.holdsCode = !(room.mayInclude.empty() && room.headers.empty());
    rooms.push_back(room);
  }
  return rooms;
}

// What differs between the test's rooms and the map's: a room in one and not the other, or a
// room whose includes differ.
std::vector<std::string> MapDifferences(const std::vector<Room>& test,
                                        const std::vector<Room>& map) {
  std::vector<std::string> differences;
  const auto asSet = [](const std::vector<std::string>& items) {
    return std::set<std::string>(items.begin(), items.end());
  };
  for (const Room& room : test) {
    const Room* mapped = RoomOf(map, room.path);
    if (mapped == nullptr) {
      differences.push_back(room.path + " is a room of the layering test but not of the map");
      continue;
    }
    if (asSet(mapped->mayInclude) != asSet(room.mayInclude)) {
      differences.push_back(room.path + ": the map lists other quoted includes");
    }
    if (asSet(mapped->headers) != asSet(room.headers)) {
      differences.push_back(room.path + ": the map lists other angled includes");
    }
  }
  for (const Room& room : map) {
    if (RoomOf(test, room.path) == nullptr) {
      differences.push_back(room.path + " is a room of the map but not of the layering test");
    }
  }
  return differences;
}

TEST(Layering, TheMapInTheDocsHasTheSameRooms) {
  std::ifstream map(fs::path(VX11_SOURCE_DIR) / "docs/architecture.md");
  ASSERT_TRUE(map) << "docs/architecture.md";
  for (const std::string& difference : MapDifferences(Rooms(), RoomsOfMap(map))) {
    ADD_FAILURE() << difference;
  }
}

struct MapCase {
  const char* name;
  const char* map;
  const char* named;
};

TEST(Layering, TheMapCheckNamesARoomInOneAndNotTheOther) {
  const std::vector<Room> test = {{"src/text", {"text/"}, kStd}, DataRoom("issue")};
  const MapCase cases[] = {
      {"the same rooms", "| `src/text` | `text/` | `std` | why |\n| `issue` | — | — | data |\n",
       ""},
      {"a room missing from the map", "| `src/text` | `text/` | `std` | why |\n",
       "issue is a room of the layering test but not of the map"},
      {"a room only in the map",
       "| `src/text` | `text/` | `std` | why |\n| `issue` | | | |\n| `src/new` | | | |\n",
       "src/new is a room of the map but not of the layering test"},
      {"other quoted includes", "| `src/text` | `text/`, `shell/` | `std` | |\n| `issue` | | | |\n",
       "src/text: the map lists other quoted includes"},
      {"other angled includes",
       "| `src/text` | `text/` | `std`, `<SDL.h>` | |\n| `issue` | | | |\n",
       "src/text: the map lists other angled includes"},
  };
  for (const MapCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::istringstream map(tc.map);
    const std::vector<std::string> differences = MapDifferences(test, RoomsOfMap(map));
    if (std::string(tc.named).empty()) {
      EXPECT_EQ(differences, std::vector<std::string>{});
    } else {
      ASSERT_EQ(differences.size(), 1u);
      EXPECT_EQ(differences.front(), tc.named);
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
