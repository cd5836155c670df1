/*
 * Draws one component into the instanced meshes and the label mesh, choosing the path by kind.
 * redraw_component picks the on/off mesh, the custom body with its values, probes and name, or the
 * built-in path, which writes values, displays, buttons and texts before the body. An empty
 * components span means a preview snapshot, in which built-in probes, port marks, gate texts and
 * custom names are left out. One UpdateError is handed through the calls: once it is raised the
 * redraw functions return early, and a ModelError thrown on the way is turned into one. Parts are
 * written at the draw indexes stored in the component, so those must be assigned beforehand.
 */
#include "presenter/frame/component_redraw.hpp"

#include <algorithm>
#include <initializer_list>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/game/utilities/component_names.hpp"
#include "model/simulation/host/controller.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/io_states.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/frame/component_probes.hpp"
#include "presenter/frame/level_gate_text.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

// Packs kinds into a bit set, eight per byte: a kind numbered 19 sets bit 3 of byte 2. There is no
// range check here, so each kind must fit the array; has_kind does check and answers false beyond
// it.
constexpr KindSet kind_set(std::initializer_list<ComponentKind> kinds) {
    KindSet set{};
    for (ComponentKind kind : kinds) set[kind / 8] = static_cast<uint8_t>(set[kind / 8] | (1u << (kind % 8)));
    return set;
}

constexpr Vector2 LABEL_BELOW{0.0f, 1.0f};
constexpr Vector2 LABEL_WORD{0.0f, 0.8f};

// Each row holds a kind, the label's offset from the unturned component and a byte limit. A row
// without a limit is neither cut nor shrunk, and a kind without a row gets no label at all.
// find_label_row returns the first match, so a second row for the same kind would have no effect.
const LabelRow LABEL_ROWS[] = {
    {com_delay_line_bit, LABEL_BELOW, 10},
    {com_register_bit, LABEL_BELOW, 10},
    {com_probe_memory_bit, LABEL_BELOW, 6},
    {com_probe_wire_bit, LABEL_BELOW, 6},
    {com_counter, LABEL_WORD, 10},
    {com_register_word, LABEL_WORD, 10},
    {com_constant, LABEL_WORD, 10},
    {com_register_word_config, LABEL_WORD, 10},
    {com_delay_line_word, LABEL_WORD, 10},
    {com_delay_line_word_config, LABEL_WORD, 10},
    {com_static_value, LABEL_WORD, 10},
    {com_probe_memory_word, LABEL_WORD, 10},
    {com_probe_wire_word, LABEL_WORD, 10},
    // A bit pin's body is two cells wide: its label sits where a word pin's does, under the middle of the
    // body, and is let run past the body's sides rather than cut.
    {com_level_input_1_pin, {-0.5f, 0.8f}, std::nullopt},
    {com_level_output_1_pin, {0.5f, 0.8f}, std::nullopt},
    {com_level_input_word, LABEL_WORD, 9},
    {com_level_output_word, LABEL_WORD, 9},
    {com_level_input_switched, LABEL_WORD, std::nullopt},
    {com_level_output_switched, LABEL_WORD, std::nullopt},
    {com_probe_wire_asm, {-0.5f, 0.8f}, 12},
    {com_load_port, {0.0f, -0.5f}, std::nullopt},
    {com_store_port, {0.0f, 0.0f}, std::nullopt},
    {com_cc_level_output, {-0.3f, 0.6f}, 15},
    {com_cc_level_input, {-0.5f, 1.6f}, 15},
    {com_cc_input, {-0.5f, 1.6f}, 10},
    {com_cc_output, {0.5f, 1.6f}, 10},
    {com_halt, {0.5f, 0.4f}, 4},
    {com_ram, {0.0f, -7.7f}, std::nullopt},
};

// A memory's address-jump button is live past one page of 256 bytes.
constexpr int64_t ONE_PAGE_BYTES = 256;

void draw_text(LabelMesh& comments, const std::string& text, Vector2 anchor, uint8_t r, uint32_t slot) {
    set_text(comments, text, initTransform2D(quarter_turn_steps(r), anchor), CENTRED_ALIGNMENT, LIGHT_LETTERS, slot);
}

// Measured unturned, so that the width is the text's own whatever the component's turn.
void draw_text_fitted(UpdateError& error, LabelMesh& comments, const std::string& text, Vector2 anchor, uint8_t r,
                      double width, uint32_t slot) {
    const double fit = redraw_text_fit_in_width(error, comments, text, width, initTransform2D(0, anchor),
                                                CENTRED_ALIGNMENT, LIGHT_LETTERS, static_cast<int32_t>(slot));
    // The factor is not used after a failure. Otherwise the text is set again in the same slot,
    // now with the component's turn and scaled by the factor.
    if (error.raised) return;
    set_text(comments, text, initTransform2D(quarter_turn_steps(r), anchor, vec2(fit)), CENTRED_ALIGNMENT,
             LIGHT_LETTERS, slot);
}

