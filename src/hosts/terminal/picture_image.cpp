// Drawing mode 13h through libchafa's sixel and kitty canvases.
#include "hosts/terminal/picture_image.h"

#include <algorithm>

#include "platform/vga_palette.h"

#ifdef VX11_HAVE_CHAFA
#include <chafa.h>
#endif

namespace terminal {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

#ifdef VX11_HAVE_CHAFA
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
  return true;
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
  if (mode == GraphicsMode::HalfBlock || columns < 1 || rows < 1 ||
      rgb.size() < static_cast<std::size_t>(kWidth) * kHeight * 3) {
    return {};
  }
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  int cellWidth, cellHeight, height;
  if (mode == GraphicsMode::Sixel) {
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    cellWidth = std::max(cell.width, 1);
    cellHeight = std::max(cell.height, 1);
    // Sixels come in bands of six lines; libchafa leaves out a last band that is not whole.
    height = rows * cellHeight;
    if (height >= 6) height -= height % 6;
  } else {
    // Placed where the cursor is, which stays there (C=1), and no answer (q=2), since nothing
    // reads one; kitty scales the picture to the c x r cells.
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1,
                            "\x1b_Ga=T,f=%1,s=%2,v=%3,c=%4,r=%5,C=1,q=2,m=1\x1b\\", nullptr);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    cellWidth = (2 * kWidth + columns - 1) / columns;
    cellHeight = (2 * kHeight + rows - 1) / rows;
    height = rows * cellHeight;
  }
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  // The picture's own colours, without dithering: flat areas stay flat.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  const int width = columns * cellWidth;
  const std::vector<std::uint8_t> scaled = Scaled(rgb, width, height);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, scaled.data(), width, height, width * 3);
  GString* printed = chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  if (mode == GraphicsMode::Kitty) RepairKittyChunks(out);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_term_info_unref(info);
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
