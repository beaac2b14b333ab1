// Whole-file writes that replace a file only once the new contents are
// complete.
#pragma once

#include <QByteArray>

#include <string>

namespace quelda {

// Writes `bytes` as the file `path` through a temporary beside it renamed
// over the file at the end: a failed write leaves the old file (or none),
// never a cut one, and no temporary behind. On failure `why`, when given,
// receives the reason ("Permission denied").
bool SaveWholeFile(const std::string& path, const QByteArray& bytes, std::string* why = nullptr);

}  // namespace quelda
