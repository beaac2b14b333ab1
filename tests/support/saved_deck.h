// Test support for the deck tests that open and save decks as the file
// commands do: the open, and the saved deck and job files as one text.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/project.h"
#include "tests/support/test_files.h"

namespace quelda::testsupport {

// Opens `deck` as the Open File command does (a fresh input, then the read);
// the notes of the read.
inline DeckNotes OpenDeck(Project& p, const std::filesystem::path& deck) {
    InitializeDataModel(p, std::filesystem::path(QUELDA_TEST_DATA) / "no-install");
    UnloadInputScreens(p);
    ResetProjectData(p);
    DeckNotes notes = ReadInputFile(p, deck.string());
    p.currentInputFile = deck.string();
    return notes;
}

// Opens `deck` as OpenDeck does while `seam` changes what the open's
// comparison takes for the saved deck; the notes of the read.
inline DeckNotes OpenWithSeam(const std::filesystem::path& deck, std::function<void(Project&)> seam) {
    SetSavedDeckSeam(std::move(seam));
    Project p;
    DeckNotes notes;
    try {
        notes = OpenDeck(p, deck);
    } catch (...) {
        SetSavedDeckSeam({});
        throw;
    }
    SetSavedDeckSeam({});
    return notes;
}

// The deck and its job files as one text. A MODIFIED record carries the time
// the save marked the dam report, not input: its value is left out.
inline std::string SavedBytes(const std::filesystem::path& deck) {
    std::string all = readFile(deck);
    for (int n = 1; n <= 3; ++n) {
        const std::filesystem::path job = JobFilePath(deck.string(), n);
        all += "\n--- job " + std::to_string(n) +
               (std::filesystem::exists(job) ? "\n" + readFile(job) : " absent\n");
    }
    std::string out;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\n', at);
        end = end == std::string::npos ? all.size() : end + 1;
        const std::string line = all.substr(at, end - at);
        out += line.rfind("MODIFIED", 0) == 0 ? std::string("MODIFIED\n") : line;
        at = end;
    }
    return out;
}

// Opens the deck at `path` and saves it over itself; the notes of the read.
inline DeckNotes OpenAndSaveDeck(const std::filesystem::path& path) {
    Project p;
    DeckNotes notes = OpenDeck(p, path);
    std::string message;
    EXPECT_TRUE(SaveDeck(p, path.string(), &message)) << message;
    return notes;
}

}  // namespace quelda::testsupport
