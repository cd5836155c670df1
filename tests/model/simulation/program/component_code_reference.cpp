/*
 * Works out what a circuit should do, independently of the generated code, so that the two can be
 * compared. random_circuit grows a list of nodes through Builder, and place turns that list into a
 * board, node n becoming component n + 1. After initial_state, evaluate_cycle must be called for
 * consecutive cycles with the same State, which carries outputs, stored register values, memories
 * and read pipelines. It follows the solve order of the ordered board: early versions publish
 * their outputs, and late versions take in the values for later cycles.
 */
#include "component_code_reference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "model/core/prototype_list.hpp"

namespace korvella::reference {

namespace {

using Random = std::mt19937_64;

// Both ends are included and low must not exceed high, so callers that index a list check first
// that it is not empty.
int64_t uniform(Random& random, int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
}

bool chance(Random& random, double probability) { return std::bernoulli_distribution(probability)(random); }

int64_t output_width(const Node& node, size_t output) {
    return get_output_word_size(node.kind, uint16_t(output), bits(node.word_size)).amount;
}

// An unconnected source is 0 wide, which lets a concatenator skip it without moving the inputs
// that follow.
int64_t source_width(const Circuit& circuit, Source source) {
    if (source.node < 0) return 0;
    return output_width(circuit.nodes[size_t(source.node)], source.output);
}

int64_t sign_extend(uint64_t value, int64_t width) {
    if (width >= 64) return int64_t(value);
    const uint64_t sign = uint64_t{1} << (width - 1);
    // Flipping the sign bit and subtracting it again copies it into the upper bits. At width 4 the
    // value 1010 is 10, 10 ^ 8 = 2 and 2 - 8 = -6. The width must be at least 1.
    return int64_t(((value & mask(width)) ^ sign) - sign);
}

// How many low bits of the amount pin a shift looks at. A 12-bit word reads 4 bits, so amounts up
// to 15 arrive; words of 33 to 64 bits read 7, so amounts past the width can arrive and the caller
// has to handle them.
int64_t amount_width(int64_t width) {
    if (width <= 2) return 1;
    if (width <= 4) return 2;
    if (width <= 8) return 3;
    if (width <= 16) return 4;
    if (width <= 32) return 5;
    if (width <= 64) return 7;
    return 8;
}

// Counts from the top bit of the word, not of the 64-bit integer: 0010 at width 4 gives 2. A zero
// word gives its full width, as it does for trailing zeros.
int64_t count_leading_zeros(uint64_t value, int64_t width) {
    int64_t count = 0;
    for (int64_t bit = width - 1; bit >= 0 && ((value >> bit) & 1) == 0; --bit) ++count;
    return count;
}

int64_t count_trailing_zeros(uint64_t value, int64_t width) {
    int64_t count = 0;
    for (int64_t bit = 0; bit < width && ((value >> bit) & 1) == 0; ++bit) ++count;
    return count;
}

// C++ leaves a shift of a 64-bit value by 64 or more undefined, so these two give 0 for it.
uint64_t shift_left(uint64_t value, uint64_t amount) { return amount >= 64 ? 0 : value << amount; }
uint64_t shift_right(uint64_t value, uint64_t amount) { return amount >= 64 ? 0 : value >> amount; }

uint64_t rotate(uint64_t value, uint64_t amount, int64_t width, bool left) {
    value &= mask(width);
    amount %= uint64_t(width);
    // Without this return an amount of 0 at width 64 would shift by 64 in the other half of the
    // expression, which is undefined. The width must not be 0, because of the remainder above.
    if (amount == 0) return value;
    const uint64_t turned = left ? (value << amount) | (value >> (uint64_t(width) - amount))
                                 : (value >> amount) | (value << (uint64_t(width) - amount));
    return turned & mask(width);
}

// A word of `bytes_in_word` bytes at `address`; bytes past the memory's end read 0.
uint64_t load_word(const std::vector<uint8_t>& memory, uint64_t address, int64_t bytes_in_word, bool little) {
    uint64_t word = 0;
    for (int64_t i = 0; i < bytes_in_word; ++i) {
        const uint64_t at = address + uint64_t(i);
        const uint64_t byte = at < memory.size() ? memory[at] : 0;
        // Little endian puts byte i at bit 8 * i, big endian puts the first byte on top. The bytes
        // 12 34 (hex) read as 3412 or as 1234.
        word |= byte << (8 * (little ? i : bytes_in_word - 1 - i));
    }
    return word;
}

void store_word(std::vector<uint8_t>& memory, uint64_t address, uint64_t word, int64_t bytes_in_word, bool little) {
    for (int64_t i = 0; i < bytes_in_word; ++i) {
        const uint64_t at = address + uint64_t(i);
        // Mirrors load_word at the end of the memory: the bytes that fit are written and the rest
        // dropped, with no wrap to address 0.
        if (at >= memory.size()) continue;
        memory[at] = uint8_t(word >> (8 * (little ? i : bytes_in_word - 1 - i)));
    }
}

// Reads a node's input pins from the outputs published so far. Which pins these are depends on the
// list it is given, the node's inputs or its late inputs. It holds references, so circuit, state
// and list must outlive it.
struct Reader {
    const Circuit& circuit;
    const State& state;
    const std::vector<Source>& pins;
    uint64_t operator()(size_t pin, int64_t width) const {
        const Source source = pins.at(pin);
        if (source.node < 0) return 0;
        const std::vector<Value>& outputs = state.outputs.at(size_t(source.node));
        // A node's outputs are empty until it is first evaluated, so a missing one means that the
        // order runs the reader too early. Outputs stay in place between cycles, so this check
        // speaks up in the first cycle.
        if (source.output >= outputs.size()) {
            ADD_FAILURE() << "node " << source.node << " is read before the solve order reaches it";
            return 0;
        }
        // A source wider than the pin is cut to the low bits the pin takes.
        return outputs[source.output].value & mask(width);
    }
};

// Marks the values as driven; outputs that can let go of their net, such as those of switches,
// build their Value directly.
std::vector<Value> plain(std::initializer_list<uint64_t> values) {
    std::vector<Value> out;
    for (uint64_t value : values) out.push_back({value, true});
    return out;
}

// The outputs of a combinational node from its inputs.
std::vector<Value> evaluate_logic(const Circuit& circuit, const Node& node, const State& state) {
    const Reader in{circuit, state, node.inputs};
    const int64_t w = node.word_size;
    const uint64_t m = mask(w);
    const auto bit = [&](size_t pin) { return in(pin, 1); };
    switch (node.kind) {
    case com_off: return plain({0});
    case com_on: return plain({1});
    case com_not_bit: return plain({bit(0) ^ 1});
    case com_and_bit: return plain({bit(0) & bit(1)});
    case com_and_3_bit: return plain({bit(0) & bit(1) & bit(2)});
    case com_nand_bit: return plain({(bit(0) & bit(1)) ^ 1});
    case com_or_bit: return plain({bit(0) | bit(1)});
    case com_or_3_bit: return plain({bit(0) | bit(1) | bit(2)});
    case com_nor_bit: return plain({(bit(0) | bit(1)) ^ 1});
    case com_xor_bit: return plain({bit(0) ^ bit(1)});
    case com_xnor_bit: return plain({bit(0) ^ bit(1) ^ 1});
    // A switch that is off gives 0 and says that it does not drive. The comparison with the
    // simulation looks at that flag on bus outputs.
    case com_switch_bit: return {{bit(0) ? bit(1) : 0, bit(0) == 1}};
    case com_full_adder: {
        const uint64_t sum = bit(0) + bit(1) + bit(2);
        return plain({sum & 1, sum >> 1});
    }
    // The complement also sets the bits above the word, so inverting kinds are masked again; AND,
    // OR and XOR of masked inputs need no mask.
    case com_not_word: return plain({~in(0, w) & m});
    case com_or_word: return plain({in(0, w) | in(1, w)});
    case com_and_word: return plain({in(0, w) & in(1, w)});
    case com_nand_word: return plain({~(in(0, w) & in(1, w)) & m});
    case com_nor_word: return plain({~(in(0, w) | in(1, w)) & m});
    case com_xor_word: return plain({in(0, w) ^ in(1, w)});
    case com_xnor_word: return plain({~(in(0, w) ^ in(1, w)) & m});
    case com_switch_word: return {{bit(0) ? in(1, w) : 0, bit(0) == 1}};
    case com_equal: return plain({in(0, w) == in(1, w) ? 1u : 0u});
    case com_less_u: return plain({in(0, w) < in(1, w) ? 1u : 0u});
    // The same bits order differently here: at width 4, 1111 is -1 and so below 0001, while
    // com_less_u sees 15.
    case com_less_s: return plain({sign_extend(in(0, w), w) < sign_extend(in(1, w), w) ? 1u : 0u});
    case com_neg: return plain({(0 - in(0, w)) & m});
    case com_add: {
        // Summed in 128 bits so that the carry out of a 64-bit word is not lost. At width 8, 200 +
        // 100 = 300 gives the word 44 and carry 1.
        const unsigned __int128 sum = (unsigned __int128)in(0, w) + in(1, w) + (in(2, w) & 1);
        return plain({uint64_t(sum) & m, uint64_t(sum >> w) & 1});
    }
    case com_mul: return plain({(in(0, w) * in(1, w)) & m});
    // Division and remainder by zero are both defined as 0, tested before the operator because C++
    // gives them no result.
    case com_div: return plain({in(1, w) == 0 ? 0 : in(0, w) / in(1, w)});
    case com_mod: return plain({in(1, w) == 0 ? 0 : in(0, w) % in(1, w)});
    case com_inc: return plain({(in(0, w) + 1) & m});
    case com_lsl:
    case com_lsr: {
        // At these four widths the whole amount word counts; at others just its low bits do. An
        // amount of 20 clears a 16-bit word, but a 12-bit word reads 4 bits of it, 20 & 15 = 4,
        // and shifts by 4.
        const bool whole = w == 8 || w == 16 || w == 32 || w == 64;
        const uint64_t amount = whole ? in(1, w) : in(1, amount_width(w));
        const uint64_t value = in(0, w);
        const uint64_t shifted = node.kind == com_lsl ? shift_left(value, amount) : shift_right(value, amount);
        return plain({amount >= uint64_t(w) ? 0 : shifted & m});
    }
    case com_rol: return plain({rotate(in(0, w), in(1, w), w, true)});
    case com_ror: return plain({rotate(in(0, w), in(1, w), w, false)});
    case com_asr: {
        // Capping at w - 1 leaves a word full of sign bits for larger amounts. The amount is cut
        // to its low bits first, so at width 8 an amount of 8 reads as 0 and shifts nothing, while
        // at width 64 an amount of 100 becomes 63.
        const uint64_t amount = std::min<uint64_t>(in(1, amount_width(w)), uint64_t(w - 1));
        return plain({uint64_t(sign_extend(in(0, w), w) >> amount) & m});
    }
    case com_clz: return plain({uint64_t(count_leading_zeros(in(0, w), w))});
    case com_ctz: return plain({uint64_t(count_trailing_zeros(in(0, w), w))});
    // Pin 0 chooses: 0 takes pin 1, and 1 takes pin 2.
    case com_mux: return plain({bit(0) ? in(2, w) : in(1, w)});
    case com_decoder_1:
    case com_decoder_2:
    case com_decoder_3: {
        const int64_t outputs = node.kind == com_decoder_1 ? 2 : node.kind == com_decoder_2 ? 4 : 8;
        const uint64_t selected = in(0, node.kind == com_decoder_1 ? 1 : node.kind == com_decoder_2 ? 2 : 3);
        // The largest decoder alone has a disable pin. When it is set the outputs are all 0, yet
        // still driven.
        const bool disabled = node.kind == com_decoder_3 && bit(1) == 1;
        std::vector<Value> out;
        for (int64_t k = 0; k < outputs; ++k) out.push_back({!disabled && selected == uint64_t(k) ? 1u : 0u, true});
        return out;
    }
    case com_maker_bit_2:
    case com_maker_bit_4:
    case com_maker_bit_8: {
        const size_t parts = node.kind == com_maker_bit_2 ? 2 : node.kind == com_maker_bit_4 ? 4 : 8;
        uint64_t value = 0;
        for (size_t k = 0; k < parts; ++k) value |= bit(k) << k;
        return plain({value});
    }
    case com_splitter_bit_2:
    case com_splitter_bit_4:
    case com_splitter_bit_8: {
        const int64_t parts = node.kind == com_splitter_bit_2 ? 2 : node.kind == com_splitter_bit_4 ? 4 : 8;
        const uint64_t value = in(0, parts);
        std::vector<Value> out;
        for (int64_t k = 0; k < parts; ++k) out.push_back({(value >> k) & 1, true});
        return out;
    }
    case com_maker_word_2:
    case com_maker_word_4:
    case com_maker_word_8: {
        const int64_t parts = node.kind == com_maker_word_2 ? 2 : node.kind == com_maker_word_4 ? 4 : 8;
        // For a maker w is the width of the whole result, so an input is w / parts wide: at 16
        // bits in two parts, pin 1 lands on bits 8 to 15.
        const int64_t part = w / parts;
        uint64_t value = 0;
        for (int64_t k = 0; k < parts; ++k) value |= shift_left(in(size_t(k), part), uint64_t(k * part));
        return plain({value & m});
    }
    case com_splitter_word_2:
    case com_splitter_word_4:
    case com_splitter_word_8: {
        const int64_t parts = node.kind == com_splitter_word_2 ? 2 : node.kind == com_splitter_word_4 ? 4 : 8;
        // For a splitter w is the width of one output, so the input is parts * w wide: at w = 4 in
        // two parts, output 1 is bits 4 to 7 of an 8-bit input.
        const uint64_t value = in(0, parts * w);
        std::vector<Value> out;
        for (int64_t k = 0; k < parts; ++k) out.push_back({shift_right(value, uint64_t(k * w)) & m, true});
        return out;
    }
    case com_concatenator_2:
    case com_concatenator_4:
    case com_concatenator_8: {
        uint64_t value = 0;
        int64_t start = 0;
        for (size_t k = 0; k < node.inputs.size(); ++k) {
            // Inputs are packed from bit 0 upwards at the width of their source, not at the node's
            // word size. Sources of 3 and 5 bits fill bits 0 to 2 and 3 to 7.
            const int64_t width = source_width(circuit, node.inputs[k]);
            value |= shift_left(in(k, width), uint64_t(start));
            start += width;
        }
        return plain({value & m});
    }
    case com_constant: return plain({node.settings.at(0) & m});
    case com_static_indexer: {
        // The setting is stored unsigned, so the cast brings back a negative offset. Clamping to
        // 64 changes no result, since the shifts give 0 from there on.
        const int64_t offset = std::clamp(int64_t(node.settings.at(0)), int64_t{-64}, int64_t{64});
        const uint64_t word = in(0, source_width(circuit, node.inputs[0]));
        // A positive offset selects bits further up in the full source word, so the word is masked
        // after the shift: AB (hex) with offset 4 and width 4 gives A. A negative offset moves the
        // word up instead: at width 8, offset -4 gives B0.
        if (offset > 0) return plain({shift_right(word, uint64_t(offset)) & m});
        return plain({shift_left(word & m, uint64_t(-offset)) & m});
    }
    default: break;
    }
    // A kind added to the random lists needs a case above. The empty result leaves the node
    // without outputs, so reading it fails as well.
    ADD_FAILURE() << "no reference for " << to_text(node.kind);
    return {};
}

// These kinds show a stored value in their early version and take the next one in their late
// version. Builder uses the same test to decide which nodes get late inputs.
bool keeps_state(ComponentKind kind) {
    return kind == com_delay_line_bit || kind == com_register_bit || kind == com_counter || kind == com_register_word ||
           kind == com_delay_line_word;
}

// Gives the outputs a node shows in this cycle. A store port has none, but it changes its memory
// here, so the place of the ports in the solve order decides which loads see the new word.
std::vector<Value> evaluate_early(const Circuit& circuit, int64_t n, int64_t cycle, const std::vector<uint64_t>& replay,
                                  State& state) {
    const Node& node = circuit.nodes[size_t(n)];
    // The output is the value taken in by an earlier cycle, so no input is read and a register may
    // sit in a loop.
    if (keeps_state(node.kind)) return plain({state.stored[size_t(n)]});
    if (node.kind == com_level_input_word || node.kind == com_level_input_1_pin) {
        return plain({replay.at(size_t(node.replay_word)) & mask(output_width(node, 0))});
    }
    if (node.kind == com_ram) return {};
    const Reader in{circuit, state, node.inputs};
    if (node.kind == com_load_port || node.kind == com_store_port) {
        const Node& ram = circuit.nodes[size_t(node.memory)];
        if (node.kind == com_load_port && ram.depth > 0) {
            // The early version of a pipelined port reads no input, only its ring; an undriven bus reads 0,
            // whatever word the ring parked with the disabled read.
            const Value parked = state.pipelines[size_t(n)][size_t((cycle + 2) % (ram.depth + 1))];
            // The ring has depth + 1 slots. The late version of cycle c fills slot c + 1, and
            // reading slot c + 2 finds what was parked depth cycles ago. At depth 3 cycle 2 fills
            // slot 3, and cycle 5 reads 7 % 4 = 3. Until the ring has filled, the parked value is
            // the undriven 0 from initial_state.
            return {{parked.driven ? parked.value : 0, parked.driven}};
        }
        std::vector<uint8_t>& memory = state.memories[size_t(node.memory)];
        // The mask wraps the address into the memory, which needs MEMORY_BYTES to be a power of
        // two. A word that starts near the end is not wrapped; its outer bytes lie past the end.
        const uint64_t address = in(1, 32) & uint64_t(MEMORY_BYTES - 1);
        const int64_t word_bytes = node.word_size / 8;
        if (node.kind == com_store_port) {
            // Written at once and not at the end of the cycle, so a load port without a pipeline
            // that runs later in this cycle reads the new word.
            if (in(0, 1) == 1) store_word(memory, address, in(2, node.word_size), word_bytes, ram.little_endian);
            return {};
        }
        const bool enabled = in(0, 1) == 1;
        return {{enabled ? load_word(memory, address, word_bytes, ram.little_endian) : 0, enabled}};
    }
    return evaluate_logic(circuit, node, state);
}

// Changes what later cycles will see, not the outputs of this one. Inputs are read from
// state.outputs and new values go to state.stored, so two registers that feed each other swap
// their values instead of both ending up with one of them.
void evaluate_late(const Circuit& circuit, int64_t n, int64_t cycle, State& state) {
    const Node& node = circuit.nodes[size_t(n)];
    const Reader late{circuit, state, node.late_inputs};
    uint64_t& stored = state.stored[size_t(n)];
    const int64_t w = node.word_size;
    switch (node.kind) {
    case com_delay_line_bit: stored = late(0, 1); return;
    case com_delay_line_word: stored = late(0, w); return;
    case com_register_bit:
        // Pin 0 enables the write and pin 1 carries the value; when disabled, the stored value
        // stays for the next cycle.
        if (late(0, 1) == 1) stored = late(1, 1);
        return;
    case com_register_word:
        if (late(0, 1) == 1) stored = late(1, w);
        return;
    // Pin 0 loads the word on pin 1 instead of counting. The mask makes the count wrap: at width
    // 4, 15 is followed by 0.
    case com_counter: stored = late(0, 1) == 1 ? late(1, w) : (stored + 1) & mask(w); return;
    case com_load_port: {
        // The pipelined port reads where its late version stands and parks the word with its enable.
        const Reader in{circuit, state, node.inputs};
        const Node& ram = circuit.nodes[size_t(node.memory)];
        const uint64_t address = in(1, 32) & uint64_t(MEMORY_BYTES - 1);
        const uint64_t word = load_word(state.memories[size_t(node.memory)], address, w / 8, ram.little_endian);
        // Parked even when the enable is 0, so that the disabled read also takes its turn in the
        // ring and comes out undriven depth cycles later. For a depth above 0 this slot differs
        // from the one the early version reads in the same cycle.
        state.pipelines[size_t(n)][size_t((cycle + 1) % (ram.depth + 1))] = {word & mask(w), in(0, 1) == 1};
        return;
    }
    default: break;
    }
    ADD_FAILURE() << "no late reference for " << to_text(node.kind);
}

// --- Random circuits ---

constexpr std::array<ComponentKind, 13> BIT_KINDS = {
    com_not_bit, com_and_bit,  com_and_3_bit, com_nand_bit, com_or_bit,     com_or_3_bit,   com_nor_bit,
    com_xor_bit, com_xnor_bit, com_on,        com_off,      com_full_adder, com_switch_bit,
};

// A kind listed here needs a case in evaluate_logic. The count has to match the list: a larger one
// would still compile and fill the rest with zero-valued kinds.
constexpr std::array<ComponentKind, 27> WORD_KINDS = {
    com_not_word,  com_or_word,     com_and_word,
    com_nand_word, com_nor_word,    com_xor_word,
    com_xnor_word, com_switch_word, com_equal,
    com_less_u,    com_less_s,      com_neg,
    com_add,       com_mul,         com_div,
    com_mod,       com_inc,         com_lsl,
    com_lsr,       com_rol,         com_ror,
    com_asr,       com_clz,         com_ctz,
    com_mux,       com_constant,    com_static_indexer,
};

constexpr std::array<ComponentKind, 12> SHAPING_KINDS = {
    com_decoder_1,      com_decoder_2,    com_decoder_3,      com_maker_bit_2,
    com_maker_bit_4,    com_maker_bit_8,  com_splitter_bit_2, com_splitter_bit_4,
    com_splitter_bit_8, com_maker_word_2, com_concatenator_2, com_splitter_word_2,
};

// These are the kinds keeps_state accepts, and the two must stay in step: without it a node would
// get no late inputs and be evaluated as logic.
constexpr std::array<ComponentKind, 5> STATE_KINDS = {com_delay_line_bit, com_register_bit, com_counter,
                                                      com_register_word, com_delay_line_word};

// Grows a circuit node by node. Outputs are filed by width as their node is added, so an ordinary
// input can be connected to earlier nodes alone and logic forms no loop. Only the late inputs,
// connected at the end, may point forwards.
struct Builder {
    Random& random;
    Circuit circuit{};
    std::map<int64_t, std::vector<Source>> outputs_by_width{};
    std::vector<int64_t> stateful{};

