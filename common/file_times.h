// Creation, last-access and last-write times of a file.
#pragma once

#include <string>

namespace quelda {

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

// Reads the three times of `path` (local time when `localTime`, else UTC),
// to the second. Returns false and leaves the outputs unchanged when the
// file is missing or its times cannot be read. Where the file system keeps
// no creation time, the time of the last status change stands for it.
bool GetFileTimes(const std::string& path, DateTime& created, DateTime& accessed,
                  DateTime& written, bool localTime);

// Seconds since 1970-01-01 UTC to a date-time, local or UTC.
DateTime EpochToDate(long long seconds, bool localTime);

// "YYYY-MM-DD HH:MM:SS", the fixed form written into files.
std::string FormatDateTime(const DateTime& dt);

}  // namespace quelda
