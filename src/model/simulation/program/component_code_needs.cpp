// The run pass written so that a cycle computes only what it needs. The values that reach what the cycle
// keeps or shows while it runs (every component other than a gate: state, memories, level pins, buses,
// halts, breakpoints) are computed as before. A gate whose value reaches only what registers store is
// computed only in a cycle in which one of those registers is enabled; a gate whose value reaches nothing
// a cycle keeps is not computed at all. The refresh pass still computes every value from the state, so
// what a frame shows is unchanged.
//
// Gates that reach the same registers form a group, computed inside one test of those registers' enables.
// A group's test is the OR of the enables of the registers that store its values and of the tests of the
// groups that read them, so it costs what the group's edges cost however many registers stand behind it.
// The pass is written as: every component that is always needed, in the solve order; the tests, readers'
// groups first; then the groups, each with the registers that store its values. A group that reads only
// one other group stands inside that group's block, where its values are in scope; the others stand at the
// top, readers after what they read, and the values they share are variables of mode_run.
// The steps are read, and the blocks at the top written, in slices on threads, and the rest of the plan is
// linear in the steps and their pins.
#include <algorithm>
#include <exception>
#include <span>
#include <unordered_map>
#include <utility>

#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code_rules.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

// More registers than this behind one gate: the gate is computed every cycle (the sets stay small).
constexpr size_t MAX_GATING_REGISTERS = 64;
// Above this many steps the loop computes every value. Planned and written on threads, the build takes about as
// long either way, but the cycles do not (bench/build_bench, build_and_run/generated_N, fast tier): at 10,000
// components the planned loop ran 5-6 times as fast, at 100,000 (109,688 steps) as fast, at 250,000 about half
// as fast.
constexpr size_t MAX_PLANNED_STEPS = 131'072;
// The threads that read the steps and write the groups, as the passes of component_code_slices.cpp.
constexpr size_t MAX_PLAN_THREADS = 8;
// Blocks nest no deeper than this; a group below stands at the top.
constexpr int MAX_GROUP_NESTING = 3;

bool is_register_kind(ComponentKind kind) {
    return kind == com_register_bit || kind == com_register_word || kind == com_register_word_config;
}

// What the plan reads of one step. The records lie all over memory in the solve order's order and the plan
// walks the steps twice: their pins are listed side by side first, slices of the order on threads.
enum class StepShape : uint8_t {
    other,
    gate,           // a gate rule with one output, no bus
    late_register,  // a register's late version whose enable and value are no buses
};

struct StepFacts {
    int64_t position = 0;
    const Allocation* pins = nullptr;  // its inputs, then its outputs
    uint32_t inputs = 0;
    uint32_t outputs = 0;
    StepShape shape = StepShape::other;

    std::span<const Allocation> input_values() const { return {pins, inputs}; }
    std::span<const Allocation> output_values() const { return {pins + inputs, outputs}; }
};

StepShape step_shape(const Component& component) {
    if (find_component_rule(component.kind) == add_gate_code && component.outputs.size() == 1 &&
        component.outputs[0].kind != wck_bus) {
        return StepShape::gate;
    }
    if (is_register_kind(component.kind) && component.is_late_version && component.inputs.size() >= 2 &&
        component.inputs[0].kind != wck_bus && component.inputs[1].kind != wck_bus) {
        return StepShape::late_register;
    }
    return StepShape::other;
}

constexpr size_t FACTS_PREFETCH_AHEAD = 8;

struct FactsSlice {
    size_t begin = 0;
    size_t end = 0;
    std::vector<Allocation> pins{};
    std::vector<uint32_t> pin_starts{};  // each step's first pin in `pins`
    int64_t top_slot = 0;
};

void read_facts(const std::vector<Component>& components, const std::vector<int64_t>& order, FactsSlice& slice,
                std::vector<StepFacts>& facts) {
    slice.pins.reserve(4 * (slice.end - slice.begin));
    slice.pin_starts.reserve(slice.end - slice.begin);
    for (size_t step = slice.begin; step < slice.end; ++step) {
        if (step + FACTS_PREFETCH_AHEAD < slice.end) {
            const int64_t ahead = order[step + FACTS_PREFETCH_AHEAD];
            if (ahead >= 0 && ahead < int64_t(components.size())) __builtin_prefetch(&components[size_t(ahead)].inputs);
        }
        const Component& component = get_list_entry(components, order[step]);
        StepFacts& entry = facts[step];
        entry.position = order[step];
        entry.inputs = uint32_t(component.inputs.size());
        entry.outputs = uint32_t(component.outputs.size());
        entry.shape = step_shape(component);
        slice.pin_starts.push_back(uint32_t(slice.pins.size()));
        for (const ValueStructure& pin : component.inputs) {
            slice.pins.push_back(pin.index);
            slice.top_slot = std::max(slice.top_slot, pin.index.index);
        }
        for (const ValueStructure& pin : component.outputs) {
            slice.pins.push_back(pin.index);
            slice.top_slot = std::max(slice.top_slot, pin.index.index);
        }
    }
}