    int64_t add_node(Node node) {
        circuit.nodes.push_back(std::move(node));
        const auto n = int64_t(circuit.nodes.size()) - 1;
        const Node& added = circuit.nodes.back();
        const Prototype& prototype = get_builtin_prototype(added.kind);
        for (size_t k = 0; k < prototype.output_pins.size(); ++k) {
            // Hidden and constant output pins are not filed, so no input is ever connected to
            // them.
            if (prototype.output_pins[k].hidden || prototype.output_pins[k].kind == pin_constant) continue;
            outputs_by_width[output_width(added, k)].push_back({n, uint16_t(k)});
        }
        if (keeps_state(added.kind)) stateful.push_back(n);
        return n;
    }

    Source new_input(int64_t width) {
        Node input{};
        input.kind = width == 1 ? com_level_input_1_pin : com_level_input_word;
        input.word_size = width;
        // Level inputs take consecutive replay words, so replay_words ends up as the number of
        // random words a cycle must supply.
        input.replay_word = circuit.replay_words++;
        return {add_node(input), 0};
    }

    // Mostly an output already there, sometimes a fresh level input, rarely nothing.
    Source pick(int64_t width) {
        // When an output of this width exists, about 4 in 100 pins stay unconnected, 77 take an
        // existing output (0.96 * 0.8) and 19 get a fresh input.
        if (chance(random, 0.04)) return {};
        const std::vector<Source>& found = outputs_by_width[width];
        if (!found.empty() && chance(random, 0.8)) return found[size_t(uniform(random, 0, int64_t(found.size()) - 1))];
        return new_input(width);
    }

