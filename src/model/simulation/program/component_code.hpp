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
std::vector<std::string> add_circuit_code(const std::vector<Component>& components, bool refresh,
                                          const InputPropertyNames& input_property_names,
                                          const OutputWidths& output_widths, CodeGenContext& ctx);

// One entry of that pass: two empty lines, its header comment, its level-input
// statements, its kind rule and, in the fast pass, its bus checks.
void add_component_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// The rule of a kind; null for the kinds that add no statements of their own
// (level inputs served before the rule, memories, probes, customs, retired kinds).
ComponentRule find_component_rule(ComponentKind kind);

// The header comment of one entry, without indent or line end.
std::string component_header(const Component& component, int64_t component_index);

}  // namespace korvella
