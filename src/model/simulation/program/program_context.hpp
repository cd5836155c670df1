// program_context: the working state of one generation of a simulation
// program text, shared by the frame writers, the emitters and the
// per-component code. Created by generate_source, dropped when it returns.
// Also the checked reads of the lists they index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/ordering/point3_map.hpp"

namespace korvella {

inline constexpr size_t PROGRAM_TEXT_RESERVE = 16'384;
// Each component writes about 400 bytes over both passes; room for that up front spares copying a text of
// tens of megabytes while it grows.
inline constexpr size_t PROGRAM_TEXT_PER_COMPONENT = 512;

// Keys of the sets and tables below: all three fields take part.
struct AllocationHash {
    size_t operator()(const Allocation& allocation) const noexcept {
        size_t seed = std::hash<int64_t>{}(allocation.index);
        seed ^= std::hash<int64_t>{}(allocation.size.amount) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed ^ size_t(allocation.can_be_z);
    }
};

// Spreads an allocation's hash over the high bits that the flat table's mask keeps.
struct AllocationSpread {
    size_t operator()(const Allocation& allocation) const noexcept {
        return static_cast<size_t>((AllocationHash{}(allocation)*0x9E3779B97F4A7C15ULL) >> 20);
    }
};

// The step of the solve order at which a pass declares each value first, as a pass written in slices foresees it;
// in parts by hash, so that threads can fill them side by side.
inline constexpr size_t FIRST_STEP_PARTS = 8;
struct FirstSteps {
    std::array<FlatMap<Allocation, int64_t, AllocationSpread>, FIRST_STEP_PARTS> parts{};
};

// The part of the table a value is kept in: bits of its hash that the part's own slots do not use.
inline size_t first_step_part(const Allocation& allocation) {
    return size_t((AllocationHash{}(allocation)*0x9E3779B97F4A7C15ULL) >> 61);
}
inline const int64_t* find_first_step(const FirstSteps& first_steps, const Allocation& allocation) {
    return find_key(first_steps.parts[first_step_part(allocation)], allocation);
}

// The values declared in one pass, flat and open-addressed: the text asks it once or twice for every value it
// writes, and a node per value cost more than the lookups. A slice of a pass starts from the values the slices
// before it declare: those that `earlier` gives a step before `limit`.
class AllocationSet {
public:
    void reserve(size_t keys) { reserve_keys(table_, keys); }
    void insert(const Allocation& allocation) {
        if (!declared_earlier(allocation)) set_key(table_, allocation, true);
    }
    bool contains(const Allocation& allocation) const {
        return find_key(table_, allocation) != nullptr || declared_earlier(allocation);
    }
    void clear() {
        clear_keys(table_);
        earlier_.reset();
        limit_ = 0;
    }
    void start_after(std::shared_ptr<const FirstSteps> earlier, int64_t limit) {
        earlier_ = std::move(earlier);
        limit_ = limit;
    }
    // The values inserted here, none of them declared earlier.
    const FlatMap<Allocation, bool, AllocationSpread>& inserted() const { return table_; }

private:
    bool declared_earlier(const Allocation& allocation) const {
        if (earlier_ == nullptr) return false;
        const int64_t* step = find_first_step(*earlier_, allocation);
        return step != nullptr && *step < limit_;
    }

