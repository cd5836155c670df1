/*
 * Builds, as text, the functions level scripts call, with state offsets, widths and buffer sizes
 * written in as plain numbers, so the result fits only the component list it was generated from.
 * add_script_accessors first narrows the list to the positions a script can reach, then passes
 * them to helpers that append complete functions to context.text. Labels are compared at run time,
 * and where a matching line returns, the earliest component in the list wins if two share a label.
 * The helpers depend on one another for nothing; they share only the component list, the positions
 * and the context.
 */
#include "model/simulation/program/program_script_api.hpp"

#include <string>

#include "model/board/memory_manager.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

// Offset into #SIMULATION_STATE, fixed as a number when the text is generated.
std::string state_index_text(const Allocation& allocation) { return decimal(get_state_index(allocation, 0)); }

bool is_labelled_level_component(const Component& component) {
    // Both halves matter: a player's own component is not exposed by its label here, and a level
    // component without a label could not be told from others without one.
    return component.is_immutable && !component.user_label.empty();
}

bool is_load_port(const Component& component) {
    return component.kind == com_load_port || component.kind == com_pipelined_load_port;
}

// A RAM level scripts reach: its constants are in the text (it has a buffer).
bool is_script_ram(const Component& component) {
    // Unlike the level's own components, a RAM needs no is_immutable here, so RAMs placed by the
    // player are reachable by label too.
    return component.kind == com_ram && !component.is_late_version && component.buffer.data != 0;
}

void add_keyboard_feeder(CodeGenContext& context) {
    // Each event packs the key into the high byte and the pressed flag into the low one: key 0x41
    // pressed becomes 0x4101. The write offset is kept in memory behind the events, moves on by 8
    // and wraps at 4096, so 4088 is followed by 0 and the oldest of the 512 entries is
    // overwritten.
    context.text +=
        "def add_keyboard_value(key_down: Bool, key: U8) {\n"
        "    let value = U16 key_down | (U16 key) << 8\n"
        "    var index = load(<U16>, #SIMULATION_KEYBOARD_CHARACTER + 4098)\n"
        "    store(#SIMULATION_KEYBOARD_CHARACTER + index, value)\n"
        "    store(#SIMULATION_KEYBOARD_CHARACTER + 4098, (index + 8) % 4096)\n"
        "\n"
        "}\n";
    context.text += "def get_last_time() Int { return Int .time_component_last }\n";
}

// A linear search that returns the first match, or null when the id is gone. The pointer refers
// into the vector, so it is good only while the list is unchanged.
const Component* find_by_permanent_id(const std::vector<Component>& components, PermanentId permanent_id) {
    for (const Component& component : components) {
        if (component.permanent_id == permanent_id) return &component;
    }
    return nullptr;
}

// The positions of the components a script may reach: the load ports, the level's own components and the
// RAMs with a buffer. The accessors walk these few, in list order, rather than the whole list each.
std::vector<size_t> reachable_positions(const std::vector<Component>& components) {
    std::vector<size_t> positions{};
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& component = components[i];
        // Load ports are taken even when they are not the level's own, because add_load_ports
        // declares a variable for every one of them. Positions are pushed in ascending order,
        // which is what keeps list order in the generated tests.
        if (component.is_immutable || is_load_port(component) || is_script_ram(component)) positions.push_back(i);
    }
    return positions;
}

void add_screen_connections(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                            CodeGenContext& context) {
    context.text += "def get_screen_connection(screen_name: String) String {\n";
    for (size_t position : reachable) {
        const Component& screen = components[position];
        if (screen.kind != com_screen || !is_labelled_level_component(screen)) continue;
        // A screen linked to nothing has no component to name.
        if (screen.linked_components.empty()) continue;
        // The search runs over the whole list, not the reachable positions, since a screen may
        // show a component that scripts cannot reach themselves. Only the first link is used, and
        // a link to an id that is no longer present produces no test.
        const Component* shown = find_by_permanent_id(components, screen.linked_components.front().permanent_id);
        if (shown == nullptr) continue;
        context.text += "    if screen_name == " + string_literal(screen.user_label) + " { return " +
                        string_literal(shown->user_label) + " }\n";
    }
    context.text += "}\n";
}

