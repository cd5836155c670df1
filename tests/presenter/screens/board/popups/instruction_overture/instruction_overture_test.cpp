/*
 * Drives the instruction explainer through headless frames and reads back what was drawn: sprites,
 * bracket images, rectangles and text. The fixture registers the pictures, opens the window and
 * computes where each bit must be, and the tests click at those points. The byte lives in the
 * popup's data, where clicks change it and a test may replace it directly, so a frame has to be
 * drawn before the picture is compared with it. The expected positions hold for a window that
 * hasn't been moved on a 1920 by 1080 screen.
 */
#include "presenter/screens/board/popups/instruction_overture/instruction_overture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "popup_fixture.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {
namespace {

using instruction_overture::WINDOW_ID;

// 0.4 and 0.25 of the fixture's 1920-wide screen, centred on it.
constexpr ImVec2 EXPLAINER_SIZE{768.0f, 480.0f};
// Works out to (576, 300).
constexpr ImVec2 EXPLAINER_POS{(1920.0f - 768.0f) / 2.0f, (1080.0f - 480.0f) / 2.0f};
// Measured from the window's top, not the screen's: 264 pixels down.
constexpr float EXPLAINER_BITS_Y = 0.55f * 480.0f;

class InstructionOverture : public test::PopupSoundTest {
protected:
    void SetUp() override {
        PopupSoundTest::SetUp();
        presenter_ctx.window_size = {test::SCREEN.x, test::SCREEN.y};
        // Two columns by eleven rows of 32-pixel sprites: the columns are the bit's value, the
        // rows its look.
        fake_platform().images[get_asset_path(IO_STATE_TEXTURE)] = {64, 352};
        fake_platform().images[get_asset_path(instruction_overture::BRACKET_TEXTURE)] = {460, 46};
    }

    Popup<InstructionOvertureData>& explainer() { return popups().instruction_overture; }
    uint8_t byte() { return explainer().data.instruction; }

    // Draws one frame, so the helpers that read the drawing work straight after it.
    void open_explainer(InstructionOvertureData data) {
        open(explainer(), data);
        frame();
    }

    // Bit b's square, in window coordinates: bit 7 leftmost, 308 left of the centre line.
    static ImVec2 bit_corner(int bit) {
        // Squares are 70 wide with a gap of 8, hence steps of 78: bit 7 starts at 384 - 308 = 76
        // and bit 0 at 76 + 7 * 78 = 622.
        const auto k = float(7 - bit);
        return {EXPLAINER_SIZE.x / 2.0f - 308.0f + k * 78.0f, EXPLAINER_BITS_Y};
    }
    // Screen coordinates, as the mouse needs them: the window's corner plus half a square. Bit 7
    // gives (687, 599).
    static ImVec2 bit_centre(int bit) { return EXPLAINER_POS + bit_corner(bit) + ImVec2{35.0f, 35.0f}; }

    // The sprite drawn for the bit: its row of the sheet's eleven and its half (the value shown).
    static std::optional<std::pair<int, int>> sprite_of(int bit) {
        std::optional<ImVec2> uv = test::image_uv_at(WINDOW_ID, EXPLAINER_POS + bit_corner(bit));
        if (!uv) return std::nullopt;
        // The added half rounds to the nearest row, as 6/11 times 11 may come out just below 6 and
        // would be cut to 5. The x value 0.5 is exact in a float, so it can be compared directly.
        return std::pair{int(uv->y * 11.0f + 0.5f), uv->x == 0.5f ? 1 : 0};
    }
    // The byte as the eight sprites show it.
    static int shown_byte() {
        int value = 0;
        for (int bit = 7; bit >= 0; --bit) {
            std::optional<std::pair<int, int>> sprite = sprite_of(bit);
            // No byte has the value -1, so a missing sprite can't pass for a correct reading.
            if (!sprite) return -1;
            value = value << 1 | sprite->second;
        }
        return value;
    }

