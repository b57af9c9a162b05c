// The local wall clock through localtime_r.
#include <time.h>

#include "platform/platform.h"

namespace scrivel::platform {

LocalDateTime Now() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  LocalDateTime out;
  if (::localtime_r(&now, &local) == nullptr) return out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  // A leap second reads as the last second of its minute.
  out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return out;
}

std::int64_t LocalClockSeconds() { return ToClockSeconds(Now()); }

}  // namespace scrivel::platform
