// SDL key presses and text to PC keys, and the keys the window keeps for itself.
#ifdef VX11_HAVE_SDL
#include "hosts/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace {

// A key press as SDL reports it; the scan code is the key's place on the keyboard.
SDL_Keysym Press(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                 SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  // Value initialisation zeroes the fields that are not set here.
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  k.scancode = scancode;
  return k;
}

TEST(SdlKeys, KeyPressesGiveThePcsCharacterAndScanCode) {
  struct Case {
    const char* what;
    SDL_Keysym keysym;
    // True when the text SDL reports for the same press must be dropped. Space needs this, because
    // it already gives a key and would otherwise be typed twice.
    bool swallowsText;
    // False when the press itself gives no key; ch and scan are then not compared.
    bool hasKey;
    // A character of 0 marks a key known by its scan code alone, such as F1 or an arrow.
    std::uint8_t ch, scan;
  };
  // Function keys shift by block: F1 is 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt,
  // and F10 with a modifier is nine higher, as in 84 + 9 = 93. Ctrl with a letter gives its place
  // in the alphabet, so Z is 26. Alt with the digits runs from 120 for 1 to 129 for 0. Right Alt
  // counts as Alt for F10, but with a letter it leaves the press to the text.
  const Case cases[] = {
      {"F1", Press(SDLK_F1), false, true, 0, 59},
      {"Shift+F1", Press(SDLK_F1, KMOD_LSHIFT), false, true, 0, 84},
      {"Ctrl+F1", Press(SDLK_F1, KMOD_LCTRL), false, true, 0, 94},
      {"Ctrl+F10", Press(SDLK_F10, KMOD_RCTRL), false, true, 0, 103},
      {"Alt+F1", Press(SDLK_F1, KMOD_LALT), false, true, 0, 104},
      {"AltGr+F10", Press(SDLK_F10, KMOD_RALT), false, true, 0, 113},
      {"Shift+F10", Press(SDLK_F10, KMOD_RSHIFT), false, true, 0, 93},
      {"Enter", Press(SDLK_RETURN), false, true, 13, 28},
      {"keypad Enter", Press(SDLK_KP_ENTER), false, true, 13, 28},
      {"Esc", Press(SDLK_ESCAPE), false, true, 27, 1},
      {"Space", Press(SDLK_SPACE), true, true, 32, 57},
      {"Backspace", Press(SDLK_BACKSPACE), false, true, 8, 14},
      {"Tab", Press(SDLK_TAB), false, true, 9, 15},
      {"Shift+Tab", Press(SDLK_TAB, KMOD_LSHIFT), false, true, 0, 15},
      {"Right", Press(SDLK_RIGHT), false, true, 0, 77},
      {"Ctrl+Left", Press(SDLK_LEFT, KMOD_LCTRL), false, true, 0, 115},
      {"PgDn", Press(SDLK_PAGEDOWN), false, true, 0, 81},
      {"Delete", Press(SDLK_DELETE), false, true, 0, 83},
      {"keypad 8, Num Lock off", Press(SDLK_KP_8), false, true, 0, 72},
      {"keypad 3, Num Lock off", Press(SDLK_KP_3), false, true, 0, 81},
      {"keypad 8, Num Lock on: text", Press(SDLK_KP_8, KMOD_NUM), false, false, 0, 0},
      {"Alt+1", Press(SDLK_1, KMOD_LALT, SDL_SCANCODE_1), true, true, 0, 120},
      {"Alt+9", Press(SDLK_9, KMOD_LALT, SDL_SCANCODE_9), true, true, 0, 128},
      {"Alt+0", Press(SDLK_0, KMOD_LALT, SDL_SCANCODE_0), true, true, 0, 129},
      {"Alt+X", Press(SDLK_x, KMOD_LALT, SDL_SCANCODE_X), true, true, 0, 45},
      // Alt combinations go by the key's place: the key right of 9 is 0 on any layout.
      {"Alt+key of 0 on a Hungarian layout",
       Press(static_cast<SDL_Keycode>(0xF6), KMOD_LALT, SDL_SCANCODE_0), true, true, 0, 129},
      {"Ctrl+A", Press(SDLK_a, KMOD_LCTRL, SDL_SCANCODE_A), true, true, 1, 30},
      {"Ctrl+Z", Press(SDLK_z, KMOD_RCTRL, SDL_SCANCODE_Z), true, true, 26, 44},
      {"Ctrl+1: nothing, and no text", Press(SDLK_1, KMOD_LCTRL, SDL_SCANCODE_1), true, false, 0,
       0},
      {"a: left to the text", Press(SDLK_a, KMOD_NONE, SDL_SCANCODE_A), false, false, 0, 0},
      {"Shift+a: left to the text", Press(SDLK_a, KMOD_LSHIFT, SDL_SCANCODE_A), false, false, 0, 0},
      {"AltGr+q: left to the text", Press(SDLK_q, KMOD_RALT, SDL_SCANCODE_Q), false, false, 0, 0},
      {"Shift alone", Press(SDLK_LSHIFT, KMOD_LSHIFT, SDL_SCANCODE_LSHIFT), false, false, 0, 0},
  };
  for (const Case& c : cases) {
    const sdl::KeyDownResult result = sdl::TranslateKeyDown(c.keysym);
    // Compared before the key, because a press can swallow text and still give no key, as Ctrl+1
    // does.
    EXPECT_EQ(result.swallowsText, c.swallowsText) << c.what;
    // A wrong presence ends the test at once, while wrong values below are reported and the loop
    // goes on.
    ASSERT_EQ(result.key.has_value(), c.hasKey) << c.what;
    if (result.key) {
      EXPECT_EQ(result.key->character, c.ch) << c.what;
      EXPECT_EQ(result.key->scan, c.scan) << c.what;
    }
  }
}

TEST(SdlKeys, F12AndAltEnterBelongToTheWindow) {
  struct Case {
    const char* what;
    SDL_Keysym keysym;
    sdl::WindowAction action;
  };
  // Either Alt makes Enter a window key, and Shift does not change F12. The None rows mark the
  // limits: plain Enter, F11 and Alt+F4 are not claimed as window actions.
  const Case cases[] = {
      {"F12", Press(SDLK_F12), sdl::WindowAction::Screenshot},
      {"Shift+F12", Press(SDLK_F12, KMOD_LSHIFT), sdl::WindowAction::Screenshot},
      {"Alt+Enter", Press(SDLK_RETURN, KMOD_LALT), sdl::WindowAction::ToggleFullscreen},
      {"Alt+keypad Enter", Press(SDLK_KP_ENTER, KMOD_RALT), sdl::WindowAction::ToggleFullscreen},
      {"Enter", Press(SDLK_RETURN), sdl::WindowAction::None},
      {"F11", Press(SDLK_F11), sdl::WindowAction::None},
      {"Alt+F4", Press(SDLK_F4, KMOD_LALT), sdl::WindowAction::None},
  };
  // Each press is judged by its keysym alone, so the order of the rows does not matter.
  for (const Case& c : cases) EXPECT_EQ(sdl::WindowActionFor(c.keysym), c.action) << c.what;
}

}  // namespace
#endif  // VX11_HAVE_SDL