void rethrow_first(const std::vector<std::exception_ptr>& thrown) {
    for (const std::exception_ptr& error : thrown) {
        if (error != nullptr) std::rethrow_exception(error);
    }
}

size_t plan_threads() { return std::min(size_t(usable_cores()), MAX_PLAN_THREADS); }

// Every step's facts, and the top slot number any pin names. `slices` keeps the pins they point to.
std::vector<StepFacts> list_step_facts(const std::vector<Component>& components, const std::vector<int64_t>& order,
                                       unsigned threads, std::vector<FactsSlice>& slices, int64_t& top_slot) {
    const std::vector<size_t> cuts = circuit_cuts(order.size(), threads);
    slices.resize(cuts.size() + 1);
    for (size_t k = 0; k < slices.size(); ++k) {
        slices[k].begin = k == 0 ? 0 : cuts[k - 1];
        slices[k].end = k == cuts.size() ? order.size() : cuts[k];
    }
    std::vector<StepFacts> facts(order.size());
    rethrow_first(
        on_tasks(slices.size(), plan_threads(), [&](size_t k) { read_facts(components, order, slices[k], facts); }));
    top_slot = 0;
    for (const FactsSlice& slice : slices) {
        top_slot = std::max(top_slot, slice.top_slot);
        for (size_t step = slice.begin; step < slice.end; ++step) {
            facts[step].pins = slice.pins.data() + slice.pin_starts[step - slice.begin];
        }
    }
    return facts;
}

enum class StepRole : uint8_t { always, gate, gated_register, idle_register };

// Which registers stand behind a value: all of the cycle (`always`), some registers' enables (sorted
// numbers), or none yet; and who reads it.
struct ValueDemand {
    bool always = false;
    std::vector<int32_t> enables{};
    std::vector<int32_t> reading_groups{};   // the groups of the gates that read it
    std::vector<int32_t> storing_enables{};  // the enables of the registers that store it
};

void demand_always(ValueDemand& demand) {
    demand.always = true;
    demand.enables.clear();
}

void add_enables(ValueDemand& demand, const std::vector<int32_t>& enables) {
    if (demand.always) return;
    // Most values have readers behind the same registers: the first set is taken as it is, and a set that
    // adds nothing costs no merge.
    if (demand.enables.empty()) {
        if (enables.size() > MAX_GATING_REGISTERS) return demand_always(demand);
        demand.enables = enables;
        return;
    }
    if (std::includes(demand.enables.begin(), demand.enables.end(), enables.begin(), enables.end())) return;
    std::vector<int32_t> merged{};
    merged.reserve(demand.enables.size() + enables.size());
    std::set_union(demand.enables.begin(), demand.enables.end(), enables.begin(), enables.end(),
                   std::back_inserter(merged));
    if (merged.size() > MAX_GATING_REGISTERS) {
        demand_always(demand);
        return;
    }
    demand.enables = std::move(merged);
}

struct GatedGate {
    int64_t position = 0;
    int32_t group = 0;
    std::vector<int32_t> readers{};  // other groups that read its value
};

