// Gates over the bits of split words, written as the simulation program writes a bit splitter and the one-bit
// gates, run on both tiers: the fast one computes each gate from its bits, the optimizing one from the word
// where the gate's bits are all of one word. Every gate's value is checked against the gates evaluated here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "simlang_loader.hpp"

namespace {

// The order matters: GATE_NAMES is indexed by these values, and make_table draws a kind as a
// number below 9. A new kind needs a name at the same position, a larger bound there, and a case
// in both switches.
enum GateKind : uint8_t {
    gate_not,
    gate_and,
    gate_and_3,
    gate_nand,
    gate_or,
    gate_or_3,
    gate_nor,
    gate_xor,
    gate_xnor
};

const char* const GATE_NAMES[] = {"not", "and", "and_3", "nand", "or", "or_3", "nor", "xor", "xnor"};

int input_count(GateKind kind) {
    if (kind == gate_not) return 1;
    return kind == gate_and_3 || kind == gate_or_3 ? 3 : 2;
}

// A signal: bit `bit` of word `word` (0 or 1), or gate `gate` of the table.
struct Signal {
    // One of word and gate is set and the other stays -1. Readers test gate < 0 to tell a bit from
    // a gate's result.
    int word = -1;
    int bit = 0;
    int gate = -1;
};

struct Gate {
    GateKind kind = gate_not;
    // These number entries of GateTable::signals, not of gates, so a gate can read bits and other
    // gates alike.
    std::vector<int> inputs{};  // signals
};

// signals and home grow together, and a signal's number is its index in both. A gate's inputs come
// before its own signal, so a single pass in order can evaluate the table or write it out as
// statements.
struct GateTable {
    int width = 0;
    std::vector<Signal> signals{};
    std::vector<Gate> gates{};
    std::vector<int> home{};  // by signal: the word all its bits come from, -1 for both
};

// Appends a gate and returns the number of its signal, for use as an input of later gates. The
// inputs must not be empty and must already be in the table.
int add_gate(GateTable& table, GateKind kind, std::vector<int> inputs) {
    int home = table.home[size_t(inputs[0])];
    // Inputs with homes 0 and 0 give 0, and 0 and 1 give -1. Once a signal is -1, every gate that
    // reads it is -1 too.
    for (int input : inputs)
        if (table.home[size_t(input)] != home) home = -1;
    table.gates.push_back({kind, std::move(inputs)});
    table.signals.push_back({-1, 0, int(table.gates.size()) - 1});
    table.home.push_back(home);
    return int(table.signals.size()) - 1;
}

// The bits of both words, the gates a decoder and a test for zero make, then gates of every kind at random:
// most read signals of one word only, some both.
GateTable make_table(int width, std::mt19937_64& random) {
    GateTable table{width};
    std::vector<int> bits_of[2];
    for (int word = 0; word < 2; ++word) {
        // Both ends and the middle of the word, sorted because unique drops only neighbouring
        // duplicates. Width 8 gives bits 0, 1, 2, 4, 6, 7; width 1 gives -1, 0, 1, 2, of which the
        // range check below leaves bit 0. Bit 0 survives at every width tested, so a[0] exists.
        std::vector<int> positions = {0, 1, 2, width / 2, width - 2, width - 1};
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        for (int bit : positions) {
            if (bit < 0 || bit >= width) continue;
            table.signals.push_back({word, bit, -1});
            table.home.push_back(word);
            bits_of[word].push_back(int(table.signals.size()) - 1);
        }
    }
    const std::vector<int>& a = bits_of[0];
    int any = a[0];
    // Chains the bits of the first word into one OR, whose negation is the test for zero. With a
    // single bit the loop does not run and that bit itself is negated.
    for (size_t k = 1; k < a.size(); ++k) any = add_gate(table, gate_or, {any, a[k]});
    add_gate(table, gate_not, {any});
    int line = add_gate(table, gate_not, {a.back()});
    // The line is 1 for one pattern of the chosen bits: the top one clear, the others alternately
    // set and clear from the lowest up. At width 8 that is bits 0, 2 and 6 set and bits 1, 4 and 7
    // clear. The inner add_gate finishes before the outer one starts, so the inverted bit is in
    // the table before the AND that reads it.
    for (size_t k = 0; k + 1 < a.size(); ++k)
        line = add_gate(table, gate_and, {line, k % 2 == 0 ? a[k] : add_gate(table, gate_not, {a[k]})});
    // A bit with its own inverse: the AND is 0 and the OR below is 1 for every input, so these
    // gates are constant although they read a word.
    add_gate(table, gate_and, {a[0], add_gate(table, gate_not, {a[0]})});
    add_gate(table, gate_or, {a[0], add_gate(table, gate_not, {a[0]})});
    // One bit of each word, so this gate's home is -1 and no single word holds its inputs.
    add_gate(table, gate_nor, {a[0], bits_of[1][0]});
    for (int k = 0; k < 64; ++k) {
        const GateKind kind = GateKind(random() % 9);
        const int home = int(random() % 3) - 1;  // -1: both words
        std::vector<int> candidates{};
        // Earlier gates count as candidates, so the random gates nest. The list is never empty,
        // because bit 0 of each word has that word as its home.
        for (size_t s = 0; s < table.signals.size(); ++s)
            if (home < 0 || table.home[s] == home) candidates.push_back(int(s));
        std::vector<int> inputs{};
        // The same signal may be drawn more than once, which also covers gates such as an XOR of a
        // signal with itself.
        for (int n = 0; n < input_count(kind); ++n) inputs.push_back(candidates[random() % candidates.size()]);
        add_gate(table, kind, inputs);
    }
    return table;
}

// Works out the expected value of every signal in one pass; each gate finds its inputs already
// computed because they have lower numbers.
std::vector<uint64_t> evaluate(const GateTable& table, const uint64_t words[2]) {
    std::vector<uint64_t> values(table.signals.size(), 0);
    for (size_t s = 0; s < table.signals.size(); ++s) {
        const Signal& signal = table.signals[s];
        if (signal.gate < 0) {
            values[s] = (words[signal.word] >> signal.bit) & 1;
            continue;
        }
        const Gate& gate = table.gates[size_t(signal.gate)];
        const uint64_t x = values[size_t(gate.inputs[0])];
        // A missing input reads as 0, and the kinds with fewer inputs do not use it.
        const uint64_t y = gate.inputs.size() > 1 ? values[size_t(gate.inputs[1])] : 0;
        const uint64_t z = gate.inputs.size() > 2 ? values[size_t(gate.inputs[2])] : 0;
        switch (gate.kind) {
        case gate_not: values[s] = x ^ 1; break;
        case gate_and: values[s] = x & y; break;
        case gate_and_3: values[s] = x & y & z; break;
        // Values are 0 or 1, so XOR with 1 inverts them; ~ would set the 63 upper bits as well.
        case gate_nand: values[s] = (x & y) ^ 1; break;
        case gate_or: values[s] = x | y; break;
        case gate_or_3: values[s] = x | y | z; break;
        case gate_nor: values[s] = (x | y) ^ 1; break;
        case gate_xor: values[s] = x ^ y; break;
        case gate_xnor: values[s] = (x ^ y) ^ 1; break;
        }
    }
    return values;
}

// Gives names such as a7, b0 or g3. The program's variables and the failure messages both use
// them, so a message can be matched with its statement.
std::string name_of(const GateTable& table, int signal) {
    const Signal& s = table.signals[size_t(signal)];
    if (s.gate >= 0) return "g" + std::to_string(s.gate);
    return std::string(s.word == 0 ? "a" : "b") + std::to_string(s.bit);
}

// The splitter's and the gates' statements as the simulation program's cycle writes them, in a function of
// their own; every signal is stored at #OUT.
std::string program_text(const GateTable& table, const void* in, const void* out) {
    const std::string type = "U" + std::to_string(table.width);
    // The addresses are written into the text as constants, so both buffers must stay where they
    // are for as long as the compiled program runs.
    std::string text = "const #IN = Ptr " + simlang_test::address_text(in) + "\nconst #OUT = Ptr " +
                       simlang_test::address_text(out) + "\ndef cycle() {\n";
    text += "    let input_a = " + type + " load(<U64>, #IN)\n";
    text += "    let input_b = " + type + " load(<U64>, #IN + 8)\n";
    for (size_t s = 0; s < table.signals.size(); ++s) {
        const Signal& signal = table.signals[s];
        const std::string name = name_of(table, int(s));
        if (signal.gate < 0) {
            const std::string word = signal.word == 0 ? "input_a" : "input_b";
            // Bit 0 is taken by the conversion to U1 alone, as in var a0 = U1 input_a; bit 3
            // becomes var a3 = U1 (input_a >> 3) & 1.
            text += "    var " + name + " = U1 " +
                    (signal.bit == 0 ? word : "(" + word + " >> " + std::to_string(signal.bit) + ") & 1") + "\n";
            continue;
        }
        const Gate& gate = table.gates[size_t(signal.gate)];
        std::vector<std::string> in_text{};
        for (int input : gate.inputs) in_text.push_back("(U1 " + name_of(table, input) + ")");
        std::string value{};
        switch (gate.kind) {
        case gate_not: value = "(U1 ~" + in_text[0] + ")"; break;
        case gate_and: value = in_text[0] + " & " + in_text[1]; break;
        case gate_and_3: value = in_text[0] + " & " + in_text[1] + " & " + in_text[2]; break;
        // A NAND of a0 and a1 as gate 2 becomes var g2 = U1 ~((U1 a0) & (U1 a1)).
        case gate_nand: value = "~(" + in_text[0] + " & " + in_text[1] + ")"; break;
        case gate_or: value = in_text[0] + " | " + in_text[1]; break;
        case gate_or_3: value = in_text[0] + " | " + in_text[1] + " | " + in_text[2]; break;
        case gate_nor: value = "~(" + in_text[0] + " | " + in_text[1] + ")"; break;
        case gate_xor: value = in_text[0] + " ^ " + in_text[1]; break;
        case gate_xnor: value = "~(" + in_text[0] + " ^ " + in_text[1] + ")"; break;
        }
        text += "    var " + name + " = U1 " + value + "\n";
    }
    // Signal s goes to byte s * 8, so the output needs one 64-bit slot per signal. Storing the
    // inner gates too lets a wrong value be traced to the first gate that has it.
    for (size_t s = 0; s < table.signals.size(); ++s)
        text += "    store(#OUT + " + std::to_string(s * 8) + ", U64 " + name_of(table, int(s)) + ")\n";
    return text + "}\ncycle()\n";
}

// Names a signal for a failure message, with a gate's kind and inputs: g2 = nand( a0 a1 ).
std::string describe(const GateTable& table, int signal) {
    const Signal& s = table.signals[size_t(signal)];
    if (s.gate < 0) return name_of(table, signal);
    std::string text = name_of(table, signal) + " = " + GATE_NAMES[table.gates[size_t(s.gate)].kind] + "(";
    for (int input : table.gates[size_t(s.gate)].inputs) text += " " + name_of(table, input);
    return text + " )";
}

TEST(BitGates, GatesOverSplitBitsGiveTheGatesValuesOnBothTiersAtEveryWidth) {
    // A fixed seed gives the same tables and inputs on every run, so a failure can be repeated.
    std::mt19937_64 random(20261229);
    for (const int width : {1, 2, 3, 7, 8, 9, 16, 31, 32, 33, 63, 64}) {
        const GateTable table = make_table(width, random);
        // Shifting a 64-bit value by 64 is undefined, so the full width has its own case. Width 8
        // gives 255.
        const uint64_t all = width == 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
        std::vector<std::vector<uint64_t>> pairs = {
            {0, 0}, {all, all}, {0x5555555555555555 & all, 0xaaaaaaaaaaaaaaaa & all}, {1, all - 1}};
        for (int k = 0; k < 6; ++k) pairs.push_back({random() & all, random() & all});
        uint64_t in[2] = {0, 0};
        // Sized once, before its address goes into the program text; growing it later could move
        // it away from that address.
        std::vector<uint64_t> out(table.signals.size(), 0);
        const std::string text = program_text(table, in, out.data());
        for (const simlang_test::Tier tier : {simlang_test::tier_fast, simlang_test::tier_optimized}) {
            SCOPED_TRACE(std::string(simlang_test::tier_name(tier)) + " tier, U" + std::to_string(width));
            simlang_test::FakeHost host;
            simlang_test::init_fake_host(host);
            simlang_test::CompiledProgram program = simlang_test::compile_text(text, host.runtime, tier);
            ASSERT_EQ(program.error, "");
            // The program loads its inputs when it runs, so one compile serves all ten pairs.
            for (const std::vector<uint64_t>& pair : pairs) {
                in[0] = pair[0];
                in[1] = pair[1];
                // A signal is 0 or 1, so a slot that still has all bits set shows a store that did
                // not happen.
                std::fill(out.begin(), out.end(), ~uint64_t(0));
                simlang_test::run_program(program);
                const std::vector<uint64_t> expected = evaluate(table, in);
                for (size_t s = 0; s < table.signals.size(); ++s) {
                    EXPECT_EQ(out[s], expected[s]) << describe(table, int(s)) << " of a " << in[0] << ", b " << in[1];
                }
            }
            simlang_test::release_program(program);
            EXPECT_TRUE(host.faults.empty());
        }
    }
}

// A word changed after its bits were taken: the gates read the bits as they were taken, not the word.
TEST(BitGates, GatesReadTheBitsOfAWordAsTakenWhenTheWordChangesLater) {
    // Here b0 is 1 and b1 is 0, so line is 1. After word = ~word the two low bits are 0 and 1, and
    // a gate computed from the changed word would give 0.
    uint64_t in = 0b01;
    uint64_t out[2] = {9, 9};
    const std::string text = "const #IN = Ptr " + simlang_test::address_text(&in) + "\nconst #OUT = Ptr " +
                             simlang_test::address_text(out) +
                             "\ndef cycle() {\n"
                             "    var word = U8 load(<U64>, #IN)\n"
                             "    var b0 = U1 word\n"
                             "    var b1 = U1 (word >> 1) & 1\n"
                             "    word = ~word\n"
                             "    var line = U1 (U1 b0) & (U1 (U1 ~(U1 b1)))\n"
                             "    var none = U1 ~((U1 b0) | (U1 b1))\n"
                             "    store(#OUT, U64 line)\n"
                             "    store(#OUT + 8, U64 none)\n"
                             "}\ncycle()\n";
    for (const simlang_test::Tier tier : {simlang_test::tier_fast, simlang_test::tier_optimized}) {
        SCOPED_TRACE(simlang_test::tier_name(tier));
        simlang_test::FakeHost host;
        simlang_test::init_fake_host(host);
        ASSERT_EQ(simlang_test::compile_and_run(text, host, tier), "");
        EXPECT_EQ(out[0], 1u);
        EXPECT_EQ(out[1], 0u);
    }
}

}  // namespace
