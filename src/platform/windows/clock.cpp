// The local wall clock through GetLocalTime.
#include "platform/platform.h"
#include "platform/windows/windows_api.h"

namespace scrivel::platform {

// Copies the system's local time into a LocalDateTime, dropping the milliseconds;
// LocalClockSeconds converts that same reading, so both follow one clock.
LocalDateTime Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  LocalDateTime out;
  out.year = local.wYear;
  out.month = local.wMonth;
  out.day = local.wDay;
  out.hour = local.wHour;
  out.minute = local.wMinute;
  out.second = local.wSecond;
  return out;
}

std::int64_t LocalClockSeconds() { return ToClockSeconds(Now()); }

}  // namespace scrivel::platform
