/*
 * Drives the punch card popup in the headless GUI and reads back what it drew: sprites give the
 * bit values, text positions give row labels, values and instructions. A test puts a byte image
 * into a memory, opens the card on it and compares the drawn frame with the image. Clicks go
 * through two recording functions that replace the popup's toggle and save, so both the order of
 * calls and the changed bytes can be checked. The pixel arithmetic in the position helpers repeats
 * the card's layout, so a layout change has to be made there too.
 */
#include "presenter/screens/board/popups/punch_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/isa_spec/spec_parser.hpp"
#include "popup_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

// A small instruction set of our own: a one-byte "nop" and a two-byte load of a register.
constexpr const char* CARD_SPEC = R"([settings]
name = "Card"

[fields]
reg
 a 00
 b 01

[instructions]
nop
#x00

li %r(reg), %v:U8(immediate)
0001 00 %r[1:0] %v[7:0]
)";

// The card centred on the fixture's 1920 x 1080 screen at scale 1.
constexpr ImVec2 CARD_POS{(1920.0f - 1040.0f) / 2.0f, (1080.0f - 804.0f) / 2.0f};

std::vector<std::string> calls;  // toggles and saves, in order

// Flips the bit in the image as the program editor's services do (little-endian memories only).
void record_toggle(const ModelContext& model_ctx, int64_t component_id, uint64_t address, uint64_t bit) {
    // The entry is written before the flip, with the address and bit exactly as the popup passed
    // them. Bit 0 is the leftmost: 0x80 >> 0 is 0x80, and 0x80 >> 7 is 0x01.
    calls.push_back("toggle " + std::to_string(address) + " " + std::to_string(bit));
    const Buffer& buffer = model_ctx.schematic.components[size_t(component_id)].buffer;
    reinterpret_cast<uint8_t*>(buffer.reset_data)[address] ^= uint8_t(0x80u >> bit);
}

void record_save(ModelContext&, const PresenterContext& presenter_ctx) {
    // The update state tells whether the redraw was requested before this call. A plain "save" in
    // the list therefore proves that the save came first.
    const bool redrawn = presenter_ctx.update_state.kind == UpdateStateKind::Static;
    calls.push_back(redrawn ? "save after the redraw request" : "save");
}

class PunchCard : public test::PopupSoundTest {
protected:
    void SetUp() override {
        PopupSoundTest::SetUp();
        calls.clear();
        // Both handlers are free functions, so the list they write to lives at namespace scope and
        // has to be cleared for each test.
        punch_card::state = {record_toggle, record_save};
        SpecParseResult parsed = parse_isa_spec(CARD_SPEC, true, false);
        ASSERT_EQ(parsed.error.message, "");
        model_ctx.last_spec_result = parsed;
        // The sprite sheet's size: 64 x 352 holds two columns and eleven rows of 32-pixel squares,
        // the grid sprite_of divides by.
        fake_platform().images[get_asset_path(IO_STATE_TEXTURE)] = {64, 352};
    }

    int64_t add_card(const std::vector<uint8_t>& image, bool little_endian = true) {
        // The memory is made exactly as long as the image, so the copy below fills it. Bytes go in
        // as stored; the endianness changes only which address each one is shown at.
        const int64_t memory = add_memory(int64_t(image.size()), ini_punch_card, little_endian);
        std::copy(image.begin(), image.end(), reset_bytes(memory).begin());
        return memory;
    }
    void open_card(int64_t memory) {
        open(popups().punch_card, memory);
        frame();
    }

    // Bit b of byte i, on the screen.
    static ImVec2 bit_corner(int64_t i, int b) {
        // Four bytes to a row, 245 pixels apart, with 25 pixels a bit and 5 more between the
        // nibbles. Byte 5, bit 4 lies at x = 245 + 80 + 100 + 5 = 430 and y = 95 + 54 = 149 from
        // the card's corner.
        const float x = float(i % 4) * 245.0f + 80.0f + float(b) * 25.0f + (b >= 4 ? 5.0f : 0.0f);
        return CARD_POS + ImVec2{x, float(i / 4) * 95.0f + 54.0f};
    }
    static ImVec2 bit_centre(int64_t i, int b) { return bit_corner(i, b) + ImVec2{12.5f, 12.5f}; }

    // The sprite drawn for the bit: its row (6 normal, 7 hovered, 8 pressed) and its value; none when none.
    static std::optional<std::pair<int, int>> sprite_of(int64_t i, int b) {
        std::optional<ImVec2> uv = test::image_uv_at(punch_card::WINDOW_ID, bit_corner(i, b));
        if (!uv) return std::nullopt;
        // The corner's v is row / 11, and adding a half before the cut keeps float error from
        // dropping a row. The right column, u = 0.5, is a set bit.
        return std::pair{int(uv->y * 11.0f + 0.5f), uv->x == 0.5f ? 1 : 0};
    }
    // A byte as its eight sprites show it; -1 when one is missing.
    static int shown_byte(int64_t i) {
        int value = 0;
        for (int b = 0; b < 8; ++b) {
            std::optional<std::pair<int, int>> sprite = sprite_of(i, b);
            if (!sprite) return -1;
            // Bit 0 is read first and ends up highest, the same order as in record_toggle.
            value = value << 1 | sprite->second;
        }
        return value;
    }

