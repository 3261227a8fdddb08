// The local time of day, which seeds the reader's random numbers.
#pragma once

#include <chrono>

namespace hosts {

// Milliseconds since local midnight.
std::chrono::milliseconds LocalTimeOfDay();

}  // namespace hosts
