// The reader's window: an SDL window and renderer showing rendered frames, scaled and centred.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/display.h"
#include "hosts/sdl/picture_layout.h"
#include "hosts/sdl/sdl_options.h"
#include "hosts/sdl/x11_link.h"

namespace sdl {

class Window {
 public:
  // None, with the reason in `error`, when no window can be opened.
  static std::unique_ptr<Window> Open(const SdlOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes a new picture (a new page) in the blink phases `phases` (FrameTracker::ShownPhases);
  // Draw shows it.
  void SetFrame(const render::Frame& frame, int phases = 0);
  // Takes the phase cells of the same page, drawn again in the phases `phases`; the picture
  // the renderer copies takes them at the next Draw, which DrawPhases does without.
  void SetPhases(const render::Frame& frame, int phases);
  // Clears the window, draws the picture in its place and presents; `flash` lightens the
  // picture for the bell. A software renderer keeps what the phase cells look like in the
  // window, for each phase of the page it has drawn.
  void Draw(bool flash = false);
  // Shows the page in its new phases from what was kept of them, in only the window's pixels
  // that turn; false when nothing was kept (the first time, another window size, a renderer
  // that keeps no pixels): then Draw.
  bool DrawPhases();
  void ToggleFullscreen();
  // The window's X11 connection where SDL draws on X11, otherwise none.
  X11Link* Connection() { return x11_.get(); }

  // The picture's place, in output pixels, for the current window size.
  Rect Picture() const;
  // A point in window coordinates (as mouse events give them) in output pixels.
  void ToOutput(int& x, int& y) const;
  // The desktop's pointer is hidden while it is over the picture.
  void SetPointerOverPicture(bool over);
  // A short notice beside the window's name in its title bar (where a screenshot went); none
  // puts the name back alone.
  void ShowNotice(const std::string& notice);
  std::string Title() const;

 private:
  Window() = default;
  SDL_Texture* SourceTexture(int width, int height);
  SDL_Texture* SharpTexture(int width, int height);
  // The window pixels of the phase cells, for the picture at `picture`.
  std::vector<SDL_Rect> PhaseRectsAt(const Rect& picture) const;
  void KeepPhases();
  // The phase cells taken since the texture last had them, put into it.
  void UploadPendingPhases();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* text_ = nullptr;      // 720 x 400
  SDL_Texture* graphics_ = nullptr;  // 320 x 200
  SDL_Texture* sharp_ = nullptr;     // the picture at whole multiples, filtered to its place
  int sharpW_ = 0, sharpH_ = 0;
  bool targets_ = false;
  int maxTexture_ = 4096;
  ScaleMode scale_ = ScaleMode::Integer;
  int frameW_ = 0, frameH_ = 0;
  bool pointerHidden_ = false;

  // The phase cells as frame pixels, a span of cells a row; the window pixels they cover at the
  // picture's place `keptAt_`; and those pixels as drawn, for each phase value.
  bool software_ = false;
  std::vector<SDL_Rect> phaseRects_;
  std::vector<SDL_Rect> windowRects_;
  Rect keptAt_;
  int phases_ = 0;
  std::map<int, std::vector<std::uint8_t>> kept_;
  // The phase cells' frame pixels, each rectangle's rows in turn, not yet in the texture.
  std::vector<std::uint8_t> pendingPhases_;
  std::unique_ptr<X11Link> x11_;
};

}  // namespace sdl
