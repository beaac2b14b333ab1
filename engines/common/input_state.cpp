/*
 * Compares two walks of an engine's state, and counts the bytes of a memory block that a walk
 * leaves out. CompareInputs pairs fields by name and goes through their entries by flat position;
 * the helpers test the stored values and make display text only for what differs. A field found in
 * just one of the walks gives no difference. UnwalkedBytes looks at addresses and sizes alone, so
 * the walk must come from the very object that `base` points to.
 */
#include "engines/common/input_state.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace quelda::engine {

namespace {

std::string Shown(const InputField& f, std::size_t k) {
    if (!f.texts.empty()) return k < f.texts.size() ? "\"" + f.texts[k] + "\"" : "none";
    if (k >= f.numbers.size()) return "none";
    char buf[40];
    // Shortest text that reads back to the same value; without the cast a float 0.1 would show as
    // 0.10000000149011612.
    const auto r = f.single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(f.numbers[k]))
                            : std::to_chars(buf, buf + sizeof buf, f.numbers[k]);
    return std::string(buf, r.ptr);
}

std::size_t Count(const InputField& f) { return f.texts.empty() ? f.numbers.size() : f.texts.size(); }

bool Same(const InputField& a, std::size_t i, const InputField& b, std::size_t j) {
    // One text side is enough to compare as texts, so a text against a number differs.
    if (!a.texts.empty() || !b.texts.empty())
        return i < a.texts.size() && j < b.texts.size() && a.texts[i] == b.texts[j];
    return i < a.numbers.size() && j < b.numbers.size() && a.numbers[i] == b.numbers[j];
}

// "name(i,j)" of the flat position k.
std::string Entry(const InputField& f, std::size_t k) {
    if (f.extent.empty()) return f.name;
    std::string index;
    std::size_t rest = k;
    for (std::size_t d = 0; d < f.extent.size(); ++d) {
        // Takes the index of the fastest dimension first: with bounds from 1 and extents 3x2, k =
        // 4 gives (2,2). The minimum of 1 keeps an empty dimension from dividing by zero.
        const auto n = static_cast<std::size_t>(std::max(1L, f.extent[d]));
        if (d > 0) index += ",";
        index += std::to_string(f.lo[d] + static_cast<long>(rest % n));
        rest /= n;
    }
    return f.name + "(" + index + ")";
}

std::string Extent(const InputField& f) {
    std::string s;
    for (std::size_t d = 0; d < f.extent.size(); ++d) s += (d ? "x" : "") + std::to_string(f.extent[d]);
    return s.empty() ? "1" : s;
}

}  // namespace

std::vector<InputDifference> CompareInputs(const std::vector<InputField>& before,
                                           const std::vector<InputField>& after, std::size_t perField) {
    std::vector<InputDifference> out;
    for (const InputField& a : before) {
        if (!a.compared) continue;
        const auto it = std::find_if(after.begin(), after.end(), [&](const InputField& b) { return b.name == a.name; });
        if (it == after.end()) continue;
        const InputField& b = *it;
        const bool sameShape = a.extent == b.extent;
        if (!sameShape)
            out.push_back({a.record, a.name + " (entries)", Extent(a), Extent(b)});
        // Entries at the same index: every one when the shapes agree, the
        // common first ones of a one-dimensional table otherwise.
        if (!sameShape && (a.extent.size() != 1 || b.extent.size() != 1 || a.lo != b.lo)) continue;
        // Entries beyond the shorter table are told only by the "(entries)" line.
        const std::size_t n = std::min(Count(a), Count(b));
        std::size_t named = 0, more = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (Same(a, k, b, k)) continue;
            // With perField 3 and five differing entries, three are named and the last line counts
            // 2.
            if (named < perField) {
                out.push_back({a.record, Entry(a, k), Shown(a, k), Shown(b, k)});
                ++named;
            } else {
                ++more;
            }
        }
        if (more > 0)
            out.push_back({a.record, a.name + " (" + std::to_string(more) + " other entries)", "others", "others"});
    }
    return out;
}

std::size_t UnwalkedBytes(const std::vector<InputField>& walk, const void* base, std::size_t size) {
    const auto lo = reinterpret_cast<std::uintptr_t>(base);
    // One flag per byte, so overlapping fields are not counted twice.
    std::vector<bool> covered(size, false);
    for (const InputField& f : walk) {
        const auto at = reinterpret_cast<std::uintptr_t>(f.at);
        if (at < lo || at >= lo + size) continue;
        const auto first = static_cast<std::size_t>(at - lo);
        // A field running past the block is cut at its end.
        for (std::size_t k = first; k < std::min(size, first + f.bytes); ++k) covered[k] = true;
    }
    return static_cast<std::size_t>(std::count(covered.begin(), covered.end(), false));
}

}  // namespace quelda::engine
