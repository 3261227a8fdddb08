// The bell: character 7 written to the console rings it once. A host asks at each present
// whether it rang since it last looked, and gives its own sign (BEL, a tone, a flash).
#pragma once

#include "platform/pc.h"

namespace hosts {

class BellWatch {
 public:
  // How many times the bell rang since the last call.
  int Rang(const platform::Pc& pc) {
    const int rang = pc.Beeps() - heard_;
    heard_ = pc.Beeps();
    return rang;
  }

 private:
  int heard_ = 0;
};

}  // namespace hosts
