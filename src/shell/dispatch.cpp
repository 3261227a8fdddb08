// The main dispatch loop: the current menu's choice acted on by the chosen row's kind.
#include "shell/dispatch.h"

#include "menu/menu_interaction.h"
#include "pictures/picture.h"
#include "platform/key_codes.h"
#include "platform/page_sizes.h"
#include "platform/video_modes.h"
#include "program.h"
#include "screen/build_error.h"
#include "screen/mouse.h"
#include "screen/popup.h"
#include "screen/text_page.h"
#include "screen/title_bars.h"
#include "settings/charset.h"
#include "settings/colour_editor.h"
#include "settings/colour_scheme.h"
#include "settings/settings_file.h"
#include "shell/row_kinds.h"
#include "shell/table_of_contents.h"
#include "text/literal.h"
#include "viewer/open_article.h"
#include "viewer/viewer.h"

namespace shell {

using namespace text::literals;

namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;

// Runs the program's menus: RunMainLoop shows the current menu, splits the answer into a key and a
// row, and hands a row chosen with Enter to ActOnRow. Actions steer the loop through shared shell
// state: CurrentMenu picks the menu shown next and QuitRequested ends the loop. Actions that
// disturb the screen put it back before returning, with RedrawFrame for the title bar and
// background or RestoreScreen after a change of video mode or font.
constexpr std::uint8_t kSettingsMenu = 10;

std::uint8_t InColour(const Program& program) {
  // Turns the setting round: colour mode (0) gives 1 and monochrome (1) gives 0.
  return static_cast<std::uint8_t>(1 - program.settings.DisplayMode);
}

// Every caller must go on to RestoreScreen, which shows the pointer again under the same
// condition.
void HideMouseForGraphics(Program& program) {
  if (program.screen.MousePresent) screen::HideMouse(program);
}

// The pictures a series row names in the archive's table, or none.
const archive::ContentsSeries* OwnSeries(const Program& program, int position) {
  if (!program.shell.Contents) return nullptr;
  for (const archive::ContentsSeries& series : program.shell.Contents->series) {
    if (series.position == position) return &series;
  }
  return nullptr;
}

void ShowPictureRow(Program& program, const MenuRow& row, int position, bool series) {
  HideMouseForGraphics(program);
  if (program.settings.VgaFlag == settings::kVgaOn) {
    pictures::ShowPicture(program, row.Target.View(), InColour(program));
    if (series) {
      if (const archive::ContentsSeries* own = OwnSeries(program, position)) {
        for (const auto& name : own->pictures) {
          pictures::ShowPicture(program, name.View(), InColour(program));
        }
      } else {
        for (const auto& name : {"ADD2.PCX"_cp, "ADD3.PCX"_cp, "ADD4.PCX"_cp, "ADD5.PCX"_cp}) {
          pictures::ShowPicture(program, name.View(), InColour(program));
        }
      }
    }
  }
  RestoreScreen(program);
}

// Row 25 says for a moment where the settings went, or that they could not be saved.
void ShowSaveNotice(Program& program, bool saved) {
  std::string text;
  if (saved) {
    text = " Elmentve / saved: " + program.pc.SavedFolder(settings::kSettingsFileName).string() +
           "/" + settings::kSettingsFileName + " ";
  } else {
    text = " A beállítások nem menthetők / the settings could not be saved ";
  }
  std::vector<std::uint8_t> bytes = screen::CodePage(text);
  // A long path keeps its end, where the folder and the file are named.
  constexpr std::size_t kWidth = platform::kPageColumns;
  if (bytes.size() > kWidth) {
    bytes.erase(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(kWidth - 3));
    bytes.insert(bytes.begin(), 3, '.');
  }
  screen::ShowRowNotice(program, bytes);
}

void ActOnRow(Program& program, int position) {
  ShellState& shell = program.shell;
  auto& settings = program.settings;
  const MenuRow& row = shell.MenuTable[position];
  switch (row.Kind) {
    case KindArticle:
    case KindNumberedArticle:
    case KindArticleNoPrint:
      OpenRowArticle(program, position, 1);
      RedrawFrame(program);
      break;
    case KindLogout:
      shell.QuitRequested = 1;
      break;
    case KindColourEditor:
      // The editor works on colours, so a monochrome display only gets its frame back.
      if (settings.DisplayMode == settings::kColourMode) settings::EditColours(program);
      RedrawFrame(program);
      break;
    case KindLoadSettings:
      settings::LoadSettings(program);
      RedrawFrame(program);
      break;
    case KindSaveSettings:
      ShowSaveNotice(program, settings::SaveSettings(program));
      break;
    case KindPicture:
      ShowPictureRow(program, row, position, false);
      break;
    case KindSubmenu:
      shell.CurrentMenu = TargetNumber(row.Target);
      break;
    case KindAlignment:
      settings.Alignment = TargetNumber(row.Target);
      shell.CurrentMenu = kSettingsMenu;
      break;
    case KindHeaderStyle:
      // Only the background changes, so the title bar stays as it is.
      settings.HeaderStyle = TargetNumber(row.Target);
      screen::DrawBackground(program);
      shell.CurrentMenu = kSettingsMenu;
      break;
    case KindDefaults:
      settings::DefaultSettings(program);
      RedrawFrame(program);
      break;
    case KindPictureSeries:
      ShowPictureRow(program, row, position, true);
      break;
    case KindCharset:
      HideMouseForGraphics(program);
      settings.CharsetNo =
          static_cast<std::uint8_t>(row.Target.empty() ? 0 : row.Target.At(1) - '0');
      RestoreScreen(program);
      shell.CurrentMenu = kSettingsMenu;
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<RowArticle> ArticleOfRow(const Program& program, int position) {
  const MenuRow& row = program.shell.MenuTable[position];
  RowArticle article;
  article.name.Assign(row.Target.View());
  switch (row.Kind) {
    case KindArticle:
      article.printable = viewer::kPrintingAllowed;
      return article;
    case KindNumberedArticle:
      // The first part of a numbered article is its name with a 1 after it.
      article.name.Append('1');
      article.printable = viewer::kPrintingAllowed;
      return article;
    case KindArticleNoPrint:
      article.printable = viewer::kPrintingNotAllowed;
      return article;
    default:
      return std::nullopt;
  }
}

namespace {

void OpenRowArticleOnce(Program& program, int position, std::int32_t line) {
  if (const auto article = ArticleOfRow(program, position)) {
    viewer::OpenArticle(program, article->name.View(), static_cast<std::uint8_t>(position),
                        article->printable, line);
  }
}

}  // namespace

// An article left for a rebuilt archive opens again from the new one, at the same top line.
void OpenRowArticle(Program& program, int position, std::int32_t line) {
  OpenRowArticleOnce(program, position, line);
  while (program.viewer.ReloadAsked) {
    program.viewer.ReloadAsked = false;
    ReloadIssue(program);
    OpenRowArticleOnce(program, position, program.viewer.ReloadTopLine);
  }
}

void RedrawFrame(Program& program) {
  screen::DrawMainTitleBar(program);
  screen::DrawBackground(program);
}

void RestoreScreen(Program& program) {
  program.pc.SetVideoMode(platform::kColourTextMode);
  settings::LoadCharset(program, program.settings.CharsetNo);
  if (program.screen.MousePresent) screen::ShowMouse(program);
  screen::HideTextCursor(program);
  RedrawFrame(program);
}

void RunMainLoop(Program& program) {
  ShellState& shell = program.shell;
  shell.QuitRequested = 0;
  while (shell.QuitRequested == 0) {
    if (IssueRebuilt(program)) {
      ReloadIssue(program);
      RedrawFrame(program);
      screen::DrawBuildError(program);
    }
    const std::int32_t result = menu::RunMenu(program, shell.CurrentMenu, OpenRowArticle);
    const std::int32_t key = result / 2000;
    const int position = static_cast<int>(result % 2000);
    if (key == kKeyEnter && position >= 1 && position <= 200) ActOnRow(program, position);
    if (key == kKeyEsc) {
      // Menus outside the table lead back to the main menu, like every menu without a parent.
      shell.CurrentMenu = shell.CurrentMenu <= 100 ? shell.ParentMenu[shell.CurrentMenu] : 1;
      if (shell.CurrentMenu == 0) shell.QuitRequested = 1;
    }
  }
}

}  // namespace shell
