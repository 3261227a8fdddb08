// vx11pack new: a small issue project to start from, whose articles are the authoring guide.
#include <cmath>
#include <string>
#include <vector>

#include "archive/contents_entry.h"
#include "authoring_guide.h"
#include "commands.h"
#include "files.h"
#include "png_io.h"
#include "settings/font_table.h"
#include "text/code_page.h"

namespace vx11pack {

namespace {

struct GuideArticle {
  std::string title;  // UTF-8
  std::string text;   // UTF-8, one line of the page a line
};

// The guide cut at its headings: what stands before the first section is the first article.
// Fence lines and the backticks of code go; everything else stays as it is written.
std::vector<GuideArticle> GuideArticles() {
  std::vector<GuideArticle> articles;
  const std::string_view guide = kAuthoringGuide;
  std::size_t start = 0;
  while (start < guide.size()) {
    const std::size_t end = guide.find('\n', start);
    const std::string_view line =
        guide.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? guide.size() : end + 1;
    // The blank is part of both prefixes, so a deeper heading such as "### Notes" stays in the
    // article's text. The title is what follows the first blank: "## Pictures" gives "Pictures".
    if (line.rfind("# ", 0) == 0 || line.rfind("## ", 0) == 0) {
      articles.push_back({std::string(line.substr(line.find(' ') + 1)), {}});
      continue;
    }
    // Lines before the first heading have no article to go to and are dropped. Of a fenced block
    // only the fence lines go; the lines between them are kept.
    if (articles.empty() || line.rfind("```", 0) == 0) continue;
    std::string kept;
    for (char c : line) {
      if (c != '`') kept += c;
    }
    std::string& text = articles.back().text;
    if (text.empty() && kept.empty()) continue;  // no empty first line
    text += kept + "\n";
  }
  return articles;
}

// The name drawn in the reader's font 4, `scale` times, with its left edge at x.
void DrawName(IndexedImage& image, std::span<const std::uint8_t> name, int top, int scale,
              std::uint8_t colour) {
  constexpr int kGlyphBytes = 16;
  // A font is 256 glyphs of 16 bytes, 4096 in all, so the fourth one begins at byte 12288.
  constexpr std::size_t kFont4 = 3 * 4096;
  const int width = static_cast<int>(name.size()) * 8 * scale;
  // The name is centred across the picture. At scale 3 a letter is 24 pixels wide, so 5 letters
  // take 120 and start at 100. With 15 letters the width is 360 and the left edge is -20.
  const int left = (kPictureWidth - width) / 2;
  for (std::size_t i = 0; i < name.size(); ++i) {
    for (int row = 0; row < kGlyphBytes; ++row) {
      const std::uint8_t bits = settings::FontTable[kFont4 + name[i] * kGlyphBytes + row];
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit of a row is its leftmost pixel.
        if (!(bits & (0x80 >> bit))) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int x = left + (static_cast<int>(i) * 8 + bit) * scale + dx;
            const int y = top + row * scale + dy;
            // A long name reaches beyond both sides, as the negative left edge shows; those pixels
            // are skipped, since they would otherwise land in a neighbouring row or outside the
            // image.
            if (x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight) {
              image.pixels[static_cast<std::size_t>(y * kPictureWidth + x)] = colour;
            }
          }
        }
      }
    }
  }
}

// The logo: the issue's name over a dusk from blue to red.
IndexedImage Logo(std::span<const std::uint8_t> name) {
  IndexedImage image;
  // One palette entry for each of the 200 rows: red rises from 0 to 255 while blue falls from 255
  // to 0, and green goes from 40 to 89. Entry 100 is 128, 65, 127.
  for (int i = 0; i < 200; ++i) {
    image.palette[i * 3] = static_cast<std::uint8_t>(i * 255 / 199);
    image.palette[i * 3 + 1] = static_cast<std::uint8_t>(40 + i / 4);
    image.palette[i * 3 + 2] = static_cast<std::uint8_t>(255 - i * 255 / 199);
  }
  // White for the name, in an entry that the row colours do not use.
  image.palette[255 * 3] = image.palette[255 * 3 + 1] = image.palette[255 * 3 + 2] = 255;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // The row number is itself the colour index, which ties the palette loop above to the
      // picture's height.
      image.pixels[static_cast<std::size_t>(y * kPictureWidth + x)] = static_cast<std::uint8_t>(y);
    }
  }
  // Glyphs of 16 rows at scale 3 are 48 high, so starting 24 above row 100 centres the name on
  // rows 76 to 123.
  DrawName(image, name, 100 - 24, 3, 255);
  return image;
}

