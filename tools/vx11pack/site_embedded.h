// Files of the web page the site uses as they are, put into the program when it is built.
#pragma once

namespace vx11pack {

extern const char* const kSiteIcon;    // the web page's icon.svg
extern const char* const kWrapScript;  // the web page's page/wrap.js: an article's lines wrapped
                                       // on a narrow screen
extern const char* const kContrastScript;  // the web page's page/contrast.js: colours too faint
                                           // on their ground made readable

}  // namespace vx11pack
