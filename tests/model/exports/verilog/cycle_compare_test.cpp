// The exported module against our own simulation, cycle by cycle. Each fixture
// is placed with the board operations, ordered, built and run for 200 cycles
// by the build worker, with a switched input fed from a fixed-seed table by the
// level script; the export of the same ordered circuit (or of the board, through
// the game's export command) runs in Icarus Verilog under a generated test bench
// that feeds the same table, with rst held for max_ram_reset_cycles + 1 cycles
// first. Every output must match in every cycle, and neither Icarus Verilog nor
// Verilator, every warning on, may have anything to say about the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/exports/verilog/board_circuit.hpp"
#include "model/exports/verilog/verilog.hpp"
#include "model/exports/verilog/verilog_names.hpp"
#include "model/exports/verilog/verilog_tools.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/build_worker_serve.hpp"
#include "model/simulation/worker/end_to_end_fixture.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using namespace export_test;
using namespace verilog;

constexpr int64_t CYCLES = 200;
constexpr uint64_t STIMULUS_SEED = 2024;
constexpr const char* STIMULUS = "stim";

// Below 2^63, so every value is a number of the simulation language.
std::vector<uint64_t> make_stimulus() {
    std::mt19937_64 random(STIMULUS_SEED);
    std::vector<uint64_t> values;
    for (int64_t cycle = 0; cycle < CYCLES; ++cycle) values.push_back(random() >> 1);
    return values;
}

// The level script hands the switched input the table's value of the running cycle, which the simulation
// numbers .cycle + 1 until the cycle ends.
std::string stimulus_script(const std::vector<uint64_t>& values) {
    std::string table;
    for (uint64_t value : values) table += (table.empty() ? "" : ", ") + std::to_string(value);
    return std::string(test::REFRESH_COUNTER_HOOK) + "\nconst #STIMULUS = [" + table +
           "]\n\ndef get_input_switched() Int {\n    return #STIMULUS[.cycle + 1]\n}\n";
}

std::string hex(uint64_t value, int64_t width) {
    const int64_t digits = (width + 3) / 4;
    std::string text(size_t(digits), '0');
    for (int64_t k = digits - 1; k >= 0; --k, value >>= 4) text[size_t(k)] = "0123456789abcdef"[value & 15];
    return text;
}

uint64_t low_bits(uint64_t value, int64_t width) { return width >= 64 ? value : value & ((uint64_t{1} << width) - 1); }

// One output port of the module and how our simulation shows the same value.
struct Watched {
    std::string port{};
    int64_t width = 1;
    std::function<uint64_t()> read{};
};

// A fixture: the board circuit, and what to do to the built simulation before it runs (memory contents).
struct Fixture {
    std::string name{};
    BoardCircuit circuit{};
    std::function<void(const PreorderResult&)> prepare{};
};

// Who orders the circuit for the export: the build worker, or the game's export command, which orders the
// board itself and takes the memories the build holds.
enum class Route : uint8_t { build_worker, game_command };

// Every file below a folder by its path there, with its contents.
std::map<std::string, std::string> files_in(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return files;
}

class CycleCompare : public test::WorkerEndToEnd {
protected:
    ScratchFolder exported{};
    std::vector<uint64_t> stimulus = make_stimulus();

    void build_board(const BoardCircuit& circuit) {
        const ordering_test::Circuit as_sent{circuit.schematic.components, circuit.schematic.wires};
        test::refresh_counter().store(0);
        refreshes_expected = 2;
        CompileThreadInput input = build_request(as_sent);
        input.level_source = stimulus_script(stimulus);
        send(request_channel(), input);
        const CompileThreadResult answer = next_answer();
        ASSERT_EQ(answer.kind, tr_preordered);
        ASSERT_EQ(answer.error_message, "");
        wait_for_refreshes();
    }

    PinValue input_of(int64_t component, size_t pin) const {
        return get_input(order.components.at(size_t(component)), int64_t(pin));
    }