    Source pick_any() {
        std::vector<int64_t> widths;
        for (const auto& [width, sources] : outputs_by_width) {
            // Looking up a width in pick leaves an empty list behind when nothing has it, so the
            // presence of a key does not mean there is a source.
            if (!sources.empty()) widths.push_back(width);
        }
        if (widths.empty()) return new_input(uniform(random, 1, 64));
        return pick(widths[size_t(uniform(random, 0, int64_t(widths.size()) - 1))]);
    }

    // Kinds whose input widths follow from their own shape are handled first and return; the rest
    // take the widths from the prototype's pins. The node is appended after its inputs are picked,
    // since picking may itself add level inputs, which then come before it.
    void add_logic(ComponentKind kind, int64_t word) {
        Node node{};
        node.kind = kind;
        const Prototype& prototype = get_builtin_prototype(kind);
        node.word_size = get_clamped_word_size(kind, bits(word), true).amount;
        if (kind == com_constant) node.settings = {random()};
        if (kind == com_static_indexer) {
            node.word_size = uniform(random, 1, 64);
            // The range goes past 64 on both sides so that the clamped offsets are tried too.
            node.settings = {uint64_t(uniform(random, -70, 70))};
            node.inputs = {pick_any()};
            add_node(node);
            return;
        }
        if (kind == com_maker_word_2) {
            const int64_t part = node.word_size / 2;
            node.inputs = {pick(part), pick(part)};
            add_node(node);
            return;
        }
        if (kind == com_splitter_word_2) {
            // Half the circuit's word per output, so that the input is about as wide as other
            // words: 9 gives outputs of 4 bits and an input of 8.
            node.word_size = std::max<int64_t>(1, word / 2);
            node.inputs = {pick(node.word_size * 2)};
            add_node(node);
            return;
        }
        if (kind == com_concatenator_2) {
            const int64_t first = uniform(random, 1, 32);
            // Together the two widths lie between 1 + 1 = 2 and 64, so the result fits in one word
            // and the sum can stand as the node's word size.
            const int64_t second = uniform(random, std::max<int64_t>(1, 2 - first), 64 - first);
            node.inputs = {new_input_or_pick(first), new_input_or_pick(second)};
            node.word_size = first + second;
            add_node(node);
            return;
        }
        for (const Pin& pin : prototype.early_input_pins) {
            node.inputs.push_back(pick(proto_word_size(pin, bits(node.word_size), node.settings).amount));
        }
        add_node(node);
    }

