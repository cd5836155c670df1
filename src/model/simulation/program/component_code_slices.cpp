// One pass of the component code in slices of the solve order, each written (on the threads helper's pool) into a
// context of its own and joined in order. What an entry writes depends on what the entries before it left in
// the context: the values declared (read back as variables), the buses declared and the drivers each bus has
// left. A walk over the pass that writes no text foresees that state at every slice's start, and each slice
// starts from it. After the slices, each slice's end is checked against what the walk foresaw for the next
// start; from the first slice that ends otherwise, or that failed, the rest of the pass is written on this
// thread from the true state. So the text, the names, the context after the pass and the first error in solve
// order are those of the pass on one thread, whatever the walk foresaw.
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>

#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code.hpp"
#include "model/simulation/program/program_context.hpp"
#include "model/simulation/program/program_stores.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

// Below this many entries a pass stays on one thread: the threads and the walk would cost more than they save.
constexpr size_t SLICED_PASS_MIN_ENTRIES = 2048;
constexpr unsigned MAX_PASS_THREADS = 8;
// A pass is cut into this many slices for each thread, and each thread takes the next slice left: a thread held
// up (a core shared with the running simulation, a slice of costlier entries) leaves its share to the others.
constexpr unsigned SLICES_PER_THREAD = 2;
// Room for a slice's text up front: an entry writes about half of PROGRAM_TEXT_PER_COMPONENT in one pass.
constexpr size_t SLICE_TEXT_PER_ENTRY = PROGRAM_TEXT_PER_COMPONENT / 2 + 64;

using BusInfos = std::unordered_map<Allocation, BusValueInfo, AllocationHash>;

// Each thread takes the next slice left; what a slice throws is kept for its k.
template <typename Work>
std::vector<std::exception_ptr> on_slices(size_t slices, const Work& work) {
    return on_tasks(slices, pass_threads(), work);
}

// What the walk foresees of one slice.
struct SliceForecast {
    size_t begin = 0;
    size_t end = 0;
    // The values its entries declare first in the pass, by part of the table.
    std::array<std::vector<Allocation>, FIRST_STEP_PARTS> declared{};
    std::vector<Allocation> declared_z{};  // the buses its entries give a "z" variable
    BusInfos buses_at_start{};             // every bus its entries drive, as the slice starts
    BusInfos buses_at_end{};               // the same buses as it ends
};

struct PassForecast {
    std::shared_ptr<FirstSteps> declared{};
    std::shared_ptr<FirstSteps> declared_z{};
    std::vector<SliceForecast> slices{};
};

// What one slice wrote, and whether it left the context as the walk foresaw the next slice's start.
struct SlicePart {
    CodeGenContext ctx{};
    std::vector<std::string> names{};
    bool as_foreseen = false;
};

// The walk's state of a bus, taken from the context's at its first driver; null for a bus the context does
// not know, on which the entry fails in its slice as on one thread.
BusValueInfo* walked_bus(const Allocation& bus, const BusInfos& at_pass_start, BusInfos& walked) {
    auto found = walked.find(bus);
    if (found != walked.end()) return &found->second;
    auto known = at_pass_start.find(bus);
    if (known == at_pass_start.end()) return nullptr;
    return &walked.emplace(bus, known->second).first->second;
}

// Enters the value at its first step; true when it was not in the table yet.
bool declare_first(FirstSteps& first_steps, size_t part, const Allocation& value, size_t step) {
    bool added = false;
    int64_t& first = key_value(first_steps.parts[part], value, added);
    if (added) first = int64_t(step);
    return added;
}

// One output of an entry, as the walk reads it (a hidden output, which chains memory ports, is never stored).
// The entries lie all over memory, so the slices list theirs side by side first, each on its own thread.
struct WalkedOutput {
    Allocation value{};
    size_t step = 0;
    size_t part = 0;      // of the table of first steps
    bool stored = false;  // it has a slot and a width, and is not hidden
};

struct SliceOutputs {
    // The outputs its entries store, for the run pass, by part of the table of first steps.
    std::array<std::vector<WalkedOutput>, FIRST_STEP_PARTS> stored{};
    std::vector<WalkedOutput> buses{};  // every bus output, stored or not
    bool listed = false;                // false when an entry is outside the list or has a pin the catalogue lacks
};

