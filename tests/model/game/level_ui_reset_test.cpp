/*
 * Checks that reset_ui writes the default values of the loaded level's UI elements into the shared
 * UI buffer at the offsets the elements carry. Each test fills the buffer with a marker byte,
 * installs elements in the campaign's "ui_level", calls reset_ui and reads the buffer back. Slots
 * hands out offsets while an element is being built and notes the word or text expected there,
 * which expect_slots then compares. The remaining tests cover empty tables, leftover text, offsets
 * that do not fit, repeated runs and levels with nothing to write.
 */
#include "model/game/utilities/level_ui_reset.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

// A word nobody wrote reads as eight of these bytes. Zero would not do as a marker, since zero is
// a default that many slots really get.
constexpr uint8_t UNTOUCHED = 0xAA;
// Far above the word slots, which start at 0 and take 8 bytes each, so words and texts do not
// overlap.
constexpr int64_t TEXT_AREA = 1'000'000;

// Hands out word slots 0, 8, 16 ... and text slots from TEXT_AREA, noting what each should hold.
struct Slots {
    // Counts words, not bytes; the offset of a slot is 8 times this number.
    int64_t next_word = 0;
    int64_t next_text = TEXT_AREA;
    std::vector<uint64_t> words{};
    std::vector<std::pair<int64_t, std::string>> texts{};

    // Notes the value widened to 64 bits and returns it with its offset. The first call gives
    // offset 0, the next 8, so the order of calls fixes the layout.
    template <typename T>
    UiShared<T> shared(T value) {
        words.push_back(static_cast<uint64_t>(value));
        return {value, 8 * next_word++};
    }
    // The caller states the packed word itself, so the test does not repeat the packing it is
    // meant to check.
    UiShared<Point> point(Point value, uint64_t word) {
        words.push_back(word);
        return {value, 8 * next_word++};
    }
    // A read-only slot carries no default value, only an offset; the reset is expected to put 0
    // there.
    UiReadonly<uint64_t> readonly() {
        words.push_back(0);
        return {8 * next_word++};
    }
    // The entries of a braced list are evaluated from left to right, so the first read-only slot
    // surely gets the lower offset. The element lists further down rely on the same rule.
    UiInstruction instruction() { return {readonly(), readonly()}; }
    // Texts lie 100 bytes apart: the first at 1,000,000, the second at 1,000,100. The counter
    // moves on before the return, hence the subtraction. A text and its 8-byte length must fit
    // into that space.
    UiShared<std::string> text(const std::string& value) {
        texts.emplace_back(next_text, value);
        next_text += 100;
        return {value, next_text - 100};
    }
    // Two cells, each with a flag word and a text. The flags differ, so cells written in the wrong
    // place show up.
    std::vector<UiTableText> row(const std::string& a, const std::string& b) {
        return {{shared(true), text(a)}, {shared(false), text(b)}};
    }
};

// Puts the word together from its highest byte down to its lowest, so the buffer is read as
// little-endian whatever the host's byte order: 05 followed by seven zero bytes gives 5.
uint64_t word_at(int64_t offset) {
    const uint8_t* at = shared_areas().simulation_ui_buffer + offset;
    uint64_t word = 0;
    for (int byte = 7; byte >= 0; --byte) word = (word << 8) | at[byte];
    return word;
}

// Takes a count instead of stopping at a zero byte, because length words are full of zeros.
std::string bytes_at(int64_t offset, size_t count) {
    return std::string(reinterpret_cast<const char*>(shared_areas().simulation_ui_buffer + offset), count);
}

