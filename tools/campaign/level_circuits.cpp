#include "level_circuits.hpp"

#include "board_drawing.hpp"
#include "model/board/component_cells.hpp"
#include "model/core/prototype_list.hpp"

namespace campaign_builder {

using namespace korvella;

namespace {

LevelPin bit_in(const std::string& label) { return {com_level_input_1_pin, label}; }
LevelPin bit_out(const std::string& label) { return {com_level_output_1_pin, label}; }
LevelPin word_in(const std::string& label, int64_t bits) { return {com_level_input_word, label, bits}; }
LevelPin word_out(const std::string& label, int64_t bits) { return {com_level_output_word, label, bits}; }

bool is_word(const LevelPin& pin) { return pin.kind == com_level_input_word || pin.kind == com_level_output_word; }

// Rows of pins: a bit pin takes 4 cells, a word pin 5, so that neighbouring bodies and pins keep a free cell.
int16_t pin_pitch(const LevelPin& pin) { return is_word(pin) ? 5 : 4; }

// The level's own parts: immutable, with permanent ids counted in placing order.
int64_t place_fixed(Schematic& schematic, NewComponent component, int64_t& next_id) {
    component.permanent_id = PermanentId{next_id++};
    component.is_immutable = true;
    return place(schematic, component);
}

void place_column(Schematic& schematic, const std::vector<LevelPin>& pins, int16_t x, int64_t& next_id) {
    int16_t height = 0;
    for (const LevelPin& pin : pins) height = int16_t(height + pin_pitch(pin));
    int16_t y = int16_t(-height / 2 + 2);
    for (const LevelPin& pin : pins) {
        NewComponent component{.kind = pin.kind, .position = {x, y}, .user_label = pin.label};
        if (is_word(pin)) component.word_size = bits(pin.bits);
        place_fixed(schematic, component, next_id);
        y = int16_t(y + pin_pitch(pin));
    }
}

Point output_pin(const Schematic& schematic, int64_t index, size_t pin) {
    const Component& component = schematic.components.at(size_t(index));
    return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(pin),
                        component.rotation);
}
Point input_pin(const Schematic& schematic, int64_t index, size_t pin) {
    const Component& component = schematic.components.at(size_t(index));
    return get_position(component.position, get_builtin_prototype(component.kind).early_input_pins.at(pin),
                        component.rotation);
}

// Along y first, then x; the parts stand so that no route crosses another part.
void route(Schematic& schematic, int64_t from, size_t output, int64_t to, size_t input) {
    const Point start = output_pin(schematic, from, output);
    const Point end = input_pin(schematic, to, input);
    add_wire(schematic, {start, at(start.x, end.y), end});
}

// The program memory's row. The reader reaches from its switch, 13 rows above the memory, to the memory's
// body, 8 below: so it lies about the middle of what a level's first view shows between the menu bar and the
// message box above the bottom panel, whole and clear of both.
constexpr int PROGRAM_MEMORY_ROW = 1;

Point reader_at(int x, int rows_from_memory) { return at(x, PROGRAM_MEMORY_ROW + rows_from_memory); }

// The program memory and the port that reads it, at a counter's address unless the player counts; answers
// the port. The memory's third setting says whether its program is the player's or the level's.
int64_t place_program_reader(Schematic& schematic, int64_t& next_id, bool with_counter, bool player_program) {
    place_fixed(schematic,
                {.kind = com_ram,
                 .buffer_info = {bytes(256), true, ini_assembler, 0},
                 .position = reader_at(0, 0),
                 .user_label = "Program",
                 .custom_string = "new_program.asm",
                 .word_size = bits(8),
                 .settings = {0, 0, player_program ? 1U : 0U}},
                next_id);
    // The level scripts find the address being read by the port's label.
    const int64_t port = place_fixed(
        schematic, {.kind = com_load_port, .position = reader_at(0, -9), .user_label = "Reader", .word_size = bits(8)},
        next_id);
    const int64_t enable = place_fixed(schematic, {.kind = com_on, .position = reader_at(-19, -13)}, next_id);
    route(schematic, enable, 0, port, 0);
    if (with_counter) {
        const int64_t counter = place_fixed(
            schematic, {.kind = com_counter, .position = reader_at(-22, -9), .word_size = bits(32)}, next_id);
        route(schematic, counter, 0, port, 1);
    }
    return port;
}

void place_program_machine(Schematic& schematic, int64_t& next_id, bool player_program) {
    const int64_t port = place_program_reader(schematic, next_id, true, player_program);
    const int64_t output = place_fixed(
        schematic,
        {.kind = com_level_output_word, .position = reader_at(22, -10), .user_label = "Output", .word_size = bits(8)},
        next_id);
    route(schematic, port, 0, output, 0);
}

void place_keyboard(Schematic& schematic, int64_t& next_id) {
    place_fixed(schematic, {.kind = com_keyboard, .position = {-8, -10}, .user_label = "Keyboard"}, next_id);
}

// The memory holds one byte a character of the screen's 80 x 48; the store port on top writes it (a store port
// stands 10 cells above its memory, so that each finds the other).
void place_screen(Schematic& schematic, int64_t& next_id) {
    const int64_t memory = place_fixed(schematic,
                                       {.kind = com_ram,
                                        .buffer_info = {bytes(4096), true, ini_zeroes, 0},
                                        .position = {0, 40},
                                        .user_label = "Screen memory",
                                        .word_size = bits(8),
                                        .settings = {0, 0, 0}},
                                       next_id);
    place_fixed(schematic, {.kind = com_store_port, .position = {0, 30}, .word_size = bits(8)}, next_id);
    const PermanentId shown = schematic.components.at(size_t(memory)).permanent_id;
    place_fixed(schematic, {.kind = com_screen, .position = {0, -12}, .linked_components = {{.permanent_id = shown}}},
                next_id);
}

}  // namespace

