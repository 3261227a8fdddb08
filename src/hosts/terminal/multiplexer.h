// What the terminal host does differently inside GNU screen.
#pragma once

#include <string_view>

namespace terminal {

// Inside GNU screen ($STY), and not in a tmux started there ($TMUX): screen holds a lone ESC
// back while mouse reports are on, so Esc would wait for the next key.
constexpr bool UnderGnuScreen(std::string_view sty, std::string_view tmux) {
  return !sty.empty() && tmux.empty();
}

// Whether the terminal reports the mouse: as the Pc has a mouse driver, but under GNU screen
// only when --mouse asked for it.
constexpr bool ReportsMouse(bool mousePresent, bool mouseAsked, bool underScreen) {
  return mousePresent && (mouseAsked || !underScreen);
}

}  // namespace terminal
