/*
 * Builds the table of built-in component prototypes once, while static objects are initialised,
 * and answers queries about component kinds, pin widths and menu ranks. A compact list of
 * hand-written rows is expanded row by row into prototypes with hashed text ids, pins, a menu path
 * and an outline picture, after which drawing values are laid over the entries and the finished
 * table is checked. Lookups then read that constant table. Widths that depend on the word size are
 * stored as sentinels and turned into real widths when asked for, with a separate step that limits
 * a word size to the range its kind accepts.
 */
#include "model/core/prototype_list.hpp"

#include <algorithm>
#include <string>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// ---- Text ids ------------------------------------------------------------------------------------------------

constexpr uint64_t FNV_OFFSET_BASIS = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
// Derived ids stay below TEXT_ID_BASE + 99900000000000, where the ids of texts added by hand begin.
constexpr uint64_t DERIVED_ID_SPAN = 99900000000000ull;

// Hashes the key with 64-bit FNV-1a: xor in a byte, then multiply, relying on unsigned
// wrap-around. The same key gives the same id in every run, so ids can be recomputed rather than
// stored, and changing a key's spelling changes its id. It has to stay constexpr because
// CATEGORY_ORDER is constant-initialised from it.
constexpr int64_t text_id(std::string_view key) {
    uint64_t hash = FNV_OFFSET_BASIS;
    for (char c : key) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed; without it
        // the upper 56 bits of the hash would be flipped too, and the id would depend on the
        // platform.
        hash ^= static_cast<uint8_t>(c);
        hash *= FNV_PRIME;
    }
    // The remainder is at most DERIVED_ID_SPAN - 1, which fits in int64_t, so the cast loses
    // nothing. Two keys with equal remainders would share an id; nothing here detects that.
    return TEXT_ID_BASE + static_cast<int64_t>(hash % DERIVED_ID_SPAN);
}

// Two menu folders are called "IO"; the inner one needs its own id so that it ranks apart.
std::string category_key(std::string_view name, size_t depth) {
    // Depth counts from 0 at the outermost folder, so the menu "IO/IO" gives category.IO and then
    // category.IO.inner. Both spellings must match the keys in CATEGORY_ORDER, or category_rank
    // will not find the folder.
    if (name == "IO" && depth > 0) return "category.IO.inner";
    // The parent folder is not part of the key, so Logic under Bit and Logic under Word share one
    // id and one rank.
    return "category." + std::string(name);
}

// An empty text stays empty: unnamed pins and unnamed kinds carry no id.
TranslatableText catalogue_text(const std::string& key, std::string_view text) {
    // The test is on the text and not on the key, because callers build a key even for an unnamed
    // pin. Without it, unnamed pins would get an id derived from a key with nothing after its last
    // dot.
    if (text.empty()) return {};
    return {text_id(key), std::string(text)};
}

// ---- Catalogue rows ------------------------------------------------------------------------------------------

// Pin widths in the rows: a number of bits or one of these sentinels.
constexpr int64_t N = VARIABLE_WIDTH.amount;
// Stands for twice the word size, as N4 and N8 stand for four and eight times. The word splitters
// use them for their input: at word size 8, com_splitter_word_2 takes 8 * 2 = 16 bits and puts out
// two values of 8.
constexpr int64_t N2 = VARIABLE_WIDTH2.amount;
constexpr int64_t N4 = VARIABLE_WIDTH4.amount;
constexpr int64_t N8 = VARIABLE_WIDTH8.amount;
// Unlike the other sentinels, this one is not a multiple of the word size. scale_variable_width
// returns it untouched, and proto_word_size resolves it from the component's settings.
constexpr int64_t S = VARIABLE_WIDTH_ALT.amount;
// State size in the rows: as many bytes as the word size needs.
constexpr int64_t STATE_N = MEM_VARIABLE_WIDTH.amount;

// Styles given to pins by the helpers below according to direction; styled() replaces them for
// single pins.
constexpr uint8_t INPUT_STYLE = 2;
constexpr uint8_t OUTPUT_STYLE = 0;

// Short form of a pin, turned into a Pin by to_pin. Positions use the same grid as the shape and
// can be negative. For com_not_bit the shape covers cells 0 and 1 in row 0, so its input at -1 and
// its output at 2 sit directly beside it.
struct PinRow {
    PinKind kind = pin_input;
    // Must not be null: to_pin appends it to a std::string key and also reads it as a string_view.
    const char* label = "";  // "" for an unnamed pin
    Point position{};
    int64_t width = 0;
    bool is_external = false;
    uint8_t style = 0;
    bool hidden = false;
};

// The braces fill PinRow by position, so a field added or moved there has to be matched here. Pins
// start neither external nor hidden; ext() and hidden() switch those flags on afterwards.
PinRow pin_row(PinKind kind, const char* label, int16_t x, int16_t y, int64_t width, uint8_t style) {
    return {kind, label, {x, y}, width, false, style, false};
}

// Belongs in a row's early_inputs, since check_pin_kinds rejects this kind of pin among the late
// inputs and the outputs.
PinRow in(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_input, label, x, y, width, INPUT_STYLE);
}

// An input of kind pin_constant, which check_pin_kinds accepts among the early inputs but not
// among the late ones.
PinRow c_in(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_constant, label, x, y, width, INPUT_STYLE);
}

// Belongs in late_inputs, where no other kind of pin is accepted. The registers, counters and
// delay lines take their inputs this way.
PinRow late(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_late_input, label, x, y, width, INPUT_STYLE);
}

// Belongs in a row's outputs. The order there matters, because get_output_word_size picks an
// output by its index in that list.
PinRow out(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_output, label, x, y, width, OUTPUT_STYLE);
}

// Output of kind pin_z_output, used for example by the switches and the load port. It may stand
// beside ordinary outputs in one list, as in com_level_delay_gate.
PinRow z_out(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_z_output, label, x, y, width, OUTPUT_STYLE);
}

// Has the same pin kind as c_in; the two differ in style and in the list of the row they are put
// in.
PinRow c_out(const char* label, int16_t x, int16_t y, int64_t width) {
    return pin_row(pin_constant, label, x, y, width, OUTPUT_STYLE);
}

// Takes the pin by value and returns the changed copy, so these modifiers can be nested in a row,
// as in ext(styled(in(...), 3)).
PinRow ext(PinRow pin) {
    pin.is_external = true;
    return pin;
}

// A hidden pin still takes a place in its list and counts towards indices: the unnamed hidden
// output of com_load_port is output 1, after "Output" at 0.
PinRow hidden(PinRow pin) {
    pin.hidden = true;
    return pin;
}

// Replaces the style that the direction gave the pin, so it has to wrap the helper that makes the
// pin. Applying it twice leaves the outer value.
PinRow styled(PinRow pin, uint8_t style) {
    pin.style = style;
    return pin;
}

// The rows fill this struct by position, so a new field is easiest to add at the end, where the
// default covers existing rows. Inserting or swapping fields means changing each row, and fields
// of similar type, such as the two slot counts, can be swapped without a compile error.
struct Row {
    ComponentKind kind = com_none;
    const char* name = "";
    const char* description = "";
    SizeKind size_kind = sk_none;
    // Wide enough to hold either a plain byte count or the sentinel, which to_prototype passes on
    // through bytes() without resolving it.
    int64_t state_size = 0;  // bytes, or STATE_N
    // Split by to_category_path. An empty path also keeps the kind from being marked as unlimited
    // outside the campaign.
    const char* menu = "";   // category path, outermost first, joined by "/"; "" when not in the menu
    uint8_t menu_order = 0;
    uint16_t global_input_count = 0;
    uint16_t global_output_count = 0;
    std::vector<Rect> shape{};
    // Written by hand but not free to choose: check_radius compares it with the radius computed
    // from the shape, so the two must be changed together.
    int16_t max_radius = 0;
    std::vector<PinRow> early_inputs{};
    std::vector<PinRow> late_inputs{};
    std::vector<PinRow> outputs{};
};

