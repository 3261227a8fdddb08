// picgen: paints the sample issue's pictures and writes them as PCX files.
// Usage: picgen --fonts DIR OUTDIR [NAME...]   (DIR holds font1.txt .. font4.txt)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "glyph_font.h"
#include "pcx_writer.h"
#include "picture_set.h"
#include "platform/safe_create.h"

namespace {

// Drives the picture generator from the command line: it sorts the arguments, loads all four
// fonts, then paints, encodes and writes the chosen pictures one at a time. The first failure ends
// the run, and pictures written before it stay on disk. The exit code is 2 for missing arguments,
// 1 for a failure and 0 otherwise.
int Usage() {
  std::fprintf(stderr, "usage: picgen --fonts DIR OUTDIR [PICTURE.PCX...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontDir;
  std::string outDir;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fonts" && i + 1 < argc) {
      fontDir = argv[++i];
    } else if (outDir.empty()) {
      // The first argument that is not part of the font option names the output directory; later
      // ones are picture names.
      outDir = arg;
    } else {
      only.push_back(arg);
    }
  }
  if (fontDir.empty() || outDir.empty()) return Usage();
  try {
    picgen::FontSet fonts;
    for (int n = 1; n <= 4; ++n) {
      fonts.fonts[n - 1] = picgen::LoadGlyphFont(fontDir + "/font" + std::to_string(n) + ".txt");
    }
    std::filesystem::create_directories(outDir);
    for (const picgen::PictureEntry& entry : picgen::AllPictures()) {
      // With no names given, every picture is made.
      if (!only.empty()) {
        bool wanted = false;
        for (const std::string& name : only) wanted = wanted || name == entry.fileName;
        if (!wanted) continue;
      }
      const picgen::IndexedPicture picture = entry.make(fonts);
      const std::vector<std::uint8_t> bytes = picgen::EncodePcx(picture.pixels, picture.palette);
      const std::string path = outDir + "/" + entry.fileName;
      if (platform::ReplaceWholeFile(path, bytes, 0666) != 0) {
        std::fprintf(stderr, "picgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
