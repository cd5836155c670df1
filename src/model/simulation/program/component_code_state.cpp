// Delay lines, registers and counters. Each stands twice in the solve order:
// the early version outputs the stored word (and keeps a copy in its output
// cache), the late version stores the next word into the early version's slot.
// Only the run pass advances anything; a refresh shows the output cache. The
// cycle loop's readers take the value from the output cache, its one copy.
#include <algorithm>
#include <memory>
#include <utility>

#include "model/core/prototype_list.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/program/component_code_rules.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

bool keeps_a_word(ComponentKind kind) {
    switch (kind) {
    case com_delay_line_bit:
    case com_register_bit:
    case com_counter:
    case com_register_word:
    case com_register_word_config:
    case com_delay_line_word:
    case com_delay_line_word_config: return true;
    default: return false;
    }
}

void add_stored_output(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    load_and_output(*entry.component, entry.component_index, 0, "1", 0, ctx);
}

// A register whose readers take its word keeps the word it replaces in its cache, for the refresh, and notes
// the cycle.
void keep_replaced_word(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& early = get_list_entry(*entry.components, entry.component->other_version);
    if (early.outputs.empty()) return;
    const CachedOutput* stamped = stamped_output(ctx, early.outputs[0].index);
    if (stamped == nullptr) return;
    add_line_of(ctx, "store(#SIMULATION_STATE + ", stamped->cache, ", load(<U", stamped->width,
                ">, #SIMULATION_STATE + ", stamped->slot, "))");
    add_line_of(ctx, "store(#SIMULATION_STATE + ", stamped->stamp, ", U64 .stamp_cycle)");
}

bool is_register(ComponentKind kind) {
    return kind == com_register_bit || kind == com_register_word || kind == com_register_word_config;
}

}  // namespace

namespace {

bool has_stamp(const Component& component) { return !component.is_late_version && is_register(component.kind); }

RegisterStamps stamps_of(size_t components, int64_t registers, int64_t max_value_index) {
    RegisterStamps stamps{};
    stamps.base = (std::max<int64_t>(max_value_index, 0) + 1 + 7) / 8 * 8;
    if (components >= STAMPED_REGISTERS_MAX_COMPONENTS) return stamps;
    stamps.count = std::clamp<int64_t>((SIMULATION_STATE_SIZE - stamps.base) / 8, 0, registers);
    return stamps;
}

}  // namespace

RegisterStamps register_stamps(const std::vector<Component>& components, int64_t max_value_index) {
    int64_t registers = 0;
    if (components.size() < STAMPED_REGISTERS_MAX_COMPONENTS) {
        registers = std::count_if(components.begin(), components.end(), has_stamp);
    }
    return stamps_of(components.size(), registers, max_value_index);
}

namespace {

// The components whose output is a kept word (some one in ten on large boards), in list order, and the registers
// with a note of their own, found in slices of the list side by side.
struct KeptWords {
    std::vector<size_t> positions{};
    int64_t registers = 0;
};

// What `visit` finds at each position of the list, one Found per slice of the circuit's cuts, the slices side by
// side; the slices come back in list order.
template <typename Found, typename Visit>
std::vector<Found> found_in_slices(const std::vector<Component>& components, unsigned threads, const Visit& visit) {
    const std::vector<size_t> cuts = circuit_cuts(components.size(), threads);
    std::vector<Found> found(cuts.size() + 1);
    rethrow_first(on_tasks(found.size(), pass_threads(), [&](size_t k) {
        const size_t begin = k == 0 ? 0 : cuts[k - 1];
        const size_t end = k == cuts.size() ? components.size() : cuts[k];
        for (size_t position = begin; position < end; ++position) visit(found[k], position);
    }));
    return found;
}

KeptWords find_kept_words(const std::vector<Component>& components, unsigned threads) {
    const std::vector<KeptWords> found =
        found_in_slices<KeptWords>(components, threads, [&](KeptWords& slice, size_t position) {
            const Component& component = components[position];
            if (has_stamp(component)) slice.registers += 1;
            if (component.is_late_version || !keeps_a_word(component.kind) || component.outputs.empty()) return;
            slice.positions.push_back(position);
        });
    KeptWords all{};
    for (const KeptWords& slice : found) {
        all.positions.insert(all.positions.end(), slice.positions.begin(), slice.positions.end());
        all.registers += slice.registers;
    }
    return all;
}

// Where each step is written in the cycle loop; `tests` for the reads of the group tests, `last` for the
// breakpoint scans after the pass. Steps the loop leaves out keep -1.
struct WrittenPlaces {
    std::vector<int64_t> place{};
    int64_t tests = 0;
    int64_t last = 0;
};

WrittenPlaces written_places(size_t components, const std::vector<int64_t>& steps) {
    WrittenPlaces places{std::vector<int64_t>(components, -1)};
    for (size_t k = 0; k < steps.size(); ++k) {
        if (steps[k] < 0) {
            places.tests = int64_t(k);
        } else if (size_t(steps[k]) < components) {
            places.place[size_t(steps[k])] = int64_t(k);
        }
    }
    places.last = int64_t(steps.size());
    return places;
}

// The readers that the cycle loop writes after the late version of a register they read. Every component's
// inputs are looked up, slices of the list side by side; the few reads found go into the table in list order.
LateReads read_after_storing(const std::vector<Component>& components, const RunPassPlan& plan,
                             const WrittenPlaces& places, const FlatMap<Allocation, int64_t, AllocationSpread>& late,
                             unsigned threads) {
    const auto read_after = [&](const Allocation& value, int64_t place) {
        const int64_t* stored = find_key(late, value);
        return stored != nullptr && *stored >= 0 && place > *stored;
    };
    const std::vector<std::vector<LateRead>> found = found_in_slices<std::vector<LateRead>>(
        components, threads, [&](std::vector<LateRead>& reads, size_t position) {
            const Component& component = components[position];
            // A load port's address is read again by the breakpoint scan after the pass.
            const int64_t place = component.kind == com_load_port ? places.last : places.place[position];
            if (place < 0) return;
            for (const ValueStructure& pin : component.inputs) {
                if (read_after(pin.index, place)) reads.push_back({&component, pin.index.index});
            }
        });
    LateReads late_reads{};
    for (const std::vector<LateRead>& reads : found) {
        for (const LateRead& read : reads) set_key(late_reads, read, true);
    }
    for (int64_t enable : plan.enables) {
        const Component& reader = get_list_entry(components, enable);
        const Allocation& value = get_pin(reader.inputs, 0, "input").index;
        if (read_after(value, places.tests)) set_key(late_reads, {nullptr, value.index}, true);
    }
    return late_reads;
}

}  // namespace

