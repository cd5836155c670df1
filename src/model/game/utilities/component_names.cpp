/*
 * Finds a component's shown name by choosing the source its kind calls for, and turns typed text
 * into a number by parsing it and then evaluating the result. The two services share no state, and
 * both leave the board unchanged.
 */
#include "model/game/utilities/component_names.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/expression_parser.hpp"

namespace korvella {

namespace {

// For a map gate the component's user label holds a level id, not a text to show. An id the
// campaign lacks gives a message naming it instead of an empty name.
std::string level_gate_name(const std::string& level_id) {
    auto level = campaign.levels.find(level_id);
    if (level != campaign.levels.end()) return level->second.title;
    return "Level '" + level_id + " 'not found";
}

std::string catalogue_name(ComponentKind kind) {
    // Keeps the index below inside PROTOTYPES when a component carries a kind beyond the
    // catalogue.
    if (kind >= COMPONENT_KIND_COUNT) return "";
    const TranslatableText& name = PROTOTYPES[kind].name;
    return name.default_text.empty() ? "" : translate(name);
}

}  // namespace

std::string get_component_name(const ModelContext& model_ctx, int64_t component_id) {
    // Has to come before the size test: a negative id would pass that signed comparison and then
    // become a huge index in the cast to size_t.
    if (component_id < 0) throw IndexError("component id " + std::to_string(component_id) + " is negative");
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (component_id >= static_cast<int64_t>(components.size())) return "";
    const Component& component = components[static_cast<size_t>(component_id)];
    const ComponentKind kind = component.kind;
    if (kind == com_cc_level_input || kind == com_cc_level_output || kind == com_cc_input || kind == com_cc_output) {
        return component.user_label;
    }
    if (kind == com_custom) return share_prototype(component)->name.default_text;  // the schematic's name, untranslated
    if (is_level_gate(kind)) return level_gate_name(component.user_label);
    return catalogue_name(kind);
}

// Failures arrive in two ways, as an error text in a ReadResult and as a thrown OverflowError or
// RangeError, and both end as no value. Exceptions of other types still reach the caller.
std::optional<uint64_t> try_evaluate(std::string_view text) {
    try {
        StreamSlice stream = new_stream_slice(text, false);
        const ReadResult<ExpRef> expression = get_expression(stream, {});
        if (!expression.error.empty()) return std::nullopt;
        const ReadResult<uint64_t> value = eval(expression.value, {}, 0, 0);
        if (!value.error.empty()) return std::nullopt;
        return value.value;
    } catch (const OverflowError&) {
        // The player's text, typed inside a frame: a number too large is as invalid as a syntax error.
        return std::nullopt;
    } catch (const RangeError&) {
        return std::nullopt;
    }
}

// A text worth 0 and an unreadable one look the same here; a caller that must tell them apart
// needs try_evaluate.
uint64_t evaluate(std::string_view text) { return try_evaluate(text).value_or(0); }

}  // namespace korvella
