// Values known when the program text is written: constants, static values,
// static evaluators and static indexers. Their numbers go into the text as
// literals; only the constant's mask and the indexers' shift run.
#include <algorithm>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

inline constexpr int64_t INDEXER_OFFSET_LIMIT = 64;

// Positive offsets shift right, negative ones left.
int64_t indexer_offset(const Component& component) {
    if (component.kind == com_static_indexer_config) {
        if (component.inputs.size() < 3) throw IndexError("com_static_indexer_config has no shift pin");
        return component.inputs[2].word_size.amount;
    }
    if (component.settings.empty()) return 0;
    const auto offset = int64_t(component.settings[0]);
    return std::clamp(offset, -INDEXER_OFFSET_LIMIT, INDEXER_OFFSET_LIMIT);
}

}  // namespace

// "( 300 & 0b11111111)": the setting cut to the constant's width.
void add_constant_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const std::string mask = " & 0b" + binary_ones(component.word_size);
    const std::string value = decimal(get_component_setting(component, 0));
    store_output(component, entry.component_index, 0, "( " + value + mask + ")", "", ctx);
}

// The last setting is the value an enclosing custom component gave this instance.
void add_static_value_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    const uint64_t value = component.settings.empty() ? uint64_t(component.word_size.amount) : component.settings.back();
    store_output(component, entry.component_index, 0, decimal(value), "", ctx);
}

// Circuit ordering leaves the evaluated result in the word size.
void add_static_eval_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    store_output(component, entry.component_index, 0, decimal(component.word_size.amount), "", ctx);
}

void add_static_indexer_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& component = *entry.component;
    if (component.inputs.empty()) throw IndexError(to_text(component.kind) + " has no input");
    const Bits input_width = component.inputs[0].word_size;
    const std::string type = "U" + decimal(component.word_size);
    const int64_t offset = indexer_offset(component);
    const std::string word = plain_input(entry, 0, input_width, ctx);
    const std::string value = offset > 0
                                  ? "(" + type + " (" + word + " >> " + decimal(offset) + "))"
                                  : "(" + type + " (" + word + ") << " + decimal(checked_sub(int64_t{0}, offset)) + ")";
    store_output(component, entry.component_index, 0, value, "", ctx);
}

}  // namespace korvella
