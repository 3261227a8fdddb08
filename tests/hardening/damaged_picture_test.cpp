// Damaged pictures in the real reader, shown from the picture rows of menu 3 with VGA: odd row
// lengths, no palette or a short one, too few rows, endless runs, entries cut short.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"
#include "shell/table_of_contents.h"
#include "support/pcx_fixture.h"
#include "support/pcx_model.h"
#include "support/test_machine.h"

namespace hardening {
namespace {

using testsupport::BuildArchive;
using testsupport::WriteBytes;

// ---------------------------------------------------------------- building pictures

// Pixel x of row y: runs of seven, never above C0h, so each run is one count and one value.
std::uint8_t Pixel(int x, int y) { return static_cast<std::uint8_t>((x / 7 + 3 * y) % 190); }

void AppendRows(std::vector<std::uint8_t>& data, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width;) {
      int run = 1;
      while (x + run < width && run < 63 && Pixel(x + run, y) == Pixel(x, y)) ++run;
      data.push_back(static_cast<std::uint8_t>(0xC0 + run));
      data.push_back(Pixel(x, y));
      x += run;
    }
  }
}

void AppendPalette(std::vector<std::uint8_t>& data, std::size_t bytes) {
  data.push_back(12);
  for (std::size_t i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(i * 7 + 1));
}

// A picture whose header says L = `header`, with `rows` encoded rows of `width` pixels, then the
// marker and `paletteBytes` bytes of palette (none at all when 0).
std::vector<std::uint8_t> Picture(std::uint16_t header, int width, int rows,
                                  std::size_t paletteBytes = 768) {
  std::vector<std::uint8_t> data = testsupport::PcxHeader(header);
  AppendRows(data, width, rows);
  if (paletteBytes > 0) AppendPalette(data, paletteBytes);
  return data;
}

// ---------------------------------------------------------------- what the display must show

// The 64000 pixels and 768 DAC values the reader shows once the fade-in is done.
std::vector<std::uint8_t> Shown(const std::vector<std::uint8_t>& entry) {
  const testsupport::ShownPicture shown = testsupport::ShownPictureOf(entry);
  std::vector<std::uint8_t> screen = shown.pixels;
  screen.insert(screen.end(), shown.dac.begin(), shown.dac.end());
  return screen;
}

// ---------------------------------------------------------------- the cases

struct PictureCase {
  std::string what;
  std::vector<std::uint8_t> data;
  std::int64_t sizeOverride = INT64_MIN;  // the directory's size, when it is not the data's
};

const std::vector<PictureCase>& Cases() {
  static const std::vector<PictureCase> cases = {
      {"L = 320", Picture(320, 320, 200)},
      // Each pixel is a whole row: 200 pixels fill column 1, the rest is the palette.
      {"L = 0", Picture(0, 320, 200)},
      {"L = 1", Picture(1, 320, 200)},
      {"L = 319", Picture(319, 319, 200)},
      {"L = 321", Picture(321, 321, 200)},
      // Not one row is ever complete: everything is decoded, nothing is left for a palette.
      {"L = 65535", Picture(65535, 320, 200)},
      {"no palette", Picture(320, 320, 200, 0)},
      {"palette cut short", Picture(320, 320, 200, 300)},
      {"palette of 1 byte", Picture(320, 320, 200, 1)},
      // The decoder goes on through the marker and the palette; nothing is left over.
      {"120 rows", Picture(320, 320, 120)},
      {"1 row", Picture(320, 320, 1)},
      {"endless runs",
       [] {
         std::vector<std::uint8_t> data = testsupport::PcxHeader(320);
         data.resize(128 + 5000, 0xFF);
         return data;
       }()},
      {"all FFh", std::vector<std::uint8_t>(4096, 0xFF)},
      {"all FFh, longer than a chunk", std::vector<std::uint8_t>(9000, 0xFF)},
      {"runs across rows and chunks",
       [] {
         std::vector<std::uint8_t> data = testsupport::PcxHeader(320);
         for (int i = 0; i < 1100; ++i) {
           data.push_back(0xFF);  // 63 pixels: every run reaches into the next row sometime
           data.push_back(static_cast<std::uint8_t>(i % 192));
         }
         AppendPalette(data, 768);
         return data;
       }()},
      {"header only", testsupport::PcxHeader(320)},
      {"header cut before L", std::vector<std::uint8_t>(60, 0x11)},
      {"header cut after L",
       [] {
         std::vector<std::uint8_t> data = testsupport::PcxHeader(320);
         data.resize(100);
         return data;
       }()},
      // Shorter than a palette: the whole entry is the palette's first colours.
      {"entry shorter than a palette",
       [] {
         std::vector<std::uint8_t> data = testsupport::PcxHeader(1);
         for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(i % 190));
         return data;
       }()},
      {"size 0", Picture(320, 320, 200), 0},
      {"size -1", Picture(320, 320, 200), -1},
  };
  return cases;
}

// The pictures of the five rows of menu 3 (positions 24..28) and of its series row (29).
std::vector<std::string> PictureSlots() {
  testsupport::TestMachine m;
  shell::FillTableOfContents(*m.program);
  std::vector<std::string> names;
  for (int position = 24; position <= 29; ++position) {
    const auto name = m.program->shell.MenuTable[position].Target.View();
    names.emplace_back(name.begin(), name.end());
  }
  for (const char* series : {"ADD2.PCX", "ADD3.PCX", "ADD4.PCX", "ADD5.PCX"}) {
    names.emplace_back(series);
  }
  return names;
}

