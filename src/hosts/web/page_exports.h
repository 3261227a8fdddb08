// The functions the page calls (page/*.js): input events, the request to close, the screen's text,
// the open article as HTML. They reach the one running reader, set here for the length of its
// run.
#pragma once

#include "hosts/web/web_host.h"
#include "platform/pc.h"

struct Program;

namespace web {

// The run the page's calls go to; none (nullptr) before and after it.
void SetActiveRun(WebHost* host, platform::Pc* pc);

// The reader's program while it runs (none before and after), for what the page shows beside
// the screen.
void SetWatchedProgram(Program* program);

}  // namespace web