    // The texts drawn in a band of each row (an offset below the row's bits), by the byte whose column they
    // lie in; row labels (left of the first byte) under -1 - row.
    static std::map<int64_t, std::string> texts_at(float offset) {
        std::map<int64_t, std::string> found;
        for (const test::DrawnText& text : test::texts_drawn(punch_card::WINDOW_ID)) {
            const float y = text.pos.y - CARD_POS.y - 54.0f - offset;
            // Rounds to the nearest row, then drops texts more than a pixel off the band, so
            // labels, values and instructions can be asked for separately. In row 1, a text 490
            // pixels right of the first byte gets key 1 * 4 + 490 / 245 = 6.
            const auto row = int64_t(std::floor(y / 95.0f + 0.5f));
            if (std::abs(y - float(row) * 95.0f) > 1.0f) continue;
            const float x = text.pos.x - CARD_POS.x - 80.0f;
            found[x < 0.0f ? -1 - row : row * 4 + int64_t(x / 245.0f)] = text.text;
        }
        return found;
    }
};

TEST_F(PunchCard, ShowsFourBytesARowAtTheirPlaces) {
    std::vector<uint8_t> image(32);
    // Steps of 3 from 0x80 give 32 different bytes, the last 0x80 + 93 = 0xDD, so a swapped pair
    // would show.
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(0x80 + i * 3);
    open_card(add_card(image));
    std::optional<test::WindowRect> window = test::window_rect(punch_card::WINDOW_ID);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->pos, CARD_POS);
    EXPECT_EQ(window->size, (ImVec2{1040.0f, 804.0f}));
    for (int64_t i = 0; i < 32; ++i) EXPECT_EQ(shown_byte(i), image[size_t(i)]) << "byte " << i;
    const std::map<int64_t, std::string> labels{{-1, "0"},  {-2, "4"},  {-3, "8"},  {-4, "12"},
                                                {-5, "16"}, {-6, "20"}, {-7, "24"}, {-8, "28"}};
    std::map<int64_t, std::string> shown = texts_at(0.0f);
    EXPECT_EQ(shown, labels);
}

