// The help windows' texts, one list for each screen, and their window.
#include "screen/help.h"

#include <vector>

#include "program.h"
#include "screen/popup.h"

namespace screen {

namespace {

// Holds each screen's help as pairs of Hungarian and English lines and shows the chosen list in a
// message window. HelpLines picks the table for a screen, and ShowHelp turns each pair into two
// code page rows, adds the closing hint and passes the whole to ShowMessage. The tables are text
// only: the keys they name are handled elsewhere, so a changed key needs its line changed here
// too.
constexpr HelpLine kMenuHelp[] = {
    {"Fel, Le, Home, End: a sor választása", "Up, Down, Home, End: move the bar"},
    {"Enter, bal gomb: a sor kiválasztása", "Enter, left click: choose the row"},
    {"Esc, jobb gomb: vissza (a főmenüben Esc: kilépés)",
     "Esc, right click: back (Esc in the main menu: leave)"},
    {"Alt+F1..F10, Alt+1..Alt+0: könyvjelző megnyitása",
     "Alt+F1..F10, Alt+1..Alt+0: open a bookmark"},
    {"F2: a könyvjelzők listája", "F2: the list of bookmarks"},
    {"F3, Ctrl+F: keresés a cikkekben", "F3, Ctrl+F: search the articles"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

// The longest table: its eight pairs become 18 rows with the blank row and the closing hint, so
// check that the window still fits the page before adding to it.
constexpr HelpLine kViewerHelp[] = {
    {"Fel, Le: egy sor; PgUp, PgDn: 20 sor; Home, End",
     "Up, Down: a line; PgUp, PgDn: 20 lines; Home, End"},
    {"Nyilak a státuszsorban: görgetés (jobb gomb: eleje, vége)",
     "Arrows on the status line: scroll (right click: start, end)"},
    {"Esc, «Vissza», jobb gomb a lapon: vissza", "Esc, «Vissza», right click on the page: back"},
    {"K, «Kép»: a cikk képe; P: nyomtatás", "K, «Kép»: the article's picture; P: print"},
    {"Ctrl+F1..F10, Shift+F1..F10: könyvjelző", "Ctrl+F1..F10, Shift+F1..F10: set a bookmark"},
    {"F3, Ctrl+F: keresés", "F3, Ctrl+F: search the articles"},
    {"Találatnál F3, Shift+F3: következő, előző", "At a hit F3, Shift+F3: next, previous hit"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

constexpr HelpLine kColourEditorHelp[] = {
    {"Nyilak: választás", "Arrow keys: move"},
    {"Enter, bal gomb: kiválasztás, tovább", "Enter, left click: choose, go on"},
    {"Esc: vissza egy szintet", "Esc: back one level"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

// The letters follow the Hungarian words (S for "színes", N for "nem"), so the English column
// keeps them although its own words begin otherwise.
constexpr HelpLine kQuestionsHelp[] = {
    {"M, S: monokróm vagy színes kijelző", "M, S: monochrome or colour display"},
    {"V, N: VGA (képekkel) vagy nem", "V, N: VGA (with pictures) or not"},
    {"1..4: karakterkészlet", "1..4: the screen font"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

constexpr HelpLine kSearchPromptHelp[] = {
    {"Írd be a keresett szöveget, Enter: keresés", "Type what to find, Enter: search"},
    {"A kis- és nagybetű, az ékezet nem számít", "Case and accents do not matter"},
    {"Backspace: törlés; Esc: mégse", "Backspace: delete; Esc: cancel"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

// The F3 line describes the article opened from this list, not the list itself; the viewer's table
// says the same and has to agree with it.
constexpr HelpLine kHitListHelp[] = {
    {"Fel, Le, PgUp, PgDn, Home, End: választás", "Up, Down, PgUp, PgDn, Home, End: move the bar"},
    {"Enter, bal gomb: a cikk megnyitása a találatnál",
     "Enter, left click: open the article at the hit"},
    {"A cikkben F3, Shift+F3: következő, előző találat",
     "In the article F3, Shift+F3: next, previous hit"},
    {"Esc, jobb gomb: vissza", "Esc, right click: back"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

// Setting a bookmark happens in the article, so this line only points there. It leaves out
// Shift+F1..F10, which the viewer's table also gives.
constexpr HelpLine kBookmarkListHelp[] = {
    {"Fel, Le, Home, End: választás", "Up, Down, Home, End: move the bar"},
    {"Enter, bal gomb: a könyvjelző megnyitása", "Enter, left click: open the bookmark"},
    {"Esc, jobb gomb: vissza", "Esc, right click: back"},
    {"Könyvjelző a cikkben: Ctrl+F1..F10", "Set one in an article: Ctrl+F1..F10"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

// The picture's help is drawn with the adapter's own letters, which lack ő and ű.
constexpr HelpLine kPictureHelp[] = {
    {"Bármely gomb, bal egérgomb: vissza", "Any key, left click: back"},
    {"Ctrl+C: kilépés", "Ctrl+C: leave the reader"},
};

}  // namespace

// The result is a view of a constant table, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const HelpLine> HelpLines(HelpScreen screen) {
  // There is no default case, which lets a compiler that warns of unhandled enumerators point out
  // a screen added without a table.
  switch (screen) {
    case HelpScreen::Menu:
      return kMenuHelp;
    case HelpScreen::Viewer:
      return kViewerHelp;
    case HelpScreen::ColourEditor:
      return kColourEditorHelp;
    case HelpScreen::Questions:
      return kQuestionsHelp;
    case HelpScreen::SearchPrompt:
      return kSearchPromptHelp;
    case HelpScreen::HitList:
      return kHitListHelp;
    case HelpScreen::BookmarkList:
      return kBookmarkListHelp;
    case HelpScreen::Picture:
      return kPictureHelp;
  }
  // Reached only by a value outside the cases above; ShowHelp would then show just the blank row
  // and the closing hint.
  return {};
}

void ShowHelp(Program& program, HelpScreen screen) {
  std::vector<std::vector<std::uint8_t>> lines;
  for (const HelpLine& line : HelpLines(screen)) {
    lines.push_back(CodePage(line.hungarian));
    // The two-space indent sets the English row apart under its Hungarian one. With n pairs the
    // window gets 2n + 2 rows: the picture's two pairs make six.
    lines.push_back(CodePage(std::string("  ") + std::string(line.english)));
  }
  lines.push_back({});
  lines.push_back(CodePage("Bármely billentyű: bezárás / any key closes"));
  // Only the questions screen takes the plain look; a newly added screen gets the scheme's unless
  // it is named here.
  const Look look = screen == HelpScreen::Questions ? Look::Plain : Look::Scheme;
  ShowMessage(program, lines, CodePage("Súgó / Help"), look);
}

}  // namespace screen
