// The authoring guide (docs/authoring.md), built into the tool for the starter issue's articles.
#pragma once

namespace vx11pack {

extern const char* const kAuthoringGuide;

}  // namespace vx11pack
