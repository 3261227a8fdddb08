// All program-wide values, one plain struct per subsystem, ready to use once made: every value
// starts at zero but the archive's decoder table, which holds its constant from the start.
#pragma once

#include "archive/archive_state.h"
#include "platform/pc.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

struct Program {
  platform::Pc& pc;
  shell::ShellState shell{};
  screen::ScreenState screen{};
  archive::ArchiveState archive{};
  settings::SettingsState settings{};
  viewer::ViewerState viewer{};
};
