/*
 * Tests the MS-DOS and FILETIME conversions. ZoneScope sets TZ and reruns tzset on entry and exit
 * so libc picks up each zone's rules. The first test packs dates with the test helpers and expects
 * UnixTimeFromDos to match LocalTime for the same fields in a fixed zone, a zone nine hours off,
 * and two zones with DST rules. The second checks the zero sentinel and the FILETIME epoch.
 */
#include "lha/format/dos_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "testing/archive_builder.h"
#include "testing/scoped_environment.h"

namespace lha {
namespace {

using kobiki::testing::DosTime;
using kobiki::testing::LocalTime;

// Runs with TZ set to `zone`, then puts the old zone back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    zone_.emplace("TZ", zone);
    tzset();
  }
  ~ZoneScope() {
    // The old TZ must be restored before tzset runs, or tzset would reload the test zone.
    zone_.reset();
    tzset();
  }

 private:
  std::optional<kobiki::testing::ScopedEnvironment> zone_;
};

TEST(DosTimeTest, ReadsTheWritersLocalTimeInEveryZone) {
  struct Date {
    int year, month, day, hour, minute, second;
  };
  // The years cover both ends of the seven-bit year field, offsets 0 and 127 from 1980. Seconds
  // are even because DOS stores two-second units.
  const Date dates[] = {
      {2010, 1, 1, 1, 0, 0}, {1997, 3, 1, 12, 34, 56}, {2021, 7, 15, 23, 59, 58},
      {1980, 1, 1, 0, 0, 0}, {2023, 10, 29, 12, 0, 0}, {2107, 12, 31, 23, 59, 58},
  };
  for (const char* zone :
       {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    ZoneScope scope(zone);
    for (const Date& d : dates) {
      const std::uint32_t packed = DosTime(d.year, d.month, d.day, d.hour, d.minute, d.second);
      EXPECT_EQ(UnixTimeFromDos(packed),
                LocalTime(d.year, d.month, d.day, d.hour, d.minute, d.second))
          << zone << " " << d.year << "-" << d.month << "-" << d.day;
    }
  }
}

TEST(DosTimeTest, ZeroMeansNoTime) {
  EXPECT_FALSE(UnixTimeFromDos(0));
  EXPECT_FALSE(UnixTimeFromFiletime(0));
  EXPECT_EQ(UnixTimeFromFiletime(116444736000000000ull), 0);  // 1970-01-01 as a FILETIME
}

}  // namespace
}  // namespace lha
