/*
 * Writes 64-bit words and length-prefixed strings into the buffer a level's UI panel reads, then
 * checks what the typed getters make of them. The panel form decides the source: level_ui takes
 * the value from the buffer slot, while solution_pages takes the one carried in the UiShared
 * argument and leaves the buffer alone. The raw readers, read_ui_word and read_ui_string, accept
 * any offset and give 0 or an empty string when the value would not lie wholly inside the buffer.
 * get_disassembly builds on the same slots.
 */
#include "presenter/board_ui/bottom_panel/user_defined_ui/ui_values.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/game/utilities/level_ui_reset.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

constexpr UiPanelForm LEVEL = UiPanelForm::level_ui;
constexpr UiPanelForm PAGE = UiPanelForm::solution_pages;
constexpr int64_t AT = 800;  // any aligned slot

class UiValuesTest : public test::BuildRequestsTest {};

// Stores the length as a word at the offset and the characters right behind it, the layout
// read_ui_string expects.
void put_text(int64_t offset, const std::string& text) { set_string(UiShared<std::string>{text, offset}); }

TEST_F(UiValuesTest, WordsReadAsTheLevelScriptWritesThem) {
    struct WordCase {
        const char* name;
        uint64_t word;
        std::function<void()> check;
    };
    // Narrow values use the low bits of the word: a point has y in bits 0 to 15 and x in bits 16
    // to 31, both signed; a font or alignment uses the low byte, so 257 counts as 1. The two bool
    // cases and the string case carry a value unlike the expected one, so a getter that ignored
    // the buffer would fail.
    const WordCase cases[] = {
        {"point (-2, 7), bits above 31 ignored", 0xABCD'0000'0000'0000 | (uint64_t(int64_t(-2)) << 16) | 7,
         [] { EXPECT_EQ(sim_ui_get_imvec2(LEVEL, UiShared<Point>{{}, AT}), (ImVec2{-2.0f, 7.0f})); }},
        {"hidden word 2", 2, [] { EXPECT_TRUE(sim_ui_get_bool(LEVEL, UiShared<bool>{false, AT})); }},
        {"hidden word 0", 0, [] { EXPECT_FALSE(sim_ui_get_bool(LEVEL, UiShared<bool>{true, AT})); }},
        {"font 1", 1, [] { EXPECT_EQ(sim_ui_get_font(LEVEL, UiShared<UiFont>{{}, AT}), font_bold); }},
        {"font 257", 257, [] { EXPECT_EQ(sim_ui_get_font(LEVEL, UiShared<UiFont>{{}, AT}), font_bold); }},
        {"font 256", 256, [] { EXPECT_EQ(sim_ui_get_font(LEVEL, UiShared<UiFont>{{}, AT}), font_regular); }},
        {"font 2", 2, [] { EXPECT_EQ(sim_ui_get_font(LEVEL, UiShared<UiFont>{{}, AT}), font_regular); }},
        {"alignment low byte 0", 0x100,
         [] { EXPECT_EQ(sim_ui_get_anchor(LEVEL, UiShared<UiVerticalAlignment>{{}, AT}), 0.0); }},
        {"alignment low byte 2", 0x102,
         [] { EXPECT_EQ(sim_ui_get_anchor(LEVEL, UiShared<UiHorizontalAlignment>{{}, AT}), 1.0); }},
        {"alignment low byte 3", 3,
         [] { EXPECT_EQ(sim_ui_get_anchor(LEVEL, UiShared<UiHorizontalAlignment>{{}, AT}), 0.5); }},
        {"size 0 as 1", 0,
         [] { EXPECT_EQ(sim_ui_get_font_size(LEVEL, UiShared<uint32_t>{{}, AT}), 0.04444444552063942); }},
        {"size 45", 45,
         [] { EXPECT_EQ(sim_ui_get_font_size(LEVEL, UiShared<uint32_t>{{}, AT}), 2.000000048428774); }},
        {"colour above bit 31", 0x1'FFEE'DDCC,
         [] { EXPECT_EQ(sim_ui_get_uint(LEVEL, UiShared<uint32_t>{{}, AT}), 0xFFEEDDCCu); }},
        {"length word 0", 0, [] { EXPECT_EQ(sim_ui_get_string(LEVEL, UiShared<std::string>{"file", AT}), ""); }},
        {"instruction word whole", ~uint64_t{0},
         [] { EXPECT_EQ(sim_ui_get_uint(LEVEL, UiReadonly<uint64_t>{AT}), ~uint64_t{0}); }},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        write_ui_word(AT, c.word);
        c.check();
    }
}

TEST_F(UiValuesTest, PositionsFromTheCentres) {
    // The cast to 16 bits keeps the sign of y out of x: -20 becomes 0xFFEC, where a 64-bit -20
    // would set the bits of x as well.
    write_ui_word(AT, (uint64_t(int64_t(-10)) << 16) | uint16_t(-20));
    // x is 1920 / 2 - 10 * 2 = 940 and y is 300 / 2 - 20 * 2 = 110, so the vertical centre comes
    // from the 300 passed in and not from the screen's 1080.
    EXPECT_EQ(sim_ui_get_pos(LEVEL, UiShared<Point>{{}, AT}, 300.0, {1920.0f, 1080.0f}, 2.0),
              (ImVec2{940.0f, 110.0f}));
}

