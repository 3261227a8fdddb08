// Opening the window and drawing frames into it: whole multiples with nearest pixels, other
// sizes through a whole-multiple copy filtered down, so pixels stay sharp at any size.
#include "hosts/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/page_sizes.h"

namespace sdl {

namespace {

// The title names the help key, which the page itself does not show.
constexpr const char* kTitle = "Vexmorandil XI. — F1: súgó / help";

// The window's first size: the largest whole multiple of 400 lines that fits the desktop's
// usable area, 720 wide per multiple for whole multiples, 4:3 for the fitted picture.
SDL_Point DefaultSize(ScaleMode mode) {
  // A 4:3 picture 400 lines high is 533 1/3 wide; the rounded value serves only to count how many
  // multiples fit across.
  const int width = mode == ScaleMode::Integer ? 720 : 533;
  int k = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int margin = 64;  // window decorations
    // With 1920 x 1040 usable, whole multiples give min(1920 / 720, 976 / 400) = 2, so 1440 x 800.
    // A desktop too small for one multiple still gets k = 1, as does a failed query.
    k = std::max(1, std::min(usable.w / width, (usable.h - margin) / 400));
  }
  if (mode == ScaleMode::Integer) return {720 * k, 400 * k};
  // Rounds 1600k / 3 up: 534 wide for k = 1, 1067 for k = 2, exactly 1600 for k = 3.
  return {(1600 * k + 2) / 3, 400 * k};
}

// A software renderer: the window shows one 720 x 400 frame, which needs no GPU driver and
// its tens of megabytes; the user's SDL_RENDER_DRIVER still picks another.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  // An empty variable counts as unset. With a driver named, the software attempt is skipped, and
  // SDL itself looks the name up because the calls below pass index -1.
  if (chosen == nullptr || *chosen == '\0') {
    // The window's own surface (shared memory on X11), not a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
      return renderer;
    }
  }
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    return renderer;
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const SdlOptions& options, std::string& error) {
  // Held from the start, so that each early return destroys whatever was already made; the
  // destructor skips the handles still null.
  std::unique_ptr<Window> w(new Window());
  w->scale_ = options.scale;
  const SDL_Point size = DefaultSize(options.scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                size.y, flags);
  if (!w->window_) {
    // Copied out before the return, as the destructor's own SDL calls could change SDL's last
    // error.
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 360, 200);
  // No vertical sync: the Pc keeps its own 70 Hz, and a present must never wait for 60.
  w->renderer_ = CreateRenderer(w->window_);
  if (!w->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
    w->targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    // It draws straight into the window's surface, which keeps its pixels between presents.
    w->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A renderer that reports 0 states no limit, and the member's default stays.
    if (info.max_texture_width > 0) {
      w->maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    }
  }
  w->x11_ = X11Link::For(w->window_);
  if (options.grabKeyboard) SDL_SetWindowKeyboardGrab(w->window_, SDL_TRUE);
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  x11_.reset();  // before its window goes
  // Textures belong to the renderer and go before it: destroying the renderer frees its textures,
  // and these pointers would then dangle. The window goes last because the renderer draws into it.
  for (SDL_Texture* t : {text_, graphics_, sharp_}) {
    if (t) SDL_DestroyTexture(t);
  }
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_Texture* Window::SourceTexture(int width, int height) {
  // The width alone picks the slot, and a texture keeps the size it was first made with, so each
  // slot serves one frame size. The reference stores the new texture in the member; after a
  // failure the slot stays null and the next call tries again.
  SDL_Texture*& slot = width == 720 ? text_ : graphics_;
  if (!slot) {
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width,
                             height);
    if (slot) SDL_SetTextureScaleMode(slot, SDL_ScaleModeNearest);
  }
  return slot;
}

SDL_Texture* Window::SharpTexture(int width, int height) {
  // Remade only when the whole multiple changes. A 720 x 400 frame shown at 1000 x 750 or at 1067
  // x 800 uses the same 1440 x 800 texture.
  if (sharp_ && (sharpW_ != width || sharpH_ != height)) {
    SDL_DestroyTexture(sharp_);
    sharp_ = nullptr;
  }
  if (!sharp_) {
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    if (!sharp_) return nullptr;
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    sharpW_ = width;
    sharpH_ = height;
  }
  return sharp_;
}

namespace {

// The phase cells as frame rectangles: from the first to the last of them in each row.
std::vector<SDL_Rect> RowSpans(const std::vector<int>& cells) {
  // Relies on the cells being in ascending order, so that those of one row are neighbours. With 80
  // columns, say, cells 165 and 170 both lie in row 2 and give one span over columns 5 to 10, the
  // cells between them included.
  std::vector<SDL_Rect> spans;
  for (std::size_t i = 0; i < cells.size();) {
    const int row = cells[i] / platform::kPageColumns;
    std::size_t last = i;
    while (last + 1 < cells.size() && cells[last + 1] / platform::kPageColumns == row) ++last;
    const int first = cells[i] % platform::kPageColumns;
    const int end = cells[last] % platform::kPageColumns + 1;
    spans.push_back({first * render::kCellWidth, row * render::kCellHeight,
                     (end - first) * render::kCellWidth, render::kCellHeight});
    i = last + 1;
  }
  return spans;
}

// Output pixels around a scaled rectangle that a filtered copy may still change.
constexpr int kFilterReach = 2;

}  // namespace