// A shrunk label keeps this much room to the body's frame on either side.
constexpr double LABEL_MARGIN = 0.15;

// Columns from the body's leftmost cell to past its rightmost, unturned.
double body_width(const Prototype& prototype) {
    if (prototype.shape.empty()) return 0.0;
    int left = prototype.shape.front().x;
    int right = left;
    // Takes the extremes over all rectangles, so gaps between them count as body: rectangles at x
    // = -1 with w = 1 and at x = 1 with w = 2 span -1 to 3, giving 4.
    for (const Rect& rect : prototype.shape) {
        left = std::min<int>(left, rect.x);
        right = std::max<int>(right, rect.x + rect.w);
    }
    return right - left;
}

// One quad of a button; the slot advances.
struct ButtonWriter {
    ComponentButtonMesh& mesh;
    Vector2 p{};
    uint8_t r = 0;
    uint32_t slot = 0;
};

// The slot must be the next free one or one already in use, as reserve_slot adds a single
// instance. Advancing it here lets redraw_component_buttons chain quads without counting them.
void write_button(ButtonWriter& writer, const WidgetPlacement& place, uint8_t sprite, uint8_t tint) {
    const Transform2D transform =
        initTransform2D(quarter_turn_steps(writer.r), writer.p + rotate(place.offset, writer.r), place.size);
    reserve_slot(writer.mesh, writer.slot);
    set_transform2d(writer.mesh, toPackedTransform2D(transform), writer.slot);
    set_color(writer.mesh, sprite, tint, writer.slot);
    ++writer.slot;
}

// Immutable memories keep the first quad off and light the second; others the other way round.
void write_button_pair(ButtonWriter& writer, const WidgetPlacement& place, bool immutable, uint8_t first,
                       uint8_t second, uint8_t tint) {
    // Both quads are written whatever the state, so the pair takes two slots in each case. If the
    // tint passed in is TINT_OFF, both stay off.
    write_button(writer, place, first, immutable ? TINT_OFF : tint);
    write_button(writer, place, second, immutable ? tint : TINT_OFF);
}

// Entries whose permanent_id is NO_ID are empty places, so a list holding only those counts as
// unlinked.
bool has_probe_link(const Component& component) {
    return std::any_of(component.linked_components.begin(), component.linked_components.end(),
                       [](const LinkedComponent& link) { return link.permanent_id != NO_ID; });
}

// The order matters: an immutable one-bit component gets GROUP_IMMUTABLE, not GROUP_ONE_BIT.
uint8_t body_group(const Component& component) {
    if (component.is_immutable) return GROUP_IMMUTABLE;
    if (get_builtin_prototype(component.kind).size_kind == sk_bit) return GROUP_ONE_BIT;
    return GROUP_DEFAULT;
}

// A gate shows its input before its first ordering too: no input port yet reads as 0.
uint8_t gate_input_group(const Component& gate) {
    if (gate.inputs.empty()) return GROUP_IMMUTABLE;
    return get_input(gate, 0).value != 0 ? GROUP_OPEN_GATE : GROUP_IMMUTABLE;
}

// The gate's scores (when it shows them) and its level's title on the level map; the gate's group.
uint8_t redraw_level_gate_texts(UpdateError& error, const ModelContext& model_ctx, LabelMesh& comments, int64_t index,
                                const Component& gate) {
    const bool shows_input = get_setting(0, gate) == 0;
    const Vector2 position = vec2(gate.position);
    // Starts at the gate's own comment slot with no rows drawn. If scores are drawn, their result
    // replaces both numbers, so the title below is given the row count and the slot that follow
    // them; otherwise the title takes the first slot.
    GateScoresDrawn drawn{static_cast<int32_t>(gate.draw_index_comment), 0};
    if (!shows_input && is_prerequisites_met("score")) {
        const DisplayedLevelScores scores = get_displayed_level_scores(gate.user_label);
        if (scores.gate >= 0) drawn = redraw_level_gate_scores(error, comments, position, scores, drawn.next_slot);
    }
    redraw_level_gate_name(error, comments, get_component_name(model_ctx, index), position, drawn.rows,
                           drawn.next_slot);
    return shows_input ? gate_input_group(gate) : GROUP_DEFAULT;
}

