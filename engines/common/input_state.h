// An engine's input state as (name, value) pairs: what an engine's reader
// left in its state after reading a deck or a job, member by member, so
// that two readings can be compared value by value without a list of deck
// fields. Each engine walks its own state (dam: engines/dam/deck_input.h,
// spillway: engines/spillway/job_input.h); every member of the walked
// groups is visited, and a test of each engine holds the walk to the state
// (a member added and not walked leaves bytes of its group unvisited).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace quelda::engine {

struct InputField {
    std::string name;     // the member as the engine names it ("hin.flow", "var.bwdth")
    std::string record;   // the record that gives it ("HYD"; "the deck" when none alone; "" none)
    const void* at = nullptr;   // where the member lives, for the walk's guard
    std::size_t bytes = 0;
    bool compared = true;   // false: a clock, date or path, or a working value of the run
    bool single = false;    // numbers held in single precision (shown so)
    // A table: index bounds per dimension, first index varying fastest;
    // empty for a single value.
    std::vector<long> lo, extent;
    std::vector<double> numbers;     // a number, a flag (0/1), a character code
    std::vector<std::string> texts;  // a text

    // One more entry of a table.
    template <class T>
    void add(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) texts.push_back(v);
        else numbers.push_back(static_cast<double>(v));
    }
};

// One value that two readings give otherwise.
struct InputDifference {
    std::string record;
    std::string name;     // the member, with its index ("hin.flow(3)")
    std::string before;   // the first reading's value
    std::string after;    // the second's
};

// The differences of two walks of the same engine, field by field in the
// order of the first walk; at most `perField` entries of one table are
// named, then one line says how many more differ.
std::vector<InputDifference> CompareInputs(const std::vector<InputField>& before,
                                           const std::vector<InputField>& after, std::size_t perField = 3);

// Bytes of [base, base + size) that no field of the walk covers: the
// padding of a group once every member is walked.
std::size_t UnwalkedBytes(const std::vector<InputField>& walk, const void* base, std::size_t size);

// Builds a walk: one call per member.
class InputWalk {
public:
    explicit InputWalk(std::vector<InputField>& out) : out_(out) {}

    template <class T>
        requires std::is_arithmetic_v<T>
    void value(const T& v, const char* name, const char* record, bool compared = true) {
        InputField& f = add(&v, sizeof v, name, record, compared);
        f.single = std::is_same_v<T, float>;
        f.numbers.push_back(static_cast<double>(v));
    }
    void text(const std::string& v, const char* name, const char* record, bool compared = true) {
        add(&v, sizeof v, name, record, compared).texts.push_back(v);
    }
    template <class T, std::size_t N>
        requires std::is_arithmetic_v<T>
    void array(const std::array<T, N>& v, const char* name, const char* record, long lo = 0) {
        InputField& f = add(&v, sizeof v, name, record, true);
        f.single = std::is_same_v<T, float>;
        f.lo = {lo};
        f.extent = {static_cast<long>(N)};
        for (const T& x : v) f.numbers.push_back(static_cast<double>(x));
    }
    void array(const std::array<std::string, 4>& v, const char* name, const char* record) {
        InputField& f = add(&v, sizeof v, name, record, true);
        f.lo = {0};
        f.extent = {4};
        f.texts.assign(v.begin(), v.end());
    }
    // A table: the caller fills bounds and values of the field returned.
    InputField& table(const void* at, std::size_t bytes, const char* name, const char* record) {
        return add(at, bytes, name, record, true);
    }
    // A member that holds nothing read (a file of the run): covered by the
    // walk, never compared.
    void skip(const void* at, std::size_t bytes, const char* name) { add(at, bytes, name, "", false); }

private:
    // A member without a record is a working value of the run: after a
    // reading it holds its start value, in storage sized from values walked
    // with their records; walked, not compared.
    InputField& add(const void* at, std::size_t bytes, const char* name, const char* record, bool compared) {
        InputField f;
        f.name = name;
        f.record = record;
        f.at = at;
        f.bytes = bytes;
        f.compared = compared && *record != '\0';
        out_.push_back(std::move(f));
        return out_.back();
    }
    std::vector<InputField>& out_;
};

}  // namespace quelda::engine
