/*
 * Sorts the board's components by kind into inputs, outputs and memories, then names, orders and
 * renumbers each list on its own. Entries refer to components by index, so they hold only as long
 * as the component list keeps its order. The order is carried between calls by the components
 * themselves: the sort reads `ui_order`, and the renumbering then writes the resulting places back
 * for the next call to read. Label lookups go through the globally loaded level and campaign, so
 * the same schematic can give other names under another level.
 */
#include "presenter/flows/board/queries/io_states.hpp"

#include <algorithm>
#include <array>

#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/utilities/component_names.hpp"
#include "model/game/utilities/load_morph.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_INPUT_NAME{3133719471584538385, "Input"};
const TranslatableText TEXT_INPUT_NUMBERED{3133713327741293223, "Input {nr}"};
const TranslatableText TEXT_OUTPUT_NAME{3133744820775847452, "Output"};
const TranslatableText TEXT_OUTPUT_NUMBERED{3133729169064199243, "Output {nr}"};
const TranslatableText TEXT_COUNTER_NAME{3133741936481068702, "Counter"};
const TranslatableText TEXT_COUNTER_NUMBERED{3133711467644007149, "Counter {nr}"};
const TranslatableText TEXT_REGISTER_NAME{3133742012207828907, "Register"};
const TranslatableText TEXT_REGISTER_NUMBERED{3133787591753278764, "Reg {nr}"};
const TranslatableText TEXT_MEMORY_NAME{3133711980538317261, "Memory"};
const TranslatableText TEXT_MEMORY_NUMBERED{3133797889215332379, "Memory {nr}"};

constexpr std::array INPUT_KINDS = {com_level_input_1_pin, com_level_input_word,  com_level_input_switched,
                                    com_level_input_2_pin, com_level_input_3_pin, com_level_input_4_pin,
                                    com_cc_input,          com_verilog_input,     com_cc_level_input};
constexpr std::array MEMORY_KINDS = {com_counter, com_register_bit, com_register_word, com_register_word_config};
constexpr std::array OUTPUT_KINDS = {com_level_output_8_pin, com_cc_level_output,       com_level_output_1_pin,
                                     com_level_output_word,  com_level_output_switched, com_level_output_2_pin,
                                     com_level_output_3_pin, com_level_output_4_pin,    com_level_output_counter,
                                     com_cc_output,          com_verilog_output};

// The bounds-checked access throws std::out_of_range for a stale index; a negative one becomes a
// huge size_t and throws as well.
const Component& component_at(const Schematic& schematic, int64_t index) {
    return schematic.components.at(size_t(index));
}

std::string numbered_name(const TranslatableText& plain, const TranslatableText& numbered,
                          std::optional<int64_t> number) {
    if (!number) return translate(plain);
    return translate(numbered, {{"nr", std::to_string(*number)}});
}

std::string labelled_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number,
                          const TranslatableText& plain, const TranslatableText& numbered) {
    const std::string& label = component_at(schematic, index).user_label;
    // A label wins over the number, but the entry still uses up its place: of three inputs with
    // the middle one labelled, the others are numbered 0 and 2.
    if (!label.empty()) return localized_label(label);
    return numbered_name(plain, numbered, number);
}

using NameOf = std::string (*)(const Schematic&, int64_t, std::optional<int64_t>);

// Numbers follow the component list, so they are given before sorting.
void name_entries(const Schematic& schematic, std::vector<IoState>& entries, NameOf name_of) {
    // A lone entry gets the plain name. Otherwise numbers start at 0, so two unlabelled inputs
    // read "Input 0" and "Input 1".
    const bool numbered = entries.size() >= 2;
    for (size_t position = 0; position < entries.size(); ++position) {
        const std::optional<int64_t> number = numbered ? std::optional<int64_t>(int64_t(position)) : std::nullopt;
        entries[position].name = name_of(schematic, entries[position].index, number);
    }
}

void renumber(Schematic& schematic, const std::vector<IoState>& entries) {
    for (size_t position = 0; position < entries.size(); ++position) {
        // Position 0 gives -2 and position 1 gives -4; position 16383 gives -32768, and each later
        // entry shares that value. The clamp keeps the cast to 16 bits exact.
        const int64_t order = std::max<int64_t>(-2 * (int64_t(position) + 1), LOWEST_UI_ORDER);
        schematic.components.at(size_t(entries[position].index)).ui_order = int16_t(order);
    }
}

void order_list(Schematic& schematic, std::vector<IoState>& entries, NameOf name_of) {
    name_entries(schematic, entries, name_of);
    // The sort needs the old `ui_order` values, so the renumbering has to wait until it is done.
    ui_merge_sort(schematic, entries);
    renumber(schematic, entries);
}

