// The issue's built-in table of contents: the fixed rows, the issue's articles and pictures, and
// where Esc leads from each menu.
#include "shell/table_of_contents.h"

#include <algorithm>
#include <array>

#include "program.h"
#include "screen/title_bars.h"
#include "shell/row_kinds.h"
#include "text/literal.h"

namespace shell {

using namespace text::literals;

namespace {

// Turns a fixed list of menu rows into an issue's contents, chooses between that list and the
// contents an archive brings, and copies the choice into the shell's menu table. The list becomes
// an archive::IssueContents once, on the first request, and serves as the fallback while
// shell.Contents is empty. The fill then places each row in MenuTable by its position, so
// shell.Contents has to be set before the fill if the archive's own table is to appear.
struct TocRow {
  // The index in MenuTable, not a running count: gaps are allowed (5 is followed by 7), and LOGOUT
  // takes 100 to come after every other row.
  std::uint8_t position;
  text::PString<60> title;
  // Decides how the target is read.
  std::uint8_t kind;
  // A file name for articles and pictures, a number written as text for submenus, alignment,
  // header style and character set. Row 3 holds "2", the menu it opens.
  text::PString<20> target;
  // The menu the row stands in, not the one it leads to: row 23 stands in menu 2 and its target is
  // "1".
  std::uint8_t menuNo;
};

// N is deduced, so literals of different lengths all become the one string type TocRow stores;
// constexpr lets kRows be built at compile time.
template <std::size_t N>
constexpr text::PString<60> Title(const text::CodePageText<N>& title) {
  // The word template is needed because the type of title depends on N; without it the < would be
  // read as less-than.
  return title.template Str<60>();
}

template <std::size_t N>
constexpr text::PString<20> Target(const text::CodePageText<N>& target) {
  return target.template Str<20>();
}

// For rows whose kind says everything, such as LOGOUT or saving the settings.
constexpr text::PString<20> kNoTarget{};

// The positions are what bookmarks store, so a row never moves once an issue is out.
constexpr std::array kRows = {
    // The main menu.
    TocRow{1, Title("LOGIN"_cp), KindArticle, Target("BEVEZETO.DAT"_cp), 1},
    TocRow{2, Title("Eredményhirdetés"_cp), KindArticle, Target("CREDITS.DAT"_cp), 1},
    TocRow{3, Title("Az 1001(+23) karakter meséi"_cp), KindSubmenu, Target("2"_cp), 1},
    TocRow{4, Title("Az új mázolmányok"_cp), KindSubmenu, Target("3"_cp), 1},
    TocRow{5, Title("Mentünk, láttunk, jöttünk"_cp), KindSubmenu, Target("4"_cp), 1},
    TocRow{7, Title("Lapszemle (fanti newsok)"_cp), KindSubmenu, Target("6"_cp), 1},
    TocRow{8, Title("Stoberpunk rovat (kübermánia!)"_cp), KindSubmenu, Target("7"_cp), 1},
    TocRow{9, Title("AUD&D-rovat (Advanced Upgraded...)"_cp), KindSubmenu, Target("8"_cp), 1},
    TocRow{10, Title("Vegyes savanyúság"_cp), KindSubmenu, Target("9"_cp), 1},
    TocRow{11, Title("Süppesztő, avagy beállítások"_cp), KindSubmenu, Target("10"_cp), 1},
    TocRow{100, Title("LOGOUT"_cp), KindLogout, kNoTarget, 1},

    // Menu 2: tales.
    TocRow{14, Title("A kódoló, aki sosem aludt"_cp), KindArticleNoPrint, Target("KODOLO.DAT"_cp),
           2},
    TocRow{15, Title("Éjféli modemzúgás"_cp), KindArticleNoPrint, Target("MODEM.DAT"_cp), 2},
    TocRow{16, Title("A floppy, amely mindent tudott"_cp), KindArticleNoPrint,
           Target("FLOPPY.DAT"_cp), 2},
    TocRow{17, Title("Sárkány a BIOS-ban"_cp), KindArticleNoPrint, Target("SARKANY.DAT"_cp), 2},
    TocRow{18, Title("Mese a hetedik szektorról"_cp), KindArticleNoPrint, Target("SZEKTOR.DAT"_cp),
           2},
    TocRow{19, Title("Az elveszett partíció"_cp), KindArticleNoPrint, Target("PARTICIO.DAT"_cp), 2},
    TocRow{20, Title("Hófehérke és a hét debugger"_cp), KindArticleNoPrint,
           Target("HOFEHER.DAT"_cp), 2},
    TocRow{21, Title("Egyszer volt, hol nem volt: a 640 KB"_cp), KindArticleNoPrint,
           Target("640KB.DAT"_cp), 2},
    TocRow{23, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 2},

    // Menu 3: pictures.
    TocRow{24, Title("Naplemente a Balaton felett"_cp), KindPicture, Target("BALATON.PCX"_cp), 3},
    TocRow{25, Title("Plazmafelhő"_cp), KindPicture, Target("PLAZMA.PCX"_cp), 3},
    TocRow{26, Title("Fraktálerdő"_cp), KindPicture, Target("FRAKTAL.PCX"_cp), 3},
    TocRow{27, Title("Csillagkapu"_cp), KindPicture, Target("CSILLAG.PCX"_cp), 3},
    TocRow{28, Title("Tűzijáték az Óbudai-szigeten"_cp), KindPicture, Target("TUZIJAT.PCX"_cp), 3},
    TocRow{29, Title("Képsorozat: a nagy ADD-kiállítás"_cp), KindPictureSeries,
           Target("ADD1.PCX"_cp), 3},
    TocRow{35, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 3},

    // Menu 4: parties.
    TocRow{36, Title("Beszámoló a tavaszi partiról"_cp), KindArticle, Target("PARTI1.DAT"_cp), 4},
    TocRow{37, Title("Kocsmától a compóig"_cp), KindArticle, Target("PARTI2.DAT"_cp), 4},
    TocRow{40, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 4},

    // Menu 6: the press.
    TocRow{41, Title("Friss hírek a magazinok világából"_cp), KindArticle, Target("HIREK.DAT"_cp),
           6},
    TocRow{42, Title("Levelesláda"_cp), KindArticle, Target("LEVELEK.DAT"_cp), 6},
    TocRow{43, Title("Fanzinkörkép"_cp), KindArticle, Target("FANZIN.DAT"_cp), 6},
    TocRow{44, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 6},

    // Menu 7: cyber.
    TocRow{45, Title("Neonfény és esőcseppek"_cp), KindArticle, Target("NEON.DAT"_cp), 7},
    TocRow{46, Title("Kiberszótár kezdőknek"_cp), KindArticle, Target("SZOTAR.DAT"_cp), 7},
    TocRow{47, Title("A hálózat peremén"_cp), KindArticle, Target("PEREM.DAT"_cp), 7},
    TocRow{48, Title("A kiberbolt (képpel!)"_cp), KindArticle, Target("CYBTSHOP.DAT"_cp), 7},
    TocRow{49, Title("Implantátumteszt"_cp), KindArticle, Target("IMPLANT.DAT"_cp), 7},
    TocRow{52, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 7},

    // Menu 8: role playing.
    TocRow{53, Title("Kalandmesterek kézikönyve"_cp), KindArticle, Target("KALAND.DAT"_cp), 8},
    TocRow{54, Title("Új varázslatok listája"_cp), KindArticle, Target("VARAZS.DAT"_cp), 8},
    TocRow{55, Title("A sárkányölő visszatér"_cp), KindArticle, Target("SARKOLO.DAT"_cp), 8},
    TocRow{56, Title("Kockadobás és valószínűség"_cp), KindArticle, Target("KOCKA.DAT"_cp), 8},
    TocRow{59, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 8},

    // Menu 9: mixed pickles.
    TocRow{60, Title("Receptsarok: bitleves"_cp), KindArticle, Target("RECEPT.DAT"_cp), 9},
    TocRow{61, Title("Horoszkóp programozóknak"_cp), KindArticle, Target("HOROSZK.DAT"_cp), 9},
    TocRow{62, Title("Rejtvény"_cp), KindArticle, Target("REJTVENY.DAT"_cp), 9},
    TocRow{63, Title("Az előző szám rejtvényének megfejtése"_cp), KindArticle,
           Target("MEGFEJT.DAT"_cp), 9},
    TocRow{64, Title("Apróhirdetések"_cp), KindArticle, Target("APRO.DAT"_cp), 9},
    TocRow{65, Title("Vicckupac"_cp), KindArticle, Target("VICC.DAT"_cp), 9},
    TocRow{66, Title("Játékteszt: logikai játékok a hosszú estékre"_cp), KindArticle,
           Target("JATEK.DAT"_cp), 9},
    TocRow{67, Title("Zenei rovat: trackerek és modulok"_cp), KindArticle, Target("ZENE.DAT"_cp),
           9},
    TocRow{68, Title("Kódolási tippek"_cp), KindArticle, Target("TIPPEK.DAT"_cp), 9},
    TocRow{69, Title("Billentyűk és egérgombok: az olvasó használata"_cp), KindArticle,
           Target("BILLENTY.DAT"_cp), 9},
    TocRow{70, Title("Hajós kalandok (képpel)"_cp), KindArticle, Target("HAJOS.DAT"_cp), 9},
    TocRow{71, Title("Olvasói levelek"_cp), KindArticle, Target("OLVASO.DAT"_cp), 9},
    TocRow{72, Title("Búcsú és a következő szám"_cp), KindArticle, Target("BUCSU.DAT"_cp), 9},
    TocRow{76, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 9},

    // Menu 10: settings.
    TocRow{81, Title("Szövegigazítás"_cp), KindSubmenu, Target("17"_cp), 10},
    TocRow{82, Title("Színbeállítás"_cp), KindColourEditor, kNoTarget, 10},
    TocRow{83, Title("Háttér"_cp), KindSubmenu, Target("18"_cp), 10},
    TocRow{84, Title("Karakterkészlet"_cp), KindSubmenu, Target("19"_cp), 10},
    TocRow{85, Title("Beállítások elmentése"_cp), KindSaveSettings, kNoTarget, 10},
    TocRow{86, Title("Beállítások betöltése"_cp), KindLoadSettings, kNoTarget, 10},
    TocRow{87, Title("Alapbeállítások"_cp), KindDefaults, kNoTarget, 10},
    TocRow{88, Title("Vissza"_cp), KindSubmenu, Target("1"_cp), 10},

    // Menu 17: text alignment.
    TocRow{89, Title("Középre igazítás"_cp), KindAlignment, Target("1"_cp), 17},
    TocRow{90, Title("Balra igazítás"_cp), KindAlignment, Target("2"_cp), 17},

    // Menu 18: background.
    TocRow{91, Title("Felirat"_cp), KindHeaderStyle, Target("1"_cp), 18},
    TocRow{92, Title("Minta"_cp), KindHeaderStyle, Target("2"_cp), 18},

    // Menu 19: character set.
    TocRow{93, Title("Quibbet-féle charset"_cp), KindCharset, Target("1"_cp), 19},
    TocRow{94, Title("Középkori ihletésű"_cp), KindCharset, Target("2"_cp), 19},
    TocRow{95, Title("Wing Commander stílusú"_cp), KindCharset, Target("3"_cp), 19},
    TocRow{96, Title("A ZOZ.COM betűkészlete"_cp), KindCharset, Target("4"_cp), 19},
    TocRow{97, Title("Vissza"_cp), KindSubmenu, Target("10"_cp), 19},
};

// LogoName in the start-up code returns the same three names, so the two places agree only while
// they are changed together.
constexpr auto kLogo1 = "ZORBLOG2.PCX"_cp;
constexpr auto kLogo2 = "VX11LOG1.PCX"_cp;
constexpr auto kLogo3 = "T8.PCX"_cp;

archive::IssueContents MakeBuiltInContents() {
  archive::IssueContents c;
  c.name = screen::kBuiltInIssueName.Str<15>();
  // The shares add up to 100, the range of RandomPercent. As running totals they give the bounds
  // LogoName uses: 1 to 25 the first logo, 26 to 60 (25 + 35) the second, 61 to 100 the third.
  c.logos = {{25, kLogo1.Str<20>()}, {35, kLogo2.Str<20>()}, {40, kLogo3.Str<20>()}};
  for (const TocRow& row : kRows) {
    // The order differs from TocRow's: menuNo comes second here and last there. It and kind are
    // both std::uint8_t in TocRow, so the order must be kept by hand.
    c.rows.push_back({row.position, row.menuNo, row.kind, row.title, row.target});
  }
  // kRows is grouped by menu, which leaves LOGOUT (100) ahead of row 14; sorting moves it to the
  // end, behind 97. std::sort does not keep the order of equal elements, so the result is fixed
  // only because no two rows share a position.
  std::sort(c.rows.begin(), c.rows.end(),
            [](const archive::ContentsRow& a, const archive::ContentsRow& b) {
              // Must stay a strict less-than; std::sort requires that equal positions compare
              // false both ways.
              return a.position < b.position;
            });
  // Esc leads to the main menu from everywhere, except out of the program from the main menu
  // and back to the settings from its three small menus.
  c.parentMenu = archive::DefaultParents();
  // Has to follow the assignment of DefaultParents, which replaces the whole table. Menus 17 and
  // 18 have no row leading back, so this entry and the next are their only way to menu 10 in this
  // table.
  c.parentMenu[17] = 10;
  c.parentMenu[18] = 10;
  c.parentMenu[19] = 10;
  return c;
}

}  // namespace

const archive::IssueContents& BuiltInContents() {
  // Built on the first call and kept until the program ends, so references to it stay valid and
  // the sort runs once.
  static const archive::IssueContents contents = MakeBuiltInContents();
  return contents;
}

const archive::IssueContents& IssueContentsOf(const Program& program) {
  // Both branches are const lvalues of one type, so no temporary is made and the reference points
  // at the real object. When it points into shell.Contents, it must not be kept past a change of
  // that value.
  return program.shell.Contents ? *program.shell.Contents : BuiltInContents();
}

// Copies everything, so MenuTable does not depend on the contents afterwards. Calling it again
// puts every menu back on its first row; a caller that wants to keep the lit rows must save
// LastRow first.
void FillTableOfContents(Program& program) {
  ShellState& shell = program.shell;
  const archive::IssueContents& contents = IssueContentsOf(program);
  // The contents name only some positions. Without clearing, a second fill would leave old rows in
  // the gaps, such as position 6 of the built-in table.
  for (MenuRow& row : shell.MenuTable) row = MenuRow{};
  for (const archive::ContentsRow& row : contents.rows) {
    // The subscript does not check its range, so positions must not exceed 200. Of two rows with
    // the same position, the later one would stay.
    MenuRow& out = shell.MenuTable[row.position];
    out.Title = row.title;
    out.Kind = row.kind;
    out.Target = row.target;
    out.MenuNo = row.menuNo;
  }
  // Copies entry 0 as well, so the assignment to that entry has to come after this one.
  shell.ParentMenu = contents.parentMenu;
  shell.ParentMenu[0] = 1;  // no row leads to menu 0; like any menu without rows, it leads home
  // Every menu first opens on its first row.
  shell.LastRow.fill(1);
}

}  // namespace shell