// The picture: rings of colour around the middle.
IndexedImage Rings() {
  IndexedImage image;
  for (int i = 0; i < 256; ++i) {
    // The 256 entries make one full turn, so the colours run on without a seam when the index
    // wraps from 255 to 0. The three waves are a third of a turn apart, and each stays within 0 to
    // 254.
    const double a = i * 6.283185307179586 / 256;
    image.palette[i * 3] = static_cast<std::uint8_t>(127 + 127 * std::sin(a));
    image.palette[i * 3 + 1] = static_cast<std::uint8_t>(127 + 127 * std::sin(a + 2.094));
    image.palette[i * 3 + 2] = static_cast<std::uint8_t>(127 + 127 * std::sin(a + 4.189));
  }
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // The vertical distance is stretched by 1.2 because 320x200 shown at 4:3 has pixels that
      // much taller than wide; the rings then look round.
      const double dx = x - 160, dy = (y - 100) * 1.2;
      // Three colour steps a pixel, kept to the low 8 bits so that the rings repeat: 50 pixels to
      // the right of the middle the index is 150, at 100 it is 300 and becomes 44.
      image.pixels[static_cast<std::size_t>(y * kPictureWidth + x)] =
          static_cast<std::uint8_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy) * 3) & 255);
    }
  }
  return image;
}

