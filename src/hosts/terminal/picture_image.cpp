// Drawing mode 13h through libchafa's sixel and kitty canvases.
#include "hosts/terminal/picture_image.h"

#include <algorithm>

#include "platform/vga_palette.h"

#ifdef VX11_HAVE_CHAFA
#include <chafa.h>
#include <dlfcn.h>

#include <type_traits>
#endif

namespace terminal {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

#ifdef VX11_HAVE_CHAFA
// libchafa, and glib under it, are loaded the first time they are asked for, by the terminal
// host alone: a run that never draws pictures as images (the headless host, --version) does not
// pay for loading them at every start. Its soname is the one libchafa 1.x has had throughout.
constexpr const char* kChafaLibrary = "libchafa.so.0";

struct ChafaCalls {
  decltype(&chafa_term_db_get_default) termDbGetDefault;
  decltype(&chafa_term_db_get_fallback_info) termDbGetFallbackInfo;
  decltype(&chafa_term_info_set_seq) termInfoSetSeq;
  decltype(&chafa_term_info_unref) termInfoUnref;
  decltype(&chafa_canvas_config_new) canvasConfigNew;
  decltype(&chafa_canvas_config_set_geometry) canvasConfigSetGeometry;
  decltype(&chafa_canvas_config_set_pixel_mode) canvasConfigSetPixelMode;
  decltype(&chafa_canvas_config_set_cell_geometry) canvasConfigSetCellGeometry;
  decltype(&chafa_canvas_config_set_dither_mode) canvasConfigSetDitherMode;
  decltype(&chafa_canvas_config_unref) canvasConfigUnref;
  decltype(&chafa_canvas_new) canvasNew;
  decltype(&chafa_canvas_draw_all_pixels) canvasDrawAllPixels;
  decltype(&chafa_canvas_print) canvasPrint;
  decltype(&chafa_canvas_unref) canvasUnref;
  gchar* (*stringFree)(GString*, gboolean);  // g_string_free, a macro in newer glib headers
};

// The library's calls, or null when it cannot be loaded (then pictures are half blocks). It
// stays loaded to the end of the process.
const ChafaCalls* Chafa() {
  static const ChafaCalls* const loaded = []() -> const ChafaCalls* {
    void* library = ::dlopen(kChafaLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static ChafaCalls calls;
    bool complete = true;
    const auto bind = [&](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(library, name));
      complete = complete && call != nullptr;
    };
    bind(calls.termDbGetDefault, "chafa_term_db_get_default");
    bind(calls.termDbGetFallbackInfo, "chafa_term_db_get_fallback_info");
    bind(calls.termInfoSetSeq, "chafa_term_info_set_seq");
    bind(calls.termInfoUnref, "chafa_term_info_unref");
    bind(calls.canvasConfigNew, "chafa_canvas_config_new");
    bind(calls.canvasConfigSetGeometry, "chafa_canvas_config_set_geometry");
    bind(calls.canvasConfigSetPixelMode, "chafa_canvas_config_set_pixel_mode");
    bind(calls.canvasConfigSetCellGeometry, "chafa_canvas_config_set_cell_geometry");
    bind(calls.canvasConfigSetDitherMode, "chafa_canvas_config_set_dither_mode");
    bind(calls.canvasConfigUnref, "chafa_canvas_config_unref");
    bind(calls.canvasNew, "chafa_canvas_new");
    bind(calls.canvasDrawAllPixels, "chafa_canvas_draw_all_pixels");
    bind(calls.canvasPrint, "chafa_canvas_print");
    bind(calls.canvasUnref, "chafa_canvas_unref");
    bind(calls.stringFree, "g_string_free");
    return complete ? &calls : nullptr;
  }();
  return loaded;
}

// libchafa 1.12 writes each kitty chunk as base64 of its own, and where a chunk ends in two
// bytes it leaves the last character's value unshifted: the chunk's last byte, an alpha of 255,
// would arrive as 243. That character's value is always a multiple of four when right, so one
// that is not is shifted into place; right output is left as it is.
void RepairKittyChunks(std::string& out) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t end = out.find("\x1b\\"); end != std::string::npos;
       end = out.find("\x1b\\", end + 2)) {
    if (end < 3 || out[end - 1] != '=' || out[end - 2] == '=') continue;
    const std::size_t value = kDigits.find(out[end - 2]);
    if (value < 16 && value % 4 != 0) out[end - 2] = kDigits[value << 2];
  }
}