void redraw_builtin_component(UpdateError& error, const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                              ComponentMeshFactory& factory, const ComponentAddOns& add_ons, int64_t index,
                              const Component& component, std::span<const Component> components,
                              const Prototype& prototype, uint8_t color_override) {
    // An empty span stands for a snapshot, so a caller drawing the board must pass its component
    // list even where the kind being drawn does not use it.
    const bool snapshot = components.empty();
    const Vector2 p = vec2(component.position);
    const uint8_t r = component.rotation;
    redraw_static_values(error, *add_ons.static_value_mesh, *add_ons.static_value_bg_mesh, component, prototype, p, r);
    redraw_segment_display(error, *add_ons.segment_display_mesh, component, snapshot);
    // Stays false in a snapshot, so a keyboard in a preview shows its record button as not
    // recording, whatever the board is doing.
    bool recording_keyboard = false;
    if (!snapshot) {
        redraw_port_colors(error, *add_ons.byte_port_color_mesh, components, component);
        redraw_watchees(error, *add_ons.bit_watchee_mesh, *add_ons.word_watchee_mesh, component, p, r);
        recording_keyboard = presenter_ctx.board.recording_keyboard;
    }
    redraw_component_buttons(error, *add_ons.component_button_mesh, recording_keyboard, component, p, r);
    redraw_screen(error, get_mesh_screen(factory), component);
    if (error.raised) return;
    // This start value survives only for a level gate in a snapshot, which is drawn as open and
    // without texts. The other two cases replace it below.
    uint8_t group = GROUP_OPEN_GATE;
    LabelMesh& comments = get_mesh_comment(factory);
    if (!is_level_gate(component.kind)) {
        group = body_group(component);
        redraw_component_label(error, comments, component, p, r, component.draw_index_comment,
                               component.draw_index_io);
    } else if (!snapshot) {
        group = redraw_level_gate_texts(error, model_ctx, comments, index, component);
    }
    redraw_common_component(error, get_mesh(factory, component.kind), p, r, color_override, group,
                            component.draw_index);
}

}  // namespace

// A set's position is its bit number in button_draw_mode, so reordering or removing one changes
// the masks of the kinds listed after it. The empty set at position 3 keeps the later ones in
// place.
const std::array<KindSet, 12> COMPONENT_BUTTONS = {
    kind_set({com_probe_memory_bit, com_probe_memory_word, com_screen}),
    kind_set({com_ram}),
    kind_set({com_ram}),
    kind_set({}),
    kind_set({com_ram}),
    kind_set({com_ram}),
    kind_set({com_ram}),
    kind_set({com_push_button, com_keyboard}),
    kind_set({com_keyboard}),
    kind_set({com_probe_memory_bit, com_probe_memory_word, com_screen}),
    kind_set({com_ram}),
    kind_set({com_push_button}),
};

bool has_kind(const KindSet& set, ComponentKind kind) {
    if (kind / 8 >= set.size()) return false;
    // The shift binds tighter than the &, so this brings bit kind % 8 down to the lowest place and
    // tests it.
    return (set[kind / 8] >> (kind % 8) & 1) != 0;
}

// Collects one bit per set that holds the kind. com_push_button is in sets 7 and 11, giving 128 +
// 2048 = 2176; a kind in no set gives 0.
uint32_t button_draw_mode(ComponentKind kind) {
    uint32_t mode = 0;
    for (size_t n = 0; n < COMPONENT_BUTTONS.size(); ++n) {
        if (has_kind(COMPONENT_BUTTONS[n], kind)) mode |= 1u << n;
    }
    return mode;
}

std::optional<LabelRow> find_label_row(ComponentKind kind) {
    for (const LabelRow& row : LABEL_ROWS) {
        if (row.kind == kind) return row;
    }
    return std::nullopt;
}

