/*
 * Writes the geometry and fixed values of a component's number plates, probe faces, segment
 * display, screen and memory port marks into instanced meshes. redraw_static_values and
 * redraw_watchees decide what a kind shows, then hand anchor, turn and slot to the writers of
 * single instances. A custom component can take several slots, one per inner value or probe,
 * counted up from its first draw index. Functions that take an UpdateError draw nothing once it is
 * raised. Slots must be reached without gaps, because reserve_slot adds at most one instance per
 * call.
 */
#include "presenter/frame/component_probes.hpp"

#include <vector>

#include "model/board/custom_design.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/model_state.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

// A component drawn before its first ordering has no ports yet: its probe shows width 0, like a pin without
// its port.
int64_t first_port_width(const std::vector<ValueStructure>& ports) {
    return ports.empty() ? 0 : ports.front().word_size.amount;
}

// Turns a table row into the width given to the word probe. A ws_fixed row carries its own number,
// so com_level_output_counter gives 3. redraw_watchees returns before asking for ws_none or ws_bit
// rows.
int64_t probe_value_size(const Component& component, const WatcheeRow& row) {
    switch (row.size) {
    case ws_none:
    case ws_bit: return 0;
    case ws_word_size: return component.word_size.amount;
    case ws_input_0: return first_port_width(component.inputs);
    case ws_output_0: return first_port_width(component.outputs);
    case ws_fixed: return row.fixed_size;
    }
    return 0;
}

// Bit and word probes live in separate meshes, so each has its own counter and only the matching
// one advances: probes listed as bit, word, bit take bit slots b and b + 1 and word slot w. The
// order of linked_indexes therefore fixes which slot belongs to which probe.
void redraw_custom_watchees(UpdateError& error, BitWatcheeMesh& bits, WordWatcheeMesh& words,
                            const Component& component, Vector2 p, uint8_t r) {
    uint32_t b = component.draw_index_bit_watchee;
    uint32_t w = component.draw_index_word_watchee;
    for (const LinkedIndex& probe : component.linked_indexes) {
        const Vector2 anchor = p + rotate(vec2(probe.position), r);
        if (probe.custom_is_bit) {
            redraw_bit_watchee(error, bits, anchor, static_cast<uint8_t>(r * 4), CUSTOM_BIT_WATCHEE_FACTOR, b++);
        } else {
            redraw_word_watchee(error, words, anchor, static_cast<uint8_t>(r * 4), probe.word_size.amount, w++,
                                WATCHEE_SCALE, {});
        }
    }
}

}  // namespace

// Kinds not listed get ws_none, for which redraw_watchees draws no probe. com_custom is handled
// there before the lookup. Offsets are for the unturned component and are rotated when the face is
// placed.
WatcheeRow watchee_row(ComponentKind kind) {
    switch (kind) {
    case com_delay_line_bit:
    case com_register_bit:
    case com_probe_memory_bit:
    case com_probe_wire_bit: return {ws_bit};
    case com_counter:
    case com_register_word:
    case com_constant:
    case com_register_word_config:
    case com_delay_line_word:
    case com_delay_line_word_config:
    case com_static_value:
    case com_probe_memory_word: return {ws_word_size};
    case com_level_output_word:
    case com_level_output_switched:
    case com_probe_wire_word: return {ws_input_0};
    case com_cc_output: return {ws_input_0, {0.5f, 0.0f}};
    case com_cc_level_output: return {ws_input_0, {-0.25f, -1.0f}};
    case com_level_input_word:
    case com_level_input_switched: return {ws_output_0};
    case com_cc_input:
    case com_cc_level_input: return {ws_output_0, {-0.5f, 0.0f}};
    case com_level_output_counter: return {ws_fixed, {}, 3};
    case com_static_indexer:
    case com_static_indexer_config: return {ws_fixed, {0.6f, 0.0f}, 12, true};
    default: return {};
    }
}

void update_state_format(const PresenterContext& presenter_ctx) {
    set_value_format(display_numbers_as, presenter_ctx.board.show_delay, dev_mode);
}

