// The reader's window: an SDL window and renderer showing rendered frames, scaled and centred.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "hosts/common/display.h"
#include "hosts/sdl/picture_layout.h"
#include "hosts/sdl/sdl_options.h"

namespace sdl {

class Window {
 public:
  // None, with the reason in `error`, when no window can be opened.
  static std::unique_ptr<Window> Open(const SdlOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes a new picture; Draw shows it.
  void SetFrame(const render::Frame& frame);
  // Clears the window, draws the picture in its place and presents; `flash` lightens the
  // picture for the bell.
  void Draw(bool flash = false);
  void ToggleFullscreen();

  // The picture's place, in output pixels, for the current window size.
  Rect Picture() const;
  // A point in window coordinates (as mouse events give them) in output pixels.
  void ToOutput(int& x, int& y) const;
  // The desktop's pointer is hidden while it is over the picture.
  void SetPointerOverPicture(bool over);

 private:
  Window() = default;
  SDL_Texture* SourceTexture(int width, int height);
  SDL_Texture* SharpTexture(int width, int height);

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
};

}  // namespace sdl