void Window::SetFrame(const render::Frame& frame, int phases) {
  SDL_Texture* texture = SourceTexture(frame.width, frame.height);
  if (!texture) return;
  SDL_UpdateTexture(texture, nullptr, frame.rgb.data(), frame.width * 3);
  frameW_ = frame.width;
  frameH_ = frame.height;
  phaseRects_ = RowSpans(frame.phaseCells);
  // The kept pixels show the page being replaced; without them DrawPhases declines until Draw has
  // run. Pending cells go too, or the next Draw would put old cells over the new picture.
  kept_.clear();
  pendingPhases_.clear();
  phases_ = phases;
}

void Window::SetPhases(const render::Frame& frame, int phases) {
  // The rectangles were measured on the frame given to SetFrame and would index the wrong pixels
  // in one of another size.
  if (frame.width != frameW_ || frame.height != frameH_) return;
  // Each call replaces what is still pending, since only the latest phase matters to the texture.
  pendingPhases_.clear();
  for (const SDL_Rect& r : phaseRects_) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      // Three bytes a pixel: x = 8, y = 16 in a 720-wide frame starts at byte (16 * 720 + 8) * 3 =
      // 34584.
      const auto first =
          frame.rgb.begin() +
          static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * frame.width + r.x) * 3);
      pendingPhases_.insert(pendingPhases_.end(), first,
                            first + static_cast<std::ptrdiff_t>(r.w) * 3);
    }
  }
  phases_ = phases;
}

void Window::UploadPendingPhases() {
  SDL_Texture* texture = pendingPhases_.empty() ? nullptr : SourceTexture(frameW_, frameH_);
  if (texture) {
    std::size_t at = 0;
    for (const SDL_Rect& r : phaseRects_) {
      // The rows were packed without gaps, so the pitch is the rectangle's own width. Rectangles
      // are walked in the order SetPhases used, which is all that ties the bytes to their place.
      SDL_UpdateTexture(texture, &r, pendingPhases_.data() + at, r.w * 3);
      at += static_cast<std::size_t>(r.w) * r.h * 3;
    }
  }
  pendingPhases_.clear();
}

std::vector<SDL_Rect> Window::PhaseRectsAt(const Rect& picture) const {
  std::vector<SDL_Rect> rects;
  if (frameW_ <= 0 || frameH_ <= 0) return rects;
  const auto scaled = [](int at, int span, int frameSpan) {
    // Multiplied before dividing to keep precision, in 64 bits so that the product cannot
    // overflow.
    return static_cast<int>(static_cast<long long>(at) * span / frameSpan);
  };
  for (const SDL_Rect& r : phaseRects_) {
    const int x0 = std::max(picture.x, picture.x + scaled(r.x, picture.w, frameW_) - kFilterReach);
    const int y0 = std::max(picture.y, picture.y + scaled(r.y, picture.h, frameH_) - kFilterReach);
    // The extra 1 makes up for the truncated division. For x 9 to 18 of a 720-wide frame in a
    // picture 1067 wide at 0, the edges scale to 13 and 26, and the span becomes 11 to 29.
    // Clamping to the picture keeps the borders out.
    const int x1 = std::min(picture.x + picture.w,
                            picture.x + scaled(r.x + r.w, picture.w, frameW_) + 1 + kFilterReach);
    const int y1 = std::min(picture.y + picture.h,
                            picture.y + scaled(r.y + r.h, picture.h, frameH_) + 1 + kFilterReach);
    if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return rects;
}

Rect Window::Picture() const {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Output pixels, not window units, since the two differ on high-density displays. Before the
  // first frame the width is 0, which is laid out like the 720-wide picture.
  return PictureRect(frameW_ == 320, outW, outH, scale_);
}

void Window::ToOutput(int& x, int& y) const {
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (winW > 0 && winH > 0) {
    // With a window 800 wide and an output of 1600, x = 100 becomes 200. A window without size
    // leaves the point as it was.
    x = static_cast<int>(static_cast<long long>(x) * outW / winW);
    y = static_cast<int>(static_cast<long long>(y) * outH / winH);
  }
}

void Window::Draw(bool flash) {
  // Has to come before the texture is copied, or the picture would show the cells of an earlier
  // phase.
  UploadPendingPhases();
  SDL_Texture* shown = frameW_ == 0 ? nullptr : SourceTexture(frameW_, frameH_);
  const Rect r = Picture();
  const SDL_Rect place{r.x, r.y, r.w, r.h};
  if (shown) {
    // The smallest multiple that covers the place: for 1067 x 800 and a 720 x 400 frame both are
    // 2, and since 1067 is not 1440 the picture goes through the 1440 x 800 copy. At 1440 x 800 it
    // is copied directly.
    const int kx = (r.w + frameW_ - 1) / frameW_;
    const int ky = (r.h + frameH_ - 1) / frameH_;
    const bool whole = r.w == frameW_ * kx && r.h == frameH_ * ky;
    if (!whole && targets_ && frameW_ * kx <= maxTexture_ && frameH_ * ky <= maxTexture_) {
      SDL_Texture* sharp = SharpTexture(frameW_ * kx, frameH_ * ky);
      if (sharp && SDL_SetRenderTarget(renderer_, sharp) == 0) {
        SDL_RenderCopy(renderer_, shown, nullptr, nullptr);
        shown = sharp;
      }
    }
  }
  // Back to the window, whether or not the copy was made; the clear then blackens the borders
  // around the picture.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown) SDL_RenderCopy(renderer_, shown, nullptr, &place);
  if (flash) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 112);
    SDL_RenderFillRect(renderer_, &place);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  }
  SDL_RenderPresent(renderer_);
  if (r != keptAt_) {
    kept_.clear();
    keptAt_ = r;
    windowRects_ = PhaseRectsAt(r);
  }
  // Pixels lightened by the flash must not be kept, or later blinks would bring them back.
  if (!flash) KeepPhases();
}