// Only a view: the string must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> AsSpan(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The name is checked and the table of contents composed before the folder is touched, so a bad
// name leaves nothing behind. A bad name returns kExitUsage; trouble with the folder, a picture or
// a file returns kExitProblem.
int New(const std::filesystem::path& folderPath, const std::string& nameUtf8, std::ostream& out,
        std::ostream& err) {
  Bytes name;
  if (const auto problem = text::Utf8ToBytes(nameUtf8, name)) {
    err << "vx11pack: the issue's name holds a character the reader's code page lacks\n";
    return kExitUsage;
  }
  // Measured after conversion, in code-page bytes, so an accented letter counts as one and not as
  // its two UTF-8 bytes.
  if (name.empty() || name.size() > archive::kMaxIssueName) {
    err << "vx11pack: the issue's name must be 1 to 15 characters, not " << name.size() << '\n';
    return kExitUsage;
  }
  const std::vector<GuideArticle> articles = GuideArticles();

  std::string table =
      "# The table of contents. A row: POSITION: MENU KIND TARGET TITLE ('-': no target).\n"
      "# Keep a row's position from one edition to the next: bookmarks keep positions.\n\n"
      "name  " +
      nameUtf8 + "\nlogo  100  LOGO.PCX\n\n# The main menu\n";
  std::string manifest = "# The issue's entries, in directory order: NAME KIND PATH.\n";
  // Builds one row in the order the table's heading comment gives, such as "4:  1  picture
  // PICTURE.PCX  A picture".
  const auto row = [](int position, int menu, const char* kind, const std::string& target,
                      const std::string& title) {
    return std::to_string(position) + ":  " + std::to_string(menu) + "  " + kind + "  " + target +
           "  " + title + "\n";
  };
  // The first article welcomes; the next three are about writing, the last two about the
  // issue as a whole.
  table += row(1, 1, "article", "GUIDE1.DAT", articles[0].title);
  table += row(2, 1, "submenu", "2", "Writing articles");
  table += row(3, 1, "submenu", "3", "The issue and publishing");
  table += row(4, 1, "picture", "PICTURE.PCX", "A picture");
  table += row(100, 1, "logout", "-", "Leave");
  table += "\n# Menu 2\n";
  for (std::size_t i = 1; i < articles.size(); ++i) {
    // Before the fifth article, menu 2 gets its way back and menu 3 begins. The row has to come
    // first because rows belong under the heading they follow.
    if (i == 4) table += row(19, 2, "submenu", "1", "Back") + "\n# Menu 3\n";
    // Articles 2 to 4 (i from 1 to 3) take positions 10 to 12 in menu 2. From the fifth on they
    // start at 20 in menu 3, below the Back row at 29, which leaves room up to 28.
    const int position = i < 4 ? 9 + static_cast<int>(i) : 16 + static_cast<int>(i);
    table += row(position, i < 4 ? 2 : 3, "article", "GUIDE" + std::to_string(i + 1) + ".DAT",
                 articles[i].title);
  }
  table += row(29, 3, "submenu", "1", "Back");

  OutputFolder folder;
  std::string error;
  if (!folder.Open(folderPath, error)) {
    err << "vx11pack: cannot use " << folderPath.generic_string() << ": " << error << '\n';
    return kExitProblem;
  }
  bool failed = false;
  const auto write = [&](const std::string& file, std::span<const std::uint8_t> data) {
    // After the first failure the remaining writes do nothing, so one cause gives one message and
    // no later file is created.
    if (failed) return;
    // Existing files are not replaced: a name already in the folder counts as a failure, so a
    // project someone has edited is not overwritten.
    if (!folder.Write(file, data, false, error)) {
      err << "vx11pack: cannot write " << (folderPath / file).generic_string() << ": " << error
          << '\n';
      failed = true;
    }
  };
  for (std::size_t i = 0; i < articles.size(); ++i) {
    const std::string entry = "GUIDE" + std::to_string(i + 1);
    write(entry + ".txt", AsSpan(articles[i].text));
    // The .DAT name must match the target in the table's row for the same article; the .txt name
    // is the source beside the manifest.
    manifest += entry + ".DAT  article  " + entry + ".txt\n";
  }
  // Both pictures are drawn before the first pass of the loop, even when an article could not be
  // written.
  for (const auto& [entry, image] :
       {std::pair{std::string("LOGO"), Logo(name)}, std::pair{std::string("PICTURE"), Rings()}}) {
    const auto png = PngFromPicture(image);
    // The conversion gives either the PNG's bytes or a message. A message counts as a failure like
    // a refused write and stops the files that follow.
    if (const auto* bytes = std::get_if<Bytes>(&png)) {
      write(entry + ".png", *bytes);
    } else {
      err << "vx11pack: " << entry << ".png: " << std::get<std::string>(png) << '\n';
      failed = true;
    }
    manifest += entry + ".PCX  picture  " + entry + ".png\n";
  }
  manifest += std::string(archive::kContentsEntryName) + "  contents  TARTALOM.TOC.txt\n";
  write("TARTALOM.TOC.txt", AsSpan(table));
  // The README and the closing message spell this file's name out as vx11pack.manifest, so the
  // constant and those texts must agree.
  write(kExtractedManifest, AsSpan(manifest));
  const std::string folderName = folderPath.generic_string();
  const std::string readme =
      "# " + nameUtf8 +
      "\n\nAn issue for the vx11 reader. Its articles tell how to write one.\n\n"
      "    vx11pack build " +
      folderName + "/vx11pack.manifest -o " + folderName + "/VX11.DAT\n    vx11 --dir " +
      folderName +
      "\n\nThe files:\n\n"
      "- vx11pack.manifest: every entry of the archive, with the file it comes from\n"
      "- TARTALOM.TOC.txt: the table of contents, the issue's name and its logo\n"
      "- GUIDE1.txt to GUIDE" +
      std::to_string(articles.size()) +
      ".txt: the articles, UTF-8 text of at most 80 columns\n"
      "- LOGO.png, PICTURE.png: the logo and a picture, 320x200 PNG\n";
  write("README.txt", AsSpan(readme));
  // The build hint is printed only when every file was written; after a failure, those written
  // before it stay in the folder.
  if (failed) return kExitProblem;
  out << "wrote the issue \"" << nameUtf8 << "\" in " << folderName << "; build it with\n"
      << "  vx11pack build " << folderName << "/vx11pack.manifest -o " << folderName
      << "/VX11.DAT\n";
  return kExitOk;
}

}  // namespace vx11pack