TEST_F(PunchCard, AClickFlipsTheBitThenSavesAndRedrawsWhileItsFrameShowsTheOldBytes) {
    const int64_t memory = add_card(std::vector<uint8_t>(32));
    open_card(memory);
    click(bit_centre(5, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle 5 0", "save"}));
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_EQ(reset_bytes(memory)[5], 0x80) << "bit 0 is the most significant";
    // The click's frame still shows the old byte although the memory has already changed; the next
    // frame catches up.
    EXPECT_EQ(shown_byte(5), 0x00) << "the frame of the click";
    frame();
    EXPECT_EQ(shown_byte(5), 0x80);

    // Every click counts, wherever it lands.
    const std::pair<int64_t, int> clicks[] = {{0, 7}, {3, 4}, {31, 3}, {22, 5}};
    for (const auto& [i, b] : clicks) {
        calls.clear();
        // Without this reset the state would still be Static from the click before, and
        // record_save would log the other text.
        presenter_ctx.update_state = {};  // the frame loop took the last request
        click(bit_centre(i, b));
        EXPECT_EQ(calls, (std::vector<std::string>{"toggle " + std::to_string(i) + " " + std::to_string(b), "save"}));
    }
    EXPECT_EQ(reset_bytes(memory)[0], 0x01) << "bit 7 is the least significant";
    EXPECT_EQ(reset_bytes(memory)[3], 0x08);
    calls.clear();
    // Bit 3 ends at 180 and bit 4 starts at 185, so this point at 182.5, halfway down the bits,
    // belongs to neither.
    click(bit_corner(0, 4) - ImVec2{2.5f, -12.5f});  // the nibble gap
    EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(PunchCard, ABigEndianMemoryShowsItsLastBytesAsTheFirstAddresses) {
    std::vector<uint8_t> image(1024);
    for (size_t k = 0; k < image.size(); ++k) image[k] = uint8_t(k * 7);
    open_card(add_card(image, false));
    // Address 0 is the last stored byte, image[1023], and address 31 is image[992]. The card stops
    // at 32 bytes however large the memory is.
    for (int64_t i = 0; i < 32; ++i) EXPECT_EQ(shown_byte(i), image[size_t(1023 - i)]) << "address " << i;
    EXPECT_EQ(shown_byte(32), -1);
}

TEST_F(PunchCard, ASmallMemoryShowsOnlyItsBytes) {
    open_card(add_card({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(shown_byte(5), 6);
    EXPECT_EQ(shown_byte(6), -1);
    EXPECT_EQ(texts_at(0.0f), (std::map<int64_t, std::string>{{-1, "0"}, {-2, "4"}}));
    EXPECT_EQ(test::window_rect(punch_card::WINDOW_ID)->size, (ImVec2{1040.0f, 804.0f})) << "the window keeps its size";
}

TEST_F(PunchCard, ShowsEachInstructionUnderTheByteWhereItStarts) {
    // nop, then bytes no instruction takes, then "li b, 42" over bytes 6 and 7.
    open_card(add_card({0x00, 0xFF, 0x30, 0x20, 0x21, 0x22, 0x11, 0x2A}));
    // 0x11 is 0001 00 01, so the register is b, and 0x2A is 42. Byte 7 has no text of its own
    // because the load covers it; bytes that fit no instruction appear as U8 values.
    EXPECT_EQ(texts_at(45.0f), (std::map<int64_t, std::string>{
                                   {0, "nop"},
                                   {1, "U8 255"},
                                   {2, "U8 48"},
                                   {3, "U8 32"},
                                   {4, "U8 33"},
                                   {5, "U8 34"},
                                   {6, "li b, 42"},
                               }));
}

TEST_F(PunchCard, ShowsValuesInTheChosenNumberFormat) {
    const int64_t memory = add_card({200, 7, 0x7F, 0x80});
    const std::pair<NumberFormat, std::map<int64_t, std::string>> cases[] = {
        {nf_unsigned, {{0, "200"}, {1, "7"}, {2, "127"}, {3, "128"}}},
        {nf_signed, {{0, "-56"}, {1, "7"}, {2, "127"}, {3, "-128"}}},
        {nf_hex, {{0, "C8"}, {1, "07"}, {2, "7F"}, {3, "80"}}},
    };
    open_card(memory);
    for (const auto& [format, values] : cases) {
        // The card stays open while the format changes, so the next frame has to pick it up. 200
        // reads as 200 - 256 = -56 when signed, and hex keeps two digits.
        display_numbers_as = format;
        frame();
        EXPECT_EQ(texts_at(25.0f), values) << int(format);
    }
}

TEST_F(PunchCard, AHeldBitShowsTheHoveredSpriteAndAHoveredOneThePressedSprite) {
    open_card(add_card(std::vector<uint8_t>(8, 0xF0)));
    HeadlessInput over;
    over.mouse_pos = bit_centre(2, 1);
    frame(over);
    // Hovering draws row 8 and holding draws row 7. 0xF0 sets bits 0 to 3, which is why bits 1 and
    // 2 show 1 and bit 5 shows 0.
    EXPECT_EQ(sprite_of(2, 1), std::pair(8, 1));
    EXPECT_EQ(sprite_of(2, 2), std::pair(6, 1)) << "its neighbour";
    EXPECT_EQ(sprite_of(2, 5), std::pair(6, 0));
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    frame(down);
    frame(down);
    EXPECT_EQ(sprite_of(2, 1), std::pair(7, 1));
}

TEST_F(PunchCard, WithoutTheSpritePictureClicksStillFlip) {
    fake_platform().images.clear();
    // The texture store is emptied along with the platform's pictures, so no texture loaded
    // earlier can stand in for the missing one.
    texture_store() = {};
    const int64_t memory = add_card(std::vector<uint8_t>(8));
    open_card(memory);
    EXPECT_EQ(shown_byte(0), -1) << "no sprites";
    EXPECT_TRUE(test::window_drawn(punch_card::WINDOW_ID));
    click(bit_centre(1, 6));
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle 1 6", "save"}));
    EXPECT_EQ(reset_bytes(memory)[1], 0x02);
}

TEST_F(PunchCard, ClosesWithOneButtonSound) {
    std::vector<Component>& components = model_ctx.schematic.components;
    const std::pair<const char*, std::function<void(int64_t memory)>> cases[] = {
        {"its close button",
         [&](int64_t) {
             click({CARD_POS.x + 1040.0f - 20.0f, CARD_POS.y + 20.0f});
         }},
        {"the memory's kind changed",
         [&](int64_t memory) {
             components[size_t(memory)].buffer_info.init_data = ini_hex_editor;
             frame();
         }},
        {"the memory deleted",
         [&](int64_t) {
             // Removes the last component, which has to be the memory this case has just added.
             components.pop_back();
             frame();
             EXPECT_FALSE(test::window_drawn(punch_card::WINDOW_ID));
         }},
    };
    for (const auto& [name, close] : cases) {
        SCOPED_TRACE(name);
        const int64_t memory = add_card(std::vector<uint8_t>(8));
        open_card(memory);
        // Counted after opening, so only sounds made while closing enter the difference. The cases
        // share one fixture, and the count is never reset between them.
        const long before = sounds_played();
        close(memory);
        EXPECT_FALSE(popups().punch_card.is_open);
        EXPECT_EQ(sounds_played() - before, 1);
        EXPECT_EQ(calls, std::vector<std::string>{}) << "no bit flipped";
        frame();
    }
}

}  // namespace
}  // namespace korvella
