// fontsheet OUTPUT.png FILE...: draws the fonts of the given glyph sources side by side, each
// as its 16 x 16 grid of glyphs with a Hungarian sample sentence under it, at twice the size.
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "glyph_parser.h"
#include "imaging/png_writer.h"

namespace {

// Parses each glyph source named on the command line into a font, draws one panel per font on a
// shared in-memory canvas and writes that canvas as an RGB PNG. main reads all the fonts first,
// because the canvas width depends on their number, and stops at the first source that fails to
// parse. DrawPanel places the label, the grid and the sample through Canvas::Glyph, which works at
// single size; the enlargement by kScale happens only while WritePng copies the rows out.
constexpr int kScale = 2;
constexpr int kCellGap = 4;  // clear pixels between grid cells
constexpr int kCellPitch = 8 + kCellGap;
constexpr int kGridWidth = 16 * kCellPitch;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 16 + 6;
// At 192 / 8 = 24 characters a line the sample wraps to two lines, of 24 and 22 characters, so one
// line is spare. A sample that wraps to more than three needs this raised, or it runs past the
// panel.
constexpr int kSampleLines = 3;
constexpr int kPanelWidth = kGridWidth;
// 22 + 320 + 8 + 48 = 398 pixels. DrawPanel steps down by the same amounts, so the two must change
// together.
constexpr int kPanelHeight = kLabelHeight + 16 * (16 + kCellGap) + 8 + kSampleLines * 16;

// "Árvíztűrő tükörfúrógép - ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP" in the reader's layout (CP437 with the
// Hungarian letters on 8Dh, 8Fh, 93h, 95h..98h and A7h).
constexpr std::string_view kSample =
    "\x8Frv\xA1zt\x96r\x93 t\x81k\x94rf\xA3r\xA2g\x82p - "
    "\x8FRV\x8DZT\x98R\xA7 T\x9AK\x99RF\x97R\x95G\x90P";

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kCell{222, 226, 232};
constexpr Rgb kInk{16, 16, 48};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height, kPaper) {}

  void Fill(int x, int y, int w, int h, Rgb colour) {
    for (int yy = y; yy < y + h; ++yy) {
      for (int xx = x; xx < x + w; ++xx) Set(xx, yy, colour);
    }
  }

  // Draws one glyph with its top left corner at (x, y); `background` fills its clear pixels.
  void Glyph(const fontgen::Font& font, std::uint8_t code, int x, int y, const Rgb* background) {
    for (int row = 0; row < 16; ++row) {
      const std::uint8_t bits = font[static_cast<std::size_t>(code) * 16 + row];
      for (int col = 0; col < 8; ++col) {
        // Bit 7 is the leftmost pixel, as the parser packs it: a row byte of C0h sets columns 0
        // and 1.
        const bool set = (bits & (0x80 >> col)) != 0;
        if (set) {
          Set(x + col, y + row, kInk);
        } else if (background) {
          // Without a background the clear pixels keep what the canvas already holds.
          Set(x + col, y + row, *background);
        }
      }
    }
  }

  // The sheet at kScale times its size, each pixel a kScale x kScale square.
  bool WritePng(const std::string& path) const {
    const int outWidth = width_ * kScale;
    const int outHeight = height_ * kScale;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(outWidth) * outHeight * 3);
    for (int y = 0; y < outHeight; ++y) {
      for (int x = 0; x < outWidth; ++x) {
        const Rgb& p = pixels_[static_cast<std::size_t>((y / kScale) * width_ + x / kScale)];
        rgb.insert(rgb.end(), {p.r, p.g, p.b});
      }
    }
    return imaging::WriteRgbPng(path, outWidth, outHeight, rgb);
  }

 private:
  void Set(int x, int y, Rgb colour) {
    // Pixels outside the canvas are dropped, which also keeps the index below inside the vector.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
  }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Breaks the text into lines of at most `columns` characters at spaces.
std::vector<std::string> WrapWords(std::string_view text, std::size_t columns) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t space = text.find(' ', pos);
    if (space == std::string_view::npos) space = text.size();
    const std::string_view word = text.substr(pos, space - pos);
    // The 1 is the joining space: 22 characters, a space and a one-character word make exactly 24
    // and still fit.
    if (!current.empty() && current.size() + 1 + word.size() > columns) {
      lines.push_back(current);
      current.clear();
    }
    if (!current.empty()) current += ' ';
    current += word;
    pos = space + 1;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DrawPanel(Canvas& canvas, const fontgen::Font& font, const std::string& label, int left,
               int top) {
  // The file name, in the font itself.
  for (std::size_t i = 0; i < label.size() && i < 16 * kCellPitch / 8; ++i) {
    canvas.Glyph(font, static_cast<std::uint8_t>(label[i]), left + static_cast<int>(i) * 8, top,
                 nullptr);
  }
  const int gridTop = top + kLabelHeight;
  for (int code = 0; code < 256; ++code) {
    const int x = left + (code % 16) * kCellPitch;
    // Code 41h is column 1 of row 4, so it lands 12 pixels right of and 80 pixels below the grid's
    // corner.
    const int y = gridTop + (code / 16) * (16 + kCellGap);
    canvas.Glyph(font, static_cast<std::uint8_t>(code), x, y, &kCell);
  }
  // The sample, set solid so that the letters stand as on the screen.
  int y = gridTop + 16 * (16 + kCellGap) + 8;
  for (const std::string& line : WrapWords(kSample, kPanelWidth / 8)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      canvas.Glyph(font, static_cast<std::uint8_t>(line[i]), left + static_cast<int>(i) * 8, y,
                   nullptr);
    }
    y += 16;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fontsheet OUTPUT.png FILE...\n";
    return 1;
  }
  std::vector<fontgen::Font> fonts;
  std::vector<std::string> labels;
  for (int i = 2; i < argc; ++i) {
    const fontgen::ParseResult parsed = fontgen::ParseGlyphFile(argv[i]);
    if (parsed.error) {
      std::cerr << parsed.error->Message() << '\n';
      return 1;
    }
    fonts.push_back(parsed.font);
    labels.push_back(BaseName(argv[i]));
  }
  const int count = static_cast<int>(fonts.size());
  // Two fonts give 12 + 2 * 204 = 420 by 24 + 398 = 422 pixels, so the PNG is 840 by 844.
  Canvas canvas(kMargin + count * (kPanelWidth + kMargin), kMargin * 2 + kPanelHeight);
  for (int i = 0; i < count; ++i) {
    DrawPanel(canvas, fonts[static_cast<std::size_t>(i)], labels[static_cast<std::size_t>(i)],
              kMargin + i * (kPanelWidth + kMargin), kMargin);
  }
  if (!canvas.WritePng(argv[1])) {
    std::cerr << "fontsheet: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
