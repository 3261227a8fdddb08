// Opening an article: load its lines from the archive, show them in the viewer, release them.
#pragma once

#include <cstdint>
#include <span>

struct Program;

namespace viewer {

// An article not in the directory ends the program at once with exit code 0. The start line's
// low 16 bits are the viewer's first line, taken as a signed number.
void OpenArticle(Program& program, std::span<const std::uint8_t> name, std::uint8_t row,
                 std::uint8_t printable, std::int32_t startLine);

}  // namespace viewer
