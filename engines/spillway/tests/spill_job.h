// Test helpers: job texts in the engine's column layout, a scratch folder
// per test, runs of the engine library and reading of its outputs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine.h"
#include "tests/support/test_files.h"

namespace spilltest {

namespace fs = std::filesystem;

// A record: the word in columns 1-10, then ten-column fields from column 11.
inline std::string rec(const std::string& word, std::initializer_list<std::string> fields = {}) {
    std::string s = word;
    s.resize(10, ' ');
    s += quelda::testsupport::fields10(fields);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

using quelda::testsupport::readLines;

inline std::vector<std::string> fixture(const std::string& name) {
    return readLines(fs::path(QUELDA_TEST_DATA) / "spillway" / name);
}

// True when `block` occurs as consecutive lines of `lines`.
inline bool hasBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    if (block.empty()) return true;
    for (std::size_t i = 0; i + block.size() <= lines.size(); ++i) {
        bool ok = true;
        for (std::size_t j = 0; j < block.size() && ok; ++j) ok = lines[i + j] == block[j];
        if (ok) return true;
    }
    return false;
}

// True when the report holds `message` as the engine prints its messages: a
// blank line, then the message lines.
inline bool hasMessage(const std::vector<std::string>& report, const std::vector<std::string>& message) {
    std::vector<std::string> block = {""};
    block.insert(block.end(), message.begin(), message.end());
    return hasBlock(report, block);
}

inline std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "|" + l + "|\n";
    return s;
}

// Replaces the first line starting with `prefix` by `with` (several lines
// allowed; none removes it).
inline std::vector<std::string> replaceLine(std::vector<std::string> lines, const std::string& prefix,
                                            const std::vector<std::string>& with) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) {
            lines.erase(lines.begin() + static_cast<long>(i));
            lines.insert(lines.begin() + static_cast<long>(i), with.begin(), with.end());
            return lines;
        }
    ADD_FAILURE() << "no line starts with " << prefix;
    return lines;
}

// A scratch folder that is the current directory while a job runs.
class JobDir {
public:
    explicit JobDir(const std::string& name) : tmp_("spill_" + name + "_") {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    fs::path path(const std::string& f) const { return tmp_.path / f; }
    void write(const std::string& f, const std::vector<std::string>& lines) const {
        quelda::testsupport::writeFile(tmp_.path / f, quelda::testsupport::joinCrLf(lines));
    }
    // Runs the engine library on job file f in this folder (run stamped
    // 10/06/2022 12:34:56); returns the exit status.
    int run(const std::string& f, spill::SpillState& st) const {
        const fs::path old = fs::current_path();
        fs::current_path(tmp_.path);
        spill::StampRun(st, 1665059696LL);
        const int rc = spill::RunJob(st, (tmp_.path / f).string());
        fs::current_path(old);
        return rc;
    }
    int run(const std::string& f) const {
        spill::SpillState st;
        return run(f, st);
    }
    std::vector<std::string> lines(const std::string& f) const { return readLines(tmp_.path / f); }
    // Writes `job` as J.P2D, runs it and gives the printed report J.OUT.
    std::vector<std::string> runJob(const std::vector<std::string>& job, spill::SpillState& st) const {
        write("J.P2D", job);
        run("J.P2D", st);
        return lines("J.OUT");
    }
    bool exists(const std::string& f) const { return fs::exists(tmp_.path / f); }

private:
    quelda::testsupport::TempDir tmp_;
};

}  // namespace spilltest