template <class Entry>
void sort_group_terms(std::vector<Entry>& entries) {
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

// The sets of registers behind the groups of a large circuit share long runs: a hash finds a set where an
// ordered map compared them element by element down its tree.
struct EnablesHash {
    size_t operator()(const std::vector<int32_t>& enables) const noexcept {
        uint64_t hash = 0xcbf29ce484222325ULL;
        for (int32_t enable : enables) hash = (hash ^ uint32_t(enable)) * 0x100000001b3ULL;
        return size_t(hash);
    }
};

// What the planner keeps of one value, found by its slot number.
struct PlannedValue {
    Allocation key = NO_ALLOC;
    int64_t first_step = -1;  // of its first driver
    int32_t enable_number = -1;
    int32_t group = -1;   // of the gated gate that drives it
    int32_t demand = -1;  // in RunPassPlanner::demands, once something reads it
};

struct RunPassPlanner {
    const std::vector<Component>& components;
    const std::vector<int64_t>& order;
    unsigned threads = 0;
    std::vector<FactsSlice> slices{};
    std::vector<StepFacts> facts{};
    std::vector<PlannedValue> values{};
    std::vector<ValueDemand> demands{};
    PlannedValue spare{};  // what a value outside the table reads and writes
    bool clash = false;    // two values with one slot number: the plan is not used
    std::unordered_map<std::vector<int32_t>, int32_t, EnablesHash> group_numbers{};
    std::vector<GatedGate> gated{};                                 // last step first
    std::vector<std::pair<int64_t, Allocation>> gated_registers{};  // position and stored value, last first
    std::vector<int64_t> always{};                                  // last first
    RunPassPlan plan{};

    PlannedValue& value(const Allocation& allocation) {
        const int64_t slot = allocation.index;
        if (slot < 0 || slot >= int64_t(values.size())) {
            clash = true;
            return spare;
        }
        PlannedValue& entry = values[size_t(slot)];
        if (entry.key == NO_ALLOC) entry.key = allocation;
        if (entry.key != allocation) clash = true;
        return entry;
    }

    ValueDemand& demand(const Allocation& allocation) {
        PlannedValue& entry = value(allocation);
        if (entry.demand < 0) {
            entry.demand = int32_t(demands.size());
            demands.emplace_back();
        }
        return demands[size_t(entry.demand)];
    }

    void read_steps() {
        int64_t top = 0;
        facts = list_step_facts(components, order, threads, slices, top);
        values.resize(size_t(top) + 1);
    }

    int32_t enable_number(const Allocation& enable, int64_t position) {
        PlannedValue& entry = value(enable);
        if (entry.enable_number < 0) {
            entry.enable_number = int32_t(plan.enables.size());
            plan.enables.push_back(position);
        }
        return entry.enable_number;
    }

    int32_t group_number(const std::vector<int32_t>& enables) {
        auto [found, added] = group_numbers.try_emplace(enables, int32_t(plan.groups.size()));
        if (added) {
            plan.groups.emplace_back();
            plan.groups.back().register_count = enables.size();
        }
        return found->second;
    }

    // A gate whose inputs all come from steps before it and whose output is no bus.
    bool movable_gate(const StepFacts& step, int64_t number) const {
        if (step.shape != StepShape::gate) return false;
        for (const Allocation& input : step.input_values()) {
            if (input == NO_ALLOC) continue;
            const int64_t slot = input.index;
            if (slot < 0 || slot >= int64_t(values.size())) return false;
            const PlannedValue& entry = values[size_t(slot)];
            if (entry.key != input || entry.first_step < 0 || entry.first_step >= number) return false;
        }
        return true;
    }

    StepRole role(const StepFacts& step, int64_t number) const {
        if (movable_gate(step, number)) return StepRole::gate;
        if (step.shape != StepShape::late_register) return StepRole::always;
        // Without an enable it never stores: what it would store is not needed.
        return step.input_values()[0] == NO_ALLOC ? StepRole::idle_register : StepRole::gated_register;
    }

    void read_always(const StepFacts& step) {
        for (const Allocation& input : step.input_values()) {
            if (input != NO_ALLOC) demand_always(demand(input));
        }
    }

    void plan_register(const StepFacts& step) {
        const Allocation enable_value = step.input_values()[0];
        const int64_t position = step.position;
        demand_always(demand(enable_value));
        const Allocation stored = step.input_values()[1];
        if (stored != NO_ALLOC) {
            const int32_t enable = enable_number(enable_value, position);
            ValueDemand& read = demand(stored);
            add_enables(read, {enable});
            read.storing_enables.push_back(enable);
        }
        gated_registers.emplace_back(position, stored);
    }

    void plan_gate(const StepFacts& step) {
        const int64_t position = step.position;
        const Allocation output_value = step.output_values()[0];
        if (output_value == NO_ALLOC) {
            ++plan.unneeded;
            return;
        }
        PlannedValue& output = value(output_value);
        if (output.demand < 0) {
            ++plan.unneeded;
            return;
        }
        const ValueDemand read_by = std::exchange(demands[size_t(output.demand)], {});
        if (!read_by.always && read_by.enables.empty()) {
            ++plan.unneeded;
            return;
        }
        if (read_by.always) {
            read_always(step);
            always.push_back(position);
            return;
        }
        const int32_t own = group_number(read_by.enables);
        RunPassGroup& group = plan.groups[size_t(own)];
        GatedGate gate{position, own, {}};
        for (int32_t reader : read_by.reading_groups) {
            if (reader != own) gate.readers.push_back(reader);
        }
        group.reading_groups.insert(group.reading_groups.end(), gate.readers.begin(), gate.readers.end());
        group.enables.insert(group.enables.end(), read_by.storing_enables.begin(), read_by.storing_enables.end());
        output.group = own;
        gated.push_back(std::move(gate));
        for (const Allocation& input : step.input_values()) {
            if (input == NO_ALLOC) continue;
            ValueDemand& read = demand(input);
            add_enables(read, read_by.enables);
            if (!read.always) read.reading_groups.push_back(own);
        }
    }

    // The steps from the last to the first: every reader of a value is met before its driver.
    void plan_steps() {
        for (size_t step = 0; step < facts.size(); ++step) {
            for (const Allocation& output : facts[step].output_values()) {
                if (output == NO_ALLOC) continue;
                PlannedValue& entry = value(output);
                if (entry.first_step < 0) entry.first_step = int64_t(step);
            }
        }
        for (size_t back = facts.size(); back-- > 0;) {
            const StepFacts& step = facts[back];
            switch (role(step, int64_t(back))) {
            case StepRole::always:
                read_always(step);
                always.push_back(step.position);
                break;
            case StepRole::idle_register: always.push_back(step.position); break;
            case StepRole::gated_register: plan_register(step); break;
            case StepRole::gate: plan_gate(step); break;
            }
        }
    }

    // Each group inside the one group it reads, while the nesting allows; the others at the top.
    void nest_groups() {
        std::vector<std::vector<int32_t>> producers(plan.groups.size());
        for (size_t g = 0; g < plan.groups.size(); ++g) {
            RunPassGroup& group = plan.groups[g];
            sort_group_terms(group.reading_groups);
            sort_group_terms(group.enables);
            for (int32_t reader : group.reading_groups) producers[size_t(reader)].push_back(int32_t(g));
        }
        // Readers stand behind fewer registers than what they read: the larger first is a reading order.
        std::vector<int32_t> by_size(plan.groups.size());
        for (size_t g = 0; g < by_size.size(); ++g) by_size[g] = int32_t(g);
        std::stable_sort(by_size.begin(), by_size.end(), [&](int32_t a, int32_t b) {
            return plan.groups[size_t(a)].register_count > plan.groups[size_t(b)].register_count;
        });
        std::vector<int> depth(plan.groups.size(), 0);
        std::vector<bool> on_top(plan.groups.size(), true);
        for (int32_t g : by_size) {
            const std::vector<int32_t>& read = producers[size_t(g)];
            if (read.size() == 1 && depth[size_t(read[0])] < MAX_GROUP_NESTING) {
                depth[size_t(g)] = depth[size_t(read[0])] + 1;
                on_top[size_t(g)] = false;
                plan.groups[size_t(read[0])].inner.push_back(g);
            } else {
                plan.top_groups.push_back(g);
            }
        }
        // The tests, readers first.
        plan.test_order.assign(by_size.rbegin(), by_size.rend());
        // A value read by a group at the top has its variable at the top.
        for (auto it = gated.rbegin(); it != gated.rend(); ++it) {
            RunPassGroup& group = plan.groups[size_t(it->group)];
            group.members.push_back(it->position);
            const bool read_on_top = std::any_of(it->readers.begin(), it->readers.end(),
                                                 [&](int32_t reader) { return on_top[size_t(reader)]; });
            if (read_on_top) plan.top_values.push_back(it->position);
        }
    }

    void place_registers() {
        // A register stands in the group of the gate whose value it stores, after it; the group's test holds
        // whenever its enable does.
        for (auto it = gated_registers.rbegin(); it != gated_registers.rend(); ++it) {
            const int32_t group = it->second == NO_ALLOC ? -1 : value(it->second).group;
            if (group < 0) {
                plan.gated_registers.push_back(it->first);
            } else {
                plan.groups[size_t(group)].registers.push_back(it->first);
            }
        }
        plan.always.assign(always.rbegin(), always.rend());
    }
};

std::string group_test_name(int32_t group) { return "need_" + std::to_string(group); }

void add_group_tests(const std::vector<Component>& components, const RunPassPlan& plan, CodeGenContext& ctx) {
    ctx.group_tests = true;
    for (int32_t g : plan.test_order) {
        const RunPassGroup& group = plan.groups[size_t(g)];
        std::string test{};
        for (int32_t enable : group.enables) {
            if (!test.empty()) test += " | ";
            test += input(get_list_entry(components, plan.enables[size_t(enable)]), 0, bits(1), false, ctx);
        }
        for (int32_t reader : group.reading_groups) {
            if (!test.empty()) test += " | ";
            test += group_test_name(reader);
        }
        add_line_of(ctx, "let ", group_test_name(g), " = U1 (", test, ")");
    }
    ctx.group_tests = false;
}

// The values that blocks at the top share stand in variables of mode_run, declared once before its loops: a block
// that reads one runs only in a cycle in which the block that writes it ran before it (the writer's test holds
// whenever a reader's does), so no read sees a value of an earlier cycle, and no cycle stores a zero into each.
template <class Each>
void each_top_value(const std::vector<Component>& components, const RunPassPlan& plan, const Each& each) {
    for (int64_t position : plan.top_values) {
        const Component& component = get_list_entry(components, position);
        if (!store_output_early_return(component, 0)) each(component);
    }
}

struct GroupWriter {
    const std::vector<Component>& components;
    const RunPassPlan& plan;
    const InputPropertyNames& input_property_names;
    const OutputWidths& output_widths;

    void steps(const std::vector<int64_t>& positions, std::vector<std::string>& names, CodeGenContext& ctx) const {
        add_circuit_steps(components, positions, 0, positions.size(), input_property_names, output_widths, names, ctx);
    }

    void block(int32_t g, std::vector<std::string>& names, CodeGenContext& ctx) const {
        const RunPassGroup& group = plan.groups[size_t(g)];
        add_line_of(ctx, "if ", group_test_name(g), " == 1 {");
        add_indented(ctx, [&] {
            steps(group.members, names, ctx);
            steps(group.registers, names, ctx);
            for (int32_t inner : group.inner) block(inner, names, ctx);
        });
        add_line("}", ctx);
    }
};

// The steps a group's block writes, its inner groups' included.
size_t block_steps(const RunPassPlan& plan, int32_t g) {
    const RunPassGroup& group = plan.groups[size_t(g)];
    size_t steps = group.members.size() + group.registers.size();
    for (int32_t inner : group.inner) steps += block_steps(plan, inner);
    return steps;
}

// Whether a register written inside a block drives a bus: the blocks would then share the buses' state.
bool blocks_drive_buses(const std::vector<Component>& components, const RunPassPlan& plan) {
    for (const RunPassGroup& group : plan.groups) {
        for (int64_t position : group.registers) {
            for (const ValueStructure& output : get_list_entry(components, position).outputs) {
                if (output.kind == wck_bus) return true;
            }
        }
    }
    return false;
}

// Runs of the top groups, [cuts[k - 1], cuts[k]), of about as many steps each, as many as the steps are worth.
std::vector<size_t> top_group_cuts(const RunPassPlan& plan, unsigned threads) {
    std::vector<size_t> steps(plan.top_groups.size());
    size_t total = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k] = block_steps(plan, plan.top_groups[k]);
        total += steps[k];
    }
    const std::vector<size_t> step_cuts = circuit_cuts(total, threads);
    std::vector<size_t> cuts{};
    size_t written = 0;
    for (size_t k = 0; k < steps.size() && cuts.size() < step_cuts.size(); ++k) {
        if (k > 0 && written >= step_cuts[cuts.size()]) cuts.push_back(k);
        written += steps[k];
    }
    return cuts;
}