const std::vector<LevelCircuit>& level_circuits() {
    static const std::vector<LevelCircuit> levels = {
        // The input's pin (-7, 0) wired straight to the output's (7, 0).
        {"introduction", 12, {bit_in("Input")}, {bit_out("Output")}, {}, {{at(-7, 0), at(7, 0)}}},
        // A NAND gate at (0, 0) between the inputs' pins (-7, -2), (-7, 2) and the output's (7, 0).
        // Its pins are numbered from 0, as the panel's table of the gate numbers them.
        {"nand_gate",
         12,
         {bit_in("Input 0"), bit_in("Input 1")},
         {bit_out("Output")},
         {{com_nand_bit, at(0, 0)}},
         {{at(-7, -2), at(-3, -2), at(-3, -1), at(-1, -1)},
          {at(-7, 2), at(-3, 2), at(-3, 1), at(-1, 1)},
          {at(2, 0), at(7, 0)}}},
        {"not_gate", 12, {bit_in("Input")}, {bit_out("Output")}},
        {"always_on", 12, {bit_in("Input")}, {bit_out("Output")}},
        {"and_gate", 14, {bit_in("Input 1"), bit_in("Input 2")}, {bit_out("Output")}},
        {"or_gate", 14, {bit_in("Input 1"), bit_in("Input 2")}, {bit_out("Output")}},
        {"xor_gate", 16, {bit_in("Input 1"), bit_in("Input 2")}, {bit_out("Output")}},
        {"odd_number_of_signals",
         20,
         {bit_in("Input 1"), bit_in("Input 2"), bit_in("Input 3"), bit_in("Input 4")},
         {bit_out("Output")}},
        {"full_adder", 20, {bit_in("A"), bit_in("B"), bit_in("Carry in")}, {bit_out("Sum"), bit_out("Carry out")}},
        {"byte_adder",
         32,
         {word_in("A", 8), word_in("B", 8), bit_in("Carry in")},
         {word_out("Sum", 8), bit_out("Carry out")}},
        {"counter", 24, {}, {word_out("Count", 8)}},
        {"score", 16, {bit_in("Input 1"), bit_in("Input 2"), bit_in("Input 3")}, {bit_out("Output")}},
        {"bitwise_bytes", 24, {word_in("A", 8), word_in("B", 8)}, {word_out("Output", 8)}},
        {"multiply", 40, {word_in("A", 8), word_in("B", 8)}, {word_out("Product", 8)}},
        {"byte_divide", 64, {word_in("A", 8), word_in("B", 8)}, {word_out("Quotient", 8), word_out("Remainder", 8)}},
        {"logic_gate_racer", 16, {bit_in("Input 1"), bit_in("Input 2")}, {bit_out("Output")}},
        {"rivoruvu_decoder", 48, {word_in("Value", 8)}, {word_out("Segments", 8)}},
        {.level_id = "instruction_encoding", .size = 64, .program_machine = true},
        {.level_id = "first_program", .size = 64, .program_machine = true, .player_program = true},
        {.level_id = "overture_1_registers", .size = 255, .computer_start = true},
        {.level_id = "overture_2_alu", .size = 255, .computer_start = true},
        {.level_id = "overture_3_immediates", .size = 255, .computer_start = true},
        {.level_id = "overture_4_program", .size = 255, .computer_start = true, .own_counter = true},
        {.level_id = "overture_5_conditionals", .size = 255, .computer_start = true, .own_counter = true},
        {.level_id = "binary_programming",
         .size = 255,
         .computer_start = true,
         .own_counter = true,
         .player_program = true},
        {.level_id = "assembly_programming",
         .size = 255,
         .computer_start = true,
         .own_counter = true,
         .player_program = true},
        {.level_id = "tower", .size = 255, .computer_start = true, .own_counter = true, .player_program = true},
        {.level_id = "keyboard_reader", .size = 32, .outputs = {word_out("Key", 8)}, .keyboard = true},
        {.level_id = "typewriter", .size = 64, .screen = true},
        {"overture_conditions", 24, {word_in("Condition", 8), word_in("Value", 8)}, {bit_out("Result")}},
        {"overture_alu_1",
         32,
         {word_in("Instruction", 8), word_in("Input 1", 8), word_in("Input 2", 8)},
         {word_out("Output", 8)}},
    };
    return levels;
}

Schematic build_level_circuit(const LevelCircuit& level) {
    Schematic schematic{};
    schematic.components.emplace_back();  // slot 0 names no component
    schematic.level_size = level.size;
    int64_t next_id = 1;
    const int16_t column = int16_t(level.size / 2 + 2);
    place_column(schematic, level.inputs, int16_t(-column), next_id);
    place_column(schematic, level.outputs, column, next_id);
    for (const FixedPart& part : level.parts) place_fixed(schematic, {.kind = part.kind, .position = part.at}, next_id);
    for (const std::vector<Point>& wire : level.wires) add_wire(schematic, wire);
    if (level.program_machine) place_program_machine(schematic, next_id, level.player_program);
    if (level.computer_start) place_program_reader(schematic, next_id, !level.own_counter, level.player_program);
    if (level.keyboard) place_keyboard(schematic, next_id);
    if (level.screen) place_screen(schematic, next_id);
    return schematic;
}

}  // namespace campaign_builder