// Each window pixel of the phase rectangles, row by row, as the surface holds them.
void Window::KeepPhases() {
  if (!software_ || windowRects_.empty()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || SDL_LockSurface(surface) != 0) return;
  std::vector<std::uint8_t>& kept = kept_[phases_];
  kept.clear();
  const int bytes = surface->format->BytesPerPixel;
  for (const SDL_Rect& r : windowRects_) {
    if (r.x + r.w > surface->w || r.y + r.h > surface->h) {
      // Drops the partial copy, so that DrawPhases finds nothing for this phase and leaves it to
      // Draw.
      kept_.erase(phases_);
      break;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * surface->pitch +
                        static_cast<std::size_t>(r.x) * bytes;
      kept.insert(kept.end(), row, row + static_cast<std::size_t>(r.w) * bytes);
    }
  }
  SDL_UnlockSurface(surface);
}

bool Window::DrawPhases() {
  const auto kept = kept_.find(phases_);
  // Kept pixels fit only the place they were read from; a resized window needs a full Draw.
  if (!software_ || kept == kept_.end() || Picture() != keptAt_) return false;
  // Runs render commands still queued, which could otherwise land on top of the pixels written
  // below.
  SDL_RenderFlush(renderer_);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || SDL_LockSurface(surface) != 0) return false;
  const int bytes = surface->format->BytesPerPixel;
  std::size_t at = 0;
  bool fits = true;
  for (const SDL_Rect& r : windowRects_) {
    const std::size_t rowBytes = static_cast<std::size_t>(r.w) * bytes;
    // Checked before each rectangle, so neither the surface nor the kept bytes are overrun. On a
    // mismatch nothing is sent to the window, and the Draw that follows a false result repaints
    // what was already written to the surface.
    if (r.x + r.w > surface->w || r.y + r.h > surface->h ||
        at + rowBytes * r.h > kept->second.size()) {
      fits = false;
      break;
    }
    for (int y = r.y; y < r.y + r.h; ++y, at += rowBytes) {
      auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                  static_cast<std::size_t>(y) * surface->pitch +
                  static_cast<std::size_t>(r.x) * bytes;
      std::copy_n(kept->second.data() + at, rowBytes, row);
    }
  }
  SDL_UnlockSurface(surface);
  if (!fits) return false;
  // Put sends nothing when it returns false, so SDL's update can take over with the same
  // rectangles.
  if (!x11_ || !x11_->Put(surface, windowRects_)) {
    SDL_UpdateWindowSurfaceRects(window_, windowRects_.data(),
                                 static_cast<int>(windowRects_.size()));
  }
  return true;
}

void Window::ShowNotice(const std::string& notice) {
  const std::string title = notice.empty() ? std::string(kTitle) : kTitle + (" - " + notice);
  SDL_SetWindowTitle(window_, title.c_str());
}

std::string Window::Title() const { return SDL_GetWindowTitle(window_); }

void Window::ToggleFullscreen() {
  // The state is read from SDL each time, which leaves no flag of our own to fall out of step.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetPointerOverPicture(bool over) {
  // Calls SDL only on a change; the member starts false, matching SDL's visible pointer.
  if (over == pointerHidden_) return;
  pointerHidden_ = over;
  SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace sdl
