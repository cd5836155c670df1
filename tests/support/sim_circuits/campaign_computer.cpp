/*
 * Builds an 8-bit computer out of gates, registers and switches around a program memory's load
 * port, and supplies the programs that run on it. The instruction byte is split into bits and
 * decoded into enable lines; these switch one source at a time onto a shared bus and choose which
 * register or output saves it. The same builder serves a level's own board, where the reader is
 * already present, and a board of many computers, where the reader is first copied from the
 * template. Parts are referred to by component index, with 0 standing for none. On the program
 * side, texts are collected first and assembled later with their level's instruction set, which is
 * also when a missing text is reported.
 */
#include "support/sim_circuits/campaign_computer.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "model/board/board_files.hpp"
#include "model/board/placing.hpp"
#include "model/board/schematics.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/path.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "support/sim_circuits/circuit_parts.hpp"

namespace korvella::sim_circuits {

namespace {

// The level whose template every computer is built on: the finished machine's, with no counter of its own.
constexpr const char* TEMPLATE_LEVEL = "tower";

// A computer's parts stand in rows of 24 below and left of its program memory; the next computer stands this
// far to the right, or below once a row of them is full.
constexpr int16_t COMPUTER_PITCH_X = 220;
constexpr int16_t COMPUTER_PITCH_Y = 170;
constexpr int64_t COMPUTERS_PER_ROW = 10;

// A file that cannot be opened gives an empty string and no error; assemble_computer_program
// catches that case for program texts.
std::string read_campaign_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The highest index wins, so right after a part is placed this finds the newest one. 0 means that
// none was found.
int64_t last_of_kind(const Schematic& board, ComponentKind kind) {
    int64_t found = 0;
    for (size_t i = 0; i < board.components.size(); ++i) {
        if (board.components[i].kind == kind) found = int64_t(i);
    }
    return found;
}

int64_t byte_part(Schematic& board, ComponentKind kind, Point at, const std::vector<PinRef>& inputs) {
    return place_word_part(board, kind, at, inputs, 8);
}

// The sums are computed as int and have to be narrowed back to the 16-bit coordinates explicitly.
Point shifted(Point point, Point offset) { return {int16_t(point.x + offset.x), int16_t(point.y + offset.y)}; }

}  // namespace

// Adds to a board that already holds the load port. Each stage keeps the parts of the earlier
// ones, and a fault changes single connections or leaves parts out. The memory index stays 0 here;
// the callers fill it in.
Computer build_computer(Schematic& board, int stage, ComputerFault fault, const ComputerPlace& place) {
    const bool with_alu = stage >= 2;
    int slot = 0;
    // Each call uses up one slot: slot 0 is at (-100, -120) from the origin, slot 23 at (84,
    // -120), and slot 24 starts the next row at (-100, -110). A part added in the middle moves all
    // those placed after it.
    const auto next = [&slot, &place] {
        const Point at{int16_t(place.origin.x - 100 + 8 * (slot % 24)),
                       int16_t(place.origin.y - 120 + 10 * (slot / 24))};
        ++slot;
        return at;
    };
    Computer computer{.port = place.port};
    const int64_t port = place.port;
    if (stage >= 4) {
        computer.counter = place_part(board, com_counter, next(), 32);
        wire_pins(board, {computer.counter, 0}, port, 1, 32);
    }
    const int64_t instruction = place_part(board, com_splitter_bit_8, next());
    wire_pins(board, {port, 0}, instruction, 0, 8);
    std::vector<int64_t> inverted{};
    for (size_t bit = 0; bit < 8; ++bit) inverted.push_back(place_inverter(board, next(), {instruction, bit}));
    // A bit as it is or inverted, whichever is on when the bit has the wanted value, so that an
    // AND of literals recognises a bit pattern.
    const auto literal = [&](size_t bit, bool on) { return on ? PinRef{instruction, bit} : PinRef{inverted[bit], 0}; };
    // Without the ALU every instruction moves.
    std::optional<PinRef> moving{};
    std::optional<PinRef> calculating{};
    if (with_alu) {
        // The kinds are told apart by bits 7 and 6, so no two of their lines are on together.
        // That, with one value per field, keeps two switches from driving the bus at once.
        moving = {place_gate(board, com_and_bit, next(), literal(7, true), literal(6, false)), 0};
        calculating = {place_gate(board, com_and_bit, next(), literal(7, false), literal(6, true)), 0};
    }
    std::optional<PinRef> immediate{};
    if (stage >= 3) immediate = {place_gate(board, com_and_bit, next(), literal(7, false), literal(6, false)), 0};
    // The line of value v in the field starting at bit `first`, and'ed with the kind when there is one.
    const auto line = [&](size_t first, size_t v, std::optional<PinRef> kind) {
        // Value 5 in the field at bit 3 needs bit 3 on, bit 4 off and bit 5 on, so with the moving
        // kind it recognises 10101xxx, a move into r5.
        const int64_t low =
            place_gate(board, com_and_bit, next(), literal(first, v & 1), literal(first + 1, (v >> 1) & 1));
        const int64_t three = place_gate(board, com_and_bit, next(), {low, 0}, literal(first + 2, (v >> 2) & 1));
        return kind ? place_gate(board, com_and_bit, next(), {three, 0}, *kind) : three;
    };
    for (size_t r = 0; r < 6; ++r) computer.registers.push_back(place_part(board, com_register_word, next(), 8));
    const std::vector<int64_t>& registers = computer.registers;
    // The bus is simply the save input of r0: every wire that starts or ends at this point belongs
    // to the same net.
    const Point bus = input_pin_at(board, registers[0], 1);
    const auto drive = [&](int64_t from) { wire_points(board, output_pin_at(board, from, 0), bus, 8); };
    const auto take = [&](int64_t to, size_t input) { wire_points(board, bus, input_pin_at(board, to, input), 8); };
    // A source has to pass through a switch, since a register or ALU part wired straight to the
    // bus would drive it all the time.
    const auto switched_onto_bus = [&](int64_t enable, int64_t value) {
        const int64_t source = place_part(board, com_switch_word, next(), 8);
        wire_pins(board, {enable, 0}, source, 0);
        wire_pins(board, {value, 0}, source, 1, 8);
        drive(source);
    };
    for (size_t r = 0; r < 6; ++r) {
        switched_onto_bus(line(0, r, moving), registers[r]);
        // With the fault, r0 answers to destination 1 and r5 to destination 0, so a value moved to
        // r1 lands in r0.
        const size_t named = fault == ComputerFault::wrong_register ? (r + 1) % 6 : r;
        int64_t save = line(3, named, moving);
        // The save line of r3 is shared: it is on for a move into r3 and for every calculation,
        // whichever operation is chosen.
        if (with_alu && r == 3) save = place_gate(board, com_or_bit, next(), {save, 0}, *calculating);
        const size_t immediate_register = fault == ComputerFault::immediate_to_r1 ? 1 : 0;
        if (immediate && r == immediate_register) save = place_gate(board, com_or_bit, next(), {save, 0}, *immediate);
        wire_pins(board, {save, 0}, registers[r], 0);
        // The input of r0 is the bus point itself and needs no wire.
        if (r > 0) take(registers[r], 1);
    }
    if (with_alu) {
        const PinRef a{registers[1], 0};
        const PinRef b{registers[2], 0};
        // There is no subtractor: r1 - r2 is the sum of r1 and the negated r2, modulo 256. For 7
        // and 3 that is 7 + 253 = 260, kept as 4.
        const int64_t minus_b = byte_part(board, com_neg, next(), {b});
        const PinRef subtrahend = fault == ComputerFault::adds_for_sub ? b : PinRef{minus_b, 0};
        // The position in this list is the operation's code in the low three bits, so the order is
        // part of the instruction set: 01000101 picks entry 5 and subtracts. Codes 6 and 7 switch
        // nothing onto the bus.
        const std::vector<int64_t> results = {
            byte_part(board, com_nand_word, next(), {a, b}), byte_part(board, com_or_word, next(), {a, b}),
            byte_part(board, com_and_word, next(), {a, b}),  byte_part(board, com_nor_word, next(), {a, b}),
            byte_part(board, com_add, next(), {a, b}),       byte_part(board, com_add, next(), {a, subtrahend}),
        };
        for (size_t op = 0; op < results.size(); ++op) switched_onto_bus(line(0, op, calculating), results[op]);
    }
    // The never_jumps fault leaves out the whole condition unit, so the counter's load inputs stay
    // unwired.
    if (stage >= 5 && fault != ComputerFault::never_jumps) {
        const int64_t tested = place_part(board, com_splitter_bit_8, next());
        wire_pins(board, {registers[3], 0}, tested, 0, 8);
        PinRef any{tested, 0};
        // Chains seven OR gates over the eight bits of r3; the inverter after them is on only when
        // r3 is 0.
        for (size_t bit = 1; bit < 8; ++bit) any = {place_gate(board, com_or_bit, next(), any, {tested, bit}), 0};
        const int64_t zero = place_inverter(board, next(), any);
        const int64_t tests_zero = place_gate(board, com_and_bit, next(), literal(1, true), {zero, 0});
        const int64_t tests_sign = place_gate(board, com_and_bit, next(), literal(2, true), {tested, 7});
        const int64_t base = place_gate(board, com_or_bit, next(), {tests_zero, 0}, {tests_sign, 0});
        // Bit 1 asks for zero, bit 2 for a set sign bit, and bit 0 inverts the answer. Code 000
        // therefore never jumps, 001 always does, 010 jumps on zero and 101 when r3 is not
        // negative. With r3 at 254, code 110 holds through the sign bit.
        const int64_t holds = place_gate(board, com_xor_bit, next(), {base, 0}, literal(0, true));
        const int64_t deciding = place_gate(board, com_and_bit, next(), literal(7, true), literal(6, true));
        wire_pins(board, {place_gate(board, com_and_bit, next(), {holds, 0}, {deciding, 0}), 0}, computer.counter, 0);
        wire_pins(board, {registers[0], 0}, computer.counter, 1, 8);
    }
    if (immediate) {
        // The whole instruction byte goes onto the bus. Its top two bits are 00 for this kind, so
        // an immediate is limited to 0 to 63, which also bounds the jump targets a program can
        // load this way.
        const int64_t source = place_part(board, com_switch_word, next(), 8);
        wire_pins(board, *immediate, source, 0);
        wire_pins(board, {port, 0}, source, 1, 8);
        drive(source);
    }
    computer.input = place_part(board, com_level_input_switched, next(), 8, place.input_label);
    // Input takes part as source 6, after the six registers, and Output below as destination 6.
    // The byte 10110110 thus passes a value straight from Input to Output.
    wire_pins(board, {line(0, 6, moving), 0}, computer.input, 0);
    drive(computer.input);
    computer.output = place_part(board, com_level_output_switched, next(), 8, place.output_label);
    take(computer.output, 0);
    wire_pins(board, {line(3, 6, moving), 0}, computer.output, 1);
    return computer;
}

Computer build_computer(Schematic& board, int stage, ComputerFault fault) {
    Computer computer = build_computer(board, stage, fault, {.port = last_of_kind(board, com_load_port)});
    computer.memory = last_of_kind(board, com_ram);
    return computer;
}

Schematic read_computer_template(const std::string& campaign_folder) {
    const std::string path = campaign_folder + "/" + TEMPLATE_LEVEL + "/circuit.data";
    // The substitute board holds one default component, so index 0 is occupied there too and can
    // go on meaning none.
    if (!is_file_at(path)) return Schematic{.components = {Component{}}};
    const SchematicState parsed = parse_state(read_whole_file(path), false);
    return load_schematic_raw(WIDE_LEVEL_SIZE, parsed.schematic, LevelKind::architecture, std::nullopt);
}

// Returns 0 when the template has no load port. The copies are moved by whole offsets, so wires
// and pins that met in the template meet again on the board.
int64_t copy_program_reader(Schematic& board, const Schematic& template_board, Point offset) {
    int64_t port = 0;
    for (const Component& part : template_board.components) {
        if (part.kind == com_none) continue;
        NewComponent copy = new_component_like(part);
        // Cleared because the same template is copied many times, and the copies must not all
        // carry its permanent id.
        copy.permanent_id = PermanentId{};
        copy.position = shifted(part.position, offset);
        const int64_t placed = board_add_component(board, copy);
        if (part.kind == com_load_port) port = placed;
    }
    for (const Wire& wire : template_board.wires) {
        if (is_tombstone(wire)) continue;
        Path path = wire.path;
        path.start = shifted(path.start, offset);
        path.finish = shifted(path.finish, offset);
        board_start_wire(board, path, wire.color, wire.comment, INVALID_WIRE_ID, wire.word_size);
    }
    return port;
}

std::vector<Computer> build_computers(Schematic& board, const Schematic& template_board, int64_t count) {
    std::vector<Computer> computers{};
    for (int64_t k = 0; k < count; ++k) {
        // Computer 13 stands in column 3 of row 1, so its origin is (660, 170).
        const Point origin{int16_t(COMPUTER_PITCH_X * (k % COMPUTERS_PER_ROW)),
                           int16_t(COMPUTER_PITCH_Y * (k / COMPUTERS_PER_ROW))};
        const std::string number = std::to_string(k);
        const int64_t memories_before = last_of_kind(board, com_ram);
        const int64_t port = copy_program_reader(board, template_board, origin);
        Computer computer = build_computer(board, FINISHED_COMPUTER, ComputerFault::none,
                                           {port, origin, "Input_" + number, "Output_" + number});
        computer.memory = last_of_kind(board, com_ram);
        // When the copy brought no memory, the search finds the one from before, which belongs to
        // an earlier computer, and the index goes back to 0.
        if (computer.memory == memories_before) computer.memory = 0;
        computers.push_back(computer);
    }
    return computers;
}

// r5 holds the end value, 2 to the number of disks, and r4 the move m, counting from 1 until they
// are equal: 3 disks give 8, so 7 moves. Each li overwrites r0, so constants are copied out before
// a jump target is loaded. Move 1 goes from peg 0 to 2 and move 2 from 0 to 1; the broken text
// sends move 1 to peg 1 as well, and move 2 then lands on the smaller disk.
std::string tower_program(bool broken) {
    return std::string(
               "    mov r5, in\n    li 1\n    mov r4, r0\n"
               "power:\n    mov r3, r5\n    li ready\n    jz\n    mov r1, r4\n    mov r2, r4\n    add\n"
               "    mov r4, r3\n    mov r1, r5\n    li 1\n    mov r2, r0\n    sub\n    mov r5, r3\n"
               "    li power\n    jmp\n"
               "ready:\n    mov r5, r4\n    li 1\n    mov r4, r0\n"
               "move:\n    mov r1, r4\n    li 1\n    mov r2, r0\n    sub\n    mov r2, r3\n    and\n"
               "from:\n    mov r1, r3\n    li 3\n    mov r2, r0\n    sub\n    li from_done\n    jlt\n"
               "    li from\n    jmp\n"
               "from_done:\n    mov out, r1\n    mov r1, r4\n    li 1\n    mov r2, r0\n    sub\n"
               "    mov r2, r3\n") +
           (broken ? "    and\n" : "    or\n") +
           "    mov r1, r3\n    li 1\n    mov r2, r0\n    add\n"
           "to:\n    mov r1, r3\n    li 3\n    mov r2, r0\n    sub\n    li to_done\n    jlt\n    li to\n"
           "    jmp\n"
           "to_done:\n    mov out, r1\n    mov r1, r4\n    li 1\n    mov r2, r0\n    add\n    mov r4, r3\n"
           "    mov r1, r3\n    mov r2, r5\n    sub\n    li move\n    jnz\n";
}

std::vector<ComputerProgram> computer_programs(const std::string& campaign_folder) {
    // Bytes of the levels' own tests, and a few more; the tower takes its numbers of disks.
    const std::vector<uint64_t> bytes = {42, 7, 99, 200, 13, 1, 128, 255};
    std::vector<ComputerProgram> programs{};
    for (const char* level : {"overture_1_registers", "overture_2_alu", "overture_3_immediates", "overture_4_program",
                              "overture_5_conditionals"}) {
        for (const char* test : {"0", "1"}) {
            const std::filesystem::path file =
                std::filesystem::path(campaign_folder) / level / (std::string(test) + ".asm");
            // The text is stored even when the file could not be read; the entry then has an empty
            // text and fails when it is assembled.
            programs.push_back({std::string(level) + "_" + test, level, read_campaign_file(file), bytes});
        }
    }
    programs.push_back({"tower", "tower", tower_program(false), {3, 4, 5}});
    return programs;
}

// The checks run from the instruction set to the text to the assembly, and the first failure is
// returned with no bytes, so an empty error is the sign that the bytes can be used.
AssembledProgram assemble_computer_program(const std::string& campaign_folder, const ComputerProgram& program) {
    const std::string isa =
        read_campaign_file(std::filesystem::path(campaign_folder) / program.level_id / "default.isa");
    const SpecParseResult spec = parse_isa_spec(isa, false, false);
    if (!spec.error.message.empty()) return {{}, program.level_id + "/default.isa: " + spec.error.message};
    if (program.text.empty()) return {{}, program.name + ": no program text"};
    AssemblyResult assembled = assemble("", program.name + ".asm", spec.spec, program.text);
    if (!assembled.errors.empty()) return {{}, program.name + ": " + assembled.errors.front().message};
    return {std::move(assembled.machine_code), ""};
}

}  // namespace korvella::sim_circuits