// Limits the text by bytes, not characters, without splitting a UTF-8 character. For an "a"
// followed by a two-byte letter and a limit of 2, text[2] is a continuation byte, so the cut moves
// back to 1 and only "a" remains. Past the first check max_bytes is below the size, so text[end]
// is a valid index.
std::string cut_text_to_bytes(const std::string& text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t end = max_bytes;
    // Back off continuation bytes (10xxxxxx) so the cut falls before a whole character.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void redraw_component(UpdateError& error, const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                      ComponentMeshFactory& factory, const ComponentAddOns& add_ons, int64_t index,
                      const Component& component, std::span<const Component> components) {
    if (error.raised) return;
    try {
        // Holding the shared pointer keeps the prototype alive for the whole draw, since the calls
        // below take it by reference.
        std::shared_ptr<const Prototype> prototype = share_prototype(component);
        // A kind of size sk_none draws nothing, not even a body, and this is not treated as an
        // error.
        if (prototype->size_kind == sk_none) return;
        const bool snapshot = components.empty();
        const Vector2 p = vec2(component.position);
        const uint8_t r = component.rotation;
        const uint8_t color_override = is_ghost(component) ? OVERRIDE_GHOST : OVERRIDE_NORMAL;
        switch (component.kind) {
        case com_off:
        case com_on:
            // On and off have separate meshes of one type, picked by the flag. That overload
            // ignores the group, so GROUP_DEFAULT only fills the parameter.
            redraw_common_component(error, get_mesh_com_on_off(factory, component.kind == com_on), p, r,
                                    color_override, GROUP_DEFAULT, component.draw_index);
            return;
        case com_custom:
            redraw_static_values(error, *add_ons.static_value_mesh, *add_ons.static_value_bg_mesh, component,
                                 *prototype, p, r);
            redraw_watchees(error, *add_ons.bit_watchee_mesh, *add_ons.word_watchee_mesh, component, p, r);
            redraw_custom_component(error, get_mesh_custom(factory), get_mesh_comment(factory), *prototype, p, r,
                                    color_override, component.draw_index, component.draw_index_comment, snapshot);
            return;
        default:
            redraw_builtin_component(error, model_ctx, presenter_ctx, factory, add_ons, index, component, components,
                                     *prototype, color_override);
        }
    } catch (const ModelError& e) {
        // Only ModelError is turned into an update error; other exceptions go on to the caller.
        // Parts written before the throw stay in their meshes.
        raise_update_error(error, "Failed to redraw component " + to_text(component.kind) + ": " + e.what());
    }
}

void redraw_common_component(UpdateError& error, ComponentOnOffMesh& mesh, Vector2 p, uint8_t r,
                             uint8_t color_override, uint8_t /*group*/, uint32_t slot) {
    if (error.raised) return;
    reserve_slot(mesh, slot);
    set_translation(mesh, toPackedVector2(p), slot);
    set_rotation(mesh, quarter_turn_steps(r), slot);
    set_color_override(mesh, color_override, slot);
}

void redraw_common_component(UpdateError& error, ComponentMesh& mesh, Vector2 p, uint8_t r, uint8_t color_override,
                             uint8_t group, uint32_t slot) {
    if (error.raised) return;
    reserve_slot(mesh, slot);
    set_instance(mesh, {toPackedVector2(p), quarter_turn_steps(r), group, color_override}, slot);
}

void redraw_custom_component(UpdateError& error, ComponentCustomMesh& mesh, LabelMesh& comments,
                             const Prototype& prototype, Vector2 p, uint8_t r, uint8_t color_override, uint32_t slot,
                             uint32_t comment_slot, bool snapshot) {
    if (error.raised) return;
    reserve_slot(mesh, slot);
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(quarter_turn_steps(r), p)), slot);
    set_color_override(mesh, color_override, slot);
    // The span has a fixed extent, so the prototype's design must hold exactly CUSTOM_DESIGN_BYTES
    // bytes.
    set_design_values(mesh, std::span<const uint8_t, CUSTOM_DESIGN_BYTES>(prototype.design), slot);
    if (snapshot) return;
    const std::string& path = prototype.custom_text;
    // Only the part after the last slash is shown: "math/adder" gives "adder", and a path without
    // a slash is shown whole.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const DesignAnchor& slot_of_name = prototype.design_anchor;
    const size_t n = slot_of_name.length;
    // The text is drawn centred, so this finds the middle of the name's n cells, counting back
    // from the anchor's x. With x = 6 and n = 4 the offset is 6 - 2.5 = 3.5.
    const Vector2 offset{static_cast<float>(slot_of_name.x - (1.0 + static_cast<double>(n)) / 2.0),
                         static_cast<float>(slot_of_name.y)};
    // The name may use two bytes per cell, so a length of 4 allows 8 bytes, and a length of 0
    // leaves an empty text.
    draw_text(comments, cut_text_to_bytes(name, 2 * n), p + rotate(offset, r), r, comment_slot);
}

// Returns nothing for a kind without a label row, a switched pin without a number, or an empty
// user label. Switched pins show their number even when they carry a user label, because they are
// settled before that label is looked at.
std::optional<std::string> component_label_text(const Component& component, uint32_t io_number) {
    if (!find_label_row(component.kind)) return std::nullopt;
    if (component.kind == com_level_input_switched || component.kind == com_level_output_switched) {
        if (io_number == NO_IO_NUMBER) return std::nullopt;
        const bool input = component.kind == com_level_input_switched;
        return translate(input ? TEXT_ID_INPUT_NR : TEXT_ID_OUTPUT_NR, input ? "Input {nr}" : "Output {nr}",
                         {{"nr", std::to_string(io_number)}});
    }
    if (component.user_label.empty()) return std::nullopt;
    return shown_label(component);
}

