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
// top, readers after what they read.
#include <algorithm>
#include <map>
#include <utility>

#include "model/core/prototype_list.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

// More registers than this behind one gate: the gate is computed every cycle (the sets stay small).
constexpr size_t MAX_GATING_REGISTERS = 64;
// Above this many steps the loop is written as before: the plan and its groups, written on one thread, cost
// the build more text time than they gained in cycles (bench/build_bench: at 10,000 components the text took
// 26 ms instead of 11 and neither tier ran faster; at 2,000 the fast tier ran 3.4-4.6 times as fast).
constexpr size_t MAX_PLANNED_STEPS = 4'096;
// Blocks nest no deeper than this; a group below stands at the top.
constexpr int MAX_GROUP_NESTING = 3;

bool is_register_kind(ComponentKind kind) {
    return kind == com_register_bit || kind == com_register_word || kind == com_register_word_config;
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
    std::vector<PlannedValue> values{};
    std::vector<ValueDemand> demands{};
    PlannedValue spare{};  // what a value outside the table reads and writes
    bool clash = false;    // two values with one slot number: the plan is not used
    std::map<std::vector<int32_t>, int32_t> group_numbers{};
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

    void size_table() {
        int64_t top = 0;
        for (int64_t position : order) {
            const Component& component = get_list_entry(components, position);
            for (const ValueStructure& pin : component.inputs) top = std::max(top, pin.index.index);
            for (const ValueStructure& pin : component.outputs) top = std::max(top, pin.index.index);
        }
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
    bool movable_gate(const Component& component, int64_t step) const {
        if (find_component_rule(component.kind) != add_gate_code || component.outputs.size() != 1) return false;
        if (component.outputs[0].kind == wck_bus) return false;
        for (const ValueStructure& input : component.inputs) {
            if (input.index == NO_ALLOC) continue;
            const int64_t slot = input.index.index;
            if (slot < 0 || slot >= int64_t(values.size())) return false;
            const PlannedValue& entry = values[size_t(slot)];
            if (entry.key != input.index || entry.first_step < 0 || entry.first_step >= step) return false;
        }
        return true;
    }

    StepRole role(const Component& component, int64_t step) const {
        if (movable_gate(component, step)) return StepRole::gate;
        if (!is_register_kind(component.kind) || !component.is_late_version || component.inputs.size() < 2) {
            return StepRole::always;
        }
        if (component.inputs[0].kind == wck_bus || component.inputs[1].kind == wck_bus) return StepRole::always;
        // Without an enable it never stores: what it would store is not needed.
        return component.inputs[0].index == NO_ALLOC ? StepRole::idle_register : StepRole::gated_register;
    }

    void read_always(const Component& component) {
        for (const ValueStructure& input : component.inputs) {
            if (input.index != NO_ALLOC) demand_always(demand(input.index));
        }
    }

    void plan_register(const Component& component, int64_t position) {
        demand_always(demand(component.inputs[0].index));
        const Allocation stored = component.inputs[1].index;
        if (stored != NO_ALLOC) {
            const int32_t enable = enable_number(component.inputs[0].index, position);
            ValueDemand& read = demand(stored);
            add_enables(read, {enable});
            read.storing_enables.push_back(enable);
        }
        gated_registers.emplace_back(position, stored);
    }

    void plan_gate(const Component& component, int64_t position) {
        if (component.outputs[0].index == NO_ALLOC) {
            ++plan.unneeded;
            return;
        }
        PlannedValue& output = value(component.outputs[0].index);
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
            read_always(component);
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
        for (const ValueStructure& input : component.inputs) {
            if (input.index == NO_ALLOC) continue;
            ValueDemand& read = demand(input.index);
            add_enables(read, read_by.enables);
            if (!read.always) read.reading_groups.push_back(own);
        }
    }

    // The steps from the last to the first: every reader of a value is met before its driver.
    void plan_steps() {
        size_table();
        for (size_t step = 0; step < order.size(); ++step) {
            for (const ValueStructure& output : get_list_entry(components, order[step]).outputs) {
                if (output.index == NO_ALLOC) continue;
                PlannedValue& entry = value(output.index);
                if (entry.first_step < 0) entry.first_step = int64_t(step);
            }
        }
        for (size_t back = order.size(); back-- > 0;) {
            const int64_t position = order[back];
            const Component& component = get_list_entry(components, position);
            switch (role(component, int64_t(back))) {
            case StepRole::always:
                read_always(component);
                always.push_back(position);
                break;
            case StepRole::idle_register: always.push_back(position); break;
            case StepRole::gated_register: plan_register(component, position); break;
            case StepRole::gate: plan_gate(component, position); break;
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
}

void declare_top_values(const std::vector<Component>& components, const RunPassPlan& plan, CodeGenContext& ctx) {
    for (int64_t position : plan.top_values) {
        const Component& component = get_list_entry(components, position);
        if (store_output_early_return(component, 0)) continue;
        const int64_t width = get_output_word_size(component.kind, 0, component.word_size).amount;
        add_line_of(ctx, "var vid", component.outputs[0].index.index, " = U", width, " 0");
        ctx.declared_values.insert(component.outputs[0].index);
    }
}

struct GroupWriter {
    const std::vector<Component>& components;
    const RunPassPlan& plan;
    const InputPropertyNames& input_property_names;
    const OutputWidths& output_widths;
    std::vector<std::string>& names;
    CodeGenContext& ctx;

    void steps(const std::vector<int64_t>& positions) {
        add_circuit_steps(components, positions, 0, positions.size(), input_property_names, output_widths, names, ctx);
    }

    void block(int32_t g) {
        const RunPassGroup& group = plan.groups[size_t(g)];
        add_line_of(ctx, "if ", group_test_name(g), " == 1 {");
        add_indented(ctx, [&] {
            steps(group.members);
            steps(group.registers);
            for (int32_t inner : group.inner) block(inner);
        });
        add_line("}", ctx);
    }
};

}  // namespace

RunPassPlan plan_run_pass(const std::vector<Component>& components, const std::vector<int64_t>& order) {
    RunPassPlanner planner{components, order};
    planner.plan_steps();
    planner.nest_groups();
    planner.place_registers();
    if (planner.clash) return {};
    return std::move(planner.plan);
}

std::vector<std::string> add_run_pass(const std::vector<Component>& components,
                                      const InputPropertyNames& input_property_names, const OutputWidths& output_widths,
                                      CodeGenContext& ctx) {
    if (ctx.run_pass == RunPassForm::every_value || ctx.solve_order.size() > MAX_PLANNED_STEPS) {
        return add_circuit_code(components, false, input_property_names, output_widths, ctx);
    }
    const RunPassPlan plan = plan_run_pass(components, ctx.solve_order);
    if (plan.groups.empty() && plan.unneeded == 0) {  // nothing to leave out, or no plan
        return add_circuit_code(components, false, input_property_names, output_widths, ctx);
    }
    std::vector<int64_t> whole = std::move(ctx.solve_order);
    ctx.solve_order = plan.always;
    std::vector<std::string> names = add_circuit_code(components, false, input_property_names, output_widths, ctx);
    ctx.solve_order = std::move(whole);

    add_line("", ctx);
    add_group_tests(components, plan, ctx);
    GroupWriter writer{components, plan, input_property_names, output_widths, names, ctx};
    writer.steps(plan.gated_registers);
    declare_top_values(components, plan, ctx);
    for (int32_t g : plan.top_groups) writer.block(g);
    return names;
}

}  // namespace korvella
