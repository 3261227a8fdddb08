// The interactive colour editor.
#pragma once

struct Program;

namespace settings {

void EditColours(Program& program);

}  // namespace settings