void set_cached_outputs(const std::vector<Component>& components, const RunPassPlan& plan,
                        const std::vector<int64_t>& solve_order, int64_t max_value_index, CodeGenContext& ctx) {
    auto cached = std::make_shared<CachedOutputs>();
    const KeptWords kept = find_kept_words(components, ctx.circuit_threads);
    const RegisterStamps stamps = stamps_of(components.size(), kept.registers, max_value_index);
    const WrittenPlaces places = written_places(components.size(), run_pass_steps(plan, solve_order));
    FlatMap<Allocation, int64_t, AllocationSpread> late{};  // a register's output: where its late version stands
    int64_t registers = 0;
    for (size_t position : kept.positions) {
        const Component& component = components[position];
        const int64_t stamp_number = is_register(component.kind) ? registers++ : -1;
        const ValueStructure& output = component.outputs[0];
        // A bus has drivers besides this one, and a value without a slot or width is never stored.
        if (output.kind == wck_bus || store_output_early_return(component, 0)) continue;
        if (component.memory.replay_index == NO_ALLOC) continue;
        const int64_t width = get_output_word_size(component.kind, 0, component.word_size).amount;
        const int64_t cache = get_state_index(component.memory.replay_index, 0);
        const int64_t late_position = component.other_version;
        // A level's labelled part is read by its script from the cache in every cycle (get_output).
        const bool script_reads_cache = component.is_immutable && !component.user_label.empty();
        if (stamp_number >= 0 && stamp_number < stamps.count && !script_reads_cache &&
            component.memory.index != NO_ALLOC && late_position >= 0 && size_t(late_position) < components.size()) {
            set_key(*cached, output.index,
                    CachedOutput{get_state_index(component.memory.index, 0), width, cache,
                                 stamps.base + 8 * stamp_number});
            // Without an enable it never stores, wherever it stands.
            const Component& late_version = components[size_t(late_position)];
            const bool stores = !late_version.inputs.empty() && late_version.inputs[0].index != NO_ALLOC;
            set_key(late, output.index, stores ? places.place[size_t(late_position)] : int64_t{-1});
        } else {
            set_key(*cached, output.index, CachedOutput{cache, width, cache, -1});
        }
    }
    ctx.late_reads =
        std::make_shared<const LateReads>(read_after_storing(components, plan, places, late, ctx.circuit_threads));
    ctx.cached_outputs = std::move(cached);
}

void add_delay_line_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    store_bit(*entry.components, component.other_version, 0, plain_input(entry, 0, 1, ctx), ctx);
}

void add_register_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_indented(ctx, [&] {
        keep_replaced_word(entry, ctx);
        store_bit(*entry.components, component.other_version, 0, plain_input(entry, 1, 1, ctx), ctx);
    });
    add_line("}", ctx);
}

// Written in both passes: the refresh pass keeps the empty if/else frame.
void add_counter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    const Component& early = get_list_entry(*entry.components, component.other_version);
    const int64_t early_index = component.other_version;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {\n", ctx);
    add_indented(
        ctx, [&] { store_word(*entry.components, early_index, 0, plain_input(entry, 1, early.word_size, ctx), ctx); });
    add_line("} else {\n", ctx);
    const std::string stored = load_memory_word(early, early.word_size);
    add_indented(ctx, [&] { store_word(*entry.components, early_index, 0, "(" + stored + " + 1)", ctx); });
    add_line("}", ctx);
}

void add_register_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_indented(ctx, [&] {
        keep_replaced_word(entry, ctx);
        store_word(*entry.components, component.other_version, 0, plain_input(entry, 1, component.word_size, ctx), ctx);
    });
    add_line("}", ctx);
}

void add_delay_line_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (!component.is_late_version) {
        add_stored_output(entry, ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    store_word(*entry.components, component.other_version, 0, plain_input(entry, 0, component.word_size, ctx), ctx);
}

}  // namespace korvella
