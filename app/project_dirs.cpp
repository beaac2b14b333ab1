/*
 * Decides whether a path can become a project, builds the project directory and takes it away
 * again. A directory counts as a project when it holds the marker file, so the name check looks
 * for that marker in the parent before it looks for the name itself. Creation writes the index
 * first and the marker last, and a failed write rolls back through the same removal that callers
 * use. The functions share no state: they work from the paths given and from the disk.
 */
#include "app/project_dirs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "project/run_index.h"
#include "project/save_file.h"

namespace quelda {

namespace fs = std::filesystem;

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string OwnerFileText() {
  return "This is the flag file of a valid Vosk project directory, the owner is\r\nMarlo\r\n";
}

std::string ParentDirectoryOf(std::string_view path) {
  std::string p(path);
  if (!p.empty() && IsSep(p.back())) p.pop_back();
  // i is one past the separator it finds, so substr(0, i) keeps that separator.
  for (std::size_t i = p.size(); i > 0; --i)
    if (IsSep(p[i - 1])) return p.substr(0, i);
  return std::string();
}

std::string WithoutTrailingSeparator(std::string_view path) {
  std::string p(path);
  if (p.size() > 1 && IsSep(p.back())) p.pop_back();
  return p;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string d(dir);
  if (d.empty() || !IsSep(d.back())) d.push_back('/');
  d.append(name);
  return d;
}

bool HasOwnerFile(const std::string& dir) {
  std::error_code ec;
  return fs::is_regular_file(JoinPath(dir, kOwnerFileName), ec);
}

std::vector<std::string> OwnerFields(const std::string& dir) {
  std::ifstream in(JoinPath(dir, kOwnerFileName), std::ios::binary);
  std::vector<std::string> fields;
  if (!in) return fields;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::string item;
  bool any = false;
  auto flush = [&] {
    std::size_t b = 0;
    while (b < item.size() && item[b] == ' ') ++b;
    fields.push_back(item.substr(b));
    item.clear();
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',') {
      flush();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, so the text of OwnerFileText gives three fields: the part
      // before its comma, "the owner is" and "Marlo".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
    } else {
      item += c;
      any = true;
    }
  }
  // A last item without a comma or line end still counts, while a text that ends in CR LF adds no
  // empty field.
  if (any) flush();
  return fields;
}

bool IsRootDirectory(const std::string& dir) {
  const std::string d = WithoutTrailingSeparator(dir);
  return d == "/" || d == "\\" || d.empty();
}

bool SameDirectory(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return a == b;
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(fs::path(a), ea);
  const fs::path cb = fs::weakly_canonical(fs::path(b), eb);
  // When a path cannot be resolved, the spellings are compared instead.
  if (ea || eb) return WithoutTrailingSeparator(a) == WithoutTrailingSeparator(b);
  return WithoutTrailingSeparator(ca.string()) == WithoutTrailingSeparator(cb.string());
}

std::string NewProjectIndexText(int n0, int n1) {
  std::vector<int> fields[2];
  DefaultSummaryFields(n0, n1, fields);
  return SummaryIndexText(fields, {});
}

NewProjectCheck CheckNewProjectName(const std::string& name, std::string* completionPrefix) {
  const std::string parent = ParentDirectoryOf(name);
  // "Dam1" and "/" both have an empty parent and end here.
  if (parent.find('/') == std::string::npos && parent.find('\\') == std::string::npos)
    return NewProjectCheck::InvalidName;
  if (HasOwnerFile(parent)) {
    if (completionPrefix) *completionPrefix = ParentDirectoryOf(parent);
    return NewProjectCheck::Nested;
  }
  std::error_code ec;
  if (fs::exists(fs::path(name), ec)) {
    if (completionPrefix) *completionPrefix = parent;
    return NewProjectCheck::Exists;
  }
  return NewProjectCheck::Ok;
}

namespace {

bool WriteFile(const fs::path& path, const std::string& bytes) {
  return SaveWholeFile(path.string(), QByteArray::fromStdString(bytes));
}

}  // namespace

bool CreateProjectDirectory(const std::string& name, int n0, int n1, std::string* error) {
  // With the separator left on, parent_path() of "/p/Dam1/" would be "/p/Dam1", the directory
  // still to be made.
  const fs::path dir(WithoutTrailingSeparator(name));
  std::error_code ec;
  if (!fs::is_directory(dir.parent_path(), ec)) {
    if (error) *error = "missing-parent";
    return false;
  }
  // create_directory returns false without an error when the directory is already there; leaving
  // here, before undo, keeps that directory's files.
  if (!fs::create_directory(dir, ec) || ec) {
    if (error) *error = ec ? ec.message() : "the directory exists";
    return false;
  }
  auto undo = [&](const std::string& why) {
    RemoveProjectDirectory(dir.string());
    if (error) *error = why;
    return false;
  };
  if (!WriteFile(dir / "SUMMARY.IDE", NewProjectIndexText(n0, n1)))
    return undo("SUMMARY.IDE could not be written");
  const fs::path owner = dir / kOwnerFileName;
  if (!WriteFile(owner, OwnerFileText())) return undo("the marker file could not be written");
  fs::permissions(owner,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace, ec);
  if (ec) return undo("the marker file could not be made read-only");
  return true;
}

void RemoveProjectDirectory(const std::string& dir) {
  std::error_code ec;
  const fs::path owner = fs::path(dir) / kOwnerFileName;
  // Some systems refuse to delete a read-only file, so the marker becomes writable first.
  if (fs::exists(owner, ec)) fs::permissions(owner, fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove_all(dir, ec);
}

}  // namespace quelda
