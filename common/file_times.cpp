/*
 * Reads a file's timestamps through Linux statx and converts them from epoch seconds to calendar
 * fields, which can then be formatted as fixed-width text.
 */
#include "common/file_times.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelda {

DateTime EpochToDate(long long seconds, bool localTime) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (localTime)
    localtime_r(&t, &tm);
  else
    gmtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0: second 0 in UTC has tm_year 70 and tm_mon 0,
  // giving 1970-01.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool GetFileTimes(const std::string& path, DateTime& created, DateTime& accessed,
                  DateTime& written, bool localTime) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  // The returned mask tells whether the file system really supplied a birth time; asking for it is
  // no guarantee.
  long long birth = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
  created = EpochToDate(birth, localTime);
  accessed = EpochToDate(sx.stx_atime.tv_sec, localTime);
  written = EpochToDate(sx.stx_mtime.tv_sec, localTime);
  return true;
}

std::string FormatDateTime(const DateTime& dt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute, dt.second);
  return buf;
}

}  // namespace quelda
