// Finding text across the issue: every article the table of contents opens, in table order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "viewer/viewer_state.h"

struct Program;

namespace shell {

// The most hits one search lists; further ones are not kept.
inline constexpr std::size_t kMaxSearchHits = 999;

// The lines that hold `query`, letters matched without regard to case or accents, in the
// articles of the table's rows of kinds 1, 7 and 12 in table order (an article that two rows
// open is searched once, under the first). An article the archive lacks or cannot give whole is
// passed over. Only one article's data is held at a time.
std::vector<viewer::SearchHit> SearchIssue(Program& program, std::span<const std::uint8_t> query);

}  // namespace shell
