// One decoded article line, linked to the next.
#pragma once

#include "text/pstring.h"

namespace archive {

struct TextLine {
  text::PString<80> Text;
  TextLine* Next = nullptr;
};

}  // namespace archive
