// The window's own X11 connection: SDL's window surface answers every update with a round trip
// to the server, which costs a blinking cursor a second wake-up each phase; here the few pixels
// of a phase go out with no answer awaited, and the wait needs no look at SDL's queues.
#include "hosts/sdl/x11_link.h"

#ifdef VX11_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <ctime>
#endif

namespace sdl {

#ifdef VX11_HAVE_X11

namespace {
Display* Connection(void* display) { return static_cast<Display*>(display); }
GC Context(void* gc) { return static_cast<GC>(gc); }
}  // namespace

std::unique_ptr<X11Link> X11Link::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return nullptr;
  }
  GC gc = XCreateGC(info.info.x11.display, info.info.x11.window, 0, nullptr);
  if (!gc) return nullptr;
  std::unique_ptr<X11Link> link(new X11Link());
  link->display_ = info.info.x11.display;
  link->window_ = info.info.x11.window;
  link->gc_ = gc;
  link->visual_ = attributes.visual;
  link->depth_ = attributes.depth;
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &held, &link->sleepMask_);
  return link;
}

X11Link::~X11Link() {
  if (gc_) XFreeGC(Connection(display_), Context(gc_));
  pthread_sigmask(SIG_SETMASK, &sleepMask_, nullptr);
}

bool X11Link::Put(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
  auto* visual = static_cast<Visual*>(visual_);
  const SDL_PixelFormat* format = surface->format;
  if (format->Rmask != visual->red_mask || format->Gmask != visual->green_mask ||
      format->Bmask != visual->blue_mask) {
    return false;
  }
  XImage* image =
      XCreateImage(Connection(display_), visual, static_cast<unsigned>(depth_), ZPixmap, 0,
                   static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                   static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (!image) return false;
  const bool same = image->bits_per_pixel == format->BitsPerPixel;
  if (same) {
    for (const SDL_Rect& r : rects) {
      XPutImage(Connection(display_), window_, Context(gc_), image, r.x, r.y, r.x, r.y,
                static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    }
  }
  image->data = nullptr;  // the surface's own pixels
  XDestroyImage(image);
  return same;
}

X11Link::Woken X11Link::Sleep(int timeoutMs) {
  // Sends what waits and reads what came: a flush may itself read what the server sent meanwhile,
  // which the connection would then never show as readable.
  Display* display = Connection(display_);
  if (XPending(display) > 0) return Woken::Something;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1'000'000};
  const int ready = ppoll(&connection, 1, timeoutMs < 0 ? nullptr : &limit, &sleepMask_);
  return ready == 0 ? Woken::TimeCame : Woken::Something;  // a signal or an error: SDL looks
}

#else

std::unique_ptr<X11Link> X11Link::For(SDL_Window*) { return nullptr; }
X11Link::~X11Link() = default;
bool X11Link::Put(SDL_Surface*, const std::vector<SDL_Rect>&) { return false; }
X11Link::Woken X11Link::Sleep(int) { return Woken::Something; }

#endif

}  // namespace sdl
