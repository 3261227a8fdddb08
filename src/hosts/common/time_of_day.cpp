// The local time of day from the system clock.
#include "hosts/common/time_of_day.h"

#include <ctime>

namespace hosts {

// Adds the local clock fields to the fraction of the second that tm lacks, both from one clock
// reading so that they agree: 13:05:02 and 250 ms gives 47102250 ms.
std::chrono::milliseconds LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const auto sinceSecond = std::chrono::duration_cast<std::chrono::milliseconds>(
      now - std::chrono::system_clock::from_time_t(seconds));
  return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec) + sinceSecond;
}

}  // namespace hosts