// What one run of top groups wrote.
struct BlockRun {
    CodeGenContext ctx{};
    std::vector<std::string> names{};
};

// A run of blocks starts from the context as the blocks start: it reads only the values declared before the
// blocks (every step always computed, the top values) and those of its own blocks, and no block drives a bus.
CodeGenContext block_run_context(const CodeGenContext& ctx) {
    CodeGenContext part{};
    part.refresh_pass = ctx.refresh_pass;
    part.declared_values = ctx.declared_values;
    part.declared_z_values = ctx.declared_z_values;
    part.indent = ctx.indent;
    part.level = ctx.level;
    part.component_index_by_id = ctx.component_index_by_id;
    part.circuit_threads = ctx.circuit_threads;
    part.run_pass = ctx.run_pass;
    part.cached_outputs = ctx.cached_outputs;
    part.late_reads = ctx.late_reads;
    return part;
}

// The blocks at the top, in order. On a large plan runs of them are written side by side, each into a context of
// its own, and joined in order: each block's text is what one thread writes, as no block reads what another
// declares (a value read outside its group's block is a top value).
void add_top_blocks(const GroupWriter& writer, std::vector<std::string>& names, CodeGenContext& ctx) {
    const RunPassPlan& plan = writer.plan;
    const std::vector<size_t> cuts =
        blocks_drive_buses(writer.components, plan) ? std::vector<size_t>{} : top_group_cuts(plan, ctx.circuit_threads);
    if (cuts.empty()) {
        for (int32_t g : plan.top_groups) writer.block(g, names, ctx);
        return;
    }
    std::vector<BlockRun> runs(cuts.size() + 1);
    rethrow_first(on_tasks(runs.size(), plan_threads(), [&](size_t k) {
        BlockRun& run = runs[k];
        run.ctx = block_run_context(ctx);
        const size_t begin = k == 0 ? 0 : cuts[k - 1];
        const size_t end = k == cuts.size() ? plan.top_groups.size() : cuts[k];
        for (size_t t = begin; t < end; ++t) writer.block(plan.top_groups[t], run.names, run.ctx);
    }));
    // What a block declares is out of scope after it, and the context keeps it out.
    for (BlockRun& run : runs) {
        ctx.text += run.ctx.text;
        names.insert(names.end(), std::make_move_iterator(run.names.begin()), std::make_move_iterator(run.names.end()));
    }
}

}  // namespace