// A value counts as fixed for an AUTO_SIZE word size, for a kind whose size is inferred, or for an
// immutable component outside dev_mode. The test looks at the whole component, so the values
// inside one custom component share a colour.
Color static_value_plate(const Component& component) {
    const bool fixed = component.word_size == AUTO_SIZE || get_builtin_prototype(component.kind).size_kind == sk_inferred ||
                       (component.is_immutable && !dev_mode);
    return fixed ? FIXED_VALUE_PLATE : EDITABLE_VALUE_PLATE;
}

void redraw_static_values(UpdateError& error, StaticValueMesh& values, StaticValueBgMesh& plates,
                          const Component& component, const Prototype& prototype, Vector2 p, uint8_t r) {
    if (error.raised) return;
    uint32_t v = component.draw_index_static_value;
    if (component.kind != com_custom) {
        const SizeKind size_kind = prototype.size_kind;
        if (size_kind == sk_fixed || size_kind == sk_bit || size_kind == sk_none || is_level_gate(component.kind)) return;
        // The kind's offset is divided by 20 and added to the label box's centre: (10, 0) becomes
        // (1.05, 0.325).
        const Vector2 offset = vec2(get_static_value_offset(component.kind)) / 20.0 + STATIC_VALUE_CENTRE;
        redraw_static_value(error, values, plates, component, p, offset, r, component.computed_word_size.amount, v);
    }
    for (const Component& part : prototype.schematic.components) {
        if (part.kind != com_static_value) continue;
        // A width set on this instance, keyed by the part's permanent_id, wins over the one
        // computed in the prototype's schematic.
        auto explicit_size = component.custom_explicit_word_sizes.find(part.permanent_id);
        const int64_t number = explicit_size != component.custom_explicit_word_sizes.end()
                                   ? explicit_size->second.amount
                                   : part.computed_word_size.amount;
        // The slot advances only for com_static_value parts, so skipped parts leave no gap.
        redraw_static_value(error, values, plates, component, p, vec2(get_custom_position(part.position)), r, number,
                            v++);
    }
}

void redraw_static_value(UpdateError& error, StaticValueMesh& values, StaticValueBgMesh& plates,
                         const Component& component, Vector2 p, Vector2 offset, uint8_t r, int64_t number,
                         uint32_t slot) {
    if (error.raised) return;
    const PackedTransform2DNoScale placement =
        toPackedTransform2DNoScale(initTransform2D(quarter_turn_steps(r), p + rotate(offset, r)));
    // The number and its plate use the same slot number in two meshes, and each slot must be
    // reserved before anything is written to it.
    reserve_slot(values, slot);
    set_transform2d(values, placement, slot);
    set_value(values, number, false, slot);
    reserve_slot(plates, slot);
    set_transform2d(plates, placement, slot);
    set_value(plates, number, false, slot);
    set_color(plates, toPackedColor(static_value_plate(component)), slot);
}

void redraw_watchees(UpdateError& error, BitWatcheeMesh& bits, WordWatcheeMesh& words, const Component& component,
                     Vector2 p, uint8_t r) {
    if (error.raised) return;
    if (component.kind == com_custom) {
        redraw_custom_watchees(error, bits, words, component, p, r);
        return;
    }
    const WatcheeRow row = watchee_row(component.kind);
    const uint8_t q = static_cast<uint8_t>(r * 4);
    if (row.size == ws_none) return;
    if (row.size == ws_bit) {
        redraw_bit_watchee(error, bits, p, q, BIT_WATCHEE_FACTOR, component.draw_index_bit_watchee);
        return;
    }
    const uint32_t w = component.draw_index_word_watchee;
    const int64_t size = probe_value_size(component, row);
    if (row.static_indexer || component.kind == com_cc_input || component.kind == com_cc_level_input) {
        // The anchor itself moves, so the face turns about the probe's own centre.
        const float scale = row.static_indexer ? STATIC_INDEXER_WATCHEE_SCALE : WATCHEE_SCALE;
        redraw_word_watchee(error, words, p + rotate(row.offset, r), q, size, w, scale, {});
    } else {
        redraw_word_watchee(error, words, p, q, size, w, WATCHEE_SCALE, row.offset);
    }
    // This must follow redraw_word_watchee, which resets the slot's value to 0 and would wipe the
    // override. After an error the slot may never have been reserved, hence the check.
    if (row.static_indexer && !error.raised) set_value(words, wo_static_indexer, w);
}

