#include "project/save_file.h"

#include <QSaveFile>
#include <QString>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quelda {

namespace {

// The system's word for why `path` cannot be replaced ("Permission
// denied"): the file, or the folder the temporary goes into, may not be
// written; else what the save itself says.
std::string FailureReason(const std::string& path, const std::string& said) {
  std::error_code ec;
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  for (const std::filesystem::path& p : {file, folder})
    if (std::filesystem::exists(p, ec) && ::access(p.c_str(), W_OK) != 0) return std::strerror(errno);
  return said;
}

}  // namespace

bool SaveWholeFile(const std::string& path, const QByteArray& bytes, std::string* why) {
  QSaveFile file(QString::fromStdString(path));
  const auto fail = [&] {
    if (why) *why = FailureReason(path, file.errorString().toStdString());
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail();
  if (file.write(bytes) != bytes.size()) {
    fail();
    file.cancelWriting();
    return false;
  }
  return file.commit() || fail();
}

}  // namespace quelda
