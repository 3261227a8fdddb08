// The site's fixed files: the style sheet around the colour classes, and the search script.
#pragma once

#include <string>

namespace vx11pack {

// The whole style sheet: the web font (`fontFiles` the @font-face sources), the colour classes,
// the layout for screens and phones, and the print rules.
std::string SiteStyleSheet(const std::string& fontFamily, const std::string& fontSources,
                           const std::string& colourClasses);

// An article page's script: on a narrow screen its lines wrapped by wrap.js, the 80 columns
// again on a wide one.
std::string ArticleScript();

// Every page's higher-contrast choice: the header's button, kept in the browser for the whole
// site, which moves the colours of `colourClasses` too faint on their ground (contrast.js, which
// comes first in the file) toward white or black.
std::string ContrastScript(const std::string& colourClasses);

// The search page's script: folds what is typed as the index was folded and lists the pages.
std::string SearchScript();

}  // namespace vx11pack
