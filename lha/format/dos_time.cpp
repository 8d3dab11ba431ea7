#include "lha/format/dos_time.h"

#include <ctime>

namespace lha {
namespace {

long UtcOffsetAt(std::time_t when) {
  std::tm local{};
  return localtime_r(&when, &local) ? local.tm_gmtoff : 0;
}

// mktime re-reads the zone file on every call (a stat per entry when
// listing), so the local time is converted with timegm and the zone's
// offset instead; the zone is loaded once.
std::time_t FromLocalTime(std::tm local) {
  static const bool zoneLoaded = (tzset(), true);
  (void)zoneLoaded;
  const std::time_t asUtc = timegm(&local);
  if (asUtc == static_cast<std::time_t>(-1)) return asUtc;
  const std::time_t guess = asUtc - UtcOffsetAt(asUtc);
  return asUtc - UtcOffsetAt(guess);  // the offset in force at the result, across DST changes
}

}  // namespace

std::optional<std::int64_t> UnixTimeFromDos(std::uint32_t dosTime) {
  if (dosTime == 0) return std::nullopt;
  std::tm local{};
  local.tm_sec = static_cast<int>((dosTime & 0x1F) * 2);
  local.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
  local.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
  local.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
  local.tm_mon = static_cast<int>(((dosTime >> 21) & 0x0F)) - 1;
  local.tm_year = static_cast<int>((dosTime >> 25) & 0x7F) + 80;
  const std::time_t seconds = FromLocalTime(local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

std::optional<std::int64_t> UnixTimeFromFiletime(std::uint64_t filetime) {
  if (filetime == 0) return std::nullopt;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  return static_cast<std::int64_t>(filetime / 10000000) - kSecondsFrom1601To1970;
}

}  // namespace lha
