// Project directories: the marker file "owner", the run index of a new
// project, and the checks of New, Open and Delete Project. Paths use "/" (a
// "\" read from elsewhere separates too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelda {

inline constexpr const char* kOwnerFileName = "owner";
// The marker file's bytes: two lines ended by CR LF.
std::string OwnerFileText();

// The path up to and including its last separator, after dropping one
// trailing separator; empty when it holds none. "/p/Dam1" and "/p/Dam1/"
// give "/p/"; "/" gives "".
std::string ParentDirectoryOf(std::string_view path);
// Without one trailing separator (the root stays "/").
std::string WithoutTrailingSeparator(std::string_view path);
// `dir` joined with `name`.
std::string JoinPath(std::string_view dir, std::string_view name);

// A file named "owner" exists in the directory (the path as given; an empty
// directory is the current directory's root).
bool HasOwnerFile(const std::string& dir);
// The marker file's fields: items end at a comma or a line end, leading
// blanks dropped. Empty when the file cannot be read.
std::vector<std::string> OwnerFields(const std::string& dir);
bool IsRootDirectory(const std::string& dir);

// Two directory paths name the same directory: their canonical forms are
// equal, letter case counting.
bool SameDirectory(const std::string& a, const std::string& b);

// SUMMARY.IDE of a new project, from the catalogues' field counts.
std::string NewProjectIndexText(int damFieldCount, int spillwayFieldCount);

enum class NewProjectCheck { Ok, InvalidName, Nested, Exists };
// The checks of New Project's OK on the typed name. `completionPrefix` gets
// the part of the name to keep unselected when the name is refused as
// nested or existing.
NewProjectCheck CheckNewProjectName(const std::string& name, std::string* completionPrefix);

// Creates the directory, its SUMMARY.IDE and its read-only marker file. On
// any failure everything it created is removed again and the reason is in
// *error: "missing-parent" when the directory's parent does not exist.
bool CreateProjectDirectory(const std::string& name, int damFieldCount, int spillwayFieldCount,
                            std::string* error);
// Removes a project directory with everything in it, its read-only marker
// file included; errors are ignored.
void RemoveProjectDirectory(const std::string& dir);

}  // namespace quelda
