// The functions the page calls (page.js): input events, the request to close, the screen's text.
// They reach the one running reader, set here for the length of its run.
#pragma once

#include "hosts/web/web_host.h"
#include "platform/pc.h"

namespace web {

// The run the page's calls go to; none (nullptr) before and after it.
void SetActiveRun(WebHost* host, platform::Pc* pc);

}  // namespace web