    // The ports our simulation can be read at: plain and switched outputs, and the switched inputs' enables.
    std::vector<Watched> watched_ports(int64_t board_components) const {
        std::vector<Watched> watched;
        for (int64_t id = 1; id < board_components; ++id) {
            const Component& component = order.components.at(size_t(id));
            // The export names a port after its label, behind "io_" when the label is a reserved word.
            const std::string port = module_name_for(component.user_label);
            const auto bit = [this, id](size_t pin) { return [this, id, pin] { return input_of(id, pin).value & 1; }; };
            if (component.kind == com_verilog_output || component.kind == com_cc_output) {
                const int64_t width = component.word_size.amount;
                watched.push_back({port, width, [this, id, width] { return low_bits(input_of(id, 0).value, width); }});
            } else if (component.kind == com_level_output_switched) {
                const int64_t width = component.inputs.at(0).word_size.amount;
                watched.push_back({port, width, [this, id, width] {
                                       return (input_of(id, 1).value & 1) ? low_bits(input_of(id, 0).value, width) : 0;
                                   }});
                watched.push_back({port + "_en", 1, bit(1)});
            } else if (component.kind == com_level_input_switched) {
                watched.push_back({port + "_en", 1, bit(0)});
            }
        }
        return watched;
    }

    std::vector<std::string> simulate(const std::vector<Watched>& watched) {
        std::vector<std::string> lines;
        for (int64_t cycle = 0; cycle < CYCLES; ++cycle) {
            run_to(cycle);
            std::string line = std::to_string(cycle);
            for (const Watched& port : watched) line += " " + hex(port.read(), port.width);
            lines.push_back(line);
        }
        return lines;
    }

    std::string test_bench(const verilog_module& module, const std::vector<Watched>& watched) const {
        std::string text = "module test_bench;\n";
        std::string connections;
        for (const auto& [slot, port] : module.io_wires.entries) {
            const std::string range = port.width == 1 ? "" : "[" + std::to_string(port.width - 1) + ":0] ";
            text += (port.kind == vwk_input ? "    reg " : "    wire ") + range + port.name +
                    (port.kind == vwk_input ? " = 0;\n" : ";\n");
            connections += (connections.empty() ? "." : ", .") + port.name + "(" + port.name + ")";
        }
        text += "    " + module.name + " exported (" + connections + ");\n    initial begin\n";
        if (module.uses_clock) {
            const int64_t reset_cycles = module.side_info.max_ram_reset_cycles + 1;
            text += "        rst = 1;\n        repeat (" + std::to_string(reset_cycles) +
                    ") begin #1 clk = 1; #1 clk = 0; end\n        rst = 0;\n";
        }
        std::string format = "%0d";
        std::string values;
        for (const Watched& port : watched) {
            format += " %h";
            values += ", " + port.port;
        }
        for (int64_t cycle = 0; cycle < CYCLES; ++cycle) {
            if (contains_key(module.side_info.inputs, std::string(STIMULUS))) {
                text +=
                    "        " + std::string(STIMULUS) + " = 64'd" + std::to_string(stimulus[size_t(cycle)]) + ";\n";
            }
            text += "        #1 $display(\"" + format + "\", " + std::to_string(cycle) + values + ");\n";
            if (module.uses_clock) text += "        clk = 1; #1 clk = 0;\n";
        }
        return text + "        $finish;\n    end\nendmodule\n";
    }

    std::vector<std::string> module_files(const verilog_module& module) const {
        std::vector<std::string> files{module.name + ".v"};
        for (const std::string& name : needed_builtins(module))
            files.push_back(std::string(BUILTIN_FOLDER) + "/" + name + ".v");
        return files;
    }

    std::vector<std::string> run_exported(const verilog_module& module, const std::vector<Watched>& watched) {
        exported.write("test_bench.v", test_bench(module, watched));
        std::vector<std::string> files = module_files(module);
        files.push_back("test_bench.v");
        const ToolRun compile = run_tool("iverilog -g2005 -o test_bench.vvp" + quoted_files(files), exported.path());
        EXPECT_EQ(compile.status, 0) << compile.output;
        const ToolRun run = run_tool("vvp -n test_bench.vvp", exported.path());
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> lines;
        std::stringstream output(run.output);
        const std::regex cycle_line("^[0-9]+( [0-9a-fxz]+)*$");
        for (std::string line; std::getline(output, line);) {
            if (std::regex_match(line, cycle_line)) lines.push_back(line);
        }
        return lines;
    }

