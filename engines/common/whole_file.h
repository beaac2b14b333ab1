// The one way every program of the system replaces a file: the new contents
// go to a temporary beside the file, every write, the flush to the disk and
// the close are checked, and only then is the temporary renamed over the
// file. On any failure the old file stays byte for byte, the temporary is
// removed, and the caller gets the system's reason ("No space left on
// device"). A file that is a symbolic link is replaced by the new file; the
// file the link named is never written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda::engine {

// Why `path` cannot be replaced, found before anything is written (empty
// when nothing stands in the way): a folder in its place, a file that may
// not be written, or a folder the temporary cannot go into. A command that
// replaces several files asks this of each before it changes any.
std::string WhyNotReplaceable(const std::string& path);

// The first of `paths` that cannot be replaced, with its reason; none when
// all can.
struct NotReplaceable {
    std::string path;
    std::string why;
};
std::optional<NotReplaceable> FirstNotReplaceable(const std::vector<std::string>& paths);

// Replaces `path` with `bytes` whole (see above). Empty on success, else the
// reason; the old file (or its absence) is then as it was. A new file gets
// the permissions a newly created file gets; a replaced one keeps its own.
std::string ReplaceFileWhole(const std::string& path, std::string_view bytes);

// One file of a set replaced together, and its new contents.
struct WholeFile {
    std::string path;
    std::string_view bytes;
};

// Replaces every file of `files` whole, all or none: each is checked first
// (WhyNotReplaceable), then each new contents is written to its temporary,
// and only when all are complete are the temporaries renamed over their
// files. A failure up to then leaves every file as it was (a full disk, a
// file that may not be written); a rename, which needs no room, failing
// after others went leaves those replaced. None when all went, else the
// file that failed and the reason.
std::optional<NotReplaceable> ReplaceFilesWhole(const std::vector<WholeFile>& files);

// Copies the file `from` as `to` through ReplaceFileWhole: empty on
// success, else the reason (the file that could not be read is named).
std::string CopyFileWhole(const std::string& from, const std::string& to);

// Test seam: the next writes fail, as on a full disk, once `bytes` bytes
// have been written in all (none: writes are not failed). For in-process
// tests only; a test process that runs the programs uses a small real file
// system instead.
void FailWritesAfterForTesting(std::optional<std::size_t> bytes);

}  // namespace quelda::engine