RunPassPlan plan_run_pass(const std::vector<Component>& components, const std::vector<int64_t>& order,
                          unsigned threads) {
    RunPassPlanner planner{components, order, threads};
    planner.read_steps();
    planner.plan_steps();
    planner.nest_groups();
    planner.place_registers();
    if (planner.clash) return {};
    return std::move(planner.plan);
}

namespace {

void add_block_steps(const RunPassPlan& plan, int32_t g, std::vector<int64_t>& steps) {
    const RunPassGroup& group = plan.groups[size_t(g)];
    steps.insert(steps.end(), group.members.begin(), group.members.end());
    steps.insert(steps.end(), group.registers.begin(), group.registers.end());
    for (int32_t inner : group.inner) add_block_steps(plan, inner, steps);
}

}  // namespace

std::vector<int64_t> run_pass_steps(const RunPassPlan& plan, const std::vector<int64_t>& solve_order) {
    if (plan.groups.empty() && plan.unneeded == 0) return solve_order;  // as add_run_pass
    std::vector<int64_t> steps = plan.always;
    steps.push_back(-1);
    steps.insert(steps.end(), plan.gated_registers.begin(), plan.gated_registers.end());
    for (int32_t g : plan.top_groups) add_block_steps(plan, g, steps);
    return steps;
}

