// The window's own X11 connection where SDL draws on X11: a few pixels put into the window
// without waiting for the server's answer, and the wait slept on the connection itself.
#pragma once

#include <SDL.h>
#include <signal.h>

#include <memory>
#include <vector>

namespace sdl {

class X11Link {
 public:
  // None unless the window is on X11 (Wayland, KMS and the offscreen drivers keep SDL's ways).
  static std::unique_ptr<X11Link> For(SDL_Window* window);
  ~X11Link();
  X11Link(const X11Link&) = delete;
  X11Link& operator=(const X11Link&) = delete;

  // Sends the rectangles of `surface`, the window's own surface, to the window; false, having
  // sent nothing, where the surface's pixels are not laid out as the window's.
  bool Put(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

  enum class Woken { TimeCame, Something };
  // Sends what waits to be sent, then sleeps until the server sends anything, SIGINT or SIGTERM
  // arrives, or `timeoutMs` passes (-1: no end). Something at once where events came already.
  // SIGINT and SIGTERM are held back outside this sleep, so that SDL's handlers, which only mark
  // them for its next look at the events, never miss one.
  Woken Sleep(int timeoutMs);

 private:
  X11Link() = default;

  // Xlib's own types, kept out of this header with the macros that come with them.
  void* display_ = nullptr;  // Display
  unsigned long window_ = 0;
  void* gc_ = nullptr;      // GC
  void* visual_ = nullptr;  // the window's Visual
  int depth_ = 0;
  sigset_t sleepMask_{};  // the thread's signal mask before the link held two back
};

}  // namespace sdl
