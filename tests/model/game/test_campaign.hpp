// test_campaign: a small campaign of our own, written by the tests into a
// scratch folder with the board's operations and the schematic writer: a map
// of three level gates in a chain and three levels, each with its description,
// labels, reference circuit (whose level inputs and outputs are fixed
// components) and level script:
// - "inverter": combinational, 8 tests, the output is the inverted input;
// - "latch": sequential, 20 cycles a test, after "inverter", with a hint page;
// - "adder_isa": an instruction-set test after "latch", whose program memory
//   takes each test's program ("0.asm", "1.asm", else its own "new_program.asm").
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "model/board/board_fixture.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/board/schematics.hpp"
#include "model/campaigns/campaign_fixture.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella::game_test {

inline const std::string INVERTER = "inverter";
inline const std::string LATCH = "latch";
inline const std::string ADDER_ISA = "adder_isa";

// Permanent ids of the fixed components of the reference circuits.
inline constexpr PermanentId INVERTER_INPUT{11};
inline constexpr PermanentId INVERTER_OUTPUT{12};
inline constexpr PermanentId LATCH_INPUT{21};
inline constexpr PermanentId LATCH_OUTPUT{22};
inline constexpr PermanentId PROGRAM_MEMORY{31};
inline constexpr PermanentId PROGRAM_PORT{32};
inline constexpr PermanentId PROGRAM_COUNTER{33};
inline constexpr PermanentId PROGRAM_ENABLE{34};
inline constexpr PermanentId PROGRAM_OUTPUT{35};

inline constexpr const char* PROGRAM_LABEL = "Program";
inline constexpr int64_t INVERTER_TESTS = 8;
// A program's first byte is its opcode, the second its operand.
inline constexpr const char* ADDER_ISA_SPEC = "[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n";
inline constexpr const char* DEFAULT_PROGRAM = "put 5\n";
inline constexpr const char* TEST_0_PROGRAM = "put 7\n";
inline constexpr const char* TEST_1_PROGRAM = "put 9\n";

// Where a component's pins lie on the board.
inline Point input_point(const Component& component, size_t pin) {
    return get_position(component.position, get_builtin_prototype(component.kind).early_input_pins.at(pin),
                        component.rotation);
}
inline Point output_point(const Component& component, size_t pin) {
    return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(pin),
                        component.rotation);
}

// A wire from an output pin to an input pin; a teleport wire, so that it crosses nothing on its way. A file
// keeps the cells of a wire, so wires of circuits that are saved take a route instead.
inline void connect(Schematic& schematic, int64_t from, size_t output, int64_t to, size_t input) {
    const Point start = output_point(schematic.components.at(size_t(from)), output);
    const Point end = input_point(schematic.components.at(size_t(to)), input);
    board_test::add_plain_wire(schematic, teleport_path(start, end));
}

// Along y first, then x; the caller places the parts so that the route crosses none of them.
inline void route(Schematic& schematic, int64_t from, size_t output, int64_t to, size_t input) {
    const Point start = output_point(schematic.components.at(size_t(from)), output);
    const Point end = input_point(schematic.components.at(size_t(to)), input);
    board_test::add_plain_wire(schematic, board_test::path_through({start, {start.x, end.y}, end}));
}

inline int64_t place_fixed(Schematic& schematic, NewComponent component) {
    component.is_immutable = true;
    return board_add_component(schematic, component);
}

inline void write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cycle speed the circuits keep: as fast as the simulation goes.
inline constexpr uint64_t FAST_CYCLE_SPEED = std::numeric_limits<uint64_t>::max();

inline void write_circuit(const std::string& path, const Schematic& schematic) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    save_state(path, schematic, 1, 0, "", FAST_CYCLE_SPEED, ss_never_uploaded);
}

// One input bit at (-6, 0) whose pin is (-5, 0) and one output bit at (4, 0) whose pin is (3, 0).
inline Schematic one_bit_reference(PermanentId input, const std::string& input_label, PermanentId output,
                                   const std::string& output_label, int16_t size) {
    Schematic schematic = board_test::empty_schematic(size);
    place_fixed(schematic,
                {.kind = com_level_input_1_pin, .position = {-6, 0}, .permanent_id = input, .user_label = input_label});
    place_fixed(
        schematic,
        {.kind = com_level_output_1_pin, .position = {4, 0}, .permanent_id = output, .user_label = output_label});
    return schematic;
}

