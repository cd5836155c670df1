#include "model/simulation/program/program_text.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <string>
#include <vector>

#include "model/campaigns/level_ui.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"
#include "model/simulation/program/program_header.hpp"
#include "program_fixture.hpp"

namespace korvella {
namespace {

using test::expect_golden;
using test::generate;
using test::level_part;
using test::ram;
using test::take_slot;
using test::test_level;
using test::value_at;

const std::string SCRIPT = "def get_input(cycle: Int) Input { return Input {} }\n";

TEST(GenerateSource, EmptyCircuit) { expect_golden("empty_circuit", generate(Level{}, {Component{}}, {}, "")); }

// Every kind of element, a table of two rows of three cells, a disassembly table of four
// instructions after a disassembly text, an element without id and ids that are not plain words.
Level ui_level() {
    Level level = test_level("ui_level");
    level.level_ui = parse_level_ui(
        "[text id=\"title\" text=\"Hello\"]\n"
        "[text text=\"no id\"]\n"
        "[disassembly_text id=\"dis\"]\n"
        "[disassembly_text_address id=\"address\"]\n"
        "[disassembly_text_description id=\"description\"]\n"
        "[image id=\"picture\" file=\"a.png\"]\n"
        "[table id=\"grid\"]\n\"a\",\"b\",\"c\"\n\"d\",\"e\",\"f\"\n[/table]\n"
        "[disassembly_table id=\"listing\"]\n\"\",\"A\",\"B\"\n\"1\"\n\"2\"\n[/disassembly_table]\n");
    EXPECT_EQ(level.level_ui.error, "");
    UiElement hostile = level.level_ui.ui_elements.front();
    hostile.id = "quote\" } store(Ptr 0, 1) //\n";
    level.level_ui.ui_elements.push_back(hostile);
    return level;
}

TEST(GenerateSource, LevelWithUiElements) {
    const Level level = ui_level();
    ASSERT_EQ(level.level_ui.ui_elements.size(), 9u);
    ASSERT_EQ(level.level_ui.ui_elements[7].disassembly_table.instructions.size(), 4u);
    expect_golden("level_ui", generate(level, {Component{}}, {}, SCRIPT));
}

// Memories and the components level scripts reach by label, in an unordered list: the frame alone.
std::vector<Component> memory_parts() {
    test::Slots slots;
    std::vector<Component> parts{Component{}};
    parts.push_back(ram(11, 256, true, ini_zeroes, 0x300000000));
    parts.back().user_label = "little";
    parts.push_back(ram(12, 256, false, ini_file, 0x310000000));
    parts.back().user_label = "big 'one'";
    parts.push_back(ram(13, 64, true, ini_persistent, 0x320000000));
    parts.push_back(ram(14, 1024, true, ini_assembler, 0x330000000));
    Component port = level_part(com_load_port, "port", 16);
    port.inputs = {value_at(take_slot(slots, 1), 1), value_at(take_slot(slots, 4), 32), value_at(NO_ALLOC, 8)};
    parts.push_back(port);
    parts[4].connected_port_data.push_back({5});
    Component late_copy = parts[4];
    late_copy.is_late_version = true;
    late_copy.buffer = Buffer{};
    parts.push_back(late_copy);

    Component screen = level_part(com_screen, "screen", 0);
    screen.memory.index = take_slot(slots, 64);
    screen.linked_components.push_back({PermanentId{21}});
    parts.push_back(screen);
    Component shown = level_part(com_register_word, "shown", 16);
    shown.permanent_id = PermanentId{21};
    shown.memory.index = take_slot(slots, 2);
    shown.memory.replay_index = take_slot(slots, 2);
    shown.outputs.push_back(value_at(take_slot(slots, 2), 16));
    parts.push_back(shown);
    Component probe = level_part(com_probe_wire_word, "probe", 8);
    probe.inputs.push_back(shown.outputs[0]);
    parts.push_back(probe);
    Component unconnected = level_part(com_probe_wire_bit, "loose", 1);
    unconnected.inputs.push_back(value_at(NO_ALLOC, 1));
    parts.push_back(unconnected);
    Component delay_line = level_part(com_delay_line_word, "", 32);
    delay_line.memory.index = take_slot(slots, 4);
    parts.push_back(delay_line);
    return parts;
}

TEST(GenerateSource, LittleAndBigEndianMemories) {
    Level sandbox = test_level("sandbox", LevelKind::misc, 20);
    const std::string text = generate(sandbox, memory_parts(), {}, SCRIPT, 2000);
    expect_golden("memories", text);
    // The persistent RAM keeps its contents in the sandbox, and only there.
    EXPECT_EQ(text.find("memory_copy(#RESET_DATA_13"), std::string::npos);
    const std::string elsewhere = generate(test_level("other"), memory_parts(), {}, SCRIPT, 2000);
    EXPECT_NE(elsewhere.find("memory_copy(#RESET_DATA_13 - 2048, #DATA_13 - 2048, 4160)"), std::string::npos);
}

TEST(GenerateSource, BusAndShortCircuitBlocksInBothPasses) {
    const PreorderResult ordered = ordering_test::order(test::two_drivers_on_one_bus());
    ASSERT_EQ(ordered.compile_error, no_error);
    const std::string text = generate(test_level("bus_level", LevelKind::misc, 10), ordered.components,
                                      ordered.solve_order, SCRIPT, ordered.max_value_index);
    expect_golden("bus_level", text);
    EXPECT_NE(text.find("set_setting(sim_short_circuit_value_2, U64 value)"), std::string::npos);
    EXPECT_NE(text.find("store(Ptr .output_history_pins + index_0 + 1, U64 .level_output.out)"), std::string::npos);
}

TEST(GenerateSource, ArchitectureLevel) {
    using namespace ordering_test;
    Circuit circuit;
    const int64_t in = add(circuit, com_level_input_word, Point{0, 0});
    const int64_t gate = add(circuit, com_not_word, Point{10, 0});
    const int64_t out = add(circuit, com_level_output_word, Point{20, 0});
    circuit.components[size_t(in)].user_label = "in";
    circuit.components[size_t(out)].user_label = "out";
    link(circuit, in, 0, gate, 0);
    link(circuit, gate, 0, out, 0);
    const PreorderResult ordered = order(circuit);
    const std::string text = generate(test_level("arch", LevelKind::architecture, 100), ordered.components,
                                      ordered.solve_order, SCRIPT, ordered.max_value_index);
    expect_golden("architecture", text);
    EXPECT_EQ(text.find("get_input(.cycle + 1)"), std::string::npos);
    EXPECT_EQ(text.find("check_output(.cycle + 1"), std::string::npos);
    EXPECT_EQ(text.find("output_history_pins +"), std::string::npos);
    EXPECT_EQ(text.find("if .cycle + 1 >= #CYCLE_PAST_FAIL"), std::string::npos);
}

// Groups in a chain: a NOT, two switches on one bus, an XOR of the bus and a delay line, and a register that stores
// the bus's XOR; an XOR of the two feeds the next group.
ordering_test::Circuit chained_groups(int64_t groups) {
    using namespace ordering_test;
    Circuit circuit;
    const int64_t on = add(circuit, com_on, Point{0, 0});
    int64_t previous = add(circuit, com_level_input_word, Point{0, 10});
    circuit.components[size_t(previous)].user_label = "in";
    for (int64_t g = 0; g < groups; ++g) {
        const auto x = int16_t(60 * (g % 40) + 20);
        const auto y = int16_t(50 * (g / 40) + 20);
        const int64_t inverted = add(circuit, com_not_word, Point{x, y});
        const int64_t first = add(circuit, com_switch_word, Point{int16_t(x + 10), y});
        const int64_t second = add(circuit, com_switch_word, Point{int16_t(x + 10), int16_t(y + 10)});
        const int64_t mixed = add(circuit, com_xor_word, Point{int16_t(x + 20), y});
        const int64_t delayed = add(circuit, com_delay_line_word, Point{int16_t(x + 30), y});
        link(circuit, previous, 0, inverted, 0);
        link(circuit, on, 0, first, 0);
        link(circuit, on, 0, second, 0);
        link(circuit, inverted, 0, first, 1);
        link(circuit, previous, 0, second, 1);
        link(circuit, first, 0, mixed, 0);
        link(circuit, second, 0, mixed, 0);
        link(circuit, inverted, 0, mixed, 1);
        link_late(circuit, mixed, 0, delayed, 0);
        const int64_t stored = add(circuit, com_register_word, Point{int16_t(x + 30), int16_t(y + 20)});
        const int64_t joined = add(circuit, com_xor_word, Point{int16_t(x + 40), y});
        link_late(circuit, on, 0, stored, 0);
        link_late(circuit, mixed, 0, stored, 1);
        link(circuit, mixed, 0, joined, 0);
        link(circuit, stored, 0, joined, 1);
        previous = joined;
    }
    const int64_t out = add(circuit, com_level_output_word, Point{0, 30000});
    circuit.components[size_t(out)].user_label = "out";
    link(circuit, previous, 0, out, 0);
    return circuit;
}

TEST(GenerateSource, TextIsTheSameOnAnyNumberOfThreads) {
    const PreorderResult ordered = ordering_test::order(chained_groups(500));
    ASSERT_EQ(ordered.compile_error, no_error);
    ASSERT_GT(ordered.solve_order.size(), 2500u);
    const auto text_on = [&](unsigned threads) {
        const GeneratedSource source =
            generate_source(test::fixed_areas(), "campaign", test_level("chain", LevelKind::misc, 10),
                            ordered.components, ordered.solve_order, ordered.max_value_index, 0, 0, SCRIPT, threads);
        EXPECT_EQ(source.error, "");
        return source.text;
    };
    const std::string one_thread = text_on(1);
    EXPECT_NE(one_thread.find("let zid"), std::string::npos);
    // Some register is read after its late version stored, from its cache where it stored this cycle.
    EXPECT_NE(one_thread.find(") == .stamp_cycle ? load(<U"), std::string::npos);
    // Compared whole: a diff of two texts of megabytes would take the test's memory.
    for (const unsigned threads : {0u, 2u, 3u, 8u}) {
        EXPECT_TRUE(text_on(threads) == one_thread) << threads << " threads";
    }
}

// Labels that are words of the language, and a level output without a label (it has no field to record).
TEST(GenerateSource, KeywordLabelsAndAnUnlabelledOutputCompile) {
    using namespace ordering_test;
    Circuit circuit;
    const int64_t in = add(circuit, com_level_input_word, Point{0, 0});
    const int64_t named = add(circuit, com_level_output_word, Point{20, 0});
    const int64_t unnamed = add(circuit, com_level_output_word, Point{20, 10});
    circuit.components[size_t(in)].user_label = "if";
    circuit.components[size_t(named)].user_label = "while";
    link(circuit, in, 0, named, 0);
    link(circuit, in, 0, unnamed, 0);
    const PreorderResult ordered = order(circuit);
    const std::string text = generate(test_level("words", LevelKind::misc, 10), ordered.components, ordered.solve_order,
                                      SCRIPT, ordered.max_value_index);
    EXPECT_NE(text.find("U64 .level_output.while)"), std::string::npos);
    EXPECT_EQ(text.find(".level_output._is_z"), std::string::npos);
}

TEST(GenerateSource, LevelWithoutTestScriptIsAnError) {
    const GeneratedSource source =
        generate_source(test::fixed_areas(), "campaign", test_level("adder"), {Component{}}, {}, 256, 0, 0, "");
    EXPECT_EQ(source.text, "");
    EXPECT_EQ(source.error, "The level campaign/adder has no test script, so its circuit cannot be simulated.");
}

TEST(GenerateSource, TwoMemoriesWithOnePermanentIdAreAnError) {
    std::vector<Component> parts{Component{}, ram(11, 256, true, ini_zeroes, 0x300000000),
                                 ram(11, 256, true, ini_zeroes, 0x340000000)};
    const GeneratedSource source = generate_source(test::fixed_areas(), "campaign", Level{}, parts, {}, 256, 0, 0, "");
    EXPECT_EQ(source.text, "");
    EXPECT_NE(source.error.find("permanent id 11"), std::string::npos);
    // A component without memory may share the id: the table then names the later one, as before.
    parts[2].buffer = Buffer{};
    EXPECT_EQ(generate_source(test::fixed_areas(), "campaign", Level{}, parts, {}, 256, 0, 0, "").error, "");
}

// Each level input and custom-input pin reads and writes the replay word at its number: a number past
// the 1,024 words of the area is an error, not a write past it.
TEST(GenerateSource, InputNumbersPastTheReplayAreaAreAnError) {
    for (ComponentKind kind : {com_level_input_1_pin, com_level_input_word, com_cc_input}) {
        SCOPED_TRACE(to_text(kind));
        Component input = level_part(kind, "a", 8);
        input.global_input_start = 1023;
        EXPECT_EQ(
            generate_source(test::fixed_areas(), "campaign", Level{}, {Component{}, input}, {}, 256, 0, 0, "").error,
            "");
        input.global_input_start = 1024;
        const GeneratedSource source =
            generate_source(test::fixed_areas(), "campaign", Level{}, {Component{}, input}, {}, 256, 0, 0, "");
        EXPECT_EQ(source.text, "");
        EXPECT_EQ(source.error,
                  "The circuit has too many level inputs to simulate: at most 1024 fit, counting those "
                  "inside custom components.");
    }
}

TEST(GenerateSource, ACircuitOfMorePartsThanCanBeSimulatedIsAnError) {
    const std::vector<int64_t> order(size_t(MAX_SIMULATED_PARTS + 1), 0);
    const GeneratedSource source =
        generate_source(test::fixed_areas(), "campaign", Level{}, {Component{}}, order, 256, 0, 0, "");
    EXPECT_EQ(source.text, "");
    EXPECT_EQ(source.error,
              "The circuit is too large to simulate: with its custom components expanded it has 2250001 "
              "parts, but at most 2250000 can be simulated.");
}

TEST(GenerateSource, SolveOrderOutsideTheListThrows) {
    EXPECT_THROW(generate_source(test::fixed_areas(), "campaign", Level{}, {Component{}}, {3}, 256, 0, 0, ""),
                 IndexError);
}

// A board large enough for its sections to be written side by side fails as on one thread: the first failure in
// the program's order, whatever the others.
TEST(GenerateSource, ALargeBoardFailsFirstWhereOneThreadWould) {
    std::vector<Component> parts(3000);
    parts[100] = ram(11, 256, true, ini_zeroes, 0x300000000);
    parts[2900] = ram(11, 256, true, ini_zeroes, 0x340000000);
    parts[1500] = level_part(com_level_input_word, "a", 8);
    parts[1500].global_input_start = 1024;
    std::vector<int64_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int64_t(i);
    order[2000] = 3000;
    const auto error_on = [&](unsigned threads) {
        return generate_source(test::fixed_areas(), "campaign", Level{}, parts, order, 256, 0, 0, "", threads).error;
    };
    for (const unsigned threads : {1u, 0u, 8u}) {
        SCOPED_TRACE(threads);
        parts[1500].global_input_start = 1024;
        EXPECT_NE(error_on(threads).find("too many level inputs"), std::string::npos);
        parts[1500].global_input_start = 0;
        EXPECT_THROW(error_on(threads), IndexError);
        order[2000] = 2000;
        EXPECT_NE(error_on(threads).find("permanent id 11"), std::string::npos);
        order[2000] = 3000;
    }
}

// Pages of [data, data + bytes) that are backed, as mincore reports them; `data` starts a page.
size_t backed_pages(const char* data, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(const_cast<char*>(data), bytes, resident.data()) != 0) return resident.size();
    size_t backed = 0;
    for (unsigned char flags : resident) backed += flags & 1;
    return backed;
}

// The room of a large board's text is reserved from its component count and backed before the text is written;
// what the text left of it goes back to the system, and the text itself ends as a small board's does.
TEST(GenerateSource, ALargeBoardsTextGivesBackTheRoomItLeft) {
    const std::vector<Component> parts(70'000);
    std::vector<int64_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int64_t(i);
    const GeneratedSource large =
        generate_source(test::fixed_areas(), "campaign", Level{}, parts, order, 256, 0, 0, "", 0);
    ASSERT_EQ(large.error, "");
    const std::string& text = large.text;
    ASSERT_GT(text.capacity(), size_t(32) << 20);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    const std::string small = generate_source(test::fixed_areas(), "campaign", Level{}, {Component{}}, {0}, 256, 0,
                                              0, "", 0).text;
    const size_t tail = 200;
    ASSERT_GT(small.size(), tail);
    EXPECT_EQ(text.substr(text.size() - tail), small.substr(small.size() - tail));
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto room_end = reinterpret_cast<uintptr_t>(text.data()) + text.capacity() + 1;
    const uintptr_t left_from = (reinterpret_cast<uintptr_t>(text.data()) + text.size() + 1 + page - 1) & ~(page - 1);
    const uintptr_t left_to = room_end & ~(page - 1);
    ASSERT_GT(left_to, left_from + 16 * page);
    EXPECT_EQ(backed_pages(reinterpret_cast<const char*>(left_from), left_to - left_from), 0u);
}

// A register, a delay line and a counter, each read by a NOT whose value the level shows: the cycle loop reads
// the stored value from the output cache, its one copy in the cycle, and keeps no variable of it; the loop that
// computes every value, the reference, keeps its variable.
TEST(GenerateSource, TheCycleLoopReadsAStoredValueWithoutACopy) {
    using namespace ordering_test;
    struct Case {
        ComponentKind kind;
        std::vector<int> late_from_on;  // late inputs wired to an always-on bit; the last one takes the input word
        bool from_word;                 // read from the stored word, else from the output cache
    };
    for (const Case& c : {Case{com_register_word, {0}, true}, Case{com_delay_line_word, {}, false},
                          Case{com_counter, {0}, false}}) {
        SCOPED_TRACE(to_text(c.kind));
        Circuit circuit;
        const int64_t on = add(circuit, com_on, Point{0, 0});
        const int64_t in = add(circuit, com_level_input_word, Point{0, 10});
        const int64_t kept = add(circuit, c.kind, Point{20, 10});
        const int64_t inverted = add(circuit, com_not_word, Point{40, 10});
        const int64_t out = add(circuit, com_level_output_word, Point{60, 10});
        circuit.components[size_t(in)].user_label = "in";
        circuit.components[size_t(out)].user_label = "out";
        for (const int pin : c.late_from_on) link_late(circuit, on, 0, kept, size_t(pin));
        link_late(circuit, in, 0, kept, c.late_from_on.size());
        link(circuit, kept, 0, inverted, 0);
        link(circuit, inverted, 0, out, 0);
        const PreorderResult ordered = order(circuit);
        ASSERT_EQ(ordered.compile_error, no_error);
        const Component* stored = nullptr;
        for (const Component& component : ordered.components) {
            if (component.kind == c.kind && !component.is_late_version) stored = &component;
        }
        ASSERT_NE(stored, nullptr);
        const std::string variable = "var vid" + std::to_string(stored->outputs[0].index.index) + " ";
        const Allocation& read_slot = c.from_word ? stored->memory.index : stored->memory.replay_index;
        const std::string cache_read =
            "load(<U8>, #SIMULATION_STATE + " + std::to_string(get_state_index(read_slot, 0)) + ")";
        const std::string cache_copy =
            "store(#SIMULATION_STATE + " + std::to_string(get_state_index(stored->memory.replay_index, 0)) + ", load(";
        const auto cycle_loop = [&](RunPassForm form) {
            const GeneratedSource source = generate_source(
                test::fixed_areas(), "campaign", test_level("kept", LevelKind::misc, 10), ordered.components,
                ordered.solve_order, ordered.max_value_index, 0, 0, SCRIPT, 0, form);
            EXPECT_EQ(source.error, "");
            EXPECT_EQ(test::compile_error(source.text), "");
            const size_t start = source.text.find("def mode_run(");
            return start == std::string::npos ? std::string() : source.text.substr(start);
        };
        const std::string as_needed = cycle_loop(RunPassForm::as_needed);
        EXPECT_EQ(as_needed.find(variable), std::string::npos);
        EXPECT_NE(as_needed.find("~" + cache_read), std::string::npos);
        // The cache is written every cycle, or, a register's, only where it stores, from the word it replaces.
        const size_t copy = as_needed.find(cache_copy);
        ASSERT_NE(copy, std::string::npos);
        const size_t line = as_needed.rfind('\n', copy);
        const std::string before = as_needed.substr(as_needed.rfind('\n', line - 1) + 1, line - as_needed.rfind('\n', line - 1) - 1);
        EXPECT_EQ(before.ends_with("== 1 {"), c.from_word) << before;
        const std::string every_value = cycle_loop(RunPassForm::every_value);
        EXPECT_NE(every_value.find(variable), std::string::npos);
        EXPECT_EQ(every_value.find("~" + cache_read), std::string::npos);
    }
}

TEST(GenerateSource, ComponentCountsAndLevelPinFields) {
    std::vector<Component> parts{Component{}};
    parts.push_back(level_part(com_level_input_word, "In put", 8));
    parts.push_back(level_part(com_level_input_word, "in-put", 16));  // the same field: the first decides
    parts.push_back(level_part(com_level_input_word, "wide", 0));     // no field without a width
    parts.push_back(level_part(com_level_output_word, "zero", 0));    // an output field is one bit at least
    parts.push_back(level_part(com_level_output_word, "", 8));        // no field without a name
    parts.push_back(level_part(com_level_input_switched, "x", 4));
    parts.push_back(level_part(com_level_output_switched, "if", 2));
    parts.push_back(level_part(com_cc_input_buffer, "", 8));  // helper kinds are not counted
    Component late = parts[1];
    late.is_late_version = true;
    parts.push_back(late);
    const std::string text = generate(test_level("pins"), parts, {}, SCRIPT);
    EXPECT_NE(text.find("type Input {\n    in_put: U8,\n    input: U4,\n    input_enabled: Bool,\n}\n"),
              std::string::npos);
    EXPECT_NE(text.find("type Output {\n    zero: U1,\n    zero_is_z: Bool,\n    output: U2,\n    output_is_z: Bool,\n"
                        "    output_enabled: Bool,\n}\n"),
              std::string::npos);
    EXPECT_NE(text.find("def get_component_count() Int { return 7 }"), std::string::npos);

    int countable = 0;
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) countable += is_countable_kind(ComponentKind(kind));
    EXPECT_EQ(countable, 105);
    EXPECT_FALSE(is_countable_kind(com_pipelined_load_port));
    EXPECT_FALSE(is_countable_kind(com_deleted_7));
}

}  // namespace
}  // namespace korvella
