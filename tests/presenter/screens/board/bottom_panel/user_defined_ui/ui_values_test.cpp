/*
 * Checks how panel values are read, either from words of the UI buffer or from the level file.
 * Cases write raw words at an offset and read them back through the typed getters, whose first
 * argument picks the source: the buffer for a level's own UI, the file's value for a solution
 * page. Further cases cover reads at the buffer's ends, unaligned offsets and the decoding of an
 * instruction slot.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/game/utilities/level_ui_reset.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

constexpr UiPanelForm LEVEL = UiPanelForm::level_ui;
constexpr UiPanelForm PAGE = UiPanelForm::solution_pages;
constexpr int64_t AT = 800;  // any aligned slot

class UiValuesTest : public test::BuildRequestsTest {};

// A string takes an eight-byte length and then its characters, which the offsets of the cases near
// the buffer's end rely on.
void put_text(int64_t offset, const std::string& text) { set_string(UiShared<std::string>{text, offset}); }

TEST_F(UiValuesTest, WordsReadAsTheLevelScriptWritesThem) {
    // The low 16 bits are y and the next 16 are x, both signed: 0x0007 gives 7 and 0xFFFE gives
    // -2.
    write_ui_word(AT, 0xABCD'0000'0000'0000 | (uint64_t(int64_t(-2)) << 16) | 7);
    EXPECT_EQ(sim_ui_get_imvec2(LEVEL, UiShared<Point>{{}, AT}), (ImVec2{-2.0f, 7.0f})) << "bits above 31 ignored";
    write_ui_word(AT, 0x1'FFEE'DDCC);
    EXPECT_EQ(sim_ui_get_uint(LEVEL, UiShared<uint32_t>{{}, AT}), 0xFFEEDDCCu);
    EXPECT_EQ(sim_ui_get_uint(LEVEL, UiReadonly<uint64_t>{AT}), 0x1'FFEE'DDCCu) << "instruction words whole";
    // A zero word is a length of 0, so the result is empty; the file's text is no fallback.
    write_ui_word(AT, 0);
    EXPECT_EQ(sim_ui_get_string(LEVEL, UiShared<std::string>{"file", AT}), "");

    // Any set bit counts as true, even above the low byte. The file's value is the opposite, so
    // reading it by mistake would fail.
    for (const auto& [word, hidden] : {std::pair{2u, true}, std::pair{0u, false}, std::pair{0x100u, true}}) {
        write_ui_word(AT, word);
        EXPECT_EQ(sim_ui_get_bool(LEVEL, UiShared<bool>{!hidden, AT}), hidden) << word;
    }
    // Only the low byte counts, and only 1 is bold: 257 is 0x101, low byte 1, while 256 has low
    // byte 0.
    for (const auto& [word, font] : {std::pair{1u, font_bold}, std::pair{257u, font_bold}, std::pair{0u, font_regular},
                                     std::pair{2u, font_regular}, std::pair{256u, font_regular}}) {
        write_ui_word(AT, word);
        EXPECT_EQ(sim_ui_get_font(LEVEL, UiShared<UiFont>{{}, AT}), font) << word;
    }
    // Again the low byte decides: 0, 1 and 2 give 0, 0.5 and 1, and anything else falls back to
    // the middle.
    for (const auto& [word, anchor] :
         {std::pair{0x100u, 0.0}, std::pair{1u, 0.5}, std::pair{0x102u, 1.0}, std::pair{3u, 0.5}}) {
        write_ui_word(AT, word);
        EXPECT_EQ(sim_ui_get_anchor(LEVEL, UiShared<UiVerticalAlignment>{{}, AT}), anchor) << word;
        EXPECT_EQ(sim_ui_get_anchor(LEVEL, UiShared<UiHorizontalAlignment>{{}, AT}), anchor) << word;
    }
    // The scale is the size divided by 22.5, with 0 treated as 1. The odd last digits come from a
    // single-precision factor and are compared exactly.
    for (const auto& [word, scale] :
         {std::pair{0u, 0.04444444552063942}, std::pair{1u, 0.04444444552063942}, std::pair{45u, 2.000000048428774}}) {
        write_ui_word(AT, word);
        EXPECT_EQ(sim_ui_get_font_size(LEVEL, UiShared<uint32_t>{{}, AT}), scale) << word;
    }
}

TEST_F(UiValuesTest, PositionsFromTheCentres) {
    // The offset is scaled and added to the middle of the display's width and of the panel's
    // height: 960 - 2 x 10 = 940 and 150 - 2 x 20 = 110. The cast of -20 keeps its sign bits out
    // of the x field.
    write_ui_word(AT, (uint64_t(int64_t(-10)) << 16) | uint16_t(-20));
    EXPECT_EQ(sim_ui_get_pos(LEVEL, UiShared<Point>{{}, AT}, 300.0, {1920.0f, 1080.0f}, 2.0), (ImVec2{940.0f, 110.0f}));
}

TEST_F(UiValuesTest, ReadsStayInsideTheBuffer) {
    constexpr int64_t LAST_WORD = 2'048'000 - 8;
    write_ui_word(LAST_WORD, 0x1122334455667788);
    EXPECT_EQ(read_ui_word(LAST_WORD), 0x1122334455667788u);
    // A word starting one byte after LAST_WORD would cross the end. The largest offset would
    // overflow a bound check that adds 8 to it.
    for (int64_t offset : {int64_t(-8), int64_t(-1), LAST_WORD + 1, int64_t(2'047'993), int64_t(2'048'000),
                           std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(read_ui_word(offset), 0u);
        EXPECT_EQ(read_ui_string(offset), "");
    }

    write_ui_word(AT, uint64_t{1} << 62);
    EXPECT_EQ(read_ui_string(AT), "") << "a length of 2^62 allocates nothing";
    write_ui_word(AT, uint64_t(-5));
    EXPECT_EQ(read_ui_string(AT), "");
    // Sixteen bytes before the end leave eight for the length and eight for characters, so a
    // length of 8 fits and 9 does not.
    constexpr int64_t NEAR_END = 2'048'000 - 16;
    write_ui_word(NEAR_END, 9);
    EXPECT_EQ(read_ui_string(NEAR_END), "") << "one byte past the end";
    put_text(NEAR_END, "12345678");
    EXPECT_EQ(read_ui_string(NEAR_END), "12345678") << "up to the last byte";
}

TEST_F(UiValuesTest, UnalignedValues) {
    write_ui_word(AT + 3, 0x0102030405060708);
    EXPECT_EQ(read_ui_word(AT + 3), 0x0102030405060708u);
    // The length starts at 821 and the 18 characters at 829, ending at 846, so they touch three
    // aligned words.
    put_text(AT + 21, "across three words");
    EXPECT_EQ(read_ui_string(AT + 21), "across three words");
}

TEST_F(UiValuesTest, SolutionPagesShowTheFilesValues) {
    // With every bit set, a getter that looked at the buffer would return something other than the
    // file's value.
    write_ui_word(AT, 0xFFFF'FFFF'FFFF'FFFF);
    EXPECT_EQ(sim_ui_get_imvec2(PAGE, UiShared<Point>{{3, -4}, AT}), (ImVec2{3.0f, -4.0f}));
    EXPECT_FALSE(sim_ui_get_bool(PAGE, UiShared<bool>{false, AT}));
    EXPECT_EQ(sim_ui_get_uint(PAGE, UiShared<uint32_t>{7, AT}), 7u);
    EXPECT_EQ(sim_ui_get_font(PAGE, UiShared<UiFont>{UiFont::font_bold, AT}), font_bold);
    EXPECT_EQ(sim_ui_get_anchor(PAGE, UiShared<UiVerticalAlignment>{ui_top, AT}), 0.0);
    EXPECT_EQ(sim_ui_get_string(PAGE, UiShared<std::string>{"file text", AT}), "file text");
    // A read-only slot has no value in the file, so a page gets 0.
    EXPECT_EQ(sim_ui_get_uint(PAGE, UiReadonly<uint64_t>{AT}), 0u);
}

TEST_F(UiValuesTest, Disassembly) {
    const IsaSpec spec =
        parse_isa_spec("[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n# Puts %v.\n", true, false).spec;
    const UiInstruction slot{UiReadonly<uint64_t>{AT}, UiReadonly<uint64_t>{AT + 8}};
    // 0x012A is the opcode byte 0000 0001 followed by 0x2A, which is 42; the set bits at the top
    // must not affect the decoding.
    write_ui_word(AT, 0xFFFF'0000'0000'012A);  // the low two bytes hold the instruction
    write_ui_word(AT + 8, 12);
    const UiDisassembly shown = get_disassembly(LEVEL, slot, spec);
    EXPECT_EQ(shown.address, "12: ");
    EXPECT_EQ(shown.instruction, "put 42");
    EXPECT_NE(shown.description, "???");

    EXPECT_EQ(get_disassembly(PAGE, slot, spec), (UiDisassembly{"0: ", "???", "???"}))
        << "a page's slots read 0, which this set cannot decode";
    const IsaSpec nothing = parse_isa_spec("[instructions]\n", true, false).spec;
    EXPECT_EQ(get_disassembly(LEVEL, slot, nothing), (UiDisassembly{"12: ", "???", "???"}));
}

}  // namespace
}  // namespace korvella