    void lint(const verilog_module& module) {
        expect_lint_clean(exported.path(), module.name, module_files(module), module.settings.use_wor);
    }

    // The command's files must be those of the build worker's ordering.
    void export_through_command(const BoardCircuit& circuit, const verilog_export_settings& settings) {
        ModelContext model_ctx{};
        model_ctx.schematic = circuit.schematic;
        model_ctx.memory_buffers = memory_buffers_of(order.components);  // as applying the build leaves them
        ASSERT_EQ(export_verilog(model_ctx, settings), "");
        const ScratchFolder by_worker{};
        ASSERT_EQ(export_verilog(order.components, order.solve_order,
                                 {by_worker.path(), settings.schematic_name, settings.use_wor}),
                  "");
        EXPECT_EQ(files_in(settings.export_to), files_in(by_worker.path()));
    }

    // Wired-or nets are checked with Icarus Verilog only: Verilator has no wor.
    void compare(Fixture fixture, bool use_wor = false, Route route = Route::build_worker) {
        SCOPED_TRACE(fixture.name);
        if (!tools_installed()) return;
        build_board(fixture.circuit);
        if (fixture.prepare) {
            fixture.prepare(order);
            command(SimCommand::mode_reset);
        }
        const std::vector<Watched> watched = watched_ports(int64_t(fixture.circuit.schematic.components.size()));
        const std::vector<std::string> simulated = simulate(watched);

        const verilog_export_settings settings{exported.path(), fixture.name, use_wor};
        if (route == Route::game_command) {
            export_through_command(fixture.circuit, settings);
            if (HasFatalFailure()) return;
        } else {
            ASSERT_EQ(export_verilog(order.components, order.solve_order, settings), "");
        }
        const verilog_module module = build_verilog_module(order.components, settings);
        for (const Watched& port : watched) {
            EXPECT_TRUE(contains_key(module.side_info.outputs, port.port)) << port.port;
        }
        const std::vector<std::string> exported_lines = run_exported(module, watched);
        ASSERT_EQ(exported_lines.size(), simulated.size());
        for (size_t cycle = 0; cycle < simulated.size(); ++cycle) {
            ASSERT_EQ(exported_lines[cycle], simulated[cycle]) << "first difference in cycle " << cycle;
        }
        lint(module);
    }
};

// ---- fixtures ----

using Source = std::pair<int64_t, size_t>;  // a component and one of its outputs

// The stimulus, a 64-bit switched input that is always enabled, and its parts: eight bytes, the eight bits of
// one byte and four 16-bit quarters.
struct Stimulus {
    int64_t whole = 0;
    int64_t bytes = 0;
    int64_t bits = 0;
    int64_t quarters = 0;
};

Stimulus place_stimulus(BoardCircuit& circuit, size_t byte_of_bits = 5) {
    Stimulus stimulus{.whole = place(circuit, com_level_input_switched, 64, STIMULUS)};
    link(circuit, place(circuit, com_on, 1), 0, stimulus.whole, 0);
    stimulus.bytes = place(circuit, com_splitter_word_8, 8);
    link(circuit, stimulus.whole, 0, stimulus.bytes, 0);
    stimulus.bits = place(circuit, com_splitter_bit_8, 1);
    link(circuit, stimulus.bytes, byte_of_bits, stimulus.bits, 0);
    stimulus.quarters = place(circuit, com_splitter_word_4, 16);
    link(circuit, stimulus.whole, 0, stimulus.quarters, 0);
    return stimulus;
}

Source byte_of(const Stimulus& stimulus, size_t k) { return {stimulus.bytes, k}; }
Source bit_of(const Stimulus& stimulus, size_t k) { return {stimulus.bits, k}; }
Source quarter_of(const Stimulus& stimulus, size_t k) { return {stimulus.quarters, k}; }

int64_t place_output(BoardCircuit& circuit, int64_t from, size_t pin, int64_t width, const std::string& label) {
    const int64_t output = place(circuit, com_verilog_output, width, label);
    link(circuit, from, pin, output, 0);
    return output;
}

