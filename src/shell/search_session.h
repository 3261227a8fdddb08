// A search from a menu or an article: the prompt, the list of hits, the articles opened at
// them; it ends with the screen, and the article that was open, as they were.
#pragma once

struct Program;

namespace shell {

void RunSearch(Program& program);

}  // namespace shell
