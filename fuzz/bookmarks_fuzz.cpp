// libFuzzer target: LoadBookmarks on a bookmark file of arbitrary bytes and length, then every
// Alt+F key in the main menu, each opening its bookmark's article at its line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "archive/archive.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "menu/menu_interaction.h"
#include "platform/halt.h"
#include "platform/pc.h"
#include "program.h"
#include "screen/mouse.h"
#include "settings/colour_scheme.h"
#include "shell/dispatch.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "viewer/bookmarks.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A line as the archive stores it: last character first, each through the inverse table.
std::vector<std::uint8_t> Scramble(const std::string& line) {
  std::array<std::uint8_t, 256> encode{};
  for (int s = 0; s < 256; ++s)
    encode[archive::DecodeTableConstant[s]] = static_cast<std::uint8_t>(s);
  std::vector<std::uint8_t> stored;
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    stored.push_back(encode[static_cast<std::uint8_t>(*it)]);
  }
  return stored;
}

// Every article the table of contents names, each of 40 numbered lines, in one archive.
std::vector<std::uint8_t> IssueArchive() {
  headless::HeadlessHost host({});
  platform::Pc pc(host, platform::PcConfig{});
  auto program = std::make_unique<Program>(Program{pc});
  shell::FillTableOfContents(*program);
  std::vector<std::string> names;
  for (int i = 1; i <= 100 && names.size() < 100; ++i) {
    const shell::MenuRow& row = program->shell.MenuTable[i];
    std::string name(row.Target.View().begin(), row.Target.View().end());
    if (row.Kind == shell::KindNumberedArticle) name += '1';
    if (row.Kind == shell::KindArticle || row.Kind == shell::KindNumberedArticle ||
        row.Kind == shell::KindArticleNoPrint) {
      names.push_back(name);
    }
  }
  std::vector<std::uint8_t> data;
  for (int n = 1; n <= 40; ++n) {
    const auto stored = Scramble("Line " + std::to_string(n));
    data.insert(data.end(), stored.begin(), stored.end());
    data.push_back(13);
    data.push_back(10);
  }
  std::vector<std::uint8_t> out(archive::ArchiveMagic.begin(), archive::ArchiveMagic.end());
  const auto count = static_cast<std::uint16_t>(names.size() ^ archive::CountKey);
  out.push_back(static_cast<std::uint8_t>(count & 0xFF));
  out.push_back(static_cast<std::uint8_t>(count >> 8));
  auto offset = static_cast<std::uint32_t>(17 + archive::kDirEntrySize * names.size());
  for (const std::string& name : names) {
    const auto stored = Scramble(name);
    out.push_back(static_cast<std::uint8_t>(stored.size()));
    for (std::size_t i = 0; i < 12; ++i) out.push_back(i < stored.size() ? stored[i] : 0);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (std::size_t i = 0; i < names.size(); ++i) out.insert(out.end(), data.begin(), data.end());
  return out;
}

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vx11-bookmarks-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    const auto archive = IssueArchive();
    std::ofstream file(path / archive::kArchiveName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    return path;
  }();
  return folder;
}

std::vector<headless::Command> Script(const std::string& text) {
  auto parsed = headless::ParseScript(text);
  if (!std::holds_alternative<std::vector<headless::Command>>(parsed)) std::abort();
  return std::get<std::vector<headless::Command>>(parsed);
}

// The program as the start-up leaves it in the main menu, with the bookmarks loaded.
void StartProgram(Program& program) {
  archive::InitArchive(program);
  program.settings.DisplayMode = 0;
  settings::DefaultSettings(program);
  program.screen.VideoKind = 1;
  screen::ResetMouse(program);
  viewer::LoadBookmarks(program);
  program.shell.BlankLine.Text.Assign(std::vector<std::uint8_t>(80, ' '));
  program.shell.BlankLine.Next = nullptr;
  shell::FillTableOfContents(program);
  program.shell.CurrentMenu = 1;
  screen::ShowMouse(program);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = Folder();
  const std::filesystem::path file = folder / viewer::kBookmarkFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::PcConfig config;
  config.directory = folder;

  for (int n = 1; n <= 10; ++n) {
    // Alt+Fn in the main menu; Esc leaves the article it may open, or the menu.
    headless::HeadlessHost host(Script("key Alt+F" + std::to_string(n) +
                                       "\nwait 30\nkey Esc\nwait 30\nkey Esc\nwait 30\n"));
    platform::Pc pc(host, config);
    auto program = std::make_unique<Program>(Program{pc});
    StartProgram(*program);

    // The table is the file's first 50 bytes, or all empty when the file is shorter.
    const auto table = viewer::BookmarkBytes(*program);
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i] != (size >= table.size() ? data[i] : 0)) std::abort();
    }
    try {
      menu::RunMenu(*program, 1, shell::OpenRowArticle);
    } catch (const platform::Halt&) {
      // The script ran out inside a menu, or a bookmark named an article the issue lacks.
    }
    // Opening a bookmark never changes the table.
    if (viewer::BookmarkBytes(*program) != table) std::abort();
  }

  // A run that set no bookmark leaves the file as it was; one that set a bookmark saves the
  // table with that bookmark in its place, and it reads back the same.
  {
    headless::HeadlessHost host({});
    platform::Pc pc(host, config);
    auto program = std::make_unique<Program>(Program{pc});
    viewer::LoadBookmarks(*program);
    viewer::SaveBookmarks(*program);
    if (std::filesystem::file_size(file) != size) std::abort();

    viewer::SetBookmark(*program, 3, 30, 7);
    const auto table = viewer::BookmarkBytes(*program);
    viewer::SaveBookmarks(*program);
    if (std::filesystem::file_size(file) != table.size()) std::abort();
    auto again = std::make_unique<Program>(Program{pc});
    viewer::LoadBookmarks(*again);
    if (viewer::BookmarkBytes(*again) != table) std::abort();
  }
  return 0;
}
