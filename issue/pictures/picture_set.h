// The fifteen pictures: their file names and the functions that paint them.
#pragma once

#include <array>
#include <span>

#include "glyph_font.h"
#include "quantize.h"

namespace picgen {

// The reader's four fonts, font1.txt .. font4.txt.
struct FontSet {
  std::array<GlyphFont, 4> fonts{};
  const GlyphFont& operator[](int number) const { return fonts[number - 1]; }
};

using PictureMaker = IndexedPicture (*)(const FontSet&);

struct PictureEntry {
  const char* fileName;
  PictureMaker make;
};

std::span<const PictureEntry> AllPictures();

// The painters, one per picture (logo_pictures.cpp, gallery_*.cpp, fractal_forest.cpp,
// exhibition.cpp, story_pictures.cpp, sailing_ship.cpp).
IndexedPicture MakeZorbLogo(const FontSet& fonts);
IndexedPicture MakeChromeLogo(const FontSet& fonts);
IndexedPicture MakeDotLogo(const FontSet& fonts);
IndexedPicture MakeBalaton(const FontSet& fonts);
IndexedPicture MakePlasma(const FontSet& fonts);
IndexedPicture MakeFractalForest(const FontSet& fonts);
IndexedPicture MakeStarGate(const FontSet& fonts);
IndexedPicture MakeFireworks(const FontSet& fonts);
IndexedPicture MakeExhibitionHall(const FontSet& fonts, int hall);
IndexedPicture MakeCyberShop(const FontSet& fonts);
IndexedPicture MakeSailingShip(const FontSet& fonts);

}  // namespace picgen