class LevelUiReset : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_shared_areas());
        // Runs after init_shared_areas, which has to provide the buffer first.
        std::memset(shared_areas().simulation_ui_buffer, UNTOUCHED, SIMULATION_UI_BUFFER_SIZE);
        // reset_ui finds its elements through loaded_level, so the name and the key in
        // campaign.levels have to agree.
        loaded_level = "ui_level";
        campaign.levels["ui_level"].level_id = "ui_level";
    }
    // The campaign, the loaded level and the shared areas are global, so they are put back for
    // later tests.
    void TearDown() override {
        campaign = {};
        loaded_level = "introduction";
        restart_shared_areas();
    }

    static void set_elements(std::vector<UiElement> elements) {
        campaign.levels["ui_level"].level_ui.ui_elements = std::move(elements);
    }

    // Every noted word in order, then nothing after them, then every text with its length word.
    static void expect_slots(const Slots& slots) {
        for (size_t k = 0; k < slots.words.size(); ++k) {
            SCOPED_TRACE("word slot " + std::to_string(k));
            EXPECT_EQ(word_at(int64_t(8 * k)), slots.words[k]);
        }
        // The word after the last noted slot must still hold the marker, which catches a reset
        // that writes one slot too many.
        EXPECT_EQ(word_at(int64_t(8 * slots.words.size())), 0xAAAAAAAAAAAAAAAAu);
        for (const auto& [offset, text] : slots.texts) {
            EXPECT_EQ(word_at(offset), text.size());
            // Reads one byte past the text. It must still be the marker, so the text is stored by
            // length and without a terminating zero.
            EXPECT_EQ(bytes_at(offset + 8, text.size() + 1), text + char(UNTOUCHED));
        }
    }
};

// Takes the slot for hidden before the caller adds its own, so hidden sits at offset 0 of a fresh
// Slots.
UiElement element_of(UiElementKind kind, Slots& slots) {
    UiElement element{};
    element.kind = kind;
    element.hidden = slots.shared(true);
    return element;
}