// A probe's value comes from the state area: level scripts run outside the cycle loop's variables.
std::string probe_value(const Component& probe) {
    // An unconnected probe yields the text "0", not "", so it still gets a line in get_memory and
    // reads as zero.
    if (probe.inputs.empty() || probe.inputs.front().index == NO_ALLOC) return "0";
    CodeGenContext state_reads{};
    // The refresh setting makes input() give a read from the state area instead of a variable
    // name. The context is a local one, so the real context's pass and text stay untouched.
    state_reads.refresh_pass = true;
    return "Int (U64 " + input(probe, 0, probe.word_size, false, state_reads) + ")";
}

std::string probe_memory_value(const Component& probe) {
    // The address text comes ready made with the link; without a link or an address the probe
    // reads as zero.
    if (probe.linked_indexes.empty() || probe.linked_indexes.front().sim_address.empty()) return "0";
    return "Int (U64 " + probe.linked_indexes.front().sim_address + ")";
}

// The value text of get_memory; "" for kinds that keep no value a script reads.
std::string memory_value(const Component& component) {
    const ComponentKind kind = component.kind;
    if (kind == com_delay_line_word) {
        // The word is loaded at its own width, then widened through U64 before becoming an Int, so
        // an 8-bit 0xFF reads as 255 and not as -1.
        return "Int (U64 load(<U" + decimal(component.word_size.amount) + ">, #SIMULATION_STATE + " +
               state_index_text(component.memory.index) + "))";
    }
    if (kind == com_counter || kind == com_register_word) {
        return "Int (U64 " + load_memory_word(component, component.word_size) + ")";
    }
    if (kind == com_probe_wire_bit || kind == com_probe_wire_word) return probe_value(component);
    if (kind == com_probe_memory_bit || kind == com_probe_memory_word) return probe_memory_value(component);
    return "";
}

void add_memory_values(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                       CodeGenContext& context) {
    context.text += "def get_memory(label: String) Int { \n";
    for (size_t position : reachable) {
        const Component& component = components[position];
        if (component.is_late_version || !component.is_immutable) continue;
        const std::string value = memory_value(component);
        // An empty text means the kind is not readable, so no test is written for it; a new
        // readable kind needs only a case in memory_value.
        if (value.empty()) continue;
        context.text += "    if label == " + string_literal(component.user_label) + " { return " + value + " }\n";
    }
    context.text += "}\n";
}

void add_load_ports(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                    CodeGenContext& context) {
    for (size_t i : reachable) {
        // The variable is named after the component's position in the list, so the port at
        // position 7 gets load_port_7. Code that fills these variables has to number them from the
        // same list. Unlabelled ports and ports that are not the level's own get a variable too,
        // but no line in the function below.
        if (is_load_port(components[i])) context.text += "var load_port_" + decimal(int64_t(i)) + " = 0\n";
    }
    context.text += "def get_load_port_input(label: String) Int { \n";
    for (size_t i : reachable) {
        const Component& port = components[i];
        if (!is_load_port(port) || !is_labelled_level_component(port)) continue;
        context.text += "    if label == " + string_literal(port.user_label) + " { return .load_port_" +
                        decimal(int64_t(i)) + " }\n";
    }
    context.text += "}\n";
}

// Settings are words of 8 bytes starting at the screen's state offset. The clamp happens in the
// generated code: index 9 becomes 7 and reads byte 56, index -1 becomes 0 and reads byte 0, so a
// script cannot read past the screen's own words.
void add_screen_settings(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                         CodeGenContext& context) {
    context.text += "def get_screen_settings(label: String, index: Int) Int { \n";
    for (size_t position : reachable) {
        const Component& screen = components[position];
        if (screen.kind != com_screen || !is_labelled_level_component(screen)) continue;
        // The index is kept to the screen's eight words at both ends.
        context.text += "    if label == " + string_literal(screen.user_label) +
                        " { return load(<Int>, #SIMULATION_STATE + Int (" + state_index_text(screen.memory.index) +
                        " + min(7, max(0, index)) * 8)) }\n";
    }
    context.text += "}\n";
}