void list_outputs(const std::vector<Component>& components, const std::vector<int64_t>& order, bool refresh,
                  const SliceForecast& slice, SliceOutputs& outputs) {
    if (!refresh) {
        for (std::vector<WalkedOutput>& part : outputs.stored)
            part.reserve(4 * (slice.end - slice.begin) / FIRST_STEP_PARTS);
    }
    try {
        for (size_t step = slice.begin; step < slice.end; ++step) {
            const int64_t position = order[step];
            if (position < 0 || position >= int64_t(components.size())) return;
            const Component& component = components[size_t(position)];
            for (size_t pin = 0; pin < component.outputs.size(); ++pin) {
                const ValueStructure& output = component.outputs[pin];
                const bool stored = !store_output_early_return(component, int64_t(pin)) &&
                                    !get_builtin_prototype(component.kind).output_pins[pin].hidden;
                const WalkedOutput walked{output.index, step, first_step_part(output.index), stored};
                if (stored && !refresh) outputs.stored[walked.part].push_back(walked);
                if (output.kind == wck_bus) outputs.buses.push_back(walked);
            }
        }
    } catch (const std::exception&) {
        return;
    }
    outputs.listed = true;
}

// The run pass declares every output an entry stores, at its first store: part `part` of the table, from the
// lists of all slices in order.
void fill_part(size_t part, const std::vector<SliceOutputs>& outputs, PassForecast& forecast) {
    size_t stored = 0;
    for (const SliceOutputs& slice : outputs) stored += slice.stored[part].size();
    reserve_keys(forecast.declared->parts[part], stored + stored / 4 + 16);
    for (size_t k = 0; k < outputs.size(); ++k) {
        for (const WalkedOutput& output : outputs[k].stored[part]) {
            if (!declare_first(*forecast.declared, part, output.value, output.step)) continue;
            forecast.slices[k].declared[part].push_back(output.value);
        }
    }
}

// One entry's bus outputs [first, last) as store_output and the bus checks change the buses, on the guess that
// the rule stores every output marked stored. The refresh pass declares a bus at its first store in the build;
// the run pass (whose table holds every first store already) gives a bus a "z" variable at its last driver when
// it is declared by then.
void foresee_buses(const WalkedOutput* first, const WalkedOutput* last, bool refresh, const BusInfos& at_pass_start,
                   BusInfos& walked, PassForecast& forecast, SliceForecast& slice) {
    for (const WalkedOutput* output = first; output != last; ++output) {
        BusValueInfo* bus = walked_bus(output->value, at_pass_start, walked);
        if (bus == nullptr) continue;
        slice.buses_at_start.emplace(output->value, *bus);
        if (!output->stored || bus->slow_path_seen) continue;
        bus->slow_path_seen = true;
        if (refresh && declare_first(*forecast.declared, output->part, output->value, output->step)) {
            slice.declared[output->part].push_back(output->value);
        }
    }
    if (refresh) return;
    for (const WalkedOutput* output = first; output != last; ++output) {
        BusValueInfo* bus = walked_bus(output->value, at_pass_start, walked);
        if (bus == nullptr) continue;
        const int64_t* declared = find_first_step(*forecast.declared, output->value);
        const bool last_driver = bus->fast_pass_uses_left == 1;
        if (last_driver && declared != nullptr && *declared <= int64_t(output->step) &&
            declare_first(*forecast.declared_z, output->part, output->value, output->step)) {
            slice.declared_z.push_back(output->value);
        }
        bus->fast_pass_uses_left -= 1;
    }
}