    // Concatenators take every input at its own width, so each must be connected.
    Source new_input_or_pick(int64_t width) {
        const std::vector<Source>& found = outputs_by_width[width];
        if (!found.empty() && chance(random, 0.7)) return found[size_t(uniform(random, 0, int64_t(found.size()) - 1))];
        return new_input(width);
    }

    // The late inputs stay empty until connect_late_inputs, because their sources may not have
    // been added yet.
    void add_state(ComponentKind kind, int64_t word) {
        Node node{};
        node.kind = kind;
        node.word_size = get_clamped_word_size(kind, bits(word), true).amount;
        if (kind == com_delay_line_bit || kind == com_register_bit) node.word_size = 1;
        add_node(node);
    }

    // A RAM with one to three ports on it; its pipeline depth is sometimes above 0.
    void add_memory() {
        Node ram{};
        ram.kind = com_ram;
        ram.word_size = 8;
        ram.little_endian = chance(random, 0.5);
        // The depth belongs to the RAM and delays its load ports; its store ports write without
        // delay.
        ram.depth = chance(random, 0.3) ? uniform(random, 1, 3) : 0;
        ram.settings = {ram.depth > 0 ? 1u : 0u, uint64_t(ram.depth), 0};
        const int64_t memory = add_node(ram);
        // The ordering runs a stack from its top port down to the RAM, so the top port is made first:
        // a store port then takes its data only from ports above it, which run before it.
        const int64_t ports = uniform(random, 1, 3);
        for (int64_t place = ports - 1; place >= 0; --place) {
            Node port{};
            port.kind = chance(random, 0.5) ? com_load_port : com_store_port;
            // One of 8, 16, 32 or 64 bits, as a port moves whole bytes.
            port.word_size = 8 * (int64_t{1} << uniform(random, 0, 3));
            port.memory = memory;
            port.stack_place = place;
            port.inputs = {pick(1), pick(32)};
            if (port.kind == com_store_port) port.inputs.push_back(pick(port.word_size));
            add_node(port);
        }
    }

