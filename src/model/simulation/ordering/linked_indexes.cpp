/*
 * Turns the links stored on components into records a reader can use, one pass over the flat
 * component list. For each link, the target's permanent id is rebuilt from the linking component's
 * layer, memory probes are followed to what they show, and a table by component kind picks which
 * slot or buffer gives the value. The record goes on the linking component and, for a probe inside
 * a custom, a second one goes on that custom. The pass reads the slots, pin values and id tables
 * in the ordering state, so these must be filled before it runs.
 */
#include "model/simulation/ordering/linked_indexes.hpp"

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/board/custom_design.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/simulator_types.hpp"

namespace korvella {

namespace {

// Which part of a target holds the value that a link to it shows.
enum LinkSource : uint8_t {
    // Must stay the zero value: the kind table starts zero-filled, and kinds without a row rely on
    // reading this.
    ls_none,
    ls_memory,        // the target's own state
    ls_first_output,  // the value the target writes on its first output
    ls_first_input,   // the value on the target's first input
    ls_memory_probe,  // whatever the probe's own first link resolves to
    ls_ram,           // a word of the RAM's buffer
};

struct KindSource {
    ComponentKind kind = com_none;
    LinkSource source = ls_none;
};

// clang-format off
constexpr std::array<KindSource, 18> KIND_SOURCES = {{
    {com_delay_line_bit, ls_memory}, {com_register_bit, ls_memory}, {com_counter, ls_memory},
    {com_register_word, ls_memory}, {com_register_word_config, ls_memory}, {com_delay_line_word, ls_memory},
    {com_delay_line_word_config, ls_memory},
    {com_level_input_word, ls_first_output}, {com_level_input_switched, ls_first_output},
    {com_cc_input, ls_first_output},
    {com_level_output_word, ls_first_input}, {com_level_output_switched, ls_first_input},
    {com_cc_output, ls_first_input}, {com_probe_wire_bit, ls_first_input}, {com_probe_wire_word, ls_first_input},
    {com_probe_memory_bit, ls_memory_probe}, {com_probe_memory_word, ls_memory_probe},
    {com_ram, ls_ram},
}};
// clang-format on

// Every other kind resolves to nothing.
constexpr std::array<LinkSource, COMPONENT_KIND_COUNT> LINK_SOURCES = [] {
    std::array<LinkSource, COMPONENT_KIND_COUNT> sources{};
    for (const KindSource& row : KIND_SOURCES) sources[row.kind] = row.source;
    return sources;
}();

// The bound check keeps a kind number outside the table from reading past its end.
LinkSource link_source(ComponentKind kind) { return kind < COMPONENT_KIND_COUNT ? LINK_SOURCES[kind] : ls_none; }

bool is_memory_probe(ComponentKind kind) { return kind == com_probe_memory_bit || kind == com_probe_memory_word; }

bool is_wire_probe(ComponentKind kind) { return kind == com_probe_wire_bit || kind == com_probe_wire_word; }

// An empty slot, or one past the end of the state area, has no address a reader may use.
bool inside_state_area(const Allocation& slot) {
    // Subtracting the size from the area's length, rather than adding it to the index, keeps a
    // huge index from overflowing. A slot of size 8 fits up to index SIMULATION_STATE_SIZE - 8.
    return slot.size.amount > 0 && slot.index >= 0 && slot.index <= SIMULATION_STATE_SIZE - slot.size.amount;
}

// Without a state area (the short form of the pass) state values get no pointer.
int64_t state_pointer(const OrderingState& state, int64_t state_index) {
    return state.state_base == 0 ? 0 : checked_add(state.state_base, state_index);
}

// Width 8 and address "#SIMULATION_STATE + 40" give "load(<U8>, #SIMULATION_STATE + 40)".
std::string load_text(Bits width, const std::string& address) {
    return "load(<U" + std::to_string(width.amount) + ">, " + address + ")";
}

LinkedIndex state_link(const OrderingState& state, const Allocation& slot, Bits width, int64_t target) {
    if (!inside_state_area(slot)) return {};
    const int64_t state_index = get_state_index(slot, 0);
    LinkedIndex link{};
    // A width of zero leaves the expression empty, while the pointer and target are still filled
    // in.
    if (width.amount != 0) link.sim_address = load_text(width, "#SIMULATION_STATE + " + std::to_string(state_index));
    link.pointer = state_pointer(state, state_index);
    link.word_size = width;
    link.component_id = target;
    return link;
}

// A word that does not lie wholly inside the buffer stays unresolved rather than point past its end.
LinkedIndex ram_link(const Component& ram, int64_t target, int64_t offset, Bits word_size) {
    // At least one byte, so that even a link of width zero must land on a byte the buffer has.
    const Bytes word_bytes = max(to_bytes(word_size), bytes(1));
    // The offset counts words: offset 3 with two-byte words asks for byte 6.
    const int64_t byte_offset = checked_mul(offset, word_bytes.amount);
    const int64_t place = get_offset(ram.buffer, byte_offset, word_size);
    // In a buffer of 256 bytes a two-byte word may start at 254 but not at 255.
    if (ram.buffer.data == 0 || place < 0 || place > ram.buffer.size.amount - word_bytes.amount) return {};
    LinkedIndex link{};
    if (word_size.amount != 0) {
        link.sim_address = load_text(word_size, "#DATA_" + to_text(ram.permanent_id) + " + " + std::to_string(place));
    }
    link.pointer = checked_add(ram.buffer.data, place);
    link.word_size = word_size;
    link.component_id = target;
    return link;
}

// Repeats the exclusive or by which flattening named the parts, so a link stored in a schematic
// finds the copy in its own instance. In instance 12 a link to part 5 gives 9; with inner id 3 it
// gives 10, the part inside that nested custom.
PermanentId link_target(const Component& linking, const LinkedComponent& link) {
    if (link.inner_id == NO_ID) return mix(linking.parent_permanent_id, link.permanent_id);
    return mix(linking.parent_permanent_id, link.permanent_id, link.inner_id);
}

// Only a RAM uses the offset and width asked for; the other sources take both slot and width from
// the target itself.
LinkedIndex resolve_component(const OrderingState& state, int64_t target, int64_t offset, Bits word_size) {
    const Component& component = component_at(state, target);
    switch (link_source(component.kind)) {
    case ls_none:
    // Memory probes are followed by get_linked_index before it calls here, so this case only
    // completes the switch.
    case ls_memory_probe: return {};
    case ls_memory: return state_link(state, component.memory.index, component.word_size, target);
    case ls_first_output:
        if (component.outputs.empty()) return {};
        return state_link(state, component.outputs[0].replay_index, component.outputs[0].word_size, target);
    case ls_first_input: {
        if (component.inputs.empty()) return {};
        LinkedIndex link = state_link(state, component.inputs[0].index, component.inputs[0].word_size, target);
        link.custom_is_bit = component.kind == com_probe_wire_bit;
        return link;
    }
    case ls_ram: return ram_link(component, target, offset, word_size);
    }
    internal_fault("unknown link source");
}

// What a probe inside a custom needs of itself; copied, as publishing appends to another component.
struct Probe {
    ComponentKind kind = com_none;
    Point position{};
    PermanentId permanent_id{};
    PermanentId parent_permanent_id{};
};

// Takes the record by value, so the fields set for the custom's outline do not reach the record
// the probe keeps. The custom is the one directly around the probe, not the top-level one.
void add_custom_record(OrderingState& state, const Probe& probe, LinkedIndex record) {
    auto custom = state.custom_index_by_id.find(probe.parent_permanent_id);
    if (custom == state.custom_index_by_id.end()) {
        throw KeyError("no custom component with id " + to_text(probe.parent_permanent_id));
    }
    record.position = get_custom_position(probe.position);
    record.custom_is_bit = probe.kind == com_probe_memory_bit || probe.kind == com_probe_wire_bit;
    record.custom_permanent_id = probe.permanent_id;
    component_at(state, custom->second).linked_indexes.push_back(record);
}

LinkedIndex wire_probe_record(const OrderingState& state, const Component& probe) {
    check_index(0, probe.inputs.size(), "input pin");
    const ValueStructure& value = probe.inputs[0];
    LinkedIndex record{};
    // Only the pointer depends on the slot; the width and expression are written either way.
    if (inside_state_area(value.index)) record.pointer = state_pointer(state, get_state_index(value.index, 0));
    record.word_size = value.word_size;
    record.sim_address = load_text(value.word_size, std::to_string(get_z_state_index(value.index)));
    return record;
}

void link_component(OrderingState& state, int64_t index) {
    const Component& linking = component_at(state, index);
    const Probe probe{linking.kind, linking.position, linking.permanent_id, linking.parent_permanent_id};
    const bool publishes = probe.parent_permanent_id != NO_ID;
    const std::vector<LinkedComponent> links = linking.linked_components;
    for (const LinkedComponent& link : links) {
        LinkedIndex record =
            get_linked_index(state, link_target(component_at(state, index), link), link.offset, link.word_size);
        record.name = link.name;
        component_at(state, index).linked_indexes.push_back(record);
        // A memory probe publishes once per link, whereas a wire probe publishes once, from its
        // input, whatever links it has.
        if (publishes && is_memory_probe(probe.kind)) add_custom_record(state, probe, record);
    }
    if (publishes && is_wire_probe(probe.kind)) {
        add_custom_record(state, probe, wire_probe_record(state, component_at(state, index)));
    }
}

}  // namespace

// Memory probes are followed to what they show; a chain of them that comes back to itself resolves to nothing.
LinkedIndex get_linked_index(const OrderingState& state, PermanentId target_id, int64_t offset, Bits word_size) {
    // With probes A and B linking to each other, A and B are entered, the second visit to A fails
    // to insert, and the link stays empty.
    std::unordered_set<int64_t> probes_seen{};
    const Component* outer_probe = nullptr;
    LinkedIndex link{};
    while (true) {
        const int64_t* found = find_key(state.component_index_by_id, target_id);
        if (found == nullptr) break;
        const Component& target = component_at(state, *found);
        if (!is_memory_probe(target.kind)) {
            link = resolve_component(state, *found, offset, word_size);
            break;
        }
        if (outer_probe == nullptr) outer_probe = &target;
        if (!probes_seen.insert(*found).second || target.linked_components.empty()) break;
        target_id = link_target(target, target.linked_components.front());
        // The caller's offset and width applied to the probe, not to what it shows. A RAM reached
        // this way is therefore read from offset 0 with width zero and gets no expression.
        offset = 0;
        word_size = Bits{0};
    }
    // The first probe of the chain decides, overriding what the final target set, and does so even
    // when nothing resolved.
    if (outer_probe != nullptr) link.custom_is_bit = outer_probe->kind == com_probe_memory_bit;
    return link;
}

// Records are appended, never replaced: the lists must have been cleared by flattening, or a
// second pass would double them. Parts lie after their custom, so a custom's own links come before
// those its probes publish.
void fill_linked_indexes(OrderingState& state) {
    for (int64_t index = 0; index < static_cast<int64_t>(state.components.size()); ++index) {
        link_component(state, index);
    }
}

}  // namespace korvella