// Nothing when the walk cannot go through: the pass is then written on one thread, where the entry fails as it
// should. The refresh pass declares nothing but buses, so without buses there is nothing to walk.
std::optional<PassForecast> foresee_pass(const std::vector<Component>& components, const std::vector<size_t>& cuts,
                                         bool refresh, const CodeGenContext& ctx) {
    const std::vector<int64_t>& order = ctx.solve_order;
    PassForecast forecast{std::make_shared<FirstSteps>(), std::make_shared<FirstSteps>(), {}};
    for (size_t k = 0; k <= cuts.size(); ++k) {
        SliceForecast& slice = forecast.slices.emplace_back();
        slice.begin = k == 0 ? 0 : cuts[k - 1];
        slice.end = k == cuts.size() ? order.size() : cuts[k];
    }
    if (refresh && ctx.bus_infos.empty()) return forecast;

    const size_t slices = forecast.slices.size();
    std::vector<SliceOutputs> outputs(slices);
    on_slices(slices, [&](size_t k) { list_outputs(components, order, refresh, forecast.slices[k], outputs[k]); });
    if (!std::all_of(outputs.begin(), outputs.end(), [](const SliceOutputs& slice) { return slice.listed; })) {
        return std::nullopt;
    }
    if (!refresh) {
        const size_t fillers = std::min(slices, FIRST_STEP_PARTS);
        on_threads(fillers, [&](size_t k) {
            for (size_t part = k; part < FIRST_STEP_PARTS; part += fillers) fill_part(part, outputs, forecast);
        });
    }
    BusInfos walked{};
    for (size_t k = 0; k < slices; ++k) {
        SliceForecast& slice = forecast.slices[k];
        const std::vector<WalkedOutput>& buses = outputs[k].buses;
        for (size_t i = 0; i < buses.size();) {
            size_t next = i + 1;
            while (next < buses.size() && buses[next].step == buses[i].step) next += 1;
            foresee_buses(buses.data() + i, buses.data() + next, refresh, ctx.bus_infos, walked, forecast, slice);
            i = next;
        }
        for (const auto& [bus, info] : slice.buses_at_start) slice.buses_at_end.emplace(bus, walked.at(bus));
    }
    return forecast;
}

CodeGenContext slice_context(const CodeGenContext& ctx, const PassForecast& forecast, const SliceForecast& slice) {
    CodeGenContext part{};
    part.text.reserve(SLICE_TEXT_PER_ENTRY * (slice.end - slice.begin));
    part.refresh_pass = ctx.refresh_pass;
    part.declared_values.start_after(forecast.declared, int64_t(slice.begin));
    size_t declared = 0;
    for (const std::vector<Allocation>& values : slice.declared) declared += values.size();
    part.declared_values.reserve(declared);
    part.declared_z_values.start_after(forecast.declared_z, int64_t(slice.begin));
    part.indent = ctx.indent;
    part.level = ctx.level;
    part.bus_infos = slice.buses_at_start;
    part.component_index_by_id = ctx.component_index_by_id;
    part.cached_outputs = ctx.cached_outputs;
    part.late_reads = ctx.late_reads;
    part.circuit_threads = ctx.circuit_threads;
    return part;
}

// Whether the slice declared just the values the walk foresaw, none of them declared before it.
bool declared_as_foreseen(const AllocationSet& set, const std::vector<Allocation>& foreseen) {
    return std::all_of(foreseen.begin(), foreseen.end(),
                       [&](const Allocation& value) { return find_key(set.inserted(), value) != nullptr; });
}

bool declared_as_foreseen(const AllocationSet& set, const SliceForecast& slice) {
    size_t count = 0;
    for (const std::vector<Allocation>& part : slice.declared) {
        if (!declared_as_foreseen(set, part)) return false;
        count += part.size();
    }
    return set.inserted().count == count;
}

// Whether the slice leaves the context as the walk foresaw the next slice's start.
bool ends_as_foreseen(const CodeGenContext& part, const CodeGenContext& ctx, const SliceForecast& slice) {
    return part.indent == ctx.indent && part.refresh_pass == ctx.refresh_pass && part.bus_infos == slice.buses_at_end &&
           declared_as_foreseen(part.declared_values, slice) &&
           part.declared_z_values.inserted().count == slice.declared_z.size() &&
           declared_as_foreseen(part.declared_z_values, slice.declared_z);
}

void join_slice(SlicePart& part, std::vector<std::string>& names, CodeGenContext& ctx) {
    ctx.text += part.ctx.text;
    names.insert(names.end(), std::make_move_iterator(part.names.begin()), std::make_move_iterator(part.names.end()));
    for (const auto& [bus, info] : part.ctx.bus_infos) ctx.bus_infos[bus] = info;
}

// The values declared when a slice ends: those of the slices before it and its own.
void take_declared(const AllocationSet& part, const std::shared_ptr<FirstSteps>& first_steps, int64_t begin,
                   AllocationSet& set) {
    set.start_after(first_steps, begin);
    for (const auto& slot : part.inserted().slots) {
        if (slot.used) set.insert(slot.key);
    }
}