    // The brackets drawn, by their centre's distance from the window's centre line, left to right.
    std::vector<float> bracket_centres() {
        // Brackets are recognised by their texture, which the cache holds once the window has been
        // drawn with it.
        const uint32_t bracket = texture_store().cache[get_asset_path(instruction_overture::BRACKET_TEXTURE)].id;
        std::vector<float> centres;
        for (const test::WindowRect& rect : test::drawn_images(WINDOW_ID, bracket)) {
            // All brackets start at half the window's height, 300 + 240 = 540 on the screen.
            EXPECT_EQ(rect.pos.y, EXPLAINER_POS.y + 0.5f * EXPLAINER_SIZE.y);
            centres.push_back(rect.pos.x + rect.size.x / 2.0f - (EXPLAINER_POS.x + EXPLAINER_SIZE.x / 2.0f));
        }
        return centres;
    }

    static std::string text() { return test::drawn_text(WINDOW_ID); }
};

TEST_F(InstructionOverture, ACentredWindowWithEightBitsAtTheirPlaces) {
    // 177 = 10 110 001: a move to OUTPUT from REG 1. The expected texts below have no spaces
    // because drawn text is read back without them.
    open_explainer({true, true, true, 0b10110001});
    std::optional<test::WindowRect> window = test::window_rect(WINDOW_ID);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->pos, EXPLAINER_POS);
    EXPECT_EQ(window->size, EXPLAINER_SIZE);
    EXPECT_EQ(shown_byte(), 0b10110001);
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(sprite_of(bit)->first, 6) << "bit " << bit << " at rest";
    EXPECT_EQ(bit_corner(7).x, EXPLAINER_SIZE.x / 2.0f - 308.0f);
    // The row is symmetric about the centre line: 8 * 70 + 7 * 8 = 616, twice 308.
    EXPECT_EQ(bit_corner(0).x + 70.0f, EXPLAINER_SIZE.x / 2.0f + 308.0f);
    const std::string shown = text();
    for (const char* part :
         {"Instructions", "Clicktotogglethebits", "Move", "OUTPUT", "REG1", "177", "MovetoOUTPUTfromREG1"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in " << shown;
    }
}

// The level's dialogue opens it with what the level has explained: here the modes, not yet the immediates.
TEST_F(InstructionOverture, TheDialoguesEntryOpensTheWindowWithTheLevelsFlags) {
    // The dialogue's state is global, so it is reset here and again at the end to keep this test
    // apart from the others.
    dialogue::state = {};
    load("overture_2_alu");
    open(popups().dialogue, DialogueData{{{dia_overture, ""}, {dia_initialize, ""}}, false});
    frame();
    frame();
    frame();
    EXPECT_TRUE(test::window_drawn(WINDOW_ID));
    const std::string shown = text();
    EXPECT_NE(shown.find("Immediate"), std::string::npos) << shown;
    // The mode label has no colon and the sentence does, so the colon tells the two apart.
    EXPECT_EQ(shown.find("Immediate:"), std::string::npos) << "no sentence: " << shown;
    dialogue::state = {};
}

TEST_F(InstructionOverture, ABitShowsRestHoverAndHoldInItsRowAndItsValueInItsHalf) {
    open_explainer({true, true, true, 0b00000100});
    HeadlessInput over;
    over.mouse_pos = bit_centre(2);
    frame(over);
    EXPECT_EQ(sprite_of(2), (std::pair{8, 1})) << "hovered";
    EXPECT_EQ(sprite_of(3), (std::pair{6, 0}));
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    frame(down);
    // This frame starts with the press already registered.
    frame(down);
    EXPECT_EQ(sprite_of(2), (std::pair{7, 1})) << "held";
    HeadlessInput dragged_off = down;
    // 100 pixels down is clear of the 70-pixel square while the button stays down. The sprite
    // returns to the rest row, and the byte is unchanged because nothing was released over the
    // bit.
    dragged_off.mouse_pos = bit_centre(2) + ImVec2{0.0f, 100.0f};
    frame(dragged_off);
    EXPECT_EQ(sprite_of(2), (std::pair{6, 1})) << "held, but the mouse left it";
    EXPECT_EQ(byte(), 0b00000100);
}

// The click flips the byte before the value, the labels and the sentence are drawn; the clicked sprite
// follows in the next frame.
TEST_F(InstructionOverture, ClickingBitSevenOfByteZeroShowsAMoveInThatFrame) {
    open_explainer({true, true, true, 0});
    EXPECT_NE(text().find("Immediate:0"), std::string::npos) << text();
    // Counting from here leaves out any sound made by opening the window.
    const long before = sounds_played();
    click(bit_centre(7));
    // 128 = 10 000 000, so the top bits turn an immediate into a move with REG 0 on both sides.
    EXPECT_EQ(byte(), 128);
    EXPECT_EQ(sounds_played() - before, 1) << "button";
    const std::string shown = text();
    for (const char* part : {"128", "Move", "REG0", "MovetoREG0fromREG0"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in " << shown;
    }
    EXPECT_EQ(shown.find("Immediate"), std::string::npos) << shown;
    EXPECT_EQ(sprite_of(7)->second, 0) << "the frame of the click";
    frame();
    EXPECT_EQ(shown_byte(), 128);
    click(bit_centre(7));
    EXPECT_EQ(byte(), 0);
}

TEST_F(InstructionOverture, WithoutTheModesTheTopBitsStillToggleButEverythingReadsAsAMove) {
    open_explainer({false, false, false, 0});
    click(bit_centre(6));
    click(bit_centre(7));
    // Bits 6 and 7 add 64 and 128. With modes explained this byte would be a condition.
    EXPECT_EQ(byte(), 192);
    const std::string shown = text();
    EXPECT_NE(shown.find("192"), std::string::npos) << shown;
    EXPECT_NE(shown.find("MovetoREG0fromREG0"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Condition"), std::string::npos) << shown;
    EXPECT_EQ(bracket_centres(), (std::vector<float>{-39.0f, 195.0f})) << "the upper and lower groups only";
}

// Mode, upper and lower groups centre at -3, -0.5 and 2.5 bit steps of 78.
TEST_F(InstructionOverture, BracketsOverTheGroupsThatHaveALabel) {
    // Centres and widths are listed in the same order, left to right.
    struct BracketCase {
        InstructionOvertureData data{};
        std::vector<float> centres{};
        std::vector<float> widths{};
    };
    // A bracket reaches 2 pixels past its group on both sides: two bits span 2 * 70 + 8 = 148 and
    // get 152, three span 3 * 70 + 2 * 8 = 226 and get 230. The centres are -3 * 78 = -234, -0.5 *
    // 78 = -39 and 2.5 * 78 = 195.
    const BracketCase cases[] = {
        {{true, true, true, 0x00}, {-234.0f}, {152.0f}},                                  // Immediate
        {{true, true, true, 0x80}, {-234.0f, -39.0f, 195.0f}, {152.0f, 230.0f, 230.0f}},  // Move
        {{true, true, true, 0x44}, {-234.0f, 195.0f}, {152.0f, 230.0f}},                  // ALU
        {{true, true, true, 0xC3}, {-234.0f, 195.0f}, {152.0f, 230.0f}},                  // Condition
        {{true, true, false, 0xC3}, {-234.0f}, {152.0f}},                                 // unexplained condition
        {{false, false, false, 0x44}, {-39.0f, 195.0f}, {230.0f, 230.0f}},                // no modes
    };
    // The window has to be opened and drawn before the texture's id is known, so the first case's
    // data serves for that.
    const uint32_t bracket_id = [&] {
        open_explainer(cases[0].data);
        return texture_store().cache[get_asset_path(instruction_overture::BRACKET_TEXTURE)].id;
    }();
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(int(c.data.instruction));
        // Swaps the data under the open window. The next frame must follow it without the popup
        // being opened again.
        explainer().data = c.data;
        frame();
        EXPECT_EQ(bracket_centres(), c.centres);
        std::vector<float> widths;
        for (const test::WindowRect& rect : test::drawn_images(WINDOW_ID, bracket_id)) {
            widths.push_back(rect.size.x);
            // The height is the same for both widths, and 70/3 has no exact float value, hence the
            // tolerance.
            EXPECT_NEAR(rect.size.y, 70.0f / 3.0f, 0.001f);
        }
        EXPECT_EQ(widths, c.widths);
    }
}

TEST_F(InstructionOverture, ADraggedWindowStaysUntilTheScreenIsResized) {
    open_explainer({true, true, true, 0});
    test::move_window(WINDOW_ID, {40.0f, 50.0f});
    frame();
    frame();
    EXPECT_EQ(test::window_rect(WINDOW_ID)->pos, (ImVec2{40.0f, 50.0f}));
    screen = {1600.0f, 900.0f};
    frame();
    // Both sides follow the screen's width: 0.4 * 1600 = 640 and 0.25 * 1600 = 400. The resize
    // also discards the dragged position and centres the window at (480, 250).
    EXPECT_EQ(test::window_rect(WINDOW_ID)->size, (ImVec2{640.0f, 400.0f}));
    EXPECT_EQ(test::window_rect(WINDOW_ID)->pos, (ImVec2{(1600.0f - 640.0f) / 2.0f, (900.0f - 400.0f) / 2.0f}));
    test::move_window(WINDOW_ID, {40.0f, 50.0f});
    frame();
    EXPECT_EQ(test::window_rect(WINDOW_ID)->pos, (ImVec2{40.0f, 50.0f})) << "the same screen again";
}

// The close button at (W - 37, 7), 30 square: its own sound and the window's.
TEST_F(InstructionOverture, TheCloseButtonPlaysButtonTwiceAndKeepsTheByte) {
    open_explainer({true, true, true, 0});
    click(bit_centre(0));
    // Taken after the bit was clicked, so that click's sound isn't counted.
    const long before = sounds_played();
    // The middle of the button: 37 - 15 = 22 from the right edge and 7 + 15 = 22 from the top.
    click(EXPLAINER_POS + ImVec2{EXPLAINER_SIZE.x - 22.0f, 22.0f});
    EXPECT_FALSE(explainer().is_open);
    EXPECT_EQ(sounds_played() - before, 2);
    // Whether the window is gone is judged on a fresh frame, as the one that took the click may
    // still have drawn it.
    frame();
    EXPECT_FALSE(test::window_drawn(WINDOW_ID));
    EXPECT_EQ(explainer().data.instruction, 1) << "until the dialogue opens it again";
}

// Without its pictures the window keeps its layout: the bits are plain squares and still take clicks.
TEST_F(InstructionOverture, MissingPicturesKeepTheLayout) {
    fake_platform().images.clear();
    // Failures are logged once per picture, so the record is cleared before the window opens, or
    // an earlier test's failure could keep the lines out.
    reset_board_picture_log();
    testing::internal::CaptureStdout();
    open_explainer({true, true, true, 0});
    // A second frame gives the message a chance to repeat, which the search from first + 1 would
    // find.
    frame();
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* path : {IO_STATE_TEXTURE, instruction_overture::BRACKET_TEXTURE}) {
        const std::string line = std::string("Failed to load the picture ") + path;
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "once: " << log;
    }
    EXPECT_EQ(test::drawn_rects(WINDOW_ID, instruction_overture::BIT_ZERO_FALLBACK).size(), 8u);
    click(bit_centre(7));
    EXPECT_EQ(byte(), 128);
    // The square takes its new colour one frame after the click, as the sprites do.
    frame();
    EXPECT_EQ(test::drawn_rects(WINDOW_ID, instruction_overture::BIT_ONE_FALLBACK).size(), 1u);
}

}  // namespace
}  // namespace korvella