void add_outputs(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                 CodeGenContext& context) {
    context.text += "def get_output(user_label: String, index: Int) Int { \n";
    for (size_t position : reachable) {
        const Component& component = components[position];
        if (!is_labelled_level_component(component) || component.kind == com_custom) continue;
        for (size_t j = 0; j < component.outputs.size(); ++j) {
            // The width can differ from pin to pin, so it is looked up for each output and written
            // into the load.
            const int64_t width = get_output_word_size(component.kind, uint16_t(j), component.word_size).amount;
            if (width < 1) continue;  // a pin without width carries nothing a script could read
            context.text += "    if user_label == " + string_literal(component.user_label) +
                            " && index == " + decimal(int64_t(j)) + " { return Int (U64 load(<U" + decimal(width) +
                            ">, #SIMULATION_STATE + " + state_index_text(component.memory.replay_index) + ")) }\n";
        }
    }
    context.text += "}\n";
}

// Words outside the RAM's buffer read as 0 and are not written.
std::string word_fits(const std::string& address, const std::string& word, const Component& ram) {
    // The size is rounded up to whole bytes. With a 256-byte RAM and a 16-bit word the limit is
    // 256 - 2 = 254, so address 254 passes and 255 does not. A word larger than the buffer makes
    // the limit negative, and then no address passes.
    return address + " >= 0 && " + address + " <= " + decimal(ram.buffer.size.amount) + " - (size(" + word +
           ") + 7) / 8";
}

void add_ram_reads(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                   CodeGenContext& context) {
    context.text += "def get_ram_value(label: String, address: Int, size: @Size) @Size {\n";
    for (size_t position : reachable) {
        const Component& ram = components[position];
        if (!is_script_ram(ram)) continue;
        const std::string id = to_text(ram.permanent_id);
        std::string place = "#DATA_" + id + " + address";
        if (!is_little_endian(ram)) {
            // A RAM that is not little endian is addressed from the end of its buffer. With 256
            // bytes and a 16-bit word, address 0 reads at 254 and address 254 reads at 0.
            place = "#DATA_" + id + " + (" + decimal(ram.buffer.size.amount) + " - ((size(size) + 7) / 8)) - address";
        }
        // The size argument serves only for its type: size & 0 is a zero of that type, and the
        // same type sets the width of the load.
        context.text += "    if label == " + string_literal(ram.user_label, '\'') + " { if !(" +
                        word_fits("address", "size", ram) + ") { return size & 0 } return load(type_of(size), " +
                        place + ") } \n";
    }
    context.text += "}\n";
}

void add_ram_writes(const std::vector<Component>& components, const std::vector<size_t>& reachable,
                    CodeGenContext& context) {
    context.text += "def set_ram_value(label: String, offset: Int, value: @Type) {\n";
    for (size_t position : reachable) {
        const Component& ram = components[position];
        if (!is_script_ram(ram)) continue;
        const std::string id = to_text(ram.permanent_id);
        std::string place = "#DATA_" + id + " + offset";
        if (!is_little_endian(ram)) {
            // The same mirrored place as in add_ram_reads, with the terms in another order: 256
            // bytes, offset 10 and a 16-bit value give 244. The two formulas must change together,
            // or a script would read back something other than it wrote.
            place = "#DATA_" + id + " + " + decimal(ram.buffer.size.amount) + " - offset - (size(value) + 7) / 8";
        }
        // This line does not return after a match, so a write reaches every RAM with the label,
        // while get_ram_value stops at the first.
        context.text += "    if label == " + string_literal(ram.user_label, '\'') + " { if " +
                        word_fits("offset", "value", ram) + " { store(" + place + ", value) } }\n";
    }
    context.text += "}\n";
}

}  // namespace

void add_script_accessors(const std::vector<Component>& components, CodeGenContext& context) {
    // The positions index into components, so the list must not change until the last helper has
    // run.
    const std::vector<size_t> reachable = reachable_positions(components);
    add_keyboard_feeder(context);
    add_screen_connections(components, reachable, context);
    add_memory_values(components, reachable, context);
    add_load_ports(components, reachable, context);
    add_screen_settings(components, reachable, context);
    add_outputs(components, reachable, context);
    add_ram_reads(components, reachable, context);
    add_ram_writes(components, reachable, context);
}

}  // namespace korvella