// Each kind writes hidden, then its slots in a fixed order; points pack x above the low 16 bits of y.
TEST_F(LevelUiReset, EachKindWritesItsSlotsInOrder) {
    // A case is a function that builds the element, so that it draws its slots from the Slots of
    // its own round.
    struct KindCase {
        const char* name;
        UiElement (*build)(Slots&);
    };
    const KindCase cases[] = {
        {"text",
         [](Slots& s) {
             UiElement e = element_of(ui_text, s);
             // The point {2, 3} becomes 2 * 65536 + 3 = 131075.
             e.text = {s.point({2, 3}, (uint64_t{2} << 16) | 3), s.shared(ui_bottom), s.shared(UiFont::font_bold),
                       s.shared(uint32_t{14}), s.shared(uint32_t{0xFF0000FF}), s.text("Hello")};
             return e;
         }},
        {"disassembly text",
         [](Slots& s) {
             UiElement e = element_of(ui_disassembly_text, s);
             // With x and y both -1, every bit of the word is set. The last member is a plain
             // string without an offset, so it is not noted in slots and nothing is expected for
             // it in the buffer.
             e.disassembly_text = {s.point({-1, -1}, ~uint64_t{0}), s.shared(uint32_t{300}), s.shared(UiFont::font_normal),
                                   s.shared(uint32_t{12}), s.shared(uint32_t{7}), s.instruction(), "not a slot"};
             return e;
         }},
        {"disassembly text address",
         [](Slots& s) {
             UiElement e = element_of(ui_disassembly_text_address, s);
             e.disassembly_text_address = {s.point({0, 1}, 1), s.shared(UiFont::font_bold), s.shared(uint32_t{9}),
                                           s.shared(uint32_t{10}), s.shared(uint32_t{11}), s.instruction()};
             return e;
         }},
        {"disassembly text description",
         [](Slots& s) {
             UiElement e = element_of(ui_disassembly_text_description, s);
             // A negative x is sign-extended to 64 bits before the shift, so {-2, 5} gives
             // 0xFFFFFFFFFFFE0005.
             e.disassembly_text_description = {s.point({-2, 5}, (static_cast<uint64_t>(int64_t{-2}) << 16) | 5),
                                               s.shared(uint32_t{6}),  s.shared(UiFont::font_bold),
                                               s.shared(uint32_t{2}),  s.shared(uint32_t{3}),
                                               s.shared(uint32_t{4}),  s.shared(uint32_t{5}),
                                               s.instruction(),        ""};
             return e;
         }},
        {"image",
         [](Slots& s) {
             UiElement e = element_of(ui_image, s);
             e.image = {s.point({1, 0}, uint64_t{1} << 16), s.shared(ui_right), s.shared(ui_middle), s.text("pic.png")};
             return e;
         }},
        {"table",
         [](Slots& s) {
             UiElement e = element_of(ui_table, s);
             e.table.position = s.point({0, 0}, 0);
             e.table.h_align = s.shared(ui_right);
             e.table.v_align = s.shared(ui_top);
             e.table.font = s.shared(UiFont::font_bold);
             e.table.size = s.shared(uint32_t{20});
             e.table.color = s.shared(uint32_t{21});
             e.table.size_row_header = s.shared(uint32_t{22});
             e.table.color_row_header = s.shared(uint32_t{23});
             // Only the low 16 bits of y go in: -1 becomes 0xFFFF and leaves the x of 3 above it
             // intact.
             e.table.spacing = s.point({3, -1}, (uint64_t{3} << 16) | 0xFFFF);
             e.table.full_history = s.shared(true);
             // Four cells, so four flag words and four texts. The empty text still gets its length
             // word, which is 0.
             e.table.cells = {s.row("a", "bc"), s.row("", "d")};
             // The remap has no offset, so no slot is expected for it.
             e.table.output_remap = {{1, "one"}};
             return e;
         }},
        {"disassembly table",
         [](Slots& s) {
             UiElement e = element_of(ui_disassembly_table, s);
             UiDisassemblyTable& t = e.disassembly_table;
             t.position = s.point({4, 4}, (uint64_t{4} << 16) | 4);
             t.h_align = s.shared(ui_left);
             t.v_align = s.shared(ui_bottom);
             t.font = s.shared(UiFont::font_bold);
             // Every value is derived from its slot number and so is different: five slots are
             // taken by now, which makes the first 5 * 3 = 15 and the last 12 * 3 = 36. Two
             // swapped fields would fail the comparison.
             for (UiShared<uint32_t>* value : {&t.size, &t.color, &t.color_address, &t.color_instruction,
                                               &t.size_column_header, &t.color_column_header, &t.size_row_header,
                                               &t.color_row_header}) {
                 *value = s.shared(uint32_t(s.next_word * 3));
             }
             t.spacing = s.point({1, 1}, (uint64_t{1} << 16) | 1);
             // Two instructions take four zero words, ahead of the words of the cells.
             t.instructions = {s.instruction(), s.instruction()};
             t.cells = {s.row("x", "y")};
             return e;
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh fill, words of the case before would still stand behind a shorter
        // element and fail the check for the untouched word.
        std::memset(shared_areas().simulation_ui_buffer, UNTOUCHED, SIMULATION_UI_BUFFER_SIZE);
        Slots slots{};
        set_elements({c.build(slots)});
        reset_ui();
        expect_slots(slots);
    }
}

// A table without rows: hidden and its ten scalar slots; a disassembly table without instructions or cells:
// hidden and thirteen.
TEST_F(LevelUiReset, EmptyTablesWriteTheirScalarSlotsOnly) {
    const std::pair<UiElementKind, size_t> cases[] = {{ui_table, 11}, {ui_disassembly_table, 14}};
    for (const auto& [kind, words] : cases) {
        SCOPED_TRACE(to_text(kind));
        std::memset(shared_areas().simulation_ui_buffer, UNTOUCHED, SIMULATION_UI_BUFFER_SIZE);
        // The element holds the fields of both tables, and all of them get an offset. Of the 24
        // slots given out, the kind decides which are written: hidden and 10 for the table, hidden
        // and 13 for the disassembly table.
        UiElement element{};
        element.kind = kind;
        // Each slot at its own word: offsets 8 apart in field order.
        int64_t next = 0;
        element.hidden.offset = 8 * next++;
        for (UiShared<Point>* point : {&element.table.position, &element.table.spacing,
                                       &element.disassembly_table.position, &element.disassembly_table.spacing}) {
            point->offset = 8 * next++;
        }
        for (auto* value : {&element.table.size, &element.table.color, &element.table.size_row_header,
                            &element.table.color_row_header, &element.disassembly_table.size,
                            &element.disassembly_table.color, &element.disassembly_table.color_address,
                            &element.disassembly_table.color_instruction, &element.disassembly_table.size_column_header,
                            &element.disassembly_table.color_column_header, &element.disassembly_table.size_row_header,
                            &element.disassembly_table.color_row_header}) {
            value->offset = 8 * next++;
        }
        for (auto* value : {&element.table.h_align, &element.disassembly_table.h_align}) value->offset = 8 * next++;
        for (auto* value : {&element.table.v_align, &element.disassembly_table.v_align}) value->offset = 8 * next++;
        for (auto* value : {&element.table.font, &element.disassembly_table.font}) value->offset = 8 * next++;
        element.table.full_history.offset = 8 * next++;
        set_elements({element});
        reset_ui();
        size_t written = 0;
        // Counts the words that lost the marker. The zero defaults count as well, since they
        // differ from it.
        for (int64_t k = 0; k < next; ++k) written += word_at(8 * k) != 0xAAAAAAAAAAAAAAAAu;
        EXPECT_EQ(written, words);
    }
}

// The reset writes the default's length and bytes; the rest of a longer text stays where it was.
TEST_F(LevelUiReset, AStringLeavesAStaleTailBehind) {
    const int64_t offset = 20'000;
    // Puts an older text in place by hand: a length of 5 and "hello". The size 13 is given because
    // the literal contains zero bytes.
    std::memcpy(shared_areas().simulation_ui_buffer + offset, "\x05\0\0\0\0\0\0\0hello", 13);
    UiElement element{};
    element.text.text = ui_shared<std::string>("hi", offset);
    element.text.position.offset = 64;
    UiElement empty_text{};
    empty_text.text.text = ui_shared<std::string>("", 30'000);
    set_elements({element, empty_text});
    reset_ui();
    // The length is now 2 and "hi" covers the first two letters, so "llo" remains behind it and
    // the bytes read "hillo".
    EXPECT_EQ(bytes_at(offset, 13), std::string("\x02\0\0\0\0\0\0\0hillo", 13));
    // An empty text writes its length of 0 and no bytes after it.
    EXPECT_EQ(bytes_at(30'000, 9), std::string(8, '\0') + char(UNTOUCHED));
}

TEST_F(LevelUiReset, SlotsOutsideTheBufferAreSkipped) {
    UiElement element{};
    // A slot needs 8 bytes and only 4 are left here, so it is skipped as a whole.
    element.hidden = ui_shared(true, SIMULATION_UI_BUFFER_SIZE - 4);
    element.text.position = ui_shared(Point{1, 1}, -8);
    // This one ends exactly at the end of the buffer and still fits.
    element.text.size = ui_shared(uint32_t{5}, SIMULATION_UI_BUFFER_SIZE - 8);
    // The length word and three letters need 11 bytes, one more than the 10 that are left.
    element.text.text = ui_shared<std::string>("abc", SIMULATION_UI_BUFFER_SIZE - 10);
    set_elements({element});
    testing::internal::CaptureStdout();
    reset_ui();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Level UI value at offset 2047996 does not fit the UI buffer\n"
              "Level UI value at offset -8 does not fit the UI buffer\n"
              "Level UI value at offset 2047990 does not fit the UI buffer\n");
    EXPECT_EQ(word_at(SIMULATION_UI_BUFFER_SIZE - 8), 5u);  // the last whole word is written
    // Only two bytes can be checked, because the word of the size slot begins right after them.
    // They show that the length of the skipped text was not written either.
    EXPECT_EQ(bytes_at(SIMULATION_UI_BUFFER_SIZE - 10, 2), std::string(2, char(UNTOUCHED)));
}

TEST_F(LevelUiReset, ASecondRunChangesNothingAndOtherLevelsNothingAtAll) {
    Slots slots{};
    UiElement element = element_of(ui_text, slots);
    element.text.text = slots.text("again");
    element.text.position = slots.point({-3, 7}, (static_cast<uint64_t>(int64_t{-3}) << 16) | 7);
    set_elements({element});
    reset_ui();
    // Copies the whole buffer, so the comparison would notice a change anywhere and not just in
    // the slots of this element.
    const std::vector<uint8_t> first(shared_areas().simulation_ui_buffer,
                                     shared_areas().simulation_ui_buffer + SIMULATION_UI_BUFFER_SIZE);
    reset_ui();
    EXPECT_EQ(std::memcmp(first.data(), shared_areas().simulation_ui_buffer, first.size()), 0);

    std::memset(shared_areas().simulation_ui_buffer, UNTOUCHED, SIMULATION_UI_BUFFER_SIZE);
    // The element stays installed under "ui_level" during these calls, so a reset that ignored
    // loaded_level would write its slots.
    for (const char* level : {"sandbox", ""}) {
        loaded_level = level;
        reset_ui();
    }
    // A level that is loaded but has no elements must not write anything either.
    set_elements({});
    loaded_level = "ui_level";
    reset_ui();
    // Offset 0 is the slot of hidden, the first place an unwanted write of the element would
    // change.
    EXPECT_EQ(word_at(0), 0xAAAAAAAAAAAAAAAAu);
}

}  // namespace
}  // namespace korvella
