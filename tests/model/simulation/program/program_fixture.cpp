/*
 * Builds the inputs that the program tests share and checks the text generated from them. Small
 * builders make allocations, values, components and a sample circuit, while generate turns a level
 * into program text and has compile_error run the real compiler on it. expect_golden then compares
 * such text with a stored file, or rewrites the file on request. Addresses and numbers are fixed,
 * so that equal inputs can give equal text in every run.
 */
#include "program_fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/host/simlang_loader.hpp"

namespace korvella::test {

namespace {

// Turns a plain number into a pointer without any memory behind it; it may be passed on or printed
// but not read through.
uint8_t* fixed_address(uint64_t address) { return reinterpret_cast<uint8_t*>(address); }

// A file that can't be opened gives an empty string, which expect_golden relies on. Binary mode
// keeps line endings as stored.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

// The fields are filled by position, so the addresses must stay in the order SharedAreas declares
// them.
SharedAreas fixed_areas() {
    return {fixed_address(0x100000000), fixed_address(0x200000000), fixed_address(0x200001000),
            fixed_address(0x200002000), fixed_address(0x200004000), fixed_address(0x200005000),
            fixed_address(0x200006000), fixed_address(0x200300000), fixed_address(0x200302000),
            fixed_address(0x200304000), fixed_address(0x200306000)};
}

std::string compile_error(const std::string& text) {
    load_compiler(SIMLANG_LIBRARY_PATH);
    // Created once, on the first call and after the compiler library is loaded, then reused by
    // later calls. An empty result means the text compiled.
    static const std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    return compile_simulation(text, runtime->table).error;
}

void expect_golden(const std::string& name, const std::string& text) {
    const std::string path = std::string(PROGRAM_GOLDEN_DIR) + "/" + name + ".si";
    const char* update = std::getenv("KORVELLA_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the file. Nothing is compared then, so the test passes on
    // whatever text it was given.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    const std::string expected = read_file(path);
    // Reports a missing or empty file with its path instead of a long text difference. The
    // assertion leaves this function only; the calling test goes on.
    ASSERT_FALSE(expected.empty()) << "no golden text at " << path;
    EXPECT_EQ(text, expected) << "golden " << name << " differs";
}

Level test_level(const std::string& level_id, LevelKind kind, int64_t cycle_past_fail) {
    Level level;
    level.level_id = level_id;
    level.kind = kind;
    level.cycle_past_fail = cycle_past_fail;
    return level;
}

Allocation take_slot(Slots& slots, int64_t bytes, bool can_be_z) {
    // A Z flag takes the byte just before the value. With next at 300, 8 bytes and a flag give
    // index 301 and leave next at 309.
    if (can_be_z) slots.next += 1;
    Allocation allocation{slots.next, Bytes{bytes}, can_be_z};
    slots.next += bytes;
    return allocation;
}

ValueStructure value_at(const Allocation& allocation, int64_t word_size, WireCompKind kind) {
    ValueStructure value;
    value.kind = kind;
    value.index = allocation;
    // The same slot as the value means no separate replay store; a test that wants one sets
    // another index afterwards.
    value.replay_index = allocation;
    value.word_size = Bits{word_size};
    value.input_count = 1;
    return value;
}

Component ram(int64_t permanent_id, int64_t size, bool little_endian, InitialDataKind init, int64_t data) {
    Component component;
    component.kind = com_ram;
    component.permanent_id = PermanentId{permanent_id};
    component.word_size = Bits{8};
    // The three addresses lie 0x100000 apart, so a size up to that doesn't reach the next one.
    // buffer_info repeats size, byte order and initial data, and the two must be changed together.
    component.buffer = {Bytes{size}, little_endian, data, data + 0x100000, data + 0x200000, init, 0};
    component.buffer_info = {Bytes{size}, little_endian, init, 0};
    return component;
}

Component level_part(ComponentKind kind, const std::string& label, int64_t word_size) {
    Component component;
    component.kind = kind;
    component.user_label = label;
    component.word_size = Bits{word_size};
    component.is_immutable = true;
    return component;
}

std::string generate(const Level& level, const std::vector<Component>& components,
                     const std::vector<int64_t>& solve_order, const std::string& level_source,
                     int64_t max_value_index) {
    const GeneratedSource source = generate_source(fixed_areas(), "campaign", level, components, solve_order,
                                                   max_value_index, 12, 34, level_source);
    // Neither check stops the function, so the text is returned for comparison even when
    // generating or compiling failed.
    EXPECT_EQ(source.error, "");
    EXPECT_EQ(compile_error(source.text), "");
    return source.text;
}

ordering_test::Circuit two_drivers_on_one_bus() {
    using namespace ordering_test;
    Circuit circuit;
    const int64_t on = add(circuit, com_on, Point{0, 0});
    const int64_t a = add(circuit, com_level_input_word, Point{0, 10});
    const int64_t b = add(circuit, com_level_input_word, Point{0, 20});
    const int64_t first = add(circuit, com_switch_word, Point{10, 10});
    const int64_t second = add(circuit, com_switch_word, Point{10, 20});
    const int64_t out = add(circuit, com_level_output_word, Point{30, 10});
    circuit.components[size_t(a)].user_label = "a";
    circuit.components[size_t(b)].user_label = "b";
    // Moves b to input 1, as a keeps the default start.
    circuit.components[size_t(b)].global_input_start = 1;
    circuit.components[size_t(out)].user_label = "out";
    // One com_on feeds input 0 of both switches, so they are driven alike. Linking both outputs to
    // the same input of out is what joins them into one bus.
    link(circuit, on, 0, first, 0);
    link(circuit, on, 0, second, 0);
    link(circuit, a, 0, first, 1);
    link(circuit, b, 0, second, 1);
    link(circuit, first, 0, out, 0);
    link(circuit, second, 0, out, 0);
    return circuit;
}

}  // namespace korvella::test