// A component whose inputs come from the given (component, output) pairs, shown on an output port.
int64_t gate(BoardCircuit& circuit, ComponentKind kind, int64_t width, std::vector<Source> inputs,
             const std::string& label, int64_t output_width = 0) {
    const int64_t component = place(circuit, kind, width);
    for (size_t k = 0; k < inputs.size(); ++k) link(circuit, inputs[k].first, inputs[k].second, component, k);
    place_output(circuit, component, 0, output_width == 0 ? width : output_width, label);
    return component;
}

Fixture gates_fixture() {
    Fixture fixture{.name = "gates"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c);
    const auto byte = [&](size_t k) { return byte_of(stimulus, k); };
    const auto bit = [&](size_t k) { return bit_of(stimulus, k); };

    gate(c, com_and_word, 8, {byte(0), byte(1)}, "and8");
    gate(c, com_or_word, 8, {byte(0), byte(1)}, "or8");
    gate(c, com_xor_word, 8, {byte(0), byte(1)}, "xor8");
    gate(c, com_nand_word, 8, {byte(2), byte(3)}, "nand8");
    gate(c, com_nor_word, 8, {byte(2), byte(3)}, "nor8");
    gate(c, com_xnor_word, 8, {byte(2), byte(3)}, "xnor8");
    gate(c, com_not_word, 8, {byte(4)}, "not8");
    gate(c, com_not_bit, 1, {bit(0)}, "not1");
    gate(c, com_and_bit, 1, {bit(0), bit(1)}, "and1");
    gate(c, com_and_3_bit, 1, {bit(0), bit(1), bit(2)}, "and3");
    gate(c, com_nand_bit, 1, {bit(1), bit(2)}, "nand1");
    gate(c, com_or_bit, 1, {bit(2), bit(3)}, "or1");
    gate(c, com_or_3_bit, 1, {bit(2), bit(3), bit(4)}, "or3");
    gate(c, com_nor_bit, 1, {bit(3), bit(4)}, "nor1");
    gate(c, com_xor_bit, 1, {bit(4), bit(5)}, "xor1");
    gate(c, com_xnor_bit, 1, {bit(5), bit(6)}, "xnor1");
    gate(c, com_switch_bit, 1, {bit(6), bit(7)}, "switch1");
    const int64_t full_adder = gate(c, com_full_adder, 1, {bit(0), bit(3), bit(6)}, "fa_sum");
    place_output(c, full_adder, 1, 1, "fa_carry");
    gate(c, com_maker_bit_8, 1, {bit(7), bit(6), bit(5), bit(4), bit(3), bit(2), bit(1), bit(0)}, "maker8", 8);
    gate(c, com_maker_bit_4, 1, {bit(1), bit(3), bit(5), bit(7)}, "maker4", 4);
    const int64_t maker2 = gate(c, com_maker_bit_2, 1, {bit(2), bit(4)}, "maker2", 2);
    const int64_t split2 = place(c, com_splitter_bit_2, 1);
    link(c, maker2, 0, split2, 0);
    place_output(c, split2, 1, 1, "split2");
    const int64_t decoder3 = gate(c, com_decoder_3, 1, {byte(6), bit(0)}, "dec3_0", 1);
    place_output(c, decoder3, 5, 1, "dec3_5");
    const int64_t decoder2 = gate(c, com_decoder_2, 1, {byte(6)}, "dec2_0", 1);
    place_output(c, decoder2, 3, 1, "dec2_3");
    const int64_t decoder1 = gate(c, com_decoder_1, 1, {bit(1)}, "dec1_0", 1);
    place_output(c, decoder1, 1, 1, "dec1_1");

    // Arithmetic on bytes; the divisor of the divisions is often 0.
    const int64_t adder = gate(c, com_add, 8, {byte(0), byte(1), bit(2)}, "sum8");
    place_output(c, adder, 1, 1, "carry8");
    gate(c, com_mul, 8, {byte(0), byte(1)}, "mul8");
    const int64_t small = gate(c, com_and_word, 8, {byte(2), {place_constant(c, 8, 3), 0}}, "divisor");
    gate(c, com_div, 8, {byte(0), {small, 0}}, "div8");
    gate(c, com_mod, 8, {byte(0), {small, 0}}, "mod8");
    gate(c, com_neg, 8, {byte(3)}, "neg8");
    gate(c, com_inc, 8, {byte(4)}, "inc8");
    gate(c, com_equal, 8, {byte(6), {small, 0}}, "eq8", 1);
    gate(c, com_less_u, 8, {byte(0), byte(1)}, "ltu8", 1);
    gate(c, com_less_s, 8, {byte(0), byte(1)}, "lts8", 1);
    gate(c, com_mux, 8, {bit(3), byte(0), byte(1)}, "mux8");
    gate(c, com_clz, 8, {{small, 0}}, "clz8");
    gate(c, com_ctz, 8, {byte(7)}, "ctz8");
    gate(c, com_maker_word_2, 16, {byte(0), byte(1)}, "word16");
    const int64_t halves = place(c, com_splitter_word_2, 4);
    link(c, stimulus.bytes, 7, halves, 0);
    place_output(c, halves, 1, 4, "high4");
    place_output(c, place_constant(c, 16, 0xbeef), 0, 16, "constant16");
    place_output(c, place(c, com_off, 1), 0, 1, "off");

    // A bus with two drivers, one enabled at a time.
    const int64_t not_bit = place(c, com_not_bit, 1);
    link(c, stimulus.bits, 4, not_bit, 0);
    const int64_t bus = place(c, com_verilog_output, 8, "bus8");
    for (auto [enable, value] : {std::pair{bit(4), byte(0)}, {Source{not_bit, 0}, byte(1)}}) {
        const int64_t driver = place(c, com_switch_word, 8);
        link(c, enable.first, enable.second, driver, 0);
        link(c, value.first, value.second, driver, 1);
        link(c, driver, 0, bus, 0);
    }

    // The player's switched output, enabled by a bit.
    const int64_t switched = place(c, com_level_output_switched, 8, "shown");
    link(c, stimulus.bytes, 2, switched, 0);
    link(c, stimulus.bits, 5, switched, 1);
    return fixture;
}