// The program memory reads its bytes one a cycle through the load port stacked on it, whose address is a
// counter; the byte read is the level's output.
inline Schematic program_reference() {
    Schematic schematic = board_test::empty_schematic(64);
    place_fixed(schematic, {.kind = com_ram,
                            .buffer_info = {bytes(256), true, ini_assembler, 0},
                            .position = {0, 20},
                            .permanent_id = PROGRAM_MEMORY,
                            .user_label = PROGRAM_LABEL,
                            .custom_string = "new_program.asm",
                            .word_size = bits(8),
                            .settings = {0, 0, 0}});
    const int64_t port = place_fixed(
        schematic, {.kind = com_load_port, .position = {0, 11}, .permanent_id = PROGRAM_PORT, .word_size = bits(8)});
    const int64_t counter = place_fixed(
        schematic,
        {.kind = com_counter, .position = {-22, 11}, .permanent_id = PROGRAM_COUNTER, .word_size = bits(32)});
    const int64_t enable =
        place_fixed(schematic, {.kind = com_on, .position = {-19, 7}, .permanent_id = PROGRAM_ENABLE});
    const int64_t output = place_fixed(schematic, {.kind = com_level_output_word,
                                                   .position = {22, 10},
                                                   .permanent_id = PROGRAM_OUTPUT,
                                                   .user_label = "out",
                                                   .word_size = bits(8)});
    route(schematic, enable, 0, port, 0);
    route(schematic, counter, 0, port, 1);
    route(schematic, port, 0, output, 0);
    return schematic;
}

inline const char* const INVERTER_META =
    "title = `Inverter`\n"
    "kind = combinational\n"
    "size = 16\n"
    "tests = 8\n"
    "max_gate = 100 max_delay = 100\n"
    "unlocks_components = [com_xor_bit, com_xnor_bit]\n"
    "components_available = {com_not_bit: 4}\n"
    "copy_solution_to_level = [\"latch\", \"adder_isa\"]\n";

// Each test checks one cycle: the output must differ from the input.
inline const char* const INVERTER_SCRIPT =
    "def get_input(cycle: Int) Input {\n"
    "    return Input { x: U1 (get_test() & 1) }\n"
    "}\n"
    "\n"
    "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
    "    if output.y == input.x { return fail }\n"
    "    return win\n"
    "}\n";

inline const char* const LATCH_META =
    "title = `Latch`\n"
    "kind = sequential\n"
    "size = 16\n"
    "tests = 2\n";

// The output repeats the input of the cycle before.
inline const char* const LATCH_SCRIPT =
    "var previous = U1 0\n"
    "\n"
    "def get_input(cycle: Int) Input {\n"
    "    return Input { d: U1 random(2) }\n"
    "}\n"
    "\n"
    "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
    "    if cycle > 0 && output.q != .previous { return fail }\n"
    "    .previous = input.d\n"
    "    if cycle == 19 { return win }\n"
    "    return pass\n"
    "}\n";

inline const char* const ADDER_ISA_META =
    "title = `Adder instructions`\n"
    "kind = isa_test\n"
    "size = 64\n"
    "tests = 2\n"
    "test_assembly_component = `Program`\n";

inline const char* const ADDER_ISA_SCRIPT =
    "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
    "    if cycle == 3 { return win }\n"
    "    return pass\n"
    "}\n";

inline void write_level(const std::string& folder, const std::string& meta, const Schematic& reference,
                        const std::string& script) {
    write_text(folder + "/meta.txt", meta);
    write_text(folder + "/label.txt", "{\"x\": \"Input\", \"y\": \"Output\"}\n");
    write_circuit(folder + "/circuit.data", reference);
    write_text(folder + "/test.si", script);
}

inline void write_test_campaign(const std::string& folder) {
    campaign_test::CampaignMap map{};
    map.gate(INVERTER, {0, 0});
    map.gate(LATCH, {20, 0});
    map.gate(ADDER_ISA, {40, 0});
    map.wire({{4, 0}, {16, 0}});
    map.wire({{24, 0}, {36, 0}});
    write_circuit(folder + "/main/circuit.data", map.map);

    write_level(folder + "/" + INVERTER, INVERTER_META,
                one_bit_reference(INVERTER_INPUT, "x", INVERTER_OUTPUT, "y", 16), INVERTER_SCRIPT);
    write_level(folder + "/" + LATCH, LATCH_META, one_bit_reference(LATCH_INPUT, "d", LATCH_OUTPUT, "q", 16),
                LATCH_SCRIPT);
    write_text(folder + "/" + LATCH + "/hint_0.txt", "[text id=\"hint\"]\n");
    const std::string adder = folder + "/" + ADDER_ISA;
    write_level(adder, ADDER_ISA_META, program_reference(), ADDER_ISA_SCRIPT);
    write_text(adder + "/default.isa", ADDER_ISA_SPEC);
    write_text(adder + "/new_program.asm", DEFAULT_PROGRAM);
    write_text(adder + "/0.asm", TEST_0_PROGRAM);
    write_text(adder + "/1.asm", TEST_1_PROGRAM);
}

// The player's solution of "inverter": NOT gates in a chain between the level's input and output (one is
// right, two are wrong, three are right but cost more).
inline void place_inverter_solution(Schematic& schematic, int64_t input, int64_t output, int64_t gates = 1) {
    int64_t previous = input;
    for (int64_t i = 0; i < gates; ++i) {
        const Point at{int16_t(-2 + 4 * i), int16_t(4 + 3 * i)};
        const int64_t gate = board_add_component(schematic, {.kind = com_not_bit, .position = at});
        connect(schematic, previous, 0, gate, 0);
        previous = gate;
    }
    connect(schematic, previous, 0, output, 0);
}

}  // namespace korvella::game_test