// The runs lo..m and m + 1..hi, both sorted, into one.
void merge_runs(const Schematic& schematic, std::vector<IoState>& entries, int64_t lo, int64_t m, int64_t hi) {
    auto at = [&entries](int64_t position) -> IoState& { return entries[size_t(position)]; };
    // When the last entry of the left run may stay before the first of the right run, the merge is
    // skipped and both runs stay as they are.
    if (ui_sort(schematic, at(m), at(m + 1)) <= 0) return;
    // Only the left run is copied out, because writing from `lo` upwards overwrites it; the right
    // run is read in place.
    const std::vector<IoState> left(entries.begin() + lo, entries.begin() + m + 1);
    size_t i = 0;
    int64_t j = m + 1;
    int64_t k = lo;
    // The gap between k and j equals the number of left entries not yet placed, so k < j also
    // keeps i within `left`. Once the left run is used up, the rest of the right run already
    // stands where it belongs.
    while (k < j && j <= hi) {
        if (ui_sort(schematic, left[i], at(j)) <= 0) {
            at(k) = left[i++];
        } else {
            at(k) = at(j++);
        }
        ++k;
    }
    while (k < j) at(k++) = left[i++];
}

}  // namespace

std::string localized_label(const std::string& label) {
    // Outside a campaign level the lookup finds nothing and the label comes back unchanged; within
    // a level the first entry with an equal text wins.
    auto level = campaign.levels.find(loaded_level);
    if (level == campaign.levels.end()) return label;
    for (const auto& [text, localized] : level->second.localized_labels) {
        if (text == label) return localized;
    }
    return label;
}

std::string shown_label(const Component& component) {
    return component.is_immutable ? localized_label(component.user_label) : component.user_label;
}

std::string get_hover_name(const ModelContext& model_ctx, int64_t index) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (index >= 0 && index < int64_t(components.size())) {
        const Component& component = components[size_t(index)];
        // A pin without a label, and an index outside the list, both fall through to
        // `get_component_name`.
        if (is_level_pin_kind(component.kind) && !component.user_label.empty()) return shown_label(component);
    }
    return get_component_name(model_ctx, index);
}

bool is_io_state_input_kind(ComponentKind kind) { return std::ranges::find(INPUT_KINDS, kind) != INPUT_KINDS.end(); }

bool is_io_state_output_kind(ComponentKind kind) { return std::ranges::find(OUTPUT_KINDS, kind) != OUTPUT_KINDS.end(); }

bool is_io_state_memory_kind(ComponentKind kind) { return std::ranges::find(MEMORY_KINDS, kind) != MEMORY_KINDS.end(); }

IoStates get_io_states(Schematic& schematic) {
    IoStates states{};
    for (size_t index = 0; index < schematic.components.size(); ++index) {
        const Component& component = schematic.components[index];
        if (is_io_state_input_kind(component.kind)) {
            // Inputs and outputs carry the computed word size, memories the component's own
            // `word_size`. The names stay empty here until `order_list` fills them.
            states.inputs.push_back({int64_t(index), component.computed_word_size, ""});
        } else if (is_io_state_memory_kind(component.kind)) {
            states.memories.push_back({int64_t(index), component.word_size, ""});
        } else if (is_io_state_output_kind(component.kind)) {
            states.outputs.push_back({int64_t(index), component.computed_word_size, ""});
        }
    }
    order_list(schematic, states.inputs, get_io_state_input_name);
    order_list(schematic, states.outputs, get_io_state_output_name);
    order_list(schematic, states.memories, get_io_state_memory_name);
    return states;
}

std::string get_io_state_input_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number) {
    return labelled_name(schematic, index, number, TEXT_INPUT_NAME, TEXT_INPUT_NUMBERED);
}

std::string get_io_state_output_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number) {
    return labelled_name(schematic, index, number, TEXT_OUTPUT_NAME, TEXT_OUTPUT_NUMBERED);
}

// Unlike inputs and outputs, memories ignore the user label. Counters and registers share one
// numbering, so a counter followed by a register reads "Counter 0" and "Reg 1".
std::string get_io_state_memory_name(const Schematic& schematic, int64_t index, std::optional<int64_t> number) {
    const ComponentKind kind = component_at(schematic, index).kind;
    if (kind == com_counter) return numbered_name(TEXT_COUNTER_NAME, TEXT_COUNTER_NUMBERED, number);
    if (kind == com_register_bit || kind == com_register_word || kind == com_register_word_config) {
        return numbered_name(TEXT_REGISTER_NAME, TEXT_REGISTER_NUMBERED, number);
    }
    return numbered_name(TEXT_MEMORY_NAME, TEXT_MEMORY_NUMBERED, number);
}

int64_t ui_sort(const Schematic& schematic, const IoState& x, const IoState& y) {
    const int64_t y_order = component_at(schematic, y.index).ui_order;
    // With x at -4 and y at -2 the result is 2, so y moves ahead. With x at -2 and y at 0 this
    // line answers -1, and with x at 0 and y at -2 the difference is -2, so an unnumbered entry
    // keeps its place on either side.
    if (y_order == 0) return -1;
    return y_order - component_at(schematic, x.index).ui_order;
}

void ui_merge_sort(const Schematic& schematic, std::vector<IoState>& entries) {
    const auto n = int64_t(entries.size());
    for (int64_t s = 1; s < n; s *= 2) {
        // Runs are aligned to the end of the list, so a short run falls at the front. With five
        // entries, s = 1 merges 3 with 4 and 1 with 2, s = 2 merges 1..2 with 3..4, and s = 4
        // merges 0 with 1..4.
        for (int64_t m = n - 1 - s; m >= 0; m -= 2 * s) {
            merge_runs(schematic, entries, std::max<int64_t>(m - s + 1, 0), m, m + s);
        }
    }
}

}  // namespace korvella