    FlatMap<Allocation, bool, AllocationSpread> table_{};
    std::shared_ptr<const FirstSteps> earlier_{};
    int64_t limit_ = 0;
};

// One bus value driven in the solve order.
struct BusValueInfo {
    bool slow_path_seen = false;      // its variables have been declared (first store, whichever pass)
    int64_t fast_pass_uses_left = 0;  // drivers not yet written in the run pass; 0 after it
    bool operator==(const BusValueInfo&) const = default;
};

// A value the cycle loop reads from a state slot instead of a variable of its own: the output of a register,
// counter or delay line, which its output cache holds unchanged from its early version to the end of the
// cycle. One copy of the value a cycle, where a variable would be a second one, kept in the shared frame
// wherever the readers lie in other segments.
// A register is read from its stored word instead: only a late version that stores copies the old word into the
// cache, and notes the cycle in `stamp`. A reader after the late version, and the refresh, take the cache where
// the note is this cycle's, the word otherwise.
struct CachedOutput {
    int64_t slot = 0;    // the state index the readers load: the output cache, or the stored word
    int64_t width = 0;   // the bits stored there
    int64_t cache = 0;   // the output cache's state index
    int64_t stamp = -1;  // the state index of the noted cycle; -1: the early version copies every cycle
};
using CachedOutputs = FlatMap<Allocation, CachedOutput, AllocationSpread>;

// A reader of a register's output that the cycle loop writes after the register's late version.
struct LateRead {
    const Component* reader = nullptr;  // null for the group tests
    int64_t value = 0;  // the slot number of the output
    bool operator==(const LateRead&) const = default;
};
struct LateReadHash {
    size_t operator()(const LateRead& read) const noexcept {
        return size_t((uint64_t(uintptr_t(read.reader)) ^ (uint64_t(read.value) << 20)) * 0x9E3779B97F4A7C15ULL >> 20);
    }
};
using LateReads = FlatMap<LateRead, bool, LateReadHash>;

// How the cycle loop is written: computing what a cycle needs (component_code_needs.cpp), or every value
// of the circuit each cycle, as the refresh does.
enum class RunPassForm : uint8_t { as_needed, every_value };

struct CodeGenContext {
    std::string text{};                  // the program text being written
    bool refresh_pass = false;           // true while mode_refresh is written, false for the run loop
    AllocationSet declared_values{};     // values with a local "v" variable in the pass being written
    AllocationSet declared_z_values{};   // bus values with a local "z" variable in the pass being written
    std::vector<int64_t> solve_order{};  // positions in the component list, in evaluation order
    int64_t indent = 0;                  // blanks add_line puts before every line
    Level level{};
    std::unordered_map<Allocation, BusValueInfo, AllocationHash> bus_infos{};
    // The last list position of each memory's permanent id and of each first link's (a port's memory), the only
    // ids the code asks for; read only once made, and so shared by the slices of a pass.
    std::shared_ptr<const IdIndexMap> component_index_by_id{};
    unsigned circuit_threads = 0;  // threads the component code may use; 0: as many as the circuit is worth
    RunPassForm run_pass = RunPassForm::as_needed;
    // The run pass's values read from their output caches; none in the refresh, nor in the every_value form.
    std::shared_ptr<const CachedOutputs> cached_outputs{};
    std::shared_ptr<const LateReads> late_reads{};
    bool group_tests = false;  // while the plan's group tests are written: they read from a place of their own
};

// The value's output cache where the run pass reads it from there; null otherwise.
inline const CachedOutput* cached_output(const CodeGenContext& context, const Allocation& value) {
    if (context.refresh_pass || context.cached_outputs == nullptr) return nullptr;
    return find_key(*context.cached_outputs, value);
}

// Whether the reader stands after the late version of the register it reads (its value's slot number).
inline bool reads_late(const CodeGenContext& context, const Component& reader, int64_t value) {
    if (context.late_reads == nullptr) return false;
    return find_key(*context.late_reads, LateRead{context.group_tests ? nullptr : &reader, value}) != nullptr;
}

// The value's entry where it is a register read from its stored word, in either pass; null otherwise.
inline const CachedOutput* stamped_output(const CodeGenContext& context, const Allocation& value) {
    if (context.cached_outputs == nullptr) return nullptr;
    const CachedOutput* found = find_key(*context.cached_outputs, value);
    return found != nullptr && found->stamp >= 0 ? found : nullptr;
}

// Checked reads of the lists the writers index; IndexError outside them. Every entry reads several, so
// the test is inline and the error made out of line.
[[noreturn]] void throw_list_index_error(const char* what, int64_t position, size_t size);
inline const Component& get_list_entry(const std::vector<Component>& components, int64_t position) {
    if (position < 0 || position >= int64_t(components.size())) {
        throw_list_index_error("component", position, components.size());
    }
    return components[size_t(position)];
}
// `what` names the list in the error: "input", "output".
inline const ValueStructure& get_pin(const std::vector<ValueStructure>& pins, int64_t position, const char* what) {
    if (position < 0 || position >= int64_t(pins.size())) throw_list_index_error(what, position, pins.size());
    return pins[size_t(position)];
}

}  // namespace korvella