    // Registers take their next value from anywhere in the circuit, later parts included.
    void connect_late_inputs() {
        // Must run once, after the last part. It picks from existing outputs and adds no level
        // input: appending a node here could move the node list and leave the reference below
        // dangling. With no output of the right width the pin stays unconnected.
        for (int64_t n : stateful) {
            Node& node = circuit.nodes[size_t(n)];
            for (const Pin& pin : get_builtin_prototype(node.kind).late_input_pins) {
                const int64_t width = proto_word_size(pin, bits(node.word_size), node.settings).amount;
                const std::vector<Source>& found = outputs_by_width[width];
                node.late_inputs.push_back(
                    found.empty() ? Source{} : found[size_t(uniform(random, 0, int64_t(found.size()) - 1))]);
            }
        }
    }
};

int64_t random_word_size(Random& random) {
    // Half the circuits get a width of 8, 16, 32 or 64, where shifts read their amount
    // differently; the others get any width from 2 to 64.
    if (chance(random, 0.5)) return int64_t{8} << uniform(random, 0, 3);
    return uniform(random, 2, 64);
}

}  // namespace

uint64_t mask(int64_t width) {
    // Width 64 is treated apart because shifting by 64 is undefined. Width 5 gives 31, and width 0
    // gives 0, so an unconnected source reads as nothing.
    if (width <= 0) return 0;
    return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
}

Circuit random_circuit(Random& random, int64_t min_parts, int64_t max_parts) {
    Builder builder{random};
    // One word size serves the whole circuit, so that outputs and inputs often have the same width
    // and parts get connected to one another.
    const int64_t word = random_word_size(random);
    const int64_t parts = uniform(random, min_parts, max_parts);
    for (int64_t part = 0; part < parts; ++part) {
        // Of 100 draws about 25 give bit logic, 40 word logic, 15 shaping kinds, 14 state and 6 a
        // memory. Inputs, RAMs and ports are nodes as well, so the circuit can have more nodes
        // than parts.
        const int64_t pick = uniform(random, 0, 99);
        if (pick < 25) {
            builder.add_logic(BIT_KINDS[size_t(uniform(random, 0, BIT_KINDS.size() - 1))], 1);
        } else if (pick < 65) {
            builder.add_logic(WORD_KINDS[size_t(uniform(random, 0, WORD_KINDS.size() - 1))], word);
        } else if (pick < 80) {
            builder.add_logic(SHAPING_KINDS[size_t(uniform(random, 0, SHAPING_KINDS.size() - 1))], word);
        } else if (pick < 94) {
            builder.add_state(STATE_KINDS[size_t(uniform(random, 0, STATE_KINDS.size() - 1))], word);
        } else {
            builder.add_memory();
        }
    }
    builder.connect_late_inputs();
    return builder.circuit;
}

ordering_test::Circuit place(const Circuit& circuit) {
    using namespace ordering_test;
    ordering_test::Circuit board{};
    // Ports stand on their RAM: 9 rows above it for the first, 2 above the one below for the others,
    // a store port one row more.
    std::vector<int16_t> port_heights(circuit.nodes.size(), 0);
    std::vector<int64_t> ports_by_place{};
    for (size_t n = 0; n < circuit.nodes.size(); ++n) {
        if (circuit.nodes[n].memory >= 0) ports_by_place.push_back(int64_t(n));
    }
    // Lower places must come first, since a port's height is worked out from the one below it.
    // Ports of different RAMs may alternate, as each RAM has its own running height.
    std::stable_sort(ports_by_place.begin(), ports_by_place.end(), [&](int64_t a, int64_t b) {
        return circuit.nodes[size_t(a)].stack_place < circuit.nodes[size_t(b)].stack_place;
    });
    std::vector<int16_t> stack_heights(circuit.nodes.size(), 20);
    for (int64_t n : ports_by_place) {
        const Node& node = circuit.nodes[size_t(n)];
        int16_t& height = stack_heights[size_t(node.memory)];
        // Rows grow downwards, so stacking subtracts. With the RAM at row 20, a load port at place
        // 0 stands at 20 - 9 = 11 and a store port on top of it at 11 - 2 - 1 = 8.
        height = int16_t(height - (node.stack_place == 0 ? 9 : 2) - (node.kind == com_store_port ? 1 : 0));
        port_heights[size_t(n)] = height;
    }
    for (size_t n = 0; n < circuit.nodes.size(); ++n) {
        const Node& node = circuit.nodes[n];
        // Nodes stand 60 columns apart, and a port takes the column of its RAM. The column is an
        // int16_t, which holds 60 * n up to node 546.
        Point position{int16_t(60 * n), 200};
        if (node.kind == com_ram) position = {int16_t(60 * n), 20};
        if (node.memory >= 0) position = {int16_t(60 * node.memory), port_heights[n]};
        // Nodes are added in list order, ports included, because links and evaluate_cycle both
        // count on node n being component n + 1.
        const int64_t index = add(board, node.kind, position, bits(node.word_size));
        Component& component = board.components[size_t(index)];
        component.settings = node.settings;
        // The field is unsigned, so a negative replay word is raised to 0.
        component.global_input_start = uint16_t(std::max<int64_t>(0, node.replay_word));
        if (node.kind == com_ram) {
            component.buffer_info.size = bytes(MEMORY_BYTES);
            component.buffer_info.is_little_endian = node.little_endian;
        }
    }
    // A second pass, since a late input may come from a node further down the list, which has to
    // be on the board before it can be linked.
    for (size_t n = 0; n < circuit.nodes.size(); ++n) {
        const Node& node = circuit.nodes[n];
        for (size_t pin = 0; pin < node.inputs.size(); ++pin) {
            const Source source = node.inputs[pin];
            if (source.node >= 0) link(board, source.node + 1, source.output, int64_t(n) + 1, pin);
        }
        for (size_t pin = 0; pin < node.late_inputs.size(); ++pin) {
            const Source source = node.late_inputs[pin];
            if (source.node >= 0) link_late(board, source.node + 1, source.output, int64_t(n) + 1, pin);
        }
    }
    return board;
}

State initial_state(const Circuit& circuit) {
    State state{};
    // Left empty on purpose: Reader takes missing outputs as a sign that a node was not evaluated
    // yet.
    state.outputs.assign(circuit.nodes.size(), {});
    state.stored.assign(circuit.nodes.size(), 0);
    state.memories.assign(circuit.nodes.size(), {});
    state.pipelines.assign(circuit.nodes.size(), {});
    for (size_t n = 0; n < circuit.nodes.size(); ++n) {
        const Node& node = circuit.nodes[n];
        if (node.kind == com_ram) state.memories[n].assign(size_t(MEMORY_BYTES), 0);
        if (node.kind == com_load_port) {
            const int64_t depth = circuit.nodes[size_t(node.memory)].depth;
            // One slot more than the depth, so that the slot being filled and the slot being read
            // stay apart.
            state.pipelines[n].assign(size_t(depth + 1), Value{0, false});
        }
    }
    return state;
}

void evaluate_cycle(const Circuit& circuit, const PreorderResult& order, int64_t cycle,
                    const std::vector<uint64_t>& replay, State& state) {
    for (int64_t index : order.solve_order) {
        const Component& component = order.components.at(size_t(index));
        // Must be asked first: a late version has an index of its own that matches no node, and
        // other_version leads back to the early component and so to its node.
        if (component.is_late_version) {
            evaluate_late(circuit, component.other_version - 1, cycle, state);
            continue;
        }
        if (component.kind == com_none) continue;
        const int64_t n = index - 1;
        // A failed assertion leaves this function, not the test, so the caller checks for failures
        // before it compares values.
        ASSERT_LT(n, int64_t(circuit.nodes.size())) << "a part the reference does not know";
        state.outputs[size_t(n)] = evaluate_early(circuit, n, cycle, replay, state);
    }
}

}  // namespace korvella::reference