// The logo, then menu 3; each picture row in turn, and the series row's five pictures, each
// dumped once it is faded in and then dismissed; back to the main menu and out with Esc.
std::string BatchScript() {
  std::string script = "key Space\nkey Down\nkey Down\nkey Down\nkey Enter\n";
  for (int slot = 1; slot <= 10; ++slot) {
    const std::string n = std::to_string(slot);
    if (slot <= 6) script += slot == 1 ? "key Enter\n" : "key Down\nkey Enter\n";
    script += "vga p" + n + ".vga\nkey Space\n";
    if (slot <= 5 || slot == 10) script += "text menu" + n + ".txt\n";
  }
  return script + "key Esc\nkey Esc\ntext end.txt\n";
}

TEST(DamagedPicture, ShownFromThePictureRows) {
  const std::vector<std::string> slots = PictureSlots();
  const std::vector<PictureCase>& cases = Cases();
  const std::size_t batches = (cases.size() + slots.size() - 1) / slots.size();
  std::vector<std::optional<TempFolder>> folders(batches);
  std::vector<RunResult> runs(batches);
  RunInParallel(batches, [&](std::size_t b) {
    folders[b].emplace();
    std::vector<ArchiveEntry> entries = IssueEntries();
    for (std::size_t s = 0; s < slots.size(); ++s) {
      const std::size_t c = b * slots.size() + s;
      if (c >= cases.size()) break;  // the rest keep the fixture's plain pictures
      ArchiveEntry& entry = EntryNamed(entries, slots[s]);
      entry.data = cases[c].data;
      entry.sizeOverride = cases[c].sizeOverride;
    }
    WriteBytes(folders[b]->File("VX11.DAT"), BuildArchive(entries));
    runs[b] = testsupport::RunScript(*folders[b], BatchScript(), kColourVga);
  });

  const std::vector<std::u32string> menu3 = TitlesOfMenu(3);
  for (std::size_t b = 0; b < batches; ++b) {
    const std::string batch = "batch " + std::to_string(b + 1);
    ExpectOutcome(runs[b], GoesOn(), *folders[b], batch);
    for (std::size_t s = 0; s < slots.size(); ++s) {
      const std::size_t c = b * slots.size() + s;
      if (c >= cases.size()) break;
      SCOPED_TRACE(cases[c].what);
      const std::vector<std::uint8_t> shown =
          testsupport::ReadBytes(folders[b]->File("p" + std::to_string(s + 1) + ".vga"));
      std::vector<std::uint8_t> expected = Shown(cases[c].data);
      if (cases[c].sizeOverride != INT64_MIN && cases[c].sizeOverride <= 0) {
        expected.assign(64000 + 768, 0);  // an entry without data shows nothing
      }
      ASSERT_EQ(shown.size(), expected.size());
      const auto [differs, _] = std::mismatch(shown.begin(), shown.end(), expected.begin());
      EXPECT_TRUE(differs == shown.end())
          << "first difference at byte " << (differs - shown.begin()) << " (pixels end at 64000)";
    }
    // The reader goes on: menu 3 comes back after every picture.
    for (int slot : {1, 2, 3, 4, 5, 10}) {
      const Screen menu = ReadScreen(*folders[b], "menu" + std::to_string(slot) + ".txt");
      EXPECT_EQ(MenuTitles(menu), menu3) << batch << " after picture " << slot << "\n"
                                         << ScreenText(menu);
    }
    ExpectScreen(ReadScreen(*folders[b], "end.txt"), BlankScreen(), batch + " end");
  }
}

// A picture that the file cannot deliver stops the run with the short-read report, in graphics
// mode with a black palette.
TEST(DamagedPicture, DataPastTheEndOfTheFile) {
  const std::string name = PictureSlots()[0];
  struct Case {
    std::string what;
    std::int64_t offset;  // INT64_MIN: where the builder puts it
    std::int64_t extraSize;
  };
  const std::vector<Case> cases = {
      {"size past the end", INT64_MIN, 100000},
      {"offset past the end", 1 << 24, 0},
      {"negative offset", -5, 0},
  };
  std::vector<std::optional<TempFolder>> folders(cases.size());
  std::vector<RunResult> runs(cases.size());
  RunInParallel(cases.size(), [&](std::size_t i) {
    folders[i].emplace();
    std::vector<ArchiveEntry> entries = IssueEntries();
    ArchiveEntry moved = EntryNamed(entries, name);
    std::erase_if(entries, [&](const ArchiveEntry& e) { return e.name == name; });
    moved.offsetOverride = cases[i].offset;
    moved.sizeOverride = static_cast<std::int64_t>(moved.data.size()) + cases[i].extraSize;
    entries.push_back(moved);  // the last entry, so its data ends with the file
    WriteBytes(folders[i]->File("VX11.DAT"), BuildArchive(entries));
    runs[i] = testsupport::RunScript(
        *folders[i], "key Space\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\nvga p.vga\n",
        kColourVga);
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectOutcome(runs[i], Error(100), *folders[i], cases[i].what);
    const std::vector<std::uint8_t> shown = testsupport::ReadBytes(folders[i]->File("p.vga"));
    ASSERT_EQ(shown.size(), 64000u + 768u);
    EXPECT_TRUE(std::all_of(shown.begin() + 64000, shown.end(), [](auto v) { return v == 0; }));
  }
}

}  // namespace
}  // namespace hardening
