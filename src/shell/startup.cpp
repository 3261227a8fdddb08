// Start-up from initialisation to the first menu, the options and prompts, and the shutdown.
#include "shell/startup.h"

#include <cstring>
#include <string>

#include "archive/archive.h"
#include "pictures/picture.h"
#include "platform/halt.h"
#include "platform/key_codes.h"
#include "platform/page_sizes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "screen/build_error.h"
#include "screen/help.h"
#include "screen/mouse.h"
#include "screen/popup.h"
#include "screen/text_page.h"
#include "screen/title_bars.h"
#include "settings/charset.h"
#include "settings/colour_scheme.h"
#include "settings/settings_file.h"
#include "shell/dispatch.h"
#include "shell/entry.h"
#include "shell/search_session.h"
#include "shell/table_of_contents.h"
#include "text/literal.h"
#include "viewer/bookmarks.h"

namespace shell {

using namespace text::literals;

namespace {

// Takes the reader from a bare Pc through start-up, the main loop and shutdown, with RunReader as
// the path through them. StartUp settles the settings first, from LoadSettings or from
// HandleOptions, since the character set and the logo depend on them, then draws the screen and
// fills the menus. The steps share the Program, and Ask hands its key back in shell.LastKey. A
// Close halt still leads to Shutdown, while other halts pass straight to the caller.
void SeedRandom(Program& program) {
  const platform::TimeOfDay t = program.pc.GetTime();
  // Hundredths of a second since midnight: 00:01:02.03 gives 6203, and the last value of a day,
  // 8639999, fits easily.
  program.shell.RandomState =
      static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

// The questions are written through the console, before the video memory is known: the
// memory the console writes is the one the adapter's mode shows.
std::uint16_t ConsoleSegment(const Program& program) {
  return program.pc.VideoMode() == 7 ? platform::kMonoTextSegment : platform::kColourTextSegment;
}

// The line under a question: its keys and the help key, light grey on black; blank to clear it.
void WriteHint(Program& program, int row, std::string_view hint) {
  if (row > platform::kPageRows) return;
  const std::vector<std::uint8_t> bytes = screen::CodePage(hint);
  for (int c = 1; c <= platform::kPageColumns; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    const auto offset = static_cast<std::uint16_t>(platform::CellOffset(c, row));
    program.pc.Poke(ConsoleSegment(program), offset, i < bytes.size() ? bytes[i] : ' ');
    program.pc.Poke(ConsoleSegment(program), offset + 1, 0x07);
  }
}

void ShowQuestionsHelp(Program& program) {
  // The help window is drawn in the memory the console writes.
  const std::uint8_t videoKind = program.screen.VideoKind;
  program.screen.VideoKind =
      program.pc.VideoMode() == 7 ? screen::kMonoMemory : screen::kColourMemory;
  screen::ShowHelp(program, screen::HelpScreen::Questions);
  program.screen.VideoKind = videoKind;
}

// Each prompt starts on a new line and reads keys, without echo, until one it accepts. The
// line below it names the keys; F1 shows the questions' help.
template <std::size_t N>
void Ask(Program& program, const text::CodePageText<N>& prompt, std::string_view accepted,
         std::string_view hint) {
  program.pc.WriteChar(13);
  program.pc.WriteChar(10);
  program.pc.Write(prompt);
  const int hintRow = program.pc.CursorRow() + 1;
  WriteHint(program, hintRow, hint);
  while (true) {
    program.shell.LastKey = program.pc.ReadKey();
    if (program.shell.LastKey == 0) {
      // An extended key answers by its scan code, as the keyboard gives it.
      const std::uint8_t scan = program.pc.ReadKey();
      if (scan == platform::kScanF1) {
        ShowQuestionsHelp(program);
        continue;
      }
      program.shell.LastKey = scan;
    }
    if (accepted.find(static_cast<char>(program.shell.LastKey)) != std::string_view::npos) break;
  }
  WriteHint(program, hintRow, "");
}

// The answers of an earlier first start, kept in the user's state folder as the program's
// letters ("s v 3").
constexpr const char* kAnswersFileName = "VX11.ANS";

bool UseRememberedAnswers(Program& program) {
  const auto bytes = program.pc.ReadStateFile(kAnswersFileName);
  if (!bytes || bytes->size() < 5) return false;
  const auto& b = *bytes;
  const bool display = b[0] == 'm' || b[0] == 's';
  const bool vga = b[2] == 'v' || b[2] == 'n';
  const bool font = b[4] >= '1' && b[4] <= '4';
  if (!display || !vga || !font || b[1] != ' ' || b[3] != ' ') return false;
  auto& settings = program.settings;
  settings.DisplayMode = b[0] == 'm' ? settings::kMonochromeMode : settings::kColourMode;
  settings.VgaFlag = b[2] == 'v' ? settings::kVgaOn : settings::kVgaOff;
  settings.CharsetNo = static_cast<std::uint8_t>(b[4] - '0');
  return true;
}

void RememberAnswers(Program& program) {
  const std::string letters = StartUpAnswers(program);
  if (letters.size() != 3) return;
  const std::string line = {letters[0], ' ', letters[1], ' ', letters[2], '\n'};
  program.pc.WriteStateFile(
      kAnswersFileName, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

void OpenPrinterChannel(Program& program) {
  program.pc.OpenPrinter();
  // Raw mode: bit 5 set, the high byte cleared.
  const std::uint16_t info = program.pc.PrinterDeviceInfo();
  // For example, 0x80C0 becomes 0x00E0.
  program.pc.SetPrinterDeviceInfo(static_cast<std::uint16_t>((info | 0x20) & 0x00FF));
}

// A missing archive is reported as a run-time error; the host then says where it looked.
void InitArchiveOrSayWhere(Program& program) {
  try {
    archive::InitArchive(program);
  } catch (const platform::Halt& halt) {
    if (halt.kind == platform::HaltKind::RuntimeError && (halt.code == 2 || halt.code == 3)) {
      program.shell.ArchiveMissing = 1;
    }
    throw;
  }
}

void StartUp(Program& program) {
  auto& settings = program.settings;
  // Initialisation: the screen library keeps a text mode, the archive reads its directory
  // (a missing or foreign archive ends the run here), the printer channel opens.
  const std::uint8_t mode = program.pc.VideoMode();
  if (mode != platform::kMonoTextMode && mode > platform::kColourTextMode) {
    program.pc.SetVideoMode(platform::kColourTextMode);
  }
  InitArchiveOrSayWhere(program);
  ReadContentsOrRefuse(program);
  screen::NoteBuildError(program);
  OpenPrinterChannel(program);

  // Ctrl+Break is never honoured: the emulated console has no break check to switch off.
  SeedRandom(program);
  screen::ResetMouse(program);
  settings.LoadFailed = 0;
  if (!settings::LoadSettings(program)) HandleOptions(program);
  if (settings.LoadFailed == settings::kLoadFailed) settings::DefaultSettings(program);
  settings::LoadCharset(program, settings.CharsetNo);
  viewer::LoadBookmarks(program);
  program.viewer.BookmarksLoaded = true;
  archive::ReadDirectory(program);
  program.shell.DirectoryRead = true;

  const int n = RandomPercent(program);
  if (settings.VgaFlag == settings::kVgaOn) {
    pictures::ShowPicture(program, archive::LogoForNumber(IssueContentsOf(program), n).View(),
                          static_cast<std::uint8_t>(1 - settings.DisplayMode));
  }
  program.pc.SetVideoMode(platform::kColourTextMode);
  settings::LoadCharset(program, settings.CharsetNo);
  screen::HideTextCursor(program);
  program.pc.ClearScreen();
  DetectVideoMemory(program);
  program.pc.ClearScreen();
  screen::DrawMainTitleBar(program);
  screen::DrawBackground(program);
  program.shell.CurrentMenu = 1;
  program.shell.BlankLine.Text.Assign(
      "                                                                                "_cp);
  program.shell.BlankLine.Next = nullptr;
  FillTableOfContents(program);
  if (program.screen.MousePresent) screen::ShowMouse(program);
}

}  // namespace

int RandomPercent(Program& program) {
  std::uint32_t& state = program.shell.RandomState;
  state = state * 134775813u + 1u;
  // Scales the state to 0..99 in 64 bits, because the product can pass 32 bits: a state of
  // 0x80000000 gives 50, so 51 is returned.
  return 1 + static_cast<int>((static_cast<std::uint64_t>(state) * 100u) >> 32);
}

const char* LogoName(int n) {
  // Of the numbers 1 to 100, 25 pick this logo, 35 the next and 40 the last.
  if (n <= 25) return "ZORBLOG2.PCX";
  if (n <= 60) return "VX11LOG1.PCX";
  return "T8.PCX";
}

void HandleOptions(Program& program) {
  auto& settings = program.settings;
  const auto& parameters = program.pc.Config().parameters;
  if (!parameters.empty()) {
    settings.DisplayMode = settings::kNotGiven;
    settings.VgaFlag = settings::kNotGiven;
    settings.CharsetNo = settings::kCharsetNotGiven;
    for (const std::string& parameter : parameters) {
      if (parameter.empty()) continue;
      switch (parameter.front()) {
        case 'M':
        case 'm':
          settings.DisplayMode = settings::kMonochromeMode;
          break;
        case 'S':
        case 's':
          settings.DisplayMode = settings::kColourMode;
          break;
        case 'V':
        case 'v':
          settings.VgaFlag = settings::kVgaOn;
          break;
        case 'N':
        case 'n':
          settings.VgaFlag = settings::kVgaOff;
          break;
        case '1':
        case '2':
        case '3':
        case '4':
          settings.CharsetNo = static_cast<std::uint8_t>(parameter.front() - '0');
          break;
        default:
          break;
      }
    }
  }
  const bool askAll = parameters.empty();
  // Without letters the answers of the first start count, unless --ask asks again.
  if (askAll && !program.pc.Config().askAgain && UseRememberedAnswers(program)) return;
  bool asked = false;
  if (askAll || settings.DisplayMode == settings::kNotGiven) {
    asked = true;
    Ask(program, "  Mono vagy Színes mód? "_cp, "MSms", "  [M/S]    F1: súgó / help");
    const std::uint8_t key = program.shell.LastKey;
    settings.DisplayMode =
        (key == 'M' || key == 'm') ? settings::kMonochromeMode : settings::kColourMode;
  }
  if (askAll || settings.VgaFlag == settings::kNotGiven) {
    asked = true;
    Ask(program, "  VGA vagy nem? "_cp, "NVnv", "  [V/N]    F1: súgó / help");
    const std::uint8_t key = program.shell.LastKey;
    settings.VgaFlag = (key == 'V' || key == 'v') ? settings::kVgaOn : settings::kVgaOff;
  }
  if (askAll || settings.CharsetNo == settings::kCharsetNotGiven) {
    asked = true;
    Ask(program, "  Karakterkészlet[1,2,3,4]? "_cp, "1234", "  [1-4]    F1: súgó / help");
    settings.CharsetNo = static_cast<std::uint8_t>(program.shell.LastKey - '0');
  }
  if (asked) RememberAnswers(program);
}

// The test text goes through the console, so it lands in whichever memory the console writes.
void DetectVideoMemory(Program& program) {
  for (const std::uint16_t segment : {platform::kColourTextSegment, platform::kMonoTextSegment}) {
    // Both pages lose their first character, so an old V in the monochrome one cannot pass for the
    // test text.
    program.pc.Poke(segment, 0, 0x20);
    program.pc.Poke(segment, 1, 0x00);
  }
  program.pc.Write("Vexmorandil"_cp);
  program.screen.VideoKind = program.pc.Peek(platform::kMonoTextSegment, 0) == 'V'
                                 ? screen::kMonoMemory
                                 : screen::kColourMemory;
}

void Shutdown(Program& program) {
  screen::ShowTextCursor(program);
  const std::uint16_t segment = screen::LiveSegment(program);
  for (std::uint16_t offset = 0; offset < platform::kTextPageBytes; ++offset)
    program.pc.Poke(segment, offset, 7);
  if (program.screen.MousePresent) screen::HideMouse(program);
  program.pc.SetTextColour(7);
  program.pc.SetTextBackground(0);
  program.pc.ClearScreen();
  // After a request to close, bookmarks that were never read are not written over the file.
  if (program.viewer.BookmarksLoaded) viewer::SaveBookmarks(program);
  program.pc.SetVideoMode(platform::kColourTextMode);
}

int RunReader(Program& program) {
  // Ctrl+C leaves from anywhere, the questions too, as "LOGOUT" does.
  program.pc.SetCtrlCEnds(true);
  program.shell.RunSearch = RunSearch;
  try {
    StartUp(program);
    RunMainLoop(program);
  } catch (const platform::Halt& halt) {
    if (halt.kind != platform::HaltKind::Close) throw;
  }
  Shutdown(program);
  return 0;
}

}  // namespace shell