// Word registers, a counter that is sometimes overwritten, bit registers and delay lines.
Fixture state_fixture() {
    Fixture fixture{.name = "state"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c);
    const auto byte = [&](size_t k) { return byte_of(stimulus, k); };
    const auto bit = [&](size_t k) { return bit_of(stimulus, k); };
    const int64_t rare = gate(c, com_and_3_bit, 1, {bit(0), bit(1), bit(2)}, "rare");

    gate(c, com_register_word, 8, {bit(3), byte(0)}, "register8");
    gate(c, com_register_bit, 1, {bit(4), bit(5)}, "register1");
    gate(c, com_delay_line_word, 16, {byte(1)}, "delay16");
    gate(c, com_delay_line_bit, 1, {bit(6)}, "delay1");
    gate(c, com_counter, 8, {{rare, 0}, byte(2)}, "counter8");
    // State feeding state: a counter of four bits whose count is summed up in a register.
    const int64_t counter = place(c, com_counter, 4);
    const int64_t total = place(c, com_register_word, 8);
    const int64_t adder = place(c, com_add, 8);
    link(c, counter, 0, adder, 0);
    link(c, total, 0, adder, 1);
    link(c, place(c, com_on, 1), 0, total, 0);
    link(c, adder, 0, total, 1);
    place_output(c, total, 0, 8, "total");
    return fixture;
}

// Shifts and rotates at whole-word widths (the amount counts whole) and at others (only its low bits count).
Fixture shift_fixture() {
    Fixture fixture{.name = "shifts"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c);
    const auto byte = [&](size_t k) { return byte_of(stimulus, k); };
    const auto quarter = [&](size_t k) { return quarter_of(stimulus, k); };
    const std::pair<const char*, ComponentKind> kinds[] = {
        {"lsl", com_lsl}, {"lsr", com_lsr}, {"asr", com_asr}, {"rol", com_rol}, {"ror", com_ror}};
    for (auto [name, kind] : kinds) {
        const std::string label = name;
        gate(c, kind, 8, {byte(0), byte(1)}, label + "8");
        gate(c, kind, 12, {quarter(0), quarter(1)}, label + "12", 12);
        gate(c, kind, 64, {{stimulus.whole, 0}, byte(2)}, label + "64");
        gate(c, kind, 3, {byte(3), byte(4)}, label + "3", 3);
    }
    return fixture;
}