// The 320 x 200 picture at `width` x `height`, each pixel repeated (no blending): the picture's
// own colours only, sharp at every size, and libchafa then has nothing to scale.
std::vector<std::uint8_t> Scaled(std::span<const std::uint8_t> rgb, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
  std::vector<int> sourceX(width);
  for (int x = 0; x < width; ++x) sourceX[x] = x * kWidth / width;
  auto to = out.begin();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line =
        rgb.data() + static_cast<std::size_t>(y * kHeight / height) * kWidth * 3;
    for (int x = 0; x < width; ++x) to = std::copy_n(line + sourceX[x] * 3, 3, to);
  }
  return out;
}
#endif

}  // namespace

bool ImagesBuilt() {
#ifdef VX11_HAVE_CHAFA
  return Chafa() != nullptr;
#else
  return false;
#endif
}

PictureArea ImageArea(GraphicsMode mode, int terminalWidth, int terminalHeight, double cellAspect) {
  const bool lastRowFree = mode == GraphicsMode::Sixel && terminalHeight > 1;
  return FitPicture(terminalWidth, terminalHeight - (lastRowFree ? 1 : 0), cellAspect);
}

std::vector<std::uint8_t> PictureRgb(std::span<const std::uint8_t> pixels,
                                     std::span<const std::uint8_t> dac) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::uint8_t palette[256][3];
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) palette[i][c] = platform::DacTo8Bit(dac[i * 3 + c]);
  }
  const std::size_t count = std::min<std::size_t>(pixels.size(), kWidth * kHeight);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(palette[pixels[i]], 3, rgb.begin() + static_cast<std::ptrdiff_t>(i * 3));
  }
  return rgb;
}

std::string EncodeImage(GraphicsMode mode, std::span<const std::uint8_t> rgb, int columns, int rows,
                        CellPixels cell) {
#ifdef VX11_HAVE_CHAFA
  const ChafaCalls* chafa = Chafa();
  if (chafa == nullptr || mode == GraphicsMode::HalfBlock || columns < 1 || rows < 1 ||
      rgb.size() < static_cast<std::size_t>(kWidth) * kHeight * 3) {
    return {};
  }
  ChafaTermInfo* info = chafa->termDbGetFallbackInfo(chafa->termDbGetDefault());
  ChafaCanvasConfig* config = chafa->canvasConfigNew();
  chafa->canvasConfigSetGeometry(config, columns, rows);
  int cellWidth, cellHeight, height;
  if (mode == GraphicsMode::Sixel) {
    chafa->canvasConfigSetPixelMode(config, CHAFA_PIXEL_MODE_SIXELS);
    cellWidth = std::max(cell.width, 1);
    cellHeight = std::max(cell.height, 1);
    // Sixels come in bands of six lines; libchafa leaves out a last band that is not whole.
    height = rows * cellHeight;
    if (height >= 6) height -= height % 6;
  } else {
    // Placed where the cursor is, which stays there (C=1), and no answer (q=2), since nothing
    // reads one; kitty scales the picture to the c x r cells.
    chafa->termInfoSetSeq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1,
                          "\x1b_Ga=T,f=%1,s=%2,v=%3,c=%4,r=%5,C=1,q=2,m=1\x1b\\", nullptr);
    chafa->canvasConfigSetPixelMode(config, CHAFA_PIXEL_MODE_KITTY);
    cellWidth = (2 * kWidth + columns - 1) / columns;
    cellHeight = (2 * kHeight + rows - 1) / rows;
    height = rows * cellHeight;
  }
  chafa->canvasConfigSetCellGeometry(config, cellWidth, cellHeight);
  // The picture's own colours, without dithering: flat areas stay flat.
  chafa->canvasConfigSetDitherMode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa->canvasNew(config);
  const int width = columns * cellWidth;
  const std::vector<std::uint8_t> scaled = Scaled(rgb, width, height);
  chafa->canvasDrawAllPixels(canvas, CHAFA_PIXEL_RGB8, scaled.data(), width, height, width * 3);
  GString* printed = chafa->canvasPrint(canvas, info);
  std::string out(printed->str, printed->len);
  chafa->stringFree(printed, TRUE);
  if (mode == GraphicsMode::Kitty) RepairKittyChunks(out);
  chafa->canvasUnref(canvas);
  chafa->canvasConfigUnref(config);
  chafa->termInfoUnref(info);
  return out;
#else
  (void)mode;
  (void)rgb;
  (void)columns;
  (void)rows;
  (void)cell;
  return {};
#endif
}

}  // namespace terminal