void redraw_component_label(UpdateError& error, LabelMesh& comments, const Component& component, Vector2 p,
                            uint8_t r, uint32_t comment_slot, uint32_t io_number) {
    if (error.raised) return;
    const std::optional<std::string> shown = component_label_text(component, io_number);
    // With nothing to show, the comment slot is left as it was; an earlier text there is not
    // cleared by this call.
    if (!shown) return;
    // The dereference relies on component_label_text returning nothing for kinds without a row, so
    // that check must stay there.
    const LabelRow row = *find_label_row(component.kind);
    const Vector2 anchor = p + rotate(row.offset, r);
    // The level's own labels (and their translations) cannot be shortened by the player: they are shown
    // whole, shrunk to the body's width where they are wider.
    if (row.max_bytes && component.is_immutable) {
        // The margin is taken off both sides: a body 3 cells wide leaves 3 - 0.3 = 2.7 for the
        // text.
        const double width = body_width(get_builtin_prototype(component.kind)) - 2.0 * LABEL_MARGIN;
        draw_text_fitted(error, comments, *shown, anchor, r, width, comment_slot);
        return;
    }
    std::string text = *shown;
    if (row.max_bytes) text = cut_text_to_bytes(text, *row.max_bytes);
    draw_text(comments, text, anchor, r, comment_slot);
}

// Each placement query answers for the kind, and a kind without that button writes nothing for it.
// State such as links, settings or recording only chooses tints and never skips a quad, so a kind
// takes the same number of slots on each redraw. The blocks must keep their order, since it
// decides which slot a quad lands in.
void redraw_component_buttons(UpdateError& error, ComponentButtonMesh& mesh, bool recording_keyboard,
                              const Component& component, Vector2 p, uint8_t r) {
    if (error.raised) return;
    ButtonWriter writer{mesh, p, r, component.draw_index_button};
    const ComponentKind kind = component.kind;
    const bool immutable = component.is_immutable;
    if (std::optional<WidgetPlacement> place = get_watcher_button_offset(kind)) {
        const bool linked = has_probe_link(component);
        // The base and the icon share one place and have opposite tints, so exactly one of them is
        // on: the base when linked, the icon when not.
        write_button(writer, *place, bc_watcher_base, linked ? TINT_ON : TINT_OFF);
        write_button(writer, *place, bc_watcher_icon, linked ? TINT_OFF : TINT_ON);
    }
    if (std::optional<WidgetPlacement> place = get_address_jump_button_offset(kind)) {
        // The comparison is strict: a buffer of 256 bytes leaves the button off, one of 257 turns
        // it on.
        const uint8_t tint = component.buffer.size.amount > ONE_PAGE_BYTES ? TINT_ON : TINT_OFF;
        write_button_pair(writer, *place, immutable, bc_address_jump_base, bc_address_jump_icon, tint);
    }
    if (std::optional<WidgetPlacement> place = get_buffer_edit_button_offset(kind)) {
        const uint8_t tint = is_edit_button_visible(component) ? TINT_ON : TINT_OFF;
        write_button_pair(writer, *place, immutable, bc_buffer_edit_base, bc_buffer_edit_icon, tint);
    }
    if (std::optional<WidgetPlacement> place = get_endian_button_offset(kind)) {
        write_button(writer, *place, bc_byte_order, is_little_endian(component) ? TINT_ON : TINT_OFF);
    }
    if (std::optional<WidgetPlacement> place = get_dram_button_offset(kind)) {
        write_button(writer, *place, bc_dram, get_setting(0, component) == 1 ? TINT_ON : TINT_OFF);
    }
    if (std::optional<WidgetPlacement> place = get_push_button_offset(kind)) {
        // These tints are constant, so a redraw puts the push button back to off whatever was
        // written to its slot before.
        write_button(writer, *place, bc_push_button, TINT_OFF);
        write_button(writer, *place, bc_record_base, TINT_ON);
    }
    if (std::optional<WidgetPlacement> place = get_keyboard_record_button_offset(kind)) {
        // Recording swaps the two tints: the base is on while idle, the icon while recording.
        write_button(writer, *place, bc_record_base, recording_keyboard ? TINT_OFF : TINT_ON);
        write_button(writer, *place, bc_record_icon, recording_keyboard ? TINT_ON : TINT_OFF);
    }
}

}  // namespace korvella