void link_port(BoardCircuit& c, int64_t port, Source enable, Source address) {
    link(c, enable.first, enable.second, port, 0);
    link(c, address.first, address.second, port, 1);
}

std::vector<uint8_t> memory_contents(int64_t size, uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<uint8_t> contents(size_t(size), 0);
    for (uint8_t& byte : contents) byte = uint8_t(random());
    return contents;
}

// Memories of both byte orders, with and without an image, cleared by the loop or by the reset state machine,
// with a read pipeline, and a store port above a load port, which sees the store's bytes in the same cycle.
Fixture memory_fixture() {
    Fixture fixture{.name = "memories"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c, 7);
    const auto byte = [&](size_t k) { return byte_of(stimulus, k); };
    const auto bit = [&](size_t k) { return bit_of(stimulus, k); };
    // Even addresses, so a 16-bit word never runs past the end of its memory.
    const int64_t even = gate(c, com_and_word, 8, {byte(0), {place_constant(c, 8, 0xfe), 0}}, "even");
    const int64_t near =
        gate(c, com_mux, 8,
             {bit(0), {even, 0}, {gate(c, com_and_word, 8, {byte(1), {place_constant(c, 8, 0xfe), 0}}, "other"), 0}},
             "nearby");
    const int64_t words = place(c, com_maker_word_2, 16);
    link(c, stimulus.bytes, 2, words, 0);
    link(c, stimulus.bytes, 3, words, 1);

    // Little-endian, cleared by the loop: the store port above the load port.
    const MemoryStack forwarding = place_memory(c, 256, true, ini_zeroes, {com_load_port, com_store_port}, 16);
    link_port(c, forwarding.ports[1], bit(1), {even, 0});
    link(c, words, 0, forwarding.ports[1], 2);
    link_port(c, forwarding.ports[0], bit(2), {near, 0});
    place_output(c, forwarding.ports[0], 0, 16, "forwarded");

    // Big-endian with an image: the load port above the store port reads the bytes stored before.
    const MemoryStack image = place_memory(c, 256, false, ini_hex_editor, {com_store_port, com_load_port}, 16);
    link_port(c, image.ports[0], bit(3), {even, 0});
    link(c, words, 0, image.ports[0], 2);
    link_port(c, image.ports[1], {place(c, com_on, 1), 0}, {near, 0});
    place_output(c, image.ports[1], 0, 16, "big_endian");

    // 1024 bytes without an image: the reset state machine clears it.
    const int64_t ten_bits =
        gate(c, com_and_word, 16, {quarter_of(stimulus, 1), {place_constant(c, 16, 0x3ff), 0}}, "address10");
    const MemoryStack large = place_memory(c, 1024, true, ini_zeroes, {com_load_port, com_store_port}, 8);
    link_port(c, large.ports[1], bit(4), {ten_bits, 0});
    link(c, stimulus.bytes, 4, large.ports[1], 2);
    link_port(c, large.ports[0], bit(5), {ten_bits, 0});
    place_output(c, large.ports[0], 0, 8, "large");

    // A read pipeline of depth 2 on a memory with an image.
    const MemoryStack pipelined = place_memory(c, 256, true, ini_file, {com_load_port, com_store_port}, 8, {1, 2, 0});
    link_port(c, pipelined.ports[1], bit(6), byte(5));
    link(c, stimulus.bytes, 6, pipelined.ports[1], 2);
    link_port(c, pipelined.ports[0], bit(7), byte(6));
    place_output(c, pipelined.ports[0], 0, 8, "pipelined");

    fixture.prepare = [image = image.memory, pipelined = pipelined.memory](const PreorderResult& order) {
        set_component_reset_data(order.components.at(size_t(image)).buffer, memory_contents(256, 1));
        set_component_reset_data(order.components.at(size_t(pipelined)).buffer, memory_contents(256, 2));
    };
    return fixture;
}

