/*
 * Turns simulation state and hover marks into writes on mesh instances that already exist. Probe
 * values go through two stages: watchee_writes chooses by component kind what to show and returns
 * plain records, then redraw_watchees passes these to write, which calls the meshes. The highlight
 * functions put the old mark back to rest before they draw the new one, so the new look wins when
 * both name the same instance. Indices taken from marks and lists go through is_listed before use,
 * since they can outlive the component order they were made for.
 */
#include "stream_values.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/programs/memory_ports.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/stream_buffers.hpp"

namespace korvella {

namespace {

// The stored word alone: the slots after it hold the output cache and other components' values.
uint64_t first_memory_word(const Component& component) { return get_memory(component); }

// Links keep their address as a signed integer; it is turned back into a pointer here and
// bit_count bits are read from it.
uint64_t pointer_bits(int64_t pointer, int64_t bit_count) {
    return sim_state_get(reinterpret_cast<const void*>(pointer), bit_count);
}

// Only bit 0 survives the mask, so 6 is written as 0 and 7 as 1.
WatcheeWrite bit_write(const Component& component, uint64_t value) {
    return {ww_bit, component.draw_index_bit_watchee, value & 1};
}

WatcheeWrite word_write(const Component& component, uint64_t value) {
    return {ww_word, component.draw_index_word_watchee, value};
}

// A floating pin writes the override code and leaves its value out. A driven pin goes out as
// ww_word, which also clears an earlier override, so a pin that stops floating needs no separate
// reset.
WatcheeWrite pin_write(const Component& component, const PinValue& pin) {
    if (pin.is_z) return {ww_word_override, component.draw_index_word_watchee, wo_high_impedance};
    return word_write(component, pin.value);
}

// Bit and word links advance separate counters, because they live in separate meshes. With first
// indices 4 (bit) and 7 (word), links of the kinds bit, word, bit write to bit 4, word 7 and bit
// 5. The instances must therefore have been laid out in the order of linked_indexes.
std::vector<WatcheeWrite> custom_writes(const Component& component) {
    std::vector<WatcheeWrite> writes;
    uint32_t bit_index = component.draw_index_bit_watchee;
    uint32_t word_index = component.draw_index_word_watchee;
    for (const LinkedIndex& link : component.linked_indexes) {
        if (link.custom_is_bit) {
            writes.push_back({ww_bit, bit_index++, pointer_bits(link.pointer, 1)});
        } else {
            writes.push_back({ww_word, word_index++, pointer_bits(link.pointer, 64)});
        }
    }
    return writes;
}

// A component without settings shows 0 instead of reading past an empty list.
uint64_t first_setting(const Component& component) { return component.settings.empty() ? 0 : component.settings[0]; }

int64_t first_link_pointer(const Component& component) {
    return component.linked_indexes.empty() ? 0 : component.linked_indexes[0].pointer;
}

// The casts matter: set_value on the word mesh is overloaded, and the WordOverride type is what
// selects the override code rather than the value. The switch has no default, so a new
// WatcheeWriteKind writes nothing until it gets a case here.
void write(const WatcheeWrite& w, const BitWatcheeMesh& bit_mesh, const WordWatcheeMesh& word_mesh) {
    switch (w.kind) {
    case ww_bit: set_value(bit_mesh, static_cast<uint8_t>(w.value), w.index); return;
    case ww_word: set_value(word_mesh, w.value, w.index); return;
    case ww_word_override: set_value(word_mesh, static_cast<WordOverride>(w.value), w.index); return;
    case ww_word_no_override: set_value_no_override(word_mesh, w.value, w.index); return;
    case ww_word_size: set_value_size(word_mesh, static_cast<uint8_t>(w.value), w.index); return;
    }
}

}  // namespace

// Callers rely on this test before they cast the index to size_t, where -1 would become a huge
// position. With three components, 0 to 2 pass.
bool is_listed(int64_t index, const std::vector<Component>& components) {
    return index >= 0 && index < static_cast<int64_t>(components.size());
}

// Each set bit of draw_mode_button is one shown button with an instance of its own. If the first
// and third kinds of the order are shown and draw_index_button is 10, the third is at 11, as the
// hidden second takes no slot. Whether `button` itself is shown is not tested, so the caller must
// pass a shown kind.
uint32_t button_instance_index(const Component& component, uint8_t button) {
    uint32_t index = component.draw_index_button;
    for (uint8_t kind : BUTTON_EMISSION_ORDER) {
        if (kind == button) break;
        if ((component.draw_mode_button >> kind) & 1) ++index;
    }
    return index;
}

// Plate A marks a value whose size is automatic or inferred, or which is locked because the
// component is immutable outside dev mode. Dev mode lifts only that last condition.
Color static_value_resting_color(const Component& component) {
    const bool inferred = get_builtin_prototype(component.kind).size_kind == sk_inferred;
    if (component.word_size == AUTO_SIZE || inferred || (component.is_immutable && !dev_mode)) {
        return STATIC_VALUE_COLOR_A;
    }
    return STATIC_VALUE_COLOR_B;
}

// For a part, the static values of the prototype's schematic are counted in list order: with a
// first index of 20, the third one is at 22. This holds only while the instances are added in that
// same order.
std::optional<uint32_t> static_value_instance_index(const Component& component, PermanentId part_id) {
    if (part_id == NO_ID) return component.draw_index_static_value;
    uint32_t index = component.draw_index_static_value;
    for (const Component& part : get_prototype(component).schematic.components) {
        if (part.kind != com_static_value) continue;
        if (part.permanent_id == part_id) return index;
        ++index;
    }
    return std::nullopt;
}

// An empty result means no write at all, so the instance keeps what it showed before.
std::vector<WatcheeWrite> watchee_writes(const Component& component) {
    switch (component.kind) {
    case com_delay_line_bit:
    case com_register_bit: return {bit_write(component, first_memory_word(component))};
    case com_counter:
    case com_register_word:
    case com_delay_line_word: return {word_write(component, first_memory_word(component))};
    // The configurable kinds send two writes to the same instance, the stored word and then its
    // computed width.
    case com_register_word_config:
    case com_delay_line_word_config:
        return {word_write(component, first_memory_word(component)),
                {ww_word_size, component.draw_index_word_watchee,
                 static_cast<uint64_t>(component.computed_word_size.amount)}};
    case com_constant: return {word_write(component, first_setting(component))};
    // What is shown here is the component's word size, not a setting or a stored word.
    case com_static_value: return {word_write(component, static_cast<uint64_t>(component.word_size.amount))};
    case com_static_indexer:
        return {{ww_word_no_override, component.draw_index_word_watchee, first_setting(component)}};
    case com_static_indexer_config: {
        // The width comes from the third input; with fewer than three inputs it is 0.
        const uint64_t width =
            component.inputs.size() > 2 ? static_cast<uint64_t>(component.inputs[2].word_size.amount) : 0;
        return {{ww_word_no_override, component.draw_index_word_watchee, width}};
    }
    case com_cc_level_output:
    case com_level_output_word:
    case com_cc_output:
    case com_probe_wire_word: return {pin_write(component, get_input(component, 0))};
    case com_level_input_word:
    case com_level_input_switched:
    case com_cc_input:
    case com_cc_level_input:
        // These kinds show the state of their first output, so without outputs there is nothing to
        // read.
        if (component.outputs.empty()) return {};
        return {pin_write(component, get_sim_state(component.outputs[0]))};
    case com_level_output_switched:
        // Bit 0 of the second input is the switch. While it is 0 the display shows the off code
        // whatever the first input carries; once it is 1, pin_write replaces that code.
        if ((get_input(component, 1).value & 1) == 0) {
            return {{ww_word_override, component.draw_index_word_watchee, wo_off}};
        }
        return {pin_write(component, get_input(component, 0))};
    case com_level_output_counter:
        // The three inputs are binary digits with the lowest first: 1, 0, 1 gives 1 + 0 + 4 = 5.
        return {word_write(component, get_input(component, 0).value + 2 * get_input(component, 1).value +
                                          4 * get_input(component, 2).value)};
    case com_probe_wire_bit: return {bit_write(component, get_input(component, 0).value)};
    case com_probe_memory_bit: return {bit_write(component, pointer_bits(first_link_pointer(component), 1))};
    case com_probe_memory_word:
        return {word_write(component, pointer_bits(first_link_pointer(component), component.word_size.amount))};
    case com_custom: return custom_writes(component);
    default: return {};
    }
}

// Port j of a RAM owns instance draw_index_byte_port_color + j, so the marks follow the order of
// connected_port_data.
void redraw_port_colors(const BytePortColorMesh& mesh, const std::vector<Component>& components) {
    for (const Component& component : components) {
        if (component.kind != com_ram) continue;
        for (size_t j = 0; j < component.connected_port_data.size(); ++j) {
            set_enabled(mesh, is_port_enabled(component.connected_port_data[j]),
                        component.draw_index_byte_port_color + static_cast<uint32_t>(j));
        }
    }
}

void redraw_static_value(const StaticValueBgMesh& mesh, const Component& component, PermanentId part_id,
                         const Color& color) {
    std::optional<uint32_t> index = static_value_instance_index(component, part_id);
    // A part id that is not found draws nothing.
    if (index) set_color(mesh, toPackedColor(color), *index);
}

// The resting colour is worked out anew rather than remembered, so a size that changed during the
// hover gives the right plate afterwards.
void redraw_static_values(const CycledAction<StaticValueRef>& mark, const std::vector<Component>& components,
                          const StaticValueBgMesh& mesh) {
    if (mark.current && is_listed(mark.current->component_index, components)) {
        const Component& component = components[static_cast<size_t>(mark.current->component_index)];
        redraw_static_value(mesh, component, mark.current->part_id, static_value_resting_color(component));
    }
    if (mark.next && is_listed(mark.next->component_index, components)) {
        const Component& component = components[static_cast<size_t>(mark.next->component_index)];
        redraw_static_value(mesh, component, mark.next->part_id,
                            mark.held ? STATIC_VALUE_PRESSED : STATIC_VALUE_HOVERED);
    }
}

void redraw_component_button(const ComponentButtonMesh& mesh, const Component& component, uint8_t button,
                             uint8_t look) {
    set_color(mesh, button, look, button_instance_index(component, button));
}

// Marks without a listed component are passed over: the old one needs no restoring and the new one
// is not drawn.
void redraw_component_buttons(const CycledAction<ComponentButton>& mark, const std::vector<Component>& components,
                              const ComponentButtonMesh& mesh) {
    if (mark.current && is_listed(mark.current->component_id, components)) {
        const Component& component = components[static_cast<size_t>(mark.current->component_id)];
        // At rest a push button's face has the alternative look and its marked button the normal
        // one. Both are restored, because a press swaps them and the mark does not record whether
        // it was held.
        if (component.kind == com_push_button)
            redraw_component_button(mesh, component, bc_push_button, BUTTON_ALTERNATIVE);
        redraw_component_button(mesh, component, mark.current->button, BUTTON_NORMAL);
    }
    if (!mark.next || !is_listed(mark.next->component_id, components)) return;
    const Component& component = components[static_cast<size_t>(mark.next->component_id)];
    const uint8_t button = mark.next->button;
    if (!mark.held) {
        redraw_component_button(mesh, component, button, BUTTON_HOVERED);
    } else if (component.kind == com_push_button) {
        // A pressed push button swaps its two faces.
        redraw_component_button(mesh, component, button, BUTTON_ALTERNATIVE);
        redraw_component_button(mesh, component, bc_push_button, BUTTON_NORMAL);
    } else {
        redraw_component_button(mesh, component, button, BUTTON_PRESSED);
    }
}

// Writes are applied in the order they are returned, so a configurable register gets its value
// before its width.
void redraw_watchees(const std::vector<Component>& components, const std::vector<int64_t>& probes,
                     const BitWatcheeMesh& bit_mesh, const WordWatcheeMesh& word_mesh) {
    for (int64_t index : probes) {
        if (!is_listed(index, components)) continue;  // a stale entry of an older ordering
        for (const WatcheeWrite& w : watchee_writes(components[static_cast<size_t>(index)])) {
            write(w, bit_mesh, word_mesh);
        }
    }
}

void redraw_segment_displays(const std::vector<Component>& components, const std::vector<int64_t>& displays,
                             const SegmentDisplayMesh& mesh) {
    for (int64_t index : displays) {
        if (!is_listed(index, components)) continue;
        const Component& component = components[static_cast<size_t>(index)];
        // get_input below reads input 0, so a display without inputs is skipped and keeps its last
        // byte.
        if (component.inputs.empty()) continue;
        // A display holds one byte, so the cast drops the higher bits: 0x1FF is shown as 0xFF.
        set_value(mesh, static_cast<uint8_t>(get_input(component, 0).value), component.draw_index_segment_display);
    }
}

void redraw_link_drone(const LinkDroneMesh& mesh, const LinkPath& path) {
    show_link_path(mesh, path.start, path.end, path.is_valid);
}

}  // namespace korvella
