/*
 * Writes the parts of the program text that depend on little of the circuit: area addresses,
 * enumerations with their accessors, and the queries with scores and counts filled in as
 * constants. The C++ enumerations are spelled out through to_text, so that both sides number their
 * commands and settings alike. is_countable_kind decides which kinds appear in ComponentType and
 * which components are counted, and the two uses must agree.
 */
#include "model/simulation/program/program_header.hpp"

#include <cstdint>
#include <string>

#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// The address goes into the text as a plain decimal number. The text therefore holds only for
// these very areas: once one is moved or freed, the program's pointer no longer leads to it.
std::string address_text(const uint8_t* area) { return std::to_string(reinterpret_cast<uintptr_t>(area)); }

// Joins the names of the values 0 to count - 1 in order, so the enumeration must be numbered from
// 0 without gaps. With a count of 3 the result has the form "a, b, c".
template <typename Enum>
std::string enum_names(int count) {
    std::string names;
    for (int value = 0; value < count; ++value) {
        if (value > 0) names += ", ";
        names += to_text(Enum(value));
    }
    return names;
}

struct KindCounts {
    std::vector<int64_t> by_kind = std::vector<int64_t>(COMPONENT_KIND_COUNT, 0);
    int64_t total = 0;
};

KindCounts count_components(const std::vector<Component>& components) {
    KindCounts counts;
    for (const Component& component : components) {
        // A late version is left out, so it adds nothing to the counts. The kind test also keeps
        // the index into by_kind inside the vector.
        if (component.is_late_version || !is_countable_kind(component.kind)) continue;
        counts.by_kind[component.kind] += 1;
        counts.total += 1;
    }
    return counts;
}

}  // namespace

bool is_countable_kind(ComponentKind kind) {
    // The range test has to stand before the table access, since a kind at or past
    // COMPONENT_KIND_COUNT has no entry in PROTOTYPES.
    return kind != com_none && kind < COMPONENT_KIND_COUNT && PROTOTYPES[kind].size_kind != sk_none;
}

void add_program_header(const SharedAreas& areas, CodeGenContext& context) {
    std::string& text = context.text;
    text += "\n";
    text += "var commands                          = Ptr " + address_text(areas.simulation_commands) + "\n";
    text += "var settings                          = Ptr " + address_text(areas.simulation_settings) + "\n";
    text += "var input_replay                      = [U64] " + address_text(areas.simulation_input_replay) + "\n";
    text += "var output_history_pins               = Ptr " + address_text(areas.simulation_output_history_pins) + "\n";
    text += "var error_buffer                      = Ptr " + address_text(areas.simulation_error_buffer) + "\n";
    text += "var ui_buffer                         = Ptr " + address_text(areas.simulation_ui_buffer) + "\n";
    text += "var ctl_input_replay_reset            = [U64] " + address_text(areas.ctl_input_replay_reset) + "\n";
    text += "\n";
    text += "const #SIMULATION_STATE               = Ptr " + address_text(areas.simulation_state) + "\n";
    text += "const #SIMULATION_KEYBOARD_CHARACTER  = Ptr " + address_text(areas.simulation_keyboard_character) + "\n";
    text += "const #SIMULATION_KEYBOARD_COORDINATE = Ptr " + address_text(areas.simulation_keyboard_coordinate) + "\n";
    text += "const #SIMULATION_PUSH_BUTTON         = Ptr " + address_text(areas.simulation_push_button) + "\n";
    text += "\n";
    // The counts 4, 7 and 15 are written by hand. A new enumerator in C++ reaches the program only
    // when its count here is raised too. The accessors below take the position times 8 as a byte
    // offset, so entry 2 is read at byte 16.
    text += "type SimCommand Enum[" + enum_names<SimCommand>(4) + "]\n";
    text += "type CommandIndex Enum[" + enum_names<CommandIndex>(7) + "]\n";
    text += "type StateIndex Enum[" + enum_names<StateIndex>(15) + "]\n";
    text +=
        "\n"
        "def get_command(idx: CommandIndex) U64 {\n"
        "    return load(<U64>, .commands + (Int idx) * 8)\n"
        "}\n"
        "\n"
        "def get_setting(idx: StateIndex) U64 {\n"
        "    return load(<U64>, .settings + (Int idx) * 8)\n"
        "}\n"
        "\n"
        "def set_setting(idx: StateIndex, value: U64) {\n"
        "    store(.settings + (Int idx) * 8, value)\n"
        "}\n"
        "\n";
}

// The order ranks the results: max in the reset section and in mode_run compares them as numbers,
// so a fail outranks a win and a win outranks a pass.
void add_test_result_type(CodeGenContext& context) { context.text += "type TestResult Enum[pass, win, fail]\n\n"; }

void add_level_queries(const std::vector<Component>& components, int64_t gates, int64_t delay,
                       CodeGenContext& context) {
    const KindCounts counts = count_components(components);
    std::string names;
    std::string numbers;
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) {
        // Names and numbers skip the same kinds in the same loop, so a position in ComponentType
        // is also the position in #COUNTS. If only kinds 1 and 3 were countable, kind 3 would
        // stand at position 1 in both lists.
        if (!is_countable_kind(ComponentKind(kind))) continue;
        if (!names.empty()) {
            names += ", ";
            numbers += ", ";
        }
        names += to_text(ComponentKind(kind));
        numbers += std::to_string(counts.by_kind[size_t(kind)]);
    }
    std::string& text = context.text;
    text += "type ComponentType Enum[" + names + "]\n";
    text += "\n";
    text += "def get_cycle() Int { return .cycle }\n";
    text += "def get_test() Int { return Int get_command(ctl_test) }\n";
    // The scores and counts are constants in the text, so a changed circuit needs the text written
    // again.
    text += "def get_gate_score() Int { return " + std::to_string(gates) + "}\n";
    text += "def get_delay_score() Int { return " + std::to_string(delay) + " }\n";
    text += "def get_component_count() Int { return " + std::to_string(counts.total) + " }\n";
    text += "def get_component_count(component_type: ComponentType) Int {\n";
    text += "    const #COUNTS = [" + numbers + "]\n";
    text += "    return #COUNTS[Int component_type]\n";
    text += "}\n";
    text += "\n";
}

}  // namespace korvella