// One row per kind with a prototype of its own; com_none and the retired kinds have none.
// Columns: kind, name, description,
//          size kind, state bytes, menu path, menu order, level input slots, level output slots, shape, radius,
//          early inputs, late inputs, outputs.
// clang-format off
std::vector<Row> catalogue_rows() {
    // Each row is stored under its kind, so the order of the rows has no effect on the table, and
    // a second row for the same kind would replace the first. Text ids come from the kind's name
    // and, for pins, the label. A component's name or description can therefore be reworded
    // without changing its id, while rewording a pin label gives that pin text a new one.
    return {
    {com_off, "OFF", "Always [F]",
     sk_bit, 0, "Bit", 0, 0, 0, {{0, 0, 1, 1}}, 2,
     {}, {},
     {out("", 1, 0, 1)}},
    {com_on, "ON", "Always [T]",
     sk_bit, 0, "Bit", 1, 0, 0, {{0, 0, 1, 1}}, 2,
     {}, {},
     {out("", 1, 0, 1)}},
    {com_not_bit, "NOT", "Inverts the input",
     sk_bit, 0, "Bit/Logic", 0, 0, 0, {{0, 0, 2, 1}}, 3,
     {in("Input", -1, 0, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_and_bit, "AND", "[T] when both inputs are [T]",
     sk_bit, 0, "Bit/Logic", 1, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_and_3_bit, "3 Pin AND", "3-input AND gate",
     sk_bit, 0, "Bit/Logic", 7, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 0, 1), in("Input 2", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_nand_bit, "NAND", "[T] unless both inputs are [T]",
     sk_bit, 0, "Bit/Logic", 3, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_or_bit, "OR", "[T] when either input is [T]",
     sk_bit, 0, "Bit/Logic", 2, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_or_3_bit, "3 Pin OR", "3-input OR gate",
     sk_bit, 0, "Bit/Logic", 8, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 0, 1), in("Input 2", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_nor_bit, "NOR", "[T] when neither inputs are [T]",
     sk_bit, 0, "Bit/Logic", 4, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_xor_bit, "XOR", "[T] when inputs are different",
     sk_bit, 0, "Bit/Logic", 5, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_xnor_bit, "XNOR", "[T] when inputs are the same",
     sk_bit, 0, "Bit/Logic", 6, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Output", 2, 0, 1)}},
    {com_switch_bit, "Switch", "Toggles a bit",
     sk_bit, 0, "Bit", 10, 0, 0, {{0, 0, 2, 1}}, 3,
     {styled(in("Enable", 0, 1, 1), 1), in("Input", -1, 0, 1)}, {},
     {z_out("Result", 2, 0, 1)}},
    {com_delay_line_bit, "Delay Line", "Stores the input for 1 cycle",
     sk_bit, 1, "Bit", 16, 0, 0, {{-2, -1, 5, 3}}, 5,
     {},
     {late("Input", -3, 0, 1)},
     {out("Result", 3, 0, 1)}},
    {com_register_bit, "Register", "1 bit of memory",
     sk_bit, 1, "Bit", 15, 0, 0, {{-2, -1, 5, 3}}, 5,
     {},
     {late("Enable", -3, -1, 1), late("Value", -3, 0, 1)},
     {out("Result", 3, 0, 1)}},
    {com_full_adder, "Full Adder", "Adds 3 bits and outputs the sum and the carry",
     sk_bit, 0, "Bit", 11, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Carry in", 0, -2, 1), in("Input 0", -1, -1, 1), in("Input 1", -1, 1, 1)}, {},
     {out("Result", 2, 0, 1), out("Carry out", 1, 2, 1)}},
    {com_maker_bit_8, "Maker", "Merges 8 bits into one byte",
     sk_bit, 0, "Bit/Multi", 3, 0, 0, {{0, -3, 1, 8}}, 6,
     {in("Bit 0", -1, -3, 1), in("Bit 1", -1, -2, 1), in("Bit 2", -1, -1, 1), in("Bit 3", -1, 0, 1),
      in("Bit 4", -1, 1, 1), in("Bit 5", -1, 2, 1), in("Bit 6", -1, 3, 1), in("Bit 7", -1, 4, 1)}, {},
     {out("Result", 1, 0, 8)}},
    {com_splitter_bit_8, "Splitter", "Splits a byte into 8 bits",
     sk_bit, 0, "Bit/Multi", 0, 0, 0, {{0, -3, 1, 8}}, 6,
     {in("Input", -1, 0, 8)}, {},
     {out("Bit 0", 1, -3, 1), out("Bit 1", 1, -2, 1), out("Bit 2", 1, -1, 1), out("Bit 3", 1, 0, 1),
      out("Bit 4", 1, 1, 1), out("Bit 5", 1, 2, 1), out("Bit 6", 1, 3, 1), out("Bit 7", 1, 4, 1)}},
    {com_not_word, "NOT", "Bitwise flip bits",
     sk_word, 0, "Word/Logic", 0, 0, 0, {{0, 0, 2, 1}}, 3,
     {in("Input", -1, 0, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_or_word, "OR", "Bitwise OR two values",
     sk_word, 0, "Word/Logic", 2, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_and_word, "AND", "Bitwise AND two values",
     sk_word, 0, "Word/Logic", 1, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_nand_word, "NAND", "Bitwise NAND two values",
     sk_word, 0, "Word/Logic", 3, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_nor_word, "NOR", "Bitwise Nor two values",
     sk_word, 0, "Word/Logic", 4, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_xor_word, "XOR", "Bitwise XOR two values",
     sk_word, 0, "Word/Logic", 5, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_xnor_word, "XNOR", "Bitwise XNOR two values",
     sk_word, 0, "Word/Logic", 6, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_switch_word, "Switch", "Toggles a value",
     sk_word, 0, "Word", 4, 0, 0, {{0, 0, 2, 1}}, 3,
     {styled(in("Enable", 0, 1, 1), 1), in("Value", -1, 0, N)}, {},
     {z_out("Output", 2, 0, N)}},
    {com_equal, "Equal", "Checks if the two inputs are equal",
     sk_word, 0, "Word/Math", 6, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, 1)}},
    {com_less_u, "Less < (unsigned)", "Checks if the first input is less than the second one",
     sk_word, 0, "Word/Math", 7, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, 1)}},
    {com_less_s, "Less < (signed)", "Checks if the first input is less than the second one",
     sk_word, 0, "Word/Math", 8, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, 1)}},
    {com_neg, "Negate", "Negates the input",
     sk_word, 0, "Word/Math", 1, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input", -1, 0, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_add, "Add", "Adds two inputs",
     sk_word, 0, "Word/Math", 0, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N), in("Carry in", 0, -2, 1)}, {},
     {out("Result", 2, 0, N), out("Carry out", 1, 2, 1)}},
    {com_mul, "Multiply", "Multiplies two inputs",
     sk_word, 0, "Word/Math", 3, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input 0", -1, -1, N), in("Input 1", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_div, "Divide", "Divide 2 numbers",
     sk_word, 0, "Word/Math", 4, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Dividend", -1, -1, N), in("Divisor", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_lsl, "Shift Left", "Shifts the bits of an input left",
     sk_word, 0, "Word/Logic", 10, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Value", -1, -1, N), in("Shift by", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_lsr, "Shift Right", "Shifts the bits of an input right",
     sk_word, 0, "Word/Logic", 11, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Value", -1, -1, N), in("Shift by", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_rol, "Rotate Left", "Rotates the bits of an input left",
     sk_word, 0, "Word/Logic", 13, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Value", -1, -1, N), in("Rotate by", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_ror, "Rotate Right", "Rotates the bits of an input right",
     sk_word, 0, "Word/Logic", 14, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Value", -1, -1, N), in("Rotate by", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_asr, "Arithmetic Shift Right", "Shifts bits to the right, while maintaining the sign of the number",
     sk_word, 0, "Word/Logic", 12, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Value", -1, -1, N), in("Shift by", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_counter, "Counter", "Increments each cycle, unless overwritten",
     sk_word_explicit, STATE_N, "Word", 21, 0, 0, {{-2, -1, 5, 3}}, 5,
     {},
     {late("Overwrite", -3, -1, 1), late("Overwrite value", -3, 0, N)},
     {out("Count", 3, 0, N)}},
    {com_register_word, "Register", "Small memory component",
     sk_word_explicit, STATE_N, "Word", 22, 0, 0, {{-2, -1, 5, 3}}, 5,
     {},
     {late("Save enable", -3, -1, 1), late("Save value", -3, 0, N)},
     {out("Value", 3, 0, N)}},
    {com_level_output_8_pin, "Output", "Eight bit output",
     sk_fixed, 0, "Dev/Outputs", 6, 0, 1, {{0, -4, 1, 8}}, 5,
     {ext(in("Output 0", -1, -4, 1)), ext(in("Output 1", -1, -3, 1)), ext(in("Output 2", -1, -2, 1)),
      ext(in("Output 3", -1, -1, 1)), ext(in("Output 4", -1, 0, 1)), ext(in("Output 5", -1, 1, 1)),
      ext(in("Output 6", -1, 2, 1)), ext(in("Output 7", -1, 3, 1))}, {}, {}},
    {com_level_delay_gate, "Level And Delay Component",
     "Used for creating level maps. Has an extra pin that outputs the best delay of the level.",
     sk_word, 0, "Dev", 1, 0, 0, {{-3, -3, 7, 7}}, 8,
     {in("", -4, 0, 1)}, {},
     {ext(out("", 4, 0, 1)), ext(z_out("", 4, -1, 16))}},
    {com_mux, "Mux", "Toggles between two values",
     sk_word, 0, "Word", 5, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Select 0 / 1", -1, -1, 1), in("Value 0", -1, 0, N), in("Value 1", -1, 1, N)}, {},
     {out("Output", 2, 0, N)}},
    {com_decoder_1, "1 Bit Decoder", "Toggles between two outputs",
     sk_bit, 0, "Bit", 12, 0, 0, {{0, 0, 1, 2}}, 3,
     {in("Input", -1, 0, 1)}, {},
     {out("Bit 0", 1, 0, 1), out("Bit 1", 1, 1, 1)}},
    {com_decoder_2, "2 Bit Decoder", "Toggles between four outputs based on a 2 bit input pin",
     sk_bit, 0, "Bit", 13, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Input", -1, -1, 2)}, {},
     {out("Bit 0", 1, -1, 1), out("Bit 1", 1, 0, 1), out("Bit 2", 1, 1, 1), out("Bit 3", 1, 2, 1)}},
    {com_decoder_3, "3 Bit Decoder", "Toggles between eight outputs based on a 3 bit input pin",
     sk_bit, 0, "Bit", 14, 0, 0, {{0, -3, 1, 7}}, 5,
     {in("Input", -1, -2, 3), in("Disable", 0, -4, 1)}, {},
     {out("Bit 0", 1, -3, 1), out("Bit 1", 1, -2, 1), out("Bit 2", 1, -1, 1), out("Bit 3", 1, 0, 1),
      out("Bit 4", 1, 1, 1), out("Bit 5", 1, 2, 1), out("Bit 6", 1, 3, 1), out("Bit 7", 1, 4, 1)}},
    {com_constant, "Constant", "Constant value",
     sk_word_explicit, 0, "Word", 6, 0, 0, {{-2, -1, 5, 3}}, 5,
     {}, {},
     {out("", 3, 0, N)}},
    {com_splitter_word_2, "Splitter", "Splits a (2n)-bit value into two n-bit values",
     sk_word, 0, "Word/Multi", 2, 0, 0, {{0, -1, 1, 2}}, 2,
     {in("Input", -1, 0, N2)}, {},
     {out("Word 0", 1, -1, N), out("Word 1", 1, 0, N)}},
    {com_maker_word_2, "Word Maker", "Merges 2 (n/2)-bit values into one n-bit value",
     sk_word, 0, "Word/Multi", 5, 0, 0, {{0, -1, 1, 2}}, 2,
     {in("Word 0", -1, -1, N), in("Word 1", -1, 0, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_clz, "Count leading zero", "Count 0s from the most significant digit until the first 1",
     sk_word, 0, "Word/Logic", 15, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input", -1, 0, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_register_word_config, "Auto Register", "Automatically resizable version of the register",
     sk_inferred, STATE_N, "Misc/Auto", 21, 0, 0, {{-2, -1, 5, 3}}, 5,
     {styled(c_in("Size", 0, -2, 0), 3)},
     {late("Save enable", -3, -1, 1), late("Save value", -3, 0, N)},
     {out("value", 3, 0, N)}},
    {com_probe_wire_asm, "Disassembling probe", "Will disassemble input according to the ISA spec of the architecture",
     sk_word_explicit, STATE_N, "IO/Probes", 23, 0, 0, {{-3, -1, 6, 3}}, 5,
     {in("Input", -4, 0, N), in("Address", -4, -1, N)}, {}, {}},
    {com_push_button, "Push Button", "Output [T] while the button is pressed",
     sk_bit, 0, "IO/IO", 10, 0, 0, {{-1, -1, 3, 3}}, 4,
     {}, {},
     {out("Output", 2, 0, 1)}},
    {com_pipelined_load_port, "", "",
     sk_none, STATE_N, "", 0, 0, 0, {}, 0,
     {},
     {styled(late("", -15, -1, 1), 0), styled(late("", -15, 0, 32), 0), hidden(styled(late("", 0, 0, 8), 0))},
     {z_out("Output", 16, -1, N), hidden(z_out("", 1, 0, 8))}},
    {com_load_port, "Load port", "Add a load pin to a memory component",
     sk_word_explicit, STATE_N, "Misc/Memory", 1, 0, 0, {{-14, -1, 27, 2}, {13, 0, 1, 2}, {14, -1, 2, 2}}, 17,
     {in("Enable", -15, -1, 1), in("Address", -15, 0, 32), hidden(styled(in("", 0, 0, 8), 0))}, {},
     {z_out("Output", 16, -1, N), hidden(z_out("", 1, 0, 8))}},
    {com_delay_line_word, "Delay Line", "Stores the input for 1 cycle",
     sk_word_explicit, STATE_N, "Word", 23, 0, 0, {{-2, -1, 5, 3}}, 5,
     {},
     {late("Input", -3, 0, N)},
     {out("Result", 3, 0, N)}},
    {com_store_port, "Store port", "Add a store pin to a memory component",
     sk_word_explicit, 0, "Misc/Memory", 2, 0, 0, {{-14, -1, 27, 3}, {13, 0, 1, 3}, {14, -1, 2, 3}}, 18,
     {in("Enable", -15, -1, 1), in("Address", -15, 0, 32), in("Store value", -15, 1, N),
      hidden(styled(in("", 0, 0, 8), 0)), hidden(styled(in("", -1, 0, 8), 0))}, {},
     {hidden(z_out("", 1, 0, 8))}},
    {com_ctz, "Count trailing zero", "Count 0s from the least significant digit until the first 1",
     sk_word, 0, "Word/Logic", 16, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input", -1, 0, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_cc_level_output, "Output",
     "A word output that will be converted to IO pin if level solution is saved as a component",
     sk_word, 0, "Dev/Outputs", 0, 0, 1, {{-4, -4, 8, 8}}, 8,
     {ext(in("Output", -5, -1, N))}, {}, {}},
    {com_level_gate, "Level Component", "Used for creating level maps",
     sk_word, 0, "Dev", 0, 0, 0, {{-3, -3, 7, 7}}, 8,
     {in("", -4, 0, 1)}, {},
     {ext(out("", 4, 0, 1))}},
    {com_level_input_1_pin, "Input", "One bit input",
     sk_fixed, 0, "Dev/Inputs", 2, 1, 0, {{-1, -1, 2, 3}}, 3,
     {}, {},
     {ext(out("Input", 1, 0, 1))}},
    {com_level_input_word, "Input", "Word input",
     sk_word, 0, "Dev/Inputs", 1, 1, 0, {{-2, -1, 5, 3}}, 5,
     {}, {},
     {ext(out("Input", 3, 0, N))}},
    {com_level_input_switched, "Switched Input", "Loads the input from levels",
     sk_inferred, 8, "IO/Levels", 1, 1, 0, {{-2, -1, 5, 3}}, 5,
     {ext(styled(in("Enable", 1, -2, 1), 3))}, {},
     {ext(z_out("Input", 3, 0, N))}},
    {com_level_input_2_pin, "Input", "Two bit input",
     sk_fixed, 0, "Dev/Inputs", 3, 1, 0, {{-1, -1, 1, 3}, {0, 0, 2, 1}}, 3,
     {}, {},
     {ext(out("Input 0", 0, -1, 1)), ext(out("Input 1", 0, 1, 1))}},
    {com_level_input_3_pin, "Input", "Three bit input",
     sk_fixed, 0, "Dev/Inputs", 4, 1, 0, {{-1, -1, 1, 1}, {0, -2, 1, 5}}, 4,
     {}, {},
     {ext(out("Input 0", 1, -2, 1)), ext(out("Input 1", 1, -1, 1)), ext(out("Input 2", 1, 0, 1))}},
    {com_level_input_4_pin, "Input", "Four bit input",
     sk_fixed, 0, "Dev/Inputs", 5, 1, 0, {{-1, -1, 1, 1}, {0, -2, 1, 5}}, 4,
     {}, {},
     {ext(out("Input 0", 1, -2, 1)), ext(out("Input 1", 1, -1, 1)), ext(out("Input 2", 1, 0, 1)),
      ext(out("Input 3", 1, 1, 1))}},
    {com_level_output_1_pin, "Output", "One bit output",
     sk_fixed, 0, "Dev/Outputs", 2, 0, 1, {{0, -1, 2, 3}}, 4,
     {ext(in("Output", -1, 0, 1))}, {}, {}},
    {com_level_output_word, "Output",
     "Word output that will be converted to IO pin if level solution is saved as a component",
     sk_word, 0, "Dev/Outputs", 1, 0, 1, {{-2, -1, 5, 3}}, 5,
     {ext(in("Output", -3, 0, N))}, {}, {}},
    {com_level_output_switched, "Switched Output", "Switched output",
     sk_word, 0, "IO/Levels", 0, 0, 2, {{-2, -1, 5, 3}}, 5,
     {in("Output", -3, 0, N), styled(in("Enable", -1, -2, 1), 3)}, {}, {}},
    {com_level_output_2_pin, "Output", "Two bit output",
     sk_fixed, 0, "Dev/Outputs", 3, 0, 1, {{0, -2, 1, 5}, {1, -1, 1, 1}}, 4,
     {ext(in("Output 0", -1, -1, 1)), ext(in("Output 1", -1, 0, 1))}, {}, {}},
    {com_level_output_3_pin, "Output", "Three bit output",
     sk_fixed, 0, "Dev/Outputs", 4, 0, 1, {{0, -2, 1, 4}}, 3,
     {ext(in("Output 0", -1, -2, 1)), ext(in("Output 1", -1, -1, 1)), ext(in("Output 2", -1, 0, 1))}, {}, {}},
    {com_level_output_4_pin, "Output", "Four bit output",
     sk_fixed, 0, "Dev/Outputs", 5, 0, 1, {{0, -2, 1, 4}}, 3,
     {ext(in("Output 0", -1, -2, 1)), ext(in("Output 1", -1, -1, 1)), ext(in("Output 2", -1, 0, 1)),
      ext(in("Output 3", -1, 1, 1))}, {}, {}},
    {com_level_output_counter, "Counter", "Three bit output",
     sk_fixed, 0, "Dev/Outputs", 7, 0, 1, {{0, -1, 1, 3}, {1, 0, 1, 1}}, 3,
     {ext(in("Output 0", -1, -1, 1)), ext(in("Output 1", -1, 0, 1)), ext(in("Output 2", -1, 1, 1))}, {}, {}},
    {com_custom, "", "",
     sk_fixed, 0, "Custom", 0, 0, 0, {}, 0,
     {}, {}, {}},
    {com_cc_input, "Input Pin", "Input pin",
     sk_word, 0, "IO", 1, 1, 0, {{-2, -3, 4, 7}, {-3, -2, 1, 5}, {2, -2, 1, 5}}, 6,
     {hidden(in("", 0, 0, N))}, {},
     {ext(out("", 3, 0, N))}},
    {com_cc_input_buffer, "", "",
     sk_none, 0, "", 0, 0, 0, {}, 0,
     {ext(in("", 32767, 0, N))}, {},
     {out("", 32767, 0, N)}},
    {com_cc_output, "Output Pin", "Output pin",
     sk_inferred, 0, "IO", 0, 0, 1, {{-1, -3, 4, 7}, {-2, -2, 1, 5}, {3, -2, 1, 5}}, 7,
     {ext(in("", -3, 0, N))}, {},
     {hidden(out("", 0, 0, N))}},
    {com_probe_memory_bit, "Memory Probe (bit)", "Display a value on your custom component or in the program editor",
     sk_bit, 0, "IO/Probes", 0, 0, 0, {{-1, -1, 3, 3}}, 4,
     {}, {}, {}},
    {com_probe_memory_word, "Memory Probe", "Display a value on your custom component or in the program editor",
     sk_word_explicit, 0, "IO/Probes", 1, 0, 0, {{-2, -1, 5, 3}}, 5,
     {}, {}, {}},
    {com_probe_wire_bit, "Wire Probe (bit)", "Display a value on your custom component or in the program editor",
     sk_bit, 0, "IO/Probes", 2, 0, 0, {{-1, -1, 3, 3}}, 4,
     {styled(in("Value", -2, 0, 1), 3)}, {}, {}},
    {com_probe_wire_word, "Wire Probe", "Display a value on your custom component or in the program editor",
     sk_fixed, 0, "IO/Probes", 3, 0, 0, {{-2, -1, 5, 3}}, 5,
     {styled(in("Value", -3, 0, N), 3)}, {}, {}},
    {com_halt, "Halt", "Stops execution with a custom message",
     sk_bit, 0, "IO", 2, 0, 0, {{0, 0, 2, 2}}, 4,
     {in("", -1, 0, 1)}, {}, {}},
    {com_segment_display, "7 Segment Display", "Good for displaying numbers",
     sk_fixed, 0, "IO/Displays", 1, 0, 0, {{-1, -2, 3, 4}}, 4,
     {in("Value", -1, -3, 8)}, {}, {}},
    {com_static_value, "Static Value", "Easily set values or width on individual custom components",
     sk_word, 0, "Misc/Auto", 0, 0, 0, {{-2, -1, 5, 3}}, 5,
     {}, {},
     {out("Value", 3, 0, 64), c_out("Bit size", 3, 1, S)}},
    {com_screen, "Screen", "Configurable screen",
     sk_fixed, 56, "IO/Displays", 0, 0, 0, {{-25, -19, 51, 39}}, 46,
     {in("Enable", -26, -19, 1), in("Setting index", -26, -18, 8), in("Value", -26, -17, 64)}, {}, {}},
    {com_time, "Time", "Nano seconds since January 1st 1970",
     sk_fixed, 8, "IO/IO", 0, 0, 0, {{0, 0, 2, 2}}, 4,
     {}, {},
     {out("Nano seconds since Jan 1st 1970", 2, 0, 64)}},
    {com_keyboard, "Keyboard", "Records keypresses from your physical keyboard",
     sk_fixed, 8, "IO/IO", 1, 0, 0, {{-5, -2, 10, 4}}, 7,
     {in("Read next", -6, -2, 1)}, {},
     {styled(out("Event waiting", 4, -3, 1), 3), out("Key down", 5, 0, 1), out("Key value", 5, 1, 8)}},
    {com_static_eval, "Static Evaluator",
     "Calculates a value before simulation (it becomes a constant during simulation)",
     sk_inferred, 0, "Misc/Auto", 1, 0, 0, {{0, 0, 2, 2}}, 4,
     {c_in("A", -1, 0, N), c_in("B", -1, 1, N)}, {},
     {out("Result as value", 2, 0, 64), c_out("Result as size", 2, 1, N)}},
    {com_verilog_input, "Verilog Input", "Verilog input",
     sk_word, 0, "IO/Verilog", 1, 1, 0, {{-2, -1, 5, 3}}, 5,
     {}, {},
     {ext(out("Input", 3, 0, N))}},
    {com_verilog_output, "Verilog Output", "Verilog output",
     sk_word, 0, "IO/Verilog", 0, 0, 1, {{-2, -1, 5, 3}}, 5,
     {ext(in("Input", -3, 0, N))}, {}, {}},
    {com_maker_word_4, "Word Maker", "Merges 4 (n/4)-bit values into one n-bit value",
     sk_word, 0, "Word/Multi", 4, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Word 0", -1, -1, N), in("Word 1", -1, 0, N), in("Word 2", -1, 1, N), in("Word 3", -1, 2, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_maker_word_8, "Word Maker", "Merges 8 (n/8)-bit values into one n-bit value",
     sk_word, 0, "Word/Multi", 3, 0, 0, {{0, -3, 1, 8}}, 6,
     {in("Word 0", -1, -3, N), in("Word 1", -1, -2, N), in("Word 2", -1, -1, N), in("Word 3", -1, 0, N),
      in("Word 4", -1, 1, N), in("Word 5", -1, 2, N), in("Word 6", -1, 3, N), in("Word 7", -1, 4, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_splitter_word_4, "Splitter", "Splits a (4n)-bit value into four n-bit values",
     sk_word, 0, "Word/Multi", 1, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Input", -1, 0, N4)}, {},
     {out("Word 0", 1, -1, N), out("Word 1", 1, 0, N), out("Word 2", 1, 1, N), out("Word 3", 1, 2, N)}},
    {com_splitter_word_8, "Splitter", "Splits an (8n)-bit value into eight n-bit values",
     sk_word, 0, "Word/Multi", 0, 0, 0, {{0, -3, 1, 8}}, 6,
     {in("Input", -1, 0, N8)}, {},
     {out("Word 0", 1, -3, N), out("Word 1", 1, -2, N), out("Word 2", 1, -1, N), out("Word 3", 1, 0, N),
      out("Word 4", 1, 1, N), out("Word 5", 1, 2, N), out("Word 6", 1, 3, N), out("Word 7", 1, 4, N)}},
    {com_static_indexer, "Static Indexer",
     "Shift the values on a wire by fixed amount at no delay or gate cost. "
     "Positive values shift right, negative shift left",
     sk_word_explicit, 0, "Misc", 1, 0, 0, {{-1, 0, 3, 1}}, 3,
     {in("", -2, 0, N)}, {},
     {out("", 2, 0, N)}},
    {com_inc, "Increment", "Increments the input by 1",
     sk_word, 0, "Word/Math", 2, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Input", -1, 0, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_cc_level_input, "Input",
     "An input that will be converted to custom input, if the solution is saved to the foundry",
     sk_word, 0, "Dev/Inputs", 0, 1, 0, {{-4, -4, 8, 8}}, 8,
     {}, {},
     {ext(out("Input", 4, 0, N))}},
    {com_mod, "Modulo", "Modulo 2 numbers",
     sk_word, 0, "Word/Math", 5, 0, 0, {{0, -1, 2, 3}}, 4,
     {in("Dividend", -1, -1, N), in("Divisor", -1, 1, N)}, {},
     {out("Result", 2, 0, N)}},
    {com_splitter_bit_2, "Splitter", "Splits a 2-bit value into 2 bits",
     sk_bit, 0, "Bit/Multi", 2, 0, 0, {{0, -1, 1, 2}}, 2,
     {in("Input", -1, 0, 2)}, {},
     {out("Bit 0", 1, -1, 1), out("Bit 1", 1, 0, 1)}},
    {com_splitter_bit_4, "Splitter", "Splits a 4-bit value into 4 bits",
     sk_bit, 0, "Bit/Multi", 1, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Input", -1, 0, 4)}, {},
     {out("Bit 0", 1, -1, 1), out("Bit 1", 1, 0, 1), out("Bit 2", 1, 1, 1), out("Bit 3", 1, 2, 1)}},
    {com_maker_bit_2, "Maker", "Merges 2 bits into one 2-bit value",
     sk_bit, 0, "Bit/Multi", 5, 0, 0, {{0, -1, 1, 2}}, 2,
     {in("Bit 0", -1, -1, 1), in("Bit 1", -1, 0, 1)}, {},
     {out("Result", 1, 0, 2)}},
    {com_maker_bit_4, "Maker", "Merges 4 bits into one 4-bit value",
     sk_bit, 0, "Bit/Multi", 4, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Bit 0", -1, -1, 1), in("Bit 1", -1, 0, 1), in("Bit 2", -1, 1, 1), in("Bit 3", -1, 2, 1)}, {},
     {out("Result", 1, 0, 4)}},
    {com_concatenator_2, "Concatenator", "Concatenates 2 values, the output width is the sum of all input widths",
     sk_inferred, 0, "Word/Multi", 8, 0, 0, {{0, -1, 1, 2}}, 2,
     {in("Wire 1", -1, -1, N), in("Wire 2", -1, 0, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_concatenator_4, "Concatenator", "Concatenates 4 values, the output width is the sum of all input widths",
     sk_word, 0, "Word/Multi", 7, 0, 0, {{0, -1, 1, 4}}, 4,
     {in("Word 0", -1, -1, N), in("Word 1", -1, 0, N), in("Word 2", -1, 1, N), in("Word 3", -1, 2, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_concatenator_8, "Concatenator", "Concatenates 8 values, the output width is the sum of all input widths",
     sk_word, 0, "Word/Multi", 6, 0, 0, {{0, -3, 1, 8}}, 6,
     {in("Word 0", -1, -3, N), in("Word 1", -1, -2, N), in("Word 2", -1, -1, N), in("Word 3", -1, 0, N),
      in("Word 4", -1, 1, N), in("Word 5", -1, 2, N), in("Word 6", -1, 3, N), in("Word 7", -1, 4, N)}, {},
     {out("Result", 1, 0, N)}},
    {com_static_indexer_config, "Auto Static Indexer",
     "Advanced version of \"static indexer\". "
     "Shift and output size is inferred from the size of wires connected to input pins",
     sk_inferred, 0, "Misc/Auto", 2, 0, 0, {{-1, 0, 3, 1}}, 3,
     {in("Input", -2, 0, N), c_in("Size", -1, -1, N), styled(c_in("Shift", 1, -1, N), 0)}, {},
     {out("Result", 2, 0, N)}},
    {com_ram, "RAM", "Large memory component",
     sk_fixed, 0, "Misc/Memory", 0, 0, 0, {{-14, -8, 27, 17}, {13, -7, 3, 16}, {14, -8, 2, 1}}, 25,
     {}, {}, {}},
    {com_delay_line_word_config, "Auto Delay Line", "Stores the input for 1 cycle",
     sk_inferred, STATE_N, "Misc/Auto", 23, 0, 0, {{-2, -1, 5, 3}}, 5,
     {styled(c_in("Size", 0, -2, 0), 3)},
     {late("Input", -3, 0, N)},
     {out("Result", 3, 0, N)}},
    };
}

// Kinds that a level's budget must grant even outside the campaign; custom components have budgets of their own.
constexpr std::array<ComponentKind, 24> ALWAYS_BUDGETED = {
    com_level_output_8_pin, com_level_delay_gate, com_cc_level_output, com_level_gate, com_level_input_1_pin,
    com_level_input_word, com_level_input_switched, com_level_input_2_pin, com_level_input_3_pin,
    com_level_input_4_pin, com_level_output_1_pin, com_level_output_word, com_level_output_switched,
    com_level_output_2_pin, com_level_output_3_pin, com_level_output_4_pin, com_level_output_counter,
    com_cc_input, com_cc_output, com_static_value, com_verilog_input, com_verilog_output, com_cc_level_input,
    com_custom};

// Kinds whose draw_flag is set by add_drawing_values. The array size must match the list: too many
// entries fail to compile, but too few leave zero-valued kinds at the end, which would be flagged
// as well. com_none is listed although it has no catalogue row, which works because flags are set
// directly on table entries.
constexpr std::array<ComponentKind, 41> DRAW_FLAGGED = {
    com_none, com_off, com_on, com_not_bit, com_and_bit, com_and_3_bit, com_nand_bit, com_or_bit, com_or_3_bit,
    com_nor_bit, com_xor_bit, com_xnor_bit, com_level_output_8_pin, com_level_delay_gate, com_constant,
    com_cc_level_output, com_level_gate, com_level_input_1_pin, com_level_input_word, com_level_input_switched,
    com_level_input_2_pin, com_level_input_3_pin, com_level_input_4_pin, com_level_output_1_pin,
    com_level_output_word, com_level_output_switched, com_level_output_2_pin, com_level_output_3_pin,
    com_level_output_4_pin, com_level_output_counter, com_cc_input, com_cc_output, com_probe_memory_bit,
    com_probe_memory_word, com_probe_wire_bit, com_probe_wire_word, com_halt, com_segment_display, com_static_eval,
    com_static_indexer, com_cc_level_input};

// Pairs a kind with both of its draw offsets. A row replaces the pair as a whole, so an offset
// that should stay at the origin still has to be written as (0, 0).
struct DrawOffsetRow {
    ComponentKind kind = com_none;
    std::array<Point, 2> offsets{};
};

// Kinds whose draw offsets are not both (0, 0).
constexpr std::array<DrawOffsetRow, 15> DRAW_OFFSET_ROWS = {{
    {com_probe_wire_bit, {{{-2, 0}, {0, 0}}}},
    {com_probe_wire_word, {{{0, 1}, {0, 0}}}},
    {com_screen, {{{0, 13}, {0, 0}}}},
    {com_time, {{{0, 1}, {0, 0}}}},
    {com_keyboard, {{{0, 2}, {0, 0}}}},
    {com_ram, {{{0, 7}, {0, 0}}}},
    {com_level_output_8_pin, {{{0, 0}, {-2, -2}}}},
    {com_cc_level_output, {{{0, 0}, {1, -2}}}},
    {com_level_input_3_pin, {{{0, 0}, {2, -2}}}},
    {com_level_input_4_pin, {{{0, 0}, {2, -2}}}},
    {com_level_output_2_pin, {{{0, 0}, {-2, -2}}}},
    {com_level_output_3_pin, {{{0, 0}, {-2, -2}}}},
    {com_level_output_4_pin, {{{0, 0}, {-2, -2}}}},
    {com_level_output_counter, {{{0, 0}, {-2, 0}}}},
    {com_cc_level_input, {{{0, 0}, {0, 2}}}},
}};
// clang-format on

template <size_t Size>
bool contains(const std::array<ComponentKind, Size>& kinds, ComponentKind kind) {
    // A linear scan is enough here, as it runs once per catalogue row while the table is built.
    // Size is deduced from the array, so lists of different lengths can be passed.
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// ---- Outline pictures ----------------------------------------------------------------------------------------

constexpr int OUTLINE_CELL = 20;  // picture units per grid cell

// Replaces the five characters that XML reserves with entities. It reads the source and writes to
// a separate string, so the ampersands it inserts are not escaped again. In "Less < (unsigned)"
// just the angle bracket changes. Bytes of multi-byte characters go through the default case
// unchanged.
std::string escape_xml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The smallest rectangle of cells that holds every rectangle of a non-empty shape.
Rect shape_bounds(const std::vector<Rect>& shape) {
    // Works in int, so that adding a position to a width cannot overflow int16_t before the range
    // checks below. front() needs at least one rectangle, which add_outline makes sure of.
    int min_x = shape.front().x, min_y = shape.front().y;
    int max_x = min_x + shape.front().w, max_y = min_y + shape.front().h;
    for (const Rect& rect : shape) {
        min_x = std::min<int>(min_x, rect.x);
        min_y = std::min<int>(min_y, rect.y);
        // The far edge is position plus size, exclusive. For com_cc_input the rectangles span x
        // from -2 to 2, -3 to -2 and 2 to 3, and y from -3 to 4 at most, which gives the bounds
        // {-3, -3, 6, 7}.
        max_x = std::max(max_x, rect.x + rect.w);
        max_y = std::max(max_y, rect.y + rect.h);
    }
    // Narrowing goes through checked_narrow because the union of several rectangles can be larger
    // than any one of them, even when each fits in int16_t.
    return {checked_narrow<int16_t>(min_x), checked_narrow<int16_t>(min_y), checked_narrow<int16_t>(max_x - min_x),
            checked_narrow<int16_t>(max_y - min_y)};
}

// Turns cells into picture units, so -3 cells become "-60".
std::string svg_number(int cells) { return std::to_string(cells * OUTLINE_CELL); }

// Keeps the shape's own coordinates, which can be negative, instead of moving the picture to the
// origin; outline_offset tells where its top left corner lies. The closing class name is what a
// style sheet can select on.
std::string svg_rect(const Rect& rect) {
    return "<rect x=\"" + svg_number(rect.x) + "\" y=\"" + svg_number(rect.y) + "\" width=\"" + svg_number(rect.w) +
           "\" height=\"" + svg_number(rect.h) + "\" class=\"component\"/>";
}

// Doubles the position before adding the size, so that half cells survive integer division. For
// bounds {0, -1, 2, 3} the centre is (0 + 2) * 20 / 2 = 20 and (-2 + 3) * 20 / 2 = 10, which is
// the middle of cell 0 in height. Halving the height 3 first would have lost half a cell.
std::string svg_centred_text(const Rect& bounds, std::string_view text) {
    const int centre_x = (bounds.x * 2 + bounds.w) * OUTLINE_CELL / 2;
    const int centre_y = (bounds.y * 2 + bounds.h) * OUTLINE_CELL / 2;
    return "<text x=\"" + std::to_string(centre_x) + "\" y=\"" + std::to_string(centre_y) +
           "\" text-anchor=\"middle\" dominant-baseline=\"central\" class=\"component_text\">" + escape_xml(text) +
           "</text>";
}

void add_outline(Prototype& proto) {
    // Kinds without a shape, such as com_custom, keep an empty picture and the default offset. The
    // return also protects shape_bounds, which reads the first rectangle.
    if (proto.shape.empty()) return;
    const Rect bounds = shape_bounds(proto.shape);
    // Top left corner of the picture in picture units. The shape of com_ram starts at cell (-14,
    // -8), so its offset is (-280, -160).
    proto.outline_offset =
        p(checked_narrow<int16_t>(bounds.x * OUTLINE_CELL), checked_narrow<int16_t>(bounds.y * OUTLINE_CELL));
    // SVG paints elements in document order, so the rectangles have to come before the name or
    // they would cover it.
    for (const Rect& rect : proto.shape) proto.outline_svg += svg_rect(rect);
    proto.outline_svg += svg_centred_text(bounds, proto.name.default_text);
}

// ---- Building the table --------------------------------------------------------------------------------------

Pin to_pin(const std::string& kind_name, const PinRow& row) {
    // The width may be a sentinel and is stored as it is; it is resolved when a word size is
    // known. The empty braces hold the place of the label, which is set on the next line.
    Pin pin{row.kind, row.position, bits(row.width), row.is_external, {}, row.style, row.hidden};
    // The key joins the kind's name and the label but not the pin's position or index. Moving or
    // reordering pins therefore keeps their ids, and two pins of one kind with the same label
    // would share an id.
    pin.label = catalogue_text(kind_name + ".pin." + row.label, row.label);
    return pin;
}

// Keeps the order of the row, because pins are later addressed by their index.
std::vector<Pin> to_pins(const std::string& kind_name, const std::vector<PinRow>& rows) {
    std::vector<Pin> pins;
    for (const PinRow& row : rows) pins.push_back(to_pin(kind_name, row));
    return pins;
}

// Cuts the menu string into folder names, outermost first. "IO/Probes" has its slash at 2, so the
// first round takes "IO" and drops 3 characters; the second takes "Probes" whole and empties the
// view, which ends the loop. An empty menu gives an empty path.
std::vector<TranslatableText> to_category_path(std::string_view menu) {
    std::vector<TranslatableText> path;
    while (!menu.empty()) {
        // find returns npos when no slash is left. Limiting it to the length makes the last name
        // run to the end of the string.
        const size_t slash = std::min(menu.find('/'), menu.size());
        const std::string_view name = menu.substr(0, slash);
        // path.size() is read before the new entry is added, so it equals the depth of this
        // folder: 0 for the first, 1 for the second.
        path.push_back({text_id(category_key(name, path.size())), std::string(name)});
        // After the last name, slash + 1 is one past the length, and remove_prefix beyond the end
        // of a string_view is undefined behaviour, hence the limit.
        menu.remove_prefix(std::min(slash + 1, menu.size()));
    }
    return path;
}

// Expands one row into a full prototype. The kind itself is not stored in the result; it is known
// by the table index. The draw flag and draw offsets are not set here but by add_drawing_values.
Prototype to_prototype(const Row& row) {
    // Prefix of the text keys of this kind. If to_text gave another name for the kind, its name,
    // description and pin label ids would all change.
    const std::string kind_name = to_text(row.kind);
    Prototype proto{};
    proto.size_kind = row.size_kind;
    proto.name = catalogue_text(kind_name + ".name", row.name);
    proto.description = catalogue_text(kind_name + ".description", row.description);
    proto.state_size = bytes(row.state_size);
    proto.menu_order = row.menu_order;
    proto.global_input_count = row.global_input_count;
    proto.global_output_count = row.global_output_count;
    proto.shape = row.shape;
    proto.max_radius = row.max_radius;
    proto.early_input_pins = to_pins(kind_name, row.early_inputs);
    proto.late_input_pins = to_pins(kind_name, row.late_inputs);
    proto.output_pins = to_pins(kind_name, row.outputs);
    proto.category_path = to_category_path(row.menu);
    // True for a kind that is in the menu and not on the ALWAYS_BUDGETED list. com_add gets true,
    // com_static_value gets false because it is listed, and com_pipelined_load_port gets false
    // because it has no menu. It reads category_path, so that has to be filled first.
    proto.unlimited_outside_campaign = !proto.category_path.empty() && !contains(ALWAYS_BUDGETED, row.kind);
    // Runs last because the picture needs both the shape and the name.
    add_outline(proto);
    return proto;
}

// Has to run after the rows are in the table, since storing a prototype overwrites the whole entry
// and would reset these values to their defaults.
void add_drawing_values(PrototypeTable& table) {
    for (ComponentKind kind : DRAW_FLAGGED) table[kind].draw_flag = true;
    for (const DrawOffsetRow& row : DRAW_OFFSET_ROWS) table[row.kind].draw_offsets = row.offsets;
}

// Runs during static initialisation: it reads nothing defined in another file but functions and constants.
PrototypeTable build_prototypes() {
    // Value-initialised, so kinds without a row, com_none among them, keep a default prototype
    // with no pins and no shape.
    PrototypeTable table{};
    for (const Row& row : catalogue_rows()) table[row.kind] = to_prototype(row);
    add_drawing_values(table);
    // The table is passed as an argument because PROTOTYPES is still being initialised at this
    // point and must not be read.
    check_prototypes(table);
    return table;
}

// ---- Widths --------------------------------------------------------------------------------------------------

// The width a VARIABLE_WIDTH sentinel stands for at the given word size; other widths come back unchanged.
Bits scale_variable_width(Bits width, Bits word_size) {
    // Compares the width with each sentinel in turn. At word size 16, VARIABLE_WIDTH4 gives 64,
    // while a fixed width of 1 stays 1. VARIABLE_WIDTH_ALT also falls through unchanged, so a
    // caller that may meet it has to handle it first, as proto_word_size does.
    if (width == VARIABLE_WIDTH) return word_size;
    if (width == VARIABLE_WIDTH2) return word_size * 2;
    if (width == VARIABLE_WIDTH4) return word_size * 4;
    if (width == VARIABLE_WIDTH8) return word_size * 8;
    return width;
}

// Both bounds are inclusive. The upper bound is applied first, so the lower one would win if they
// ever crossed: clamp of 100 to 2 .. 64 gives 64, and of 1 gives 2.
Bits clamp(Bits word_size, int64_t low, int64_t high) { return max(min(word_size, bits(high)), bits(low)); }

// Memory ports and the RAM work in whole bytes. Capping first keeps (w + 7) from overflowing near the top of the
// range without changing any result.
Bits clamp_whole_bytes(Bits word_size) {
    const Bits capped = min(word_size, MAX_WIRE_WIDTH);
    // Integer division after adding 7 rounds up to a multiple of 8: 9 becomes 16 / 8 * 8 = 16,
    // while 16 becomes 23 / 8 * 8 = 16 and stays as it was.
    return clamp(bits((capped.amount + 7) / 8 * 8), 2, MAX_WIRE_WIDTH.amount);
}

// clang-format off
Bits clamp_for_kind(ComponentKind kind, Bits word_size) {
    // The switch has no default on purpose of coverage: with each kind named, a compiler that
    // warns about unhandled enumerators points here when a kind is added. A new kind must be put
    // in the group whose limits it needs.
    switch (kind) {
    case com_load_port: case com_store_port: case com_ram: return clamp_whole_bytes(word_size);
    // For the splitters the word size is that of one output, so the upper limit keeps the combined
    // input within 64 bits: 32 * 2, 16 * 4 and 8 * 8.
    case com_splitter_word_2: return clamp(word_size, 1, 32);
    case com_splitter_word_4: return clamp(word_size, 1, 16);
    case com_splitter_word_8: return clamp(word_size, 1, 8);
    // For the makers the word size is that of the merged result, so the lower limit leaves at
    // least one bit for each part: 2 / 2, 4 / 4 and 8 / 8.
    case com_maker_word_2: return clamp(word_size, 2, 64);
    case com_maker_word_4: return clamp(word_size, 4, 64);
    case com_maker_word_8: return clamp(word_size, 8, 64);
    // These kinds can work on a single bit, unlike the rotations and arithmetic further down,
    // which start at two.
    case com_not_word: case com_or_word: case com_and_word: case com_nand_word: case com_nor_word:
    case com_xor_word: case com_xnor_word: case com_lsl: case com_lsr: case com_cc_level_output:
    case com_level_input_word: case com_level_output_word: case com_cc_input: case com_cc_input_buffer:
    case com_verilog_input: case com_verilog_output: case com_cc_level_input: case com_static_indexer:
        return clamp(word_size, 1, 64);
    case com_custom: case com_cc_output: case com_static_value: case com_static_eval: case com_static_indexer_config:
        // No limits are applied for these kinds, so a caller gets back whatever size it passed,
        // including zero.
        return word_size;
    // From here to com_time the requested size is ignored. The level pins return the number of
    // their one-bit pins, so com_level_output_3_pin gives 3 for any request, and com_time returns
    // the width of its single output.
    case com_level_input_1_pin: case com_level_output_1_pin: return bits(1);
    case com_level_input_2_pin: case com_level_output_2_pin: return bits(2);
    case com_level_input_3_pin: case com_level_output_3_pin: case com_level_output_counter: return bits(3);
    case com_level_input_4_pin: case com_level_output_4_pin: return bits(4);
    case com_level_output_8_pin: return bits(8);
    case com_time: return bits(64);
    // The one-bit kinds, arithmetic, memories, probes, displays and the retired kinds need at least two bits.
    case com_none: case com_off: case com_on: case com_not_bit: case com_and_bit: case com_and_3_bit:
    case com_nand_bit: case com_or_bit: case com_or_3_bit: case com_nor_bit: case com_xor_bit: case com_xnor_bit:
    case com_switch_bit: case com_delay_line_bit: case com_register_bit: case com_full_adder: case com_maker_bit_8:
    case com_splitter_bit_8: case com_switch_word: case com_equal: case com_less_u: case com_less_s: case com_neg:
    case com_add: case com_mul: case com_div: case com_rol: case com_ror: case com_asr: case com_counter:
    case com_register_word: case com_level_delay_gate: case com_mux: case com_decoder_1: case com_decoder_2:
    case com_decoder_3: case com_constant: case com_clz: case com_register_word_config: case com_probe_wire_asm:
    case com_push_button: case com_pipelined_load_port: case com_delay_line_word: case com_ctz: case com_level_gate:
    case com_level_input_switched: case com_deleted_16: case com_deleted_17: case com_level_output_switched:
    case com_deleted_2: case com_deleted_3: case com_deleted_18: case com_probe_memory_bit:
    case com_probe_memory_word: case com_probe_wire_bit: case com_probe_wire_word: case com_deleted_20: case com_halt:
    case com_deleted_1: case com_segment_display: case com_screen: case com_keyboard: case com_deleted_7:
    case com_deleted_8: case com_inc: case com_deleted_19: case com_deleted_9: case com_mod: case com_splitter_bit_2:
    case com_splitter_bit_4: case com_maker_bit_2: case com_maker_bit_4: case com_deleted_10: case com_concatenator_2:
    case com_concatenator_4: case com_concatenator_8: case com_delay_line_word_config: case com_deleted_11:
    case com_deleted_12: case com_deleted_13: case com_deleted_14: case com_deleted_15:
        return clamp(word_size, 2, 64);
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer. The
    // function has no return after this, so it depends on internal_fault not coming back.
    internal_fault("unknown component kind " + std::to_string(static_cast<int>(kind)));
}
// clang-format on

// ---- Start-up check ------------------------------------------------------------------------------------------

void check_pin_kinds(ComponentKind kind, const Prototype& proto) {
    // Each list is tested against the pin kinds it may hold, which catches a row whose pins were
    // put in the wrong column. Kinds without pins pass, because the loops have nothing to visit.
    for (const Pin& pin : proto.early_input_pins) {
        KV_CHECK(pin.kind == pin_input || pin.kind == pin_constant,
                 "early input pins must be pin_input or pin_constant: " + to_text(kind));
    }
    for (const Pin& pin : proto.late_input_pins) {
        KV_CHECK(pin.kind == pin_late_input, "late input pins must be pin_late_input: " + to_text(kind));
    }
    for (const Pin& pin : proto.output_pins) {
        KV_CHECK(pin.kind == pin_output || pin.kind == pin_z_output || pin.kind == pin_constant,
                 "output pins must be pin_output, pin_z_output or pin_constant: " + to_text(kind));
    }
}

// Recomputes the radius from the shape and compares it with the one in the row. Entries without a
// shape are compared too, so the radius of an empty shape has to equal the 0 in their rows. The
// message prints the computed value, which is the number the row needs.
void check_radius(ComponentKind kind, const Prototype& proto) {
    const int16_t radius = max_radius(proto.shape);
    KV_CHECK(proto.max_radius == radius,
             "max_radius must match the shape: " + to_text(kind) + "\nmax_radius: " + std::to_string(radius));
}

}  // namespace

// The position in this list is the rank that category_rank returns: Bit is 0, the outer IO 3 and
// the inner IO 10. Keys must be spelled as category_key builds them. constinit guarantees that the
// ids are ready before any dynamic initialisation, so code in other files can read them during
// start-up.
constinit const std::array<int64_t, CATEGORY_COUNT> CATEGORY_ORDER = {
    text_id("category.Bit"),    text_id("category.Word"),   text_id("category.Misc"),     text_id("category.IO"),
    text_id("category.Dev"),    text_id("category.Multi"),  text_id("category.Logic"),    text_id("category.Math"),
    text_id("category.Memory"), text_id("category.Auto"),   text_id("category.IO.inner"), text_id("category.Displays"),
    text_id("category.Probes"), text_id("category.Levels"), text_id("category.Verilog"),  text_id("category.Outputs"),
    text_id("category.Inputs"),
};

// Filled by dynamic initialisation, whose order between source files is not fixed in general.
// Static initialisers in other files must therefore not rely on this table or on the lookups that
// read it.
const PrototypeTable PROTOTYPES = build_prototypes();

// The returned reference stays valid for as long as the table exists, so callers can keep it
// instead of copying. A kind in range but without a catalogue row does not throw; it yields the
// default prototype with no pins.
const Prototype& get_builtin_prototype(ComponentKind kind) {
    // The check has to come before the lookup, because operator[] on an array does no bounds
    // checking of its own.
    if (kind >= COMPONENT_KIND_COUNT) throw KeyError("no prototype for component kind " + std::to_string(kind));
    return PROTOTYPES[kind];
}

// Takes a folder's text id rather than its name. An id that is not listed gives -1, which sorts
// before every real rank; this happens for "Custom", the menu of com_custom.
int category_rank(int64_t category_text_id) {
    const auto found = std::find(CATEGORY_ORDER.begin(), CATEGORY_ORDER.end(), category_text_id);
    if (found == CATEGORY_ORDER.end()) return -1;
    return static_cast<int>(found - CATEGORY_ORDER.begin());
}

// Gives the width of one output at a given word size. The word size is used as passed and not
// limited to the kind's range; get_clamped_word_size does that separately.
Bits get_output_word_size(ComponentKind kind, uint16_t output_index, Bits word_size) {
    // The catalogue row of com_custom has no pins at all, so an index could not be answered from
    // the table.
    KV_CHECK(kind != com_custom, "custom components have no built-in output widths");
    const std::vector<Pin>& outputs = get_builtin_prototype(kind).output_pins;
    if (output_index >= outputs.size()) {
        // The size is made signed before subtracting, so a kind without outputs reports the range
        // 0 .. -1 instead of a huge unsigned number.
        throw IndexError("index " + std::to_string(output_index) + " not in 0 .. " +
                         std::to_string(static_cast<int64_t>(outputs.size()) - 1));
    }
    // AUTO_SIZE is a marker and must not reach the scaling step as if it were a width. An output
    // of width N is then reported as 2 bits, while fixed widths are unaffected. Note that
    // get_clamped_word_size resolves the marker to 8 instead.
    if (word_size == AUTO_SIZE) word_size = bits(2);
    // An output marked VARIABLE_WIDTH_ALT, such as "Bit size" of com_static_value, comes back as
    // the sentinel, because no settings are available here. proto_word_size is the function that
    // can resolve it.
    return scale_variable_width(outputs[output_index].word_size, word_size);
}

// Limits a requested word size to what the kind accepts and decides what becomes of an automatic
// size. Looking up the prototype first also rejects kinds beyond the table with a KeyError.
Bits get_clamped_word_size(ComponentKind kind, Bits word_size, bool resolve_auto) {
    const Prototype& proto = get_builtin_prototype(kind);
    if (word_size == AUTO_SIZE) {
        // The marker survives only for sk_word kinds when the caller did not ask to resolve it.
        // com_add gives AUTO_SIZE or 8 depending on resolve_auto, while com_counter, being
        // sk_word_explicit, gives 8 either way. The 8 does not pass through clamp_for_kind; it is
        // the top of the range of com_splitter_word_8 and the bottom of that of com_maker_word_8.
        return proto.size_kind == sk_word && !resolve_auto ? AUTO_SIZE : bits(8);
    }
    return clamp_for_kind(kind, word_size);
}

// Resolves the width of any pin, input or output, from the word size and, for VARIABLE_WIDTH_ALT,
// from the settings. It works on the pin alone, so the pin need not come from the built-in table.
Bits proto_word_size(const Pin& pin, Bits word_size, const std::vector<uint64_t>& settings) {
    if (pin.word_size != VARIABLE_WIDTH_ALT) return scale_variable_width(pin.word_size, word_size);
    // back() on an empty vector is undefined behaviour, so a component without settings falls back
    // to the word size.
    if (settings.empty()) return word_size;
    // The last setting is taken as a number of bits with no limit applied. With the settings {5,
    // 12} the width is 12, whatever the word size.
    return bits(static_cast<int64_t>(settings.back()));
}

// Checks the table it is given and does not touch PROTOTYPES, which is why build_prototypes can
// call it before that object exists. It visits each index, so default entries of kinds without a
// row are checked as well.
void check_prototypes(const PrototypeTable& table) {
    for (size_t index = 0; index < table.size(); ++index) {
        // The index is the kind's numeric value; the cast is needed for the kind's name in the
        // failure messages.
        const ComponentKind kind = static_cast<ComponentKind>(index);
        check_pin_kinds(kind, table[index]);
        check_radius(kind, table[index]);
    }
}

// Gives other files the same ids while the hash itself stays private here. The caller has to pass
// the complete key, prefix included: "category.Math" gives the id used in CATEGORY_ORDER, while
// "Math" alone is a different key.
int64_t derived_text_id(std::string_view key) { return text_id(key); }

}  // namespace korvella