bool cuts_in_order(const std::vector<size_t>& cuts, size_t entries) {
    for (size_t k = 0; k < cuts.size(); ++k) {
        if (cuts[k] == 0 || cuts[k] >= entries || (k > 0 && cuts[k] <= cuts[k - 1])) return false;
    }
    return true;
}

}  // namespace

size_t pass_threads() { return std::min(size_t(usable_cores()), size_t(MAX_PASS_THREADS)); }

std::vector<size_t> circuit_cuts(size_t entries, unsigned threads) {
    if (threads == 0) threads = entries < SLICED_PASS_MIN_ENTRIES ? 1 : std::min(usable_cores(), MAX_PASS_THREADS);
    const size_t slices = threads == 1 ? 1 : std::min(size_t(threads) * SLICES_PER_THREAD, entries);
    std::vector<size_t> cuts{};
    for (size_t k = 1; k < slices; ++k) cuts.push_back(entries * k / slices);
    return cuts;
}

std::vector<std::string> add_circuit_code(const std::vector<Component>& components, bool refresh,
                                          const InputPropertyNames& input_property_names,
                                          const OutputWidths& output_widths, CodeGenContext& ctx) {
    return add_circuit_code_in_slices(components, refresh, input_property_names, output_widths,
                                      circuit_cuts(ctx.solve_order.size(), ctx.circuit_threads), ctx);
}

std::vector<std::string> add_circuit_code_in_slices(const std::vector<Component>& components, bool refresh,
                                                    const InputPropertyNames& input_property_names,
                                                    const OutputWidths& output_widths, const std::vector<size_t>& cuts,
                                                    CodeGenContext& ctx) {
    ctx.refresh_pass = refresh;
    ctx.declared_values.clear();
    ctx.declared_z_values.clear();
    const std::vector<int64_t>& order = ctx.solve_order;
    std::vector<std::string> names{};
    std::optional<PassForecast> forecast{};
    if (!cuts.empty() && cuts_in_order(cuts, order.size())) forecast = foresee_pass(components, cuts, refresh, ctx);
    if (!forecast) {
        // Every entry declares about one value a pass; rehashing tables of thousands would cost more than the text.
        ctx.declared_values.reserve(order.size());
        ctx.declared_z_values.reserve(order.size());
        add_circuit_steps(components, order, 0, order.size(), input_property_names, output_widths, names, ctx);
        return names;
    }

    const std::vector<SliceForecast>& slices = forecast->slices;
    std::vector<SlicePart> parts(slices.size());
    const std::vector<std::exception_ptr> errors = on_slices(slices.size(), [&](size_t k) {
        parts[k].ctx = slice_context(ctx, *forecast, slices[k]);
        add_circuit_steps(components, order, slices[k].begin, slices[k].end, input_property_names, output_widths,
                          parts[k].names, parts[k].ctx);
        parts[k].as_foreseen = ends_as_foreseen(parts[k].ctx, ctx, slices[k]);
    });

    // The step from which this thread writes the rest of the pass, the slices before it joined.
    size_t resume = order.size();
    bool foreseen = true;
    for (size_t k = 0; k < slices.size() && foreseen; ++k) {
        const auto begin = int64_t(slices[k].begin);
        foreseen = errors[k] == nullptr && parts[k].as_foreseen;
        if (errors[k] != nullptr) {
            // Its start was the true one, but its context was not the whole one: the error is found again here.
            ctx.declared_values.start_after(forecast->declared, begin);
            ctx.declared_z_values.start_after(forecast->declared_z, begin);
            resume = slices[k].begin;
            continue;
        }
        join_slice(parts[k], names, ctx);
        if (!foreseen) {
            take_declared(parts[k].ctx.declared_values, forecast->declared, begin, ctx.declared_values);
            take_declared(parts[k].ctx.declared_z_values, forecast->declared_z, begin, ctx.declared_z_values);
            resume = slices[k].end;
        }
    }
    if (foreseen) {
        ctx.declared_values.start_after(forecast->declared, int64_t(order.size()));
        ctx.declared_z_values.start_after(forecast->declared_z, int64_t(order.size()));
        return names;
    }
    add_circuit_steps(components, order, resume, order.size(), input_property_names, output_widths, names, ctx);
    return names;
}

}  // namespace korvella
