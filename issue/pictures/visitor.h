// The exhibition's visitors: a person seen from behind, with the hair, clothes and pose that tell
// one from another.
#pragma once

#include "canvas.h"

namespace picgen {

enum class HairStyle { Short, Long, Bald, Cap };
enum class Pose { ArmsDown, Pointing, HandsInPockets };

struct VisitorLook {
  Rgb coat;
  Rgb hair;
  Rgb trousers{40, 40, 48};
  HairStyle hairStyle = HairStyle::Short;
  Pose pose = Pose::ArmsDown;
  bool backpack = false;
  int pointTowards = 1;  // -1: the pointing arm goes to the left, 1: to the right
  int skinLight = 256;   // how much light falls on face and hands (256 in a lit hall)
};

// A person standing with the feet at foot (Q8 pixels), heightQ8 pixels tall, lit from above.
void DrawVisitorFigure(Canvas& c, Point foot, int heightQ8, const VisitorLook& look);

}  // namespace picgen