RunPassPlan plan_cycle_loop(const std::vector<Component>& components, const CodeGenContext& ctx) {
    if (ctx.run_pass == RunPassForm::every_value || ctx.solve_order.size() > MAX_PLANNED_STEPS) return {};
    return plan_run_pass(components, ctx.solve_order, ctx.circuit_threads);
}

void add_shared_block_values(const std::vector<Component>& components, const RunPassPlan& plan, CodeGenContext& ctx) {
    each_top_value(components, plan, [&](const Component& component) {
        const int64_t width = get_output_word_size(component.kind, 0, component.word_size).amount;
        add_line_of(ctx, "var vid", component.outputs[0].index.index, " = U", width, " 0");
    });
}

std::vector<std::string> add_run_pass(const std::vector<Component>& components, const RunPassPlan& plan,
                                      const InputPropertyNames& input_property_names, const OutputWidths& output_widths,
                                      CodeGenContext& ctx) {
    if (plan.groups.empty() && plan.unneeded == 0) {  // nothing to leave out, or no plan
        return add_circuit_code(components, false, input_property_names, output_widths, ctx);
    }
    std::vector<int64_t> whole = std::move(ctx.solve_order);
    ctx.solve_order = plan.always;
    std::vector<std::string> names = add_circuit_code(components, false, input_property_names, output_widths, ctx);
    ctx.solve_order = std::move(whole);

    add_line("", ctx);
    add_group_tests(components, plan, ctx);
    const GroupWriter writer{components, plan, input_property_names, output_widths};
    writer.steps(plan.gated_registers, names, ctx);
    each_top_value(components, plan,
                   [&](const Component& component) { ctx.declared_values.insert(component.outputs[0].index); });
    add_top_blocks(writer, names, ctx);
    return names;
}

}  // namespace korvella