// The edges of the address rule: sizes that are no power of two, whose addresses the simulation masks to the
// largest power of two within them, and words at the last addresses that run past the end. Every memory has a
// load port above its store port, which reads the storage, and one below, which sees the store's bytes in the
// same cycle. Addresses carry random high bits, so a module that keeps more of them than the mask does differs.
Fixture memory_edges_fixture() {
    Fixture fixture{.name = "memory_edges"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c, 7);
    const auto bit = [&](size_t k) { return bit_of(stimulus, k); };
    const auto quarter = [&](size_t k) { return quarter_of(stimulus, k); };
    const auto address = [&](size_t k, ComponentKind kind, uint64_t pattern, const std::string& label) {
        return Source{gate(c, kind, 16, {quarter(k), {place_constant(c, 16, pattern), 0}}, label), 0};
    };
    // A word made of two quarters, each cut to half the word.
    const auto word = [&](size_t first, int64_t width) {
        const int64_t maker = place(c, com_maker_word_2, width);
        link(c, stimulus.quarters, first, maker, 0);
        link(c, stimulus.quarters, first + 1, maker, 1);
        return Source{maker, 0};
    };
    struct Shape {
        std::string name{};
        int64_t size = 0;
        bool little_endian = true;
        InitialDataKind init_data = ini_zeroes;
        int64_t word_size = 16;
        Source store_address{};
        Source load_address{};
    };
    const Shape shapes[] = {
        // Masked to 255: the low byte picks one of eight words, so ports meet often.
        {"masked_le", 300, true, ini_hex_editor, 16, address(0, com_and_word, 0xff07, "a_store"),
         address(1, com_and_word, 0xff07, "a_load")},
        // Masked to 255, and a 32-bit word from 255 on runs past the 258th byte.
        {"masked_be", 258, false, ini_hex_editor, 32, address(2, com_or_word, 0x00fc, "b_store"),
         address(3, com_or_word, 0x00fc, "b_load")},
        {"end_le", 256, true, ini_zeroes, 16, address(1, com_or_word, 0xfffc, "c_store"),
         address(2, com_or_word, 0xfffc, "c_load")},
        // Masked to 511 and cleared by the reset state machine.
        {"masked_sm_be", 1000, false, ini_zeroes, 16, address(3, com_and_word, 0xfe07, "d_store"),
         address(0, com_and_word, 0xfe07, "d_load")},
    };
    std::vector<std::pair<int64_t, int64_t>> images;
    for (size_t k = 0; k < std::size(shapes); ++k) {
        const Shape& shape = shapes[k];
        // Bottom up: the load port below the store port, the store port, the load port above it.
        const MemoryStack memory = place_memory(c, shape.size, shape.little_endian, shape.init_data,
                                                {com_load_port, com_store_port, com_load_port}, shape.word_size);
        link_port(c, memory.ports[1], bit(2 * k), shape.store_address);
        const Source data = word(k % 3, shape.word_size);
        link(c, data.first, data.second, memory.ports[1], 2);
        link_port(c, memory.ports[2], bit(2 * k + 1), shape.load_address);
        place_output(c, memory.ports[2], 0, shape.word_size, shape.name + "_above");
        link_port(c, memory.ports[0], {place(c, com_on, 1), 0}, shape.load_address);
        place_output(c, memory.ports[0], 0, shape.word_size, shape.name + "_below");
        if (shape.init_data != ini_zeroes) images.emplace_back(memory.memory, shape.size);
    }
    fixture.prepare = [images](const PreorderResult& order) {
        for (auto [memory, size] : images) {
            set_component_reset_data(order.components.at(size_t(memory)).buffer, memory_contents(size, uint64_t(size)));
        }
    };
    return fixture;
}

