// Test support shared by the test programs: whole-file reading and writing,
// line splitting and joining, a scratch folder, running an installed program
// with its standard output captured, and edits of a fixed-column record image
// (a deck or job read as lines).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace quelda::testsupport {

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Lines of a text, CR LF or LF line ends removed.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Lines of a text file, CR LF or LF line ends removed; none when it cannot
// be read.
inline std::vector<std::string> readLines(const std::filesystem::path& p) {
    return splitLines(readFile(p));
}

// Lines joined, each ended with CR LF.
inline std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Fields of a fixed-column record, each left-justified in 10 columns.
inline std::string fields10(std::initializer_list<std::string> fields) {
    std::string out;
    for (const auto& f : fields) {
        std::string v = f;
        v.resize(10, ' ');
        out += v;
    }
    return out;
}

// A scratch folder <temp>/<prefix>XXXXXX of its own, removed at the end of
// a test.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix = "quelda-test-") {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(name.data())) ADD_FAILURE() << "cannot create " << name;
        path = name;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The path of file `name` in the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }

    // Writes `text` as file `name` in the folder; gives its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        auto p = path / name;
        writeFile(p, text);
        return p;
    }
};

struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not end normally
    std::string stdoutText;
};

// Runs `program` with one quoted argument (or none); its standard output is
// captured in <dir>/stdout.txt.
inline ProgramRun runProgram(const std::string& program, const std::filesystem::path& dir,
                             const std::string* arg) {
    std::filesystem::path outFile = dir / "stdout.txt";
    std::string cmd = "\"" + program + "\"";
    if (arg) cmd += " \"" + *arg + "\"";
    cmd += " > \"" + outFile.string() + "\"";
    int rc = std::system(cmd.c_str());
    ProgramRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.stdoutText = readFile(outFile);
    return r;
}

// An edit of a record image. `key` is the start of the record it acts on
// (the occurrence-th record starting with it): Record replaces that record,
// Table the record and its table up to and including ENDTABLE, InsertBefore
// puts the lines before the record. Empty `lines` removes.
enum class Op { Record, Table, InsertBefore };
struct Edit {
    std::string key;
    Op op;
    std::vector<std::string> lines;
    int occurrence = 1;
};

inline std::vector<std::string> applyEdits(std::vector<std::string> image,
                                           const std::vector<Edit>& edits) {
    for (const Edit& e : edits) {
        auto it = image.begin();
        for (int k = 0; k < e.occurrence; ++k) {
            if (k > 0) ++it;
            it = std::find_if(it, image.end(),
                              [&](const std::string& l) { return l.rfind(e.key, 0) == 0; });
            if (it == image.end()) break;
        }
        if (it == image.end()) {
            ADD_FAILURE() << "no record starts with " << e.key;
            continue;
        }
        auto last = it + 1;
        if (e.op == Op::Table) {
            while (last != image.end() && last->rfind("ENDTABLE", 0) != 0) ++last;
            if (last != image.end()) ++last;
        } else if (e.op == Op::InsertBefore) {
            last = it;
        }
        auto pos = image.erase(it, last);
        image.insert(pos, e.lines.begin(), e.lines.end());
    }
    return image;
}

}  // namespace quelda::testsupport
