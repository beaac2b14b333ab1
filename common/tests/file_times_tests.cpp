/*
 * Checks file times against a file whose times the test sets itself, and that a missing file
 * leaves the caller's values alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

#include "common/file_times.h"

using namespace quelda;
namespace fs = std::filesystem;

TEST(CommonFileTimes, WrittenTimeToTheSecond) {
  fs::path p = fs::temp_directory_path() / ("quelda_file_times" + std::to_string(::getpid()) + ".txt");
  std::ofstream(p) << "x";
  // 2024-03-05 14:05:09.750 local time.
  std::tm tm{};
  // Years count from 1900 and months from 0, so 124 and 2 mean March 2024.
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  // Lets mktime work out daylight saving time, so the test holds in any time zone.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  struct timespec times[2] = {{t, 750000000}, {t, 750000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);

  DateTime created, accessed, written;
  ASSERT_TRUE(GetFileTimes(p.string(), created, accessed, written, true));
  // The 750 milliseconds are dropped, not rounded up to second 10.
  EXPECT_EQ(written, (DateTime{2024, 3, 5, 14, 5, 9}));
  EXPECT_EQ(FormatDateTime(written), "2024-03-05 14:05:09");
  EXPECT_EQ(EpochToDate(0, false), (DateTime{1970, 1, 1, 0, 0, 0}));
  fs::remove(p);
}

TEST(CommonFileTimes, MissingFileLeavesTheValues) {
  // Values no real file would give, so any write to them would show.
  DateTime c{1, 1, 1, 1, 1, 1}, a = c, w = c;
  EXPECT_FALSE(GetFileTimes("/no/such/file", c, a, w, true));
  EXPECT_EQ(w, (DateTime{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(c, w);
  EXPECT_EQ(a, w);
}