// A small computer: a program memory (a ROM holding its program) read at a counter, and a RAM with initial
// data that stores the program's bytes and reads them back.
Fixture computer_fixture() {
    Fixture fixture{.name = "computer"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c, 7);
    const int64_t counter = place(c, com_counter, 8);
    const MemoryStack rom = place_memory(c, 256, true, ini_assembler, {com_load_port}, 8);
    link_port(c, rom.ports[0], {place(c, com_on, 1), 0}, {counter, 0});
    place_output(c, rom.ports[0], 0, 8, "instruction");
    const MemoryStack ram = place_memory(c, 300, false, ini_hex_editor, {com_load_port, com_store_port}, 16);
    link_port(c, ram.ports[1], bit_of(stimulus, 0), byte_of(stimulus, 1));
    link(c, rom.ports[0], 0, ram.ports[1], 2);
    link_port(c, ram.ports[0], bit_of(stimulus, 1), byte_of(stimulus, 2));
    place_output(c, ram.ports[0], 0, 16, "data");
    fixture.prepare = [rom = rom.memory, ram = ram.memory](const PreorderResult& order) {
        set_component_reset_data(order.components.at(size_t(rom)).buffer, memory_contents(256, 3));
        set_component_reset_data(order.components.at(size_t(ram)).buffer, memory_contents(300, 4));
    };
    return fixture;
}

// A custom component that holds another one: NOT and a register inside, an XOR around it.
BoardCircuit inner_custom() {
    BoardCircuit c{};
    const int64_t input = place(c, com_cc_input, 8, "x");
    const int64_t inverted = place(c, com_not_word, 8);
    const int64_t stored = place(c, com_register_word, 8);
    const int64_t output = place(c, com_cc_output, 8, "y");
    link(c, input, 0, inverted, 0);
    link(c, place(c, com_on, 1), 0, stored, 0);
    link(c, inverted, 0, stored, 1);
    link(c, stored, 0, output, 0);
    return c;
}

constexpr int64_t INNER_CUSTOM_ID = 824001;
constexpr int64_t OUTER_CUSTOM_ID = 824002;

BoardCircuit outer_custom(const BoardCircuit& inner) {
    BoardCircuit c{};
    const int64_t input = place(c, com_cc_input, 8, "a");
    const int64_t nested = place_custom(c, INNER_CUSTOM_ID);
    const int64_t mixed = place(c, com_xor_word, 8);
    const int64_t output = place(c, com_cc_output, 8, "b");
    wire(c, output_point(c, input, 0), custom_pin(c, nested, inner.schematic.components[1]));
    wire(c, custom_pin(c, nested, inner.schematic.components[4]), input_point(c, mixed, 0));
    link(c, input, 0, mixed, 1);
    link(c, mixed, 0, output, 0);
    return c;
}

Fixture custom_fixture(const BoardCircuit& outer) {
    Fixture fixture{.name = "customs"};
    BoardCircuit& c = fixture.circuit;
    const Stimulus stimulus = place_stimulus(c);
    const int64_t top = place_custom(c, OUTER_CUSTOM_ID);
    wire(c, output_point(c, stimulus.bytes, 0), custom_pin(c, top, outer.schematic.components[1]));
    const int64_t output = place(c, com_verilog_output, 8, "nested");
    wire(c, custom_pin(c, top, outer.schematic.components[4]), input_point(c, output, 0));
    return fixture;
}

TEST_F(CycleCompare, GatesArithmeticAndASwitchedOutput) { compare(gates_fixture()); }

TEST_F(CycleCompare, GatesWithWiredOrNets) { compare(gates_fixture(), true); }

TEST_F(CycleCompare, RegistersCountersAndDelayLines) { compare(state_fixture()); }

TEST_F(CycleCompare, ShiftsAndRotates) { compare(shift_fixture()); }

TEST_F(CycleCompare, MemoriesInBothByteOrdersWithImagesAndAPipeline) { compare(memory_fixture()); }

TEST_F(CycleCompare, MemoryAddressesMaskedAndWordsPastTheEnd) { compare(memory_edges_fixture()); }

TEST_F(CycleCompare, AComputerExportedThroughTheGameCommand) {
    compare(computer_fixture(), false, Route::game_command);
}

TEST_F(CycleCompare, NestedCustomComponents) {
    const BoardCircuit inner = inner_custom();
    const ScopedCustomPrototype inner_prototype(INNER_CUSTOM_ID, custom_prototype(inner, "inner"));
    const BoardCircuit outer = outer_custom(inner);
    const ScopedCustomPrototype outer_prototype(OUTER_CUSTOM_ID, custom_prototype(outer, "outer"));
    compare(custom_fixture(outer));
}

}  // namespace
}  // namespace korvella
