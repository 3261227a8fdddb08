// The fifteen pictures: their file names and the functions that paint them.
#include "picture_set.h"

namespace picgen {
namespace {

// Ties each output file name to the function that paints it, as a fixed table that callers view
// without copying. The table holds plain function pointers taking only the fonts, so the hall
// painter, which also needs a hall number, goes in through small wrappers that fix that number.
IndexedPicture Hall1(const FontSet& f) { return MakeExhibitionHall(f, 1); }
IndexedPicture Hall2(const FontSet& f) { return MakeExhibitionHall(f, 2); }
IndexedPicture Hall3(const FontSet& f) { return MakeExhibitionHall(f, 3); }
IndexedPicture Hall4(const FontSet& f) { return MakeExhibitionHall(f, 4); }
IndexedPicture Hall5(const FontSet& f) { return MakeExhibitionHall(f, 5); }

// The order here is the order in which the caller's loop paints.
constexpr PictureEntry kPictures[] = {
    {"ZORBLOG2.PCX", MakeZorbLogo},
    {"VX11LOG1.PCX", MakeChromeLogo},
    {"T8.PCX", MakeDotLogo},
    {"BALATON.PCX", MakeBalaton},
    {"PLAZMA.PCX", MakePlasma},
    {"FRAKTAL.PCX", MakeFractalForest},
    {"CSILLAG.PCX", MakeStarGate},
    {"TUZIJAT.PCX", MakeFireworks},
    {"ADD1.PCX", Hall1},
    {"ADD2.PCX", Hall2},
    {"ADD3.PCX", Hall3},
    {"ADD4.PCX", Hall4},
    {"ADD5.PCX", Hall5},
    {"AUTO2.PCX", MakeCyberShop},
    {"HAJOS.PCX", MakeSailingShip},
};

}  // namespace

std::span<const PictureEntry> AllPictures() { return kPictures; }

}  // namespace picgen