void redraw_bit_watchee(UpdateError& error, BitWatcheeMesh& mesh, Vector2 anchor, uint8_t rotation, float factor,
                        uint32_t slot) {
    if (error.raised) return;
    reserve_slot(mesh, slot);
    // The factor multiplies the common probe scale: 0.75 * 2.0 = 1.5 for a built-in bit probe,
    // 0.75 * 1.5 = 1.125 for one in a custom component.
    set_transform2d(mesh, toPackedTransform2DSameScale(initTransform2D(rotation, anchor, vec2(WATCHEE_SCALE * factor))),
                    slot);
}

void redraw_word_watchee(UpdateError& error, WordWatcheeMesh& mesh, Vector2 anchor, uint8_t rotation,
                         int64_t value_size, uint32_t slot, float scale, Vector2 offset) {
    if (error.raised) return;
    reserve_slot(mesh, slot);
    // The rotation arrives as r * 4 while rotate takes r itself, so 12 is divided back to 3.
    const Vector2 placed = anchor + rotate(offset, rotation / 4);
    set_transform2d(mesh, toPackedTransform2DSameScale(initTransform2D(rotation, placed, vec2(scale))), slot);
    set_value(mesh, uint64_t{0}, slot);
    // The size is narrowed to one byte, so callers must keep it within 0 to 255.
    set_value_size(mesh, static_cast<uint8_t>(value_size), slot);
}

void redraw_segment_display(UpdateError& error, SegmentDisplayMesh& mesh, const Component& component,
                            bool snapshot) {
    if (error.raised || component.kind != com_segment_display) return;
    const uint32_t slot = component.draw_index_segment_display;
    reserve_slot(mesh, slot);
    const uint8_t r = component.rotation;
    const Vector2 anchor = vec2(component.position) + rotate(Vector2{0.0f, -0.5f}, r);
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(quarter_turn_steps(r), anchor)), slot);
    // Only a snapshot gets a fixed picture here; on the board the slot's value is left alone, so a
    // redraw does not disturb what is showing.
    if (snapshot) set_value(mesh, SEGMENTS_ALL_LIT, slot);
}

void redraw_screen(UpdateError& error, ScreenMesh& mesh, const Component& component) {
    if (error.raised || component.kind != com_screen) return;
    const uint32_t slot = component.draw_index_screen;
    reserve_slot(mesh, slot);
    set_transform2d(
        mesh,
        toPackedTransform2DNoScale(initTransform2D(quarter_turn_steps(component.rotation), vec2(component.position))),
        slot);
}

void redraw_port_colors(UpdateError& error, BytePortColorMesh& mesh, std::span<const Component> components,
                        const Component& component) {
    if (error.raised || component.kind != com_ram) return;
    std::vector<PortMarkSource> ports;
    for (const PortData& entry : component.connected_port_data) {
        // Port lists come from files: an entry that names no component of the board draws no mark.
        if (entry.component_id < 0 || entry.component_id >= static_cast<int64_t>(components.size())) continue;
        const Component& port = components[static_cast<size_t>(entry.component_id)];
        ports.push_back({vec2(port.position), port.rotation, port.port_index_on_ram, entry.is_load});
    }
    // This runs even when no entry passed the check above, with an empty list. The last argument
    // tells whether the memory's init data is of the assembler kind.
    draw_port_marks(mesh, component.draw_index_byte_port_color, ports, get_init_data(component) == ini_assembler);
}

}  // namespace korvella
