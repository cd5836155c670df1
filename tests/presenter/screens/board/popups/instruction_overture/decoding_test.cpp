/*
 * Checks read_instruction, which turns a byte and three flags for what has been explained into a
 * mode, its label, the labels of the upper and lower bit groups and a sentence. A table compares
 * all five results for chosen bytes, and loops then run through the condition codes, the
 * operations and the registers. Expected texts are built with small markup helpers and compared as
 * exact strings, so nesting and letter case count. The last test replaces entries of the shared
 * translation table and has to clear them again, because the other tests expect the English texts.
 */
#include "presenter/screens/board/popups/instruction_overture/decoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/translations.hpp"

namespace korvella::instruction_overture {
namespace {

// A move's operand and a calculation's operation, as the explainer colours them; a label's centring.
std::string D(const std::string& x) { return "[color=#DD6576][bold]" + x + "[/bold][/color]"; }
std::string O(const std::string& x) { return "[color=#E49F44][bold]" + x + "[/bold][/color]"; }
std::string C(const std::string& x) { return "[center]" + x + "[/center]"; }
// Mode labels carry no colour, and the centring goes outside the bold.
std::string B(const std::string& x) { return C("[bold]" + x + "[/bold]"); }

// The members stand in the order read_instruction takes them, ahead of the byte.
struct Flags {
    bool modes = false;
    bool immediate = false;
    bool conditions = false;
};
constexpr Flags NONE{};
constexpr Flags MODES{true, false, false};
constexpr Flags MODES_IMMEDIATE{true, true, false};
constexpr Flags ALL{true, true, true};

// An empty string in a case is an expectation too: that label or sentence must come back empty.
struct DecodingCase {
    Flags flags{};
    uint8_t byte = 0;
    InstructionMode mode = imo_move;
    std::string mode_label{};
    std::string upper_label{};
    std::string lower_label{};
    std::string sentence{};
};

// The colour is in lower case here and in upper case in O. Both spellings must stay, since the
// strings are compared exactly.
const std::string WHEN_NOT_EQUAL = "When [color=#e49f44]result \u2260 0[/color]";

// With modes explained, the top two bits choose: 00 immediate, 01 ALU, 10 move, 11 condition. Bits
// 5 to 3 name a move's target and bits 2 to 0 its source, the operation or the condition. So 176 =
// 10 110 000 moves to OUTPUT from REG 0, and 68 = 01 000 100 and 124 = 01 111 100 are both ADD.
// Without modes the top bits are ignored: 192 = 11 000 000 reads as a move between REG 0 and REG
// 0.
const DecodingCase DECODING_CASES[] = {
    // Nothing explained: every byte is a move, its mode not shown.
    {NONE, 0, imo_move, "", C(D("REG 0")), C(D("REG 0")), "Move to " + D("REG 0") + " from " + D("REG 0")},
    {NONE, 255, imo_move, "", C(D("???")), C(D("???")), "Move to " + D("???") + " from " + D("???")},
    {NONE, 192, imo_move, "", C(D("REG 0")), C(D("REG 0")), "Move to " + D("REG 0") + " from " + D("REG 0")},
    // Immediates, with and without their sentence.
    {MODES_IMMEDIATE, 63, imo_immediate, B("Immediate"), "", "", "Immediate: 63"},
    {MODES, 63, imo_immediate, B("Immediate"), "", "", ""},
    {ALL, 0, imo_immediate, B("Immediate"), "", "", "Immediate: 0"},
    // Calculations ignore the upper bits; operations 6 and 7 are unused.
    {ALL, 68, imo_alu, B("ALU"), "", C(O("ADD")),
     "[color=#E49F44][bold]ADD[/bold][/color] [color=#DD6576][bold]REG 1[/bold][/color] and "
     "[color=#DD6576][bold]REG 2[/bold][/color]"},
    {ALL, 124, imo_alu, B("ALU"), "", C(O("ADD")), O("ADD") + " " + D("REG 1") + " and " + D("REG 2")},
    {MODES, 68, imo_alu, B("ALU"), "", C(O("ADD")), O("ADD") + " " + D("REG 1") + " and " + D("REG 2")},
    {ALL, 70, imo_alu, B("ALU"), "", C(O("UNUSED")), "UNUSED"},
    {ALL, 71, imo_alu, B("ALU"), "", C(O("UNUSED")), "UNUSED"},
    // Moves: 6 is the port, 7 names nothing.
    {ALL, 176, imo_move, B("Move"), C(D("OUTPUT")), C(D("REG 0")), "Move to " + D("OUTPUT") + " from " + D("REG 0")},
    {ALL, 134, imo_move, B("Move"), C(D("REG 0")), C(D("INPUT")), "Move to " + D("REG 0") + " from " + D("INPUT")},
    {MODES, 134, imo_move, B("Move"), C(D("REG 0")), C(D("INPUT")), "Move to " + D("REG 0") + " from " + D("INPUT")},
    // Conditions, once explained.
    {ALL, 192, imo_condition, B("Condition"), "", C("Never"),
     "Never move [color=#DD6576][bold]REG 0[/bold][/color] to counter"},
    {ALL, 193, imo_condition, B("Condition"), "", C("Always"),
     "Always move [color=#DD6576][bold]REG 0[/bold][/color] to counter"},
    {ALL, 195, imo_condition, B("Condition"), "", C(WHEN_NOT_EQUAL),
     WHEN_NOT_EQUAL + ", move [color=#DD6576][bold]REG 0[/bold][/color] to counter"},
    {MODES_IMMEDIATE, 195, imo_condition, B("Condition"), "", "", ""},
    {MODES_IMMEDIATE, 192, imo_condition, B("Condition"), "", "", ""},
};

TEST(InstructionDecoding, ModeLabelsAndSentenceOfEachByte) {
    for (const DecodingCase& c : DECODING_CASES) {
        // One loop runs all cases, so a failure has to name its byte and flags to be found in the
        // table.
        SCOPED_TRACE("byte " + std::to_string(c.byte) + " flags " + std::to_string(c.flags.modes) +
                     std::to_string(c.flags.immediate) + std::to_string(c.flags.conditions));
        const InstructionReading reading =
            read_instruction({c.flags.modes, c.flags.immediate, c.flags.conditions, c.byte});
        EXPECT_EQ(reading.mode, c.mode);
        EXPECT_EQ(reading.mode_label, c.mode_label);
        EXPECT_EQ(reading.upper.label, c.upper_label);
        EXPECT_EQ(reading.lower.label, c.lower_label);
        EXPECT_EQ(reading.sentence, c.sentence);
    }
}

TEST(InstructionDecoding, EveryConditionCodeHasItsSymbol) {
    const std::vector<std::string> symbols{"=", "\u2260", "<", "\u2265", "\u2264", ">"};
    // Codes 0 and 1 are "Never" and "Always" and have no symbol, so the list starts at code 2:
    // byte 0xC4 has code 4 and takes symbols[2], "<".
    for (uint8_t code = 2; code < 8; ++code) {
        SCOPED_TRACE(code);
        const InstructionReading reading = read_instruction({true, true, true, uint8_t(0xC0 | code)});
        const std::string when = "When [color=#e49f44]result " + symbols[code - 2] + " 0[/color]";
        EXPECT_EQ(reading.lower.label, C(when));
        EXPECT_EQ(reading.sentence, when + ", move " + D("REG 0") + " to counter");
    }
    const std::vector<std::string> operations{"NAND", "OR", "AND", "NOR", "ADD", "SUB"};
    // Stops before 6 and 7, which read as UNUSED. Operations need no more than the modes flag.
    for (uint8_t code = 0; code < 6; ++code) {
        EXPECT_EQ(read_instruction({true, false, false, uint8_t(0x40 | code)}).lower.label, C(O(operations[code])));
    }
    for (uint8_t code = 0; code < 6; ++code) {
        // The shift binds tighter than the or, so code 5 gives 0x80 | 0x28 | 0x05 = 0xAD, REG 5 in
        // both groups. Code 6 is left out because it names OUTPUT above and INPUT below.
        const InstructionReading reading = read_instruction({true, false, false, uint8_t(0x80 | code << 3 | code)});
        const std::string reg = D("REG " + std::to_string(code));
        EXPECT_EQ(reading.sentence, "Move to " + reg + " from " + reg);
    }
}

// The texts come from the active language by their ids; operation names and "???" stay as they are, and
// the placeholders take the coloured fragments whole.
TEST(InstructionDecoding, TextsComeFromTheActiveLanguage) {
    // The table is keyed by the distance from TEXT_ID_BASE, not by the full id.
    auto entry = [](int64_t id) { return id - TEXT_ID_BASE; };
    replace_translation_entries({{entry(3133743723329256095), "R{nr}"},
                                 {entry(3133731185395052385), "AUSGANG"},
                                 {entry(3133798983752580592), "Bewegen"},
                                 {entry(3133741846451178700), "Von {from} nach {to}"},
                                 {entry(3133753665446068319), "FREI"},
                                 {entry(3133738497477227061), "Wenn {condition}"},
                                 {entry(3133759958585065722), "Falls {condition}"}});
    const InstructionReading move = read_instruction({true, true, true, 0xB7});  // 10 110 111
    EXPECT_EQ(move.mode_label, B("Bewegen"));
    // The translation puts the source before the target, so this passes only if placeholders are
    // filled by name and not by position.
    EXPECT_EQ(move.sentence, "Von " + D("???") + " nach " + D("AUSGANG"));
    // 0x47 = 01 000 111 is operation 7. Its translated text is coloured in the label but plain in
    // the sentence.
    const InstructionReading alu = read_instruction({true, true, true, 0x47});
    EXPECT_EQ(alu.lower.label, C(O("FREI")));
    EXPECT_EQ(alu.sentence, "FREI");
    EXPECT_EQ(read_instruction({true, true, true, 0x40}).lower.label, C(O("NAND")));
    const InstructionReading condition = read_instruction({true, true, true, 0xC7});
    // The placeholder receives the bare symbol: the colour and the words around it in the English
    // text belong to the translation. Label and sentence use separate entries, hence "Wenn" and
    // "Falls".
    EXPECT_EQ(condition.lower.label, C("Wenn >"));
    EXPECT_EQ(condition.sentence, "Falls >");
    // The table outlives the test, so leaving the entries in place would change the texts of tests
    // run later in the same process.
    replace_translation_entries({});
}

}  // namespace
}  // namespace korvella::instruction_overture