TEST_F(UiValuesTest, ReadsStayInsideTheBuffer) {
    constexpr int64_t LAST_WORD = 2'048'000 - 8;
    write_ui_word(LAST_WORD, 0x1122334455667788);
    EXPECT_EQ(read_ui_word(LAST_WORD), 0x1122334455667788u);
    // At LAST_WORD + 1 one byte of the word would lie outside. At the largest offset, adding the
    // word size would overflow a signed 64-bit sum.
    for (int64_t offset : {int64_t(-8), int64_t(-1), LAST_WORD + 1, int64_t(2'047'993), int64_t(2'048'000),
                           std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(read_ui_word(offset), 0u);
        EXPECT_EQ(read_ui_string(offset), "");
    }

    write_ui_word(AT, uint64_t{1} << 62);
    EXPECT_EQ(read_ui_string(AT), "") << "a length of 2^62 allocates nothing";
    // As an unsigned length this is 2^64 - 5, and 800 + 8 + length wraps round to 803, which would
    // pass for an end inside the buffer.
    write_ui_word(AT, uint64_t(-5));
    EXPECT_EQ(read_ui_string(AT), "");
    // Sixteen bytes before the end leave 8 for the length word and 8 for text, so 9 is the first
    // length that does not fit.
    constexpr int64_t NEAR_END = 2'048'000 - 16;
    write_ui_word(NEAR_END, 9);
    EXPECT_EQ(read_ui_string(NEAR_END), "") << "one byte past the end";
    put_text(NEAR_END, "12345678");
    EXPECT_EQ(read_ui_string(NEAR_END), "12345678") << "up to the last byte";
}

TEST_F(UiValuesTest, UnalignedValues) {
    write_ui_word(AT + 3, 0x0102030405060708);
    EXPECT_EQ(read_ui_word(AT + 3), 0x0102030405060708u);
    // The length word starts at 821 and the 18 characters at 829, so the text ends at 846 and
    // touches the aligned words at 824, 832 and 840.
    put_text(AT + 21, "across three words");
    EXPECT_EQ(read_ui_string(AT + 21), "across three words");
}

TEST_F(UiValuesTest, SolutionPagesShowTheFilesValues) {
    // With every bit set, a getter that read the buffer here would give something other than the
    // values below.
    write_ui_word(AT, 0xFFFF'FFFF'FFFF'FFFF);
    EXPECT_EQ(sim_ui_get_imvec2(PAGE, UiShared<Point>{{3, -4}, AT}), (ImVec2{3.0f, -4.0f}));
    EXPECT_FALSE(sim_ui_get_bool(PAGE, UiShared<bool>{false, AT}));
    EXPECT_EQ(sim_ui_get_uint(PAGE, UiShared<uint32_t>{7, AT}), 7u);
    EXPECT_EQ(sim_ui_get_font(PAGE, UiShared<UiFont>{UiFont::font_bold, AT}), font_bold);
    EXPECT_EQ(sim_ui_get_anchor(PAGE, UiShared<UiVerticalAlignment>{ui_top, AT}), 0.0);
    EXPECT_EQ(sim_ui_get_string(PAGE, UiShared<std::string>{"file text", AT}), "file text");
    // A UiReadonly carries an offset and no value of its own, so a page has 0 to show.
    EXPECT_EQ(sim_ui_get_uint(PAGE, UiReadonly<uint64_t>{AT}), 0u);
}

TEST_F(UiValuesTest, Disassembly) {
    const IsaSpec spec =
        parse_isa_spec("[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n# Puts %v.\n", true, false).spec;
    const UiInstruction slot{UiReadonly<uint64_t>{AT}, UiReadonly<uint64_t>{AT + 8}};
    write_ui_word(AT, 0xFFFF'0000'0000'012A);  // the low two bytes hold the instruction
    write_ui_word(AT + 8, 12);
    const UiDisassembly shown = get_disassembly(LEVEL, slot, spec);
    EXPECT_EQ(shown.address, "12: ");
    // 0x012A is the opcode byte 0x01 followed by 0x2A, the 42 printed as the operand.
    EXPECT_EQ(shown.instruction, "put 42");
    EXPECT_NE(shown.description, "???");

    EXPECT_EQ(get_disassembly(PAGE, slot, spec), (UiDisassembly{"0: ", "???", "???"}))
        << "a page's slots read 0, which this set cannot decode";
    // With an empty instruction set the address is still shown, since it comes from the slot's
    // second word and needs no decoding.
    const IsaSpec nothing = parse_isa_spec("[instructions]\n", true, false).spec;
    EXPECT_EQ(get_disassembly(LEVEL, slot, nothing), (UiDisassembly{"12: ", "???", "???"}));
}

}  // namespace
}  // namespace korvella
