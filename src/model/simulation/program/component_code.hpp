// component_code: the statements that evaluate every component of an ordered
// circuit inside the simulation program text, written once for the refresh
// pass (the body of mode_refresh) and once for the fast pass (the cycle loop
// of mode_run). One rule per component kind; the rules compose value texts and
// write them only through the program emitters, which pick each load and store
// form from the pass. Runs on the build worker; keeps nothing between calls.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

struct CodeGenContext;

// The field names of the generated Input record (level inputs that the script feeds).
using InputPropertyNames = std::set<std::string>;
// Field name of the generated Output record -> its width.
using OutputWidths = std::map<std::string, Bits>;

// What one kind rule sees of the entry being written.
struct ComponentCodeEntry {
    const std::vector<Component>* components = nullptr;  // the whole list, for late versions and memories
    const Component* component = nullptr;                // the entry being written, in that list
    int64_t component_index = 0;
    const InputPropertyNames* input_property_names = nullptr;
    const OutputWidths* output_widths = nullptr;
    std::vector<std::string>* reported_names = nullptr;  // the level-pin rules append here
};

using ComponentRule = void (*)(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Writes one pass over the solve order held in the context: for every entry two
// empty lines, its header comment, its level-input statements, its kind rule and,
// in the fast pass, the check of every bus it drives last. Returns the property
// names the level-pin rules report, in the order their statements were written.
// A large circuit is written in slices of the solve order on several threads (as many
// as ctx.circuit_threads asks, or as the circuit is worth); the text, the names, the
// context after the pass and the first error in solve order are those of one thread.
std::vector<std::string> add_circuit_code(const std::vector<Component>& components, bool refresh,
                                          const InputPropertyNames& input_property_names,
                                          const OutputWidths& output_widths, CodeGenContext& ctx);

// The same pass cut into slices before each of the given steps (ascending, each in
// 1 .. entries - 1); with no cuts, or cuts that are not so, on this thread alone.
std::vector<std::string> add_circuit_code_in_slices(const std::vector<Component>& components, bool refresh,
                                                    const InputPropertyNames& input_property_names,
                                                    const OutputWidths& output_widths, const std::vector<size_t>& cuts,
                                                    CodeGenContext& ctx);

struct RunPassPlan;

// Gives the context the outputs of the registers, counters and delay lines that the cycle loop reads from
// their output caches or stored words (CodeGenContext::cached_outputs), driven by their component alone. A
// register is read from its word; a reader written after its late version in the loop the plan writes
// (CodeGenContext::late_reads) takes the cache where the register stored in this cycle.
void set_cached_outputs(const std::vector<Component>& components, const RunPassPlan& plan,
                        const std::vector<int64_t>& solve_order, int64_t max_value_index, CodeGenContext& ctx);

// From this many components on, registers copy into their output caches every cycle: the notes' reads lengthen
// the program text by some tenth, and at that size the text's parse and check set the build's memory peak.
inline constexpr size_t STAMPED_REGISTERS_MAX_COMPONENTS = 500'000;

// The registers' notes of the cycle they last stored in: 8 bytes each past the circuit's state slots, in the
// list order of their early versions, as many as the state area holds (none on a board that large). The reset
// clears them.
struct RegisterStamps {
    int64_t base = 0;
    int64_t count = 0;
};
RegisterStamps register_stamps(const std::vector<Component>& components, int64_t max_value_index);

// Where a pass of `entries` entries is cut for `threads` threads (0: as many as it is worth), a few slices each.
std::vector<size_t> circuit_cuts(size_t entries, unsigned threads);
// The threads that take a pass's slices.
size_t pass_threads();

// The entries at steps [begin, end) of `order`, on this thread, into the context as it
// stands; the level-pin rules append to `reported_names`.
void add_circuit_steps(const std::vector<Component>& components, const std::vector<int64_t>& order, size_t begin,
                       size_t end, const InputPropertyNames& input_property_names, const OutputWidths& output_widths,
                       std::vector<std::string>& reported_names, CodeGenContext& ctx);

// One entry of that pass: two empty lines, its header comment, its level-input
// statements, its kind rule and, in the fast pass, its bus checks.
void add_component_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// The run pass as a cycle needs it (component_code_needs.cpp): the steps written as always, the groups of
// gates computed only while a register they reach is enabled, and those registers' late versions, written
// inside the groups. List positions throughout.
struct RunPassGroup {
    std::vector<int64_t> members{};         // in solve order
    std::vector<int64_t> registers{};       // the registers that store a member's value, in solve order
    std::vector<int32_t> enables{};         // the enables (RunPassPlan::enables) of those registers
    std::vector<int32_t> reading_groups{};  // the groups that read its values
    std::vector<int32_t> inner{};           // the groups written inside its block
    size_t register_count = 0;              // registers behind it
};
struct RunPassPlan {
    std::vector<int64_t> always{};  // solve order
    std::vector<RunPassGroup> groups{};
    std::vector<int32_t> top_groups{};       // the groups written at the top, in that order
    std::vector<int32_t> test_order{};       // the order their tests are computed in
    std::vector<int64_t> top_values{};       // gates whose variables stand at the top
    std::vector<int64_t> gated_registers{};  // registers that store an always computed value, solve order
    std::vector<int64_t> enables{};          // a register that reads each enable, for its text
    int64_t unneeded = 0;                    // gates that reach nothing a cycle keeps
};
// Its steps are read on up to `threads` threads (0: as many as the circuit is worth), as add_circuit_code's.
RunPassPlan plan_run_pass(const std::vector<Component>& components, const std::vector<int64_t>& order,
                          unsigned threads = 0);

// The steps in the order the cycle loop after the plan writes them; -1 where the group tests stand.
std::vector<int64_t> run_pass_steps(const RunPassPlan& plan, const std::vector<int64_t>& solve_order);

// The plan of the context's cycle loop over ctx.solve_order: none when it computes every value.
RunPassPlan plan_cycle_loop(const std::vector<Component>& components, const CodeGenContext& ctx);
// The variables of the values that the plan's blocks share, declared once before the cycle loop.
void add_shared_block_values(const std::vector<Component>& components, const RunPassPlan& plan, CodeGenContext& ctx);
// The fast pass over ctx.solve_order written after that plan; returns the names as add_circuit_code does.
std::vector<std::string> add_run_pass(const std::vector<Component>& components, const RunPassPlan& plan,
                                      const InputPropertyNames& input_property_names, const OutputWidths& output_widths,
                                      CodeGenContext& ctx);

// The rule of a kind; null for the kinds that add no statements of their own
// (level inputs served before the rule, memories, probes, customs, retired kinds).
ComponentRule find_component_rule(ComponentKind kind);

// The header comment of one entry, without indent or line end.
std::string component_header(const Component& component, int64_t component_index);

}  // namespace korvella
