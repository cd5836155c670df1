/*
 * Draws the input and output panel of the board in headless frames, clicks and types into it, and
 * checks the input replay words that come out. The fixture opens a campaign level, add_input puts
 * a component on the board and an entry for it in io_states, and panel() draws one frame of the
 * view. Icons are found by their fallback colour, so the picture has to be absent. Clicks and
 * typing take effect over several frames, which is why tests call panel() again before reading a
 * word or a text buffer.
 */
#include "presenter/screens/board/io_state_view.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/value_format.hpp"

namespace korvella::test {
namespace {

using namespace io_state_view;

// Without the picture the icons are plain rectangles of these colours (bit 0, bit 1).
constexpr uint32_t BIT_0 = 0x24222EFF;
constexpr uint32_t BIT_1 = 0xE49F44FF;
// The panel at (15, 0): the first entry's name row at y 50, its body 0.48 × 13 px + 5 below.
constexpr float BODY_TOP = 50.0f + 0.48f * 13.0f + 5.0f;

class IoStateViewTest : public BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        // Without this the icons would be drawn from the picture, and colour_box(BIT_0) would have
        // no plain rectangles to find. AMissingPictureIsLoggedOnce relies on it as well.
        fake_platform().images.erase(get_asset_path(IO_STATE_TEXTURE));
        load_level("xor", LevelKind::combinational);
        is_campaign = true;
    }

    // The default height leaves room for the few entries used here; a smaller value makes the view
    // cut its box.
    void panel(const HeadlessInput& input = {}, double max_height = 1000.0) {
        frame_in_window(input, [&] {
            build_io_state_view(model_ctx, presenter_ctx, camera, max_height, {1920, 1080}, 1.0);
        });
    }
    // One click needs several frames, so click_with gets panel() as the function that draws each
    // of them.
    void click_panel(ImVec2 at) {
        click_with([this](const HeadlessInput& input) { panel(input); }, at);
    }
    // A level input of that width, listed; reads and writes the input replay word `slot`.
    int64_t add_input(int64_t width, uint16_t slot, const std::string& name = "in") {
        // The component has the same kind for each width; the width itself travels in the Bits of
        // the list entry. The entry holds the board index, which is also returned so that a test
        // can move the component.
        const int64_t index = add(Component{.kind = com_level_input_word, .global_input_start = slot});
        presenter_ctx.board.io_states.inputs.push_back({index, Bits{width}, name});
        return index;
    }
    static uint64_t reset_word(uint16_t slot) { return get_input_replay_reset(slot); }
};

TEST_F(IoStateViewTest, EmptyListsStillGiveTheRoundedBox) {
    panel();
    const std::optional<Box> box = rect_of("##InputOutputView");
    ASSERT_TRUE(box.has_value());
    EXPECT_FLOAT_EQ(box->min.x, 15.0f);
    EXPECT_FLOAT_EQ(box->max.x - box->min.x, 250.0f);
    EXPECT_FLOAT_EQ(box->max.y - box->min.y, 22.0f);  // 2 × (1 + 10)
}

TEST_F(IoStateViewTest, HeightFollowsTheListsAndIsCutByTheRoom) {
    IoStates lists{};
    lists.inputs.resize(2);
    lists.outputs.resize(1);
    // With two inputs and one output: 22 for the frame, 2 × 40 for the two filled lists and 3 × 90
    // for the entries, 372 in all. At half scale the frame is 12 and not 11, because the 1 pixel
    // edge stays whole: 2 × (1 + 5).
    EXPECT_DOUBLE_EQ(needed_height(lists, 1.0), 22.0 + 2 * 40.0 + 3 * 90.0);
    EXPECT_DOUBLE_EQ(needed_height(lists, 0.5), 12.0 + 2 * 20.0 + 3 * 45.0);
    add_input(1, 1);
    add_input(1, 2);
    // By the same sums two inputs need 22 + 40 + 180 = 242 pixels, so a room of 100 has to cut the
    // box.
    panel({}, 100.0);
    const std::optional<Box> box = rect_of("##InputOutputView");
    ASSERT_TRUE(box.has_value());
    EXPECT_FLOAT_EQ(box->max.y - box->min.y, 100.0f);
}

TEST_F(IoStateViewTest, ABitIconFlipsItsBit) {
    add_input(1, 5);
    panel();
    const std::optional<Box> icon = colour_box(BIT_0);
    ASSERT_TRUE(icon.has_value());
    EXPECT_NEAR(icon->max.x - icon->min.x, 35.0f, 0.5f);
    // The centre of the box is the centre of the icon only because a single icon has this colour.
    click_panel((icon->min + icon->max) * 0.5f);
    EXPECT_EQ(reset_word(5), 1u);
}

TEST_F(IoStateViewTest, EightBitsAreEightIconsMostSignificantFirst) {
    add_input(8, 6);
    panel();
    const std::optional<Box> row = colour_box(BIT_0);
    ASSERT_TRUE(row.has_value());
    EXPECT_NEAR(row->max.x - row->min.x, 8 * 20.0f, 0.5f);
    // colour_box spans all eight icons, 20 pixels each, so 10 pixels from the left edge is the
    // middle of the first one. That is bit 7, hence 0x80.
    click_panel({row->min.x + 10.0f, (row->min.y + row->max.y) / 2.0f});
    EXPECT_EQ(reset_word(6), 0x80u);
    // Eight bits are still edited by icons; a text buffer first appears at nine, as the next test
    // shows.
    EXPECT_TRUE(presenter_ctx.board.io_input_buffers.empty());
}

TEST_F(IoStateViewTest, NineBitsGetAValueFieldWhereTypingSetsTheInput) {
    display_numbers_as = nf_hex;
    add_input(9, 7);
    panel();
    ASSERT_EQ(presenter_ctx.board.io_input_buffers.size(), 1u);
    // Nine bits take three hex digits, so the zero is padded to "0x000".
    EXPECT_EQ(text_of(presenter_ctx.board.io_input_buffers[0]), "0x000");
    // The click gives the field the keyboard focus; the keys sent afterwards depend on it.
    click_panel({140.0f, BODY_TOP + 10.0f});
    HeadlessInput select_all{};
    select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
    // Selecting everything in a frame of its own makes the next typed text replace the old value
    // and not extend it.
    panel(select_all);
    HeadlessInput typed{};
    typed.typed = "0x1F";
    panel(typed);
    // Shown as typed: the field asks for no horizontal scrolling, which the GUI layer keeps apart from its
    // password flag.
    EXPECT_EQ(text_of(presenter_ctx.board.io_input_buffers[0]), "0x1F");
    EXPECT_EQ(reset_word(7), 31u);
    // Wider than the input: the low nine bits stay.
    panel(select_all);
    typed.typed = "0x3FF";
    panel(typed);
    EXPECT_EQ(reset_word(7), 0x1FFu);
}

TEST_F(IoStateViewTest, WideInputsAreReadOnlyInTheSandboxAndOnPreviews) {
    for (const char* level : {"sandbox", "preview_architecture"}) {
        SCOPED_TRACE(level);
        load_level(level, LevelKind::architecture);
        // add_input appends, so the list is emptied to leave one entry in each pass.
        presenter_ctx.board.io_states = {};
        add_input(9, 7);
        panel();
        EXPECT_TRUE(presenter_ctx.board.io_input_buffers.empty());
    }
}

TEST_F(IoStateViewTest, NoBitCanBeToggledInTheSandbox) {
    load_level("sandbox", LevelKind::architecture);
    add_input(1, 5);
    panel();
    // The icon is still drawn here, so the click does land on it and the unchanged word shows that
    // it was refused.
    const std::optional<Box> icon = colour_box(BIT_0);
    ASSERT_TRUE(icon.has_value());
    click_panel((icon->min + icon->max) * 0.5f);
    EXPECT_EQ(reset_word(5), 0u);
}

TEST_F(IoStateViewTest, AStaleEntryIsNeitherReadNorWritten) {
    // An index past the board, and one whose component an edit replaced by a gate.
    presenter_ctx.board.io_states.inputs.push_back({40, Bits{1}, "gone"});
    // The gate carries slot 5 too, so a write that followed the stale index would show up in that
    // word.
    const int64_t replaced = add(Component{.kind = com_and_bit, .global_input_start = 5});
    presenter_ctx.board.io_states.inputs.push_back({replaced, Bits{12}, "replaced"});
    panel();
    const std::optional<Box> icon = colour_box(BIT_0);
    ASSERT_TRUE(icon.has_value());
    click_panel((icon->min + icon->max) * 0.5f);
    // One entry is 90 pixels high, so this is the body of the second entry. Its 12 bits would call
    // for a value field, and the typing below would reach it if one were there.
    click_panel({140.0f, BODY_TOP + 90.0f + 10.0f});
    HeadlessInput typed{};
    typed.typed = "7";
    panel(typed);
    EXPECT_EQ(reset_word(5), 0u);
    EXPECT_EQ(resets_sent(), 0);
}

struct MaskCase {
    int64_t width;
    uint64_t value;
    uint64_t kept;
};

TEST(IoStateValues, KeepLowBitsClampsTheWidth) {
    // Widths are clamped to 1 to 64: 0 and -5 act as 1 and turn 3 into 1, while 100 acts as 64 and
    // keeps each bit. The clamp matters because shifting a 64-bit value by 64 or more is
    // undefined.
    const MaskCase cases[] = {
        {64, ~uint64_t{0}, ~uint64_t{0}}, {9, 0x3FF, 0x1FF}, {1, 3, 1}, {0, 3, 1}, {-5, 3, 1}, {100, ~uint64_t{0}, ~uint64_t{0}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(keep_low_bits(c.value, c.width), c.kept);
    }
}

TEST_F(IoStateViewTest, ClickingANameSelectsItsComponentAndGlidesThere) {
    const int64_t index = add_input(1, 5, "ALPHA");
    model_ctx.schematic.components[size_t(index)].position = {12, -4};
    panel();
    // The name row starts at y 50, so y 52 hits the name and not the icon below it.
    click_panel({140.0f, 52.0f});
    ASSERT_TRUE(presenter_ctx.board.camera_target.has_value());
    EXPECT_EQ(presenter_ctx.board.camera_target->source, CAMERA_SOURCE_IO_VIEW);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Dynamic);
    EXPECT_TRUE(get_dynamic(presenter_ctx.update_state).to_update_selection_content);

    // Names of a misc level are not links (outside developer mode).
    presenter_ctx.board.camera_target.reset();
    // The camera target was reset just before, so a target found after this click could only come
    // from the click itself.
    load_level("story", LevelKind::misc);
    click_panel({140.0f, 52.0f});
    EXPECT_FALSE(presenter_ctx.board.camera_target.has_value());
}

TEST_F(IoStateViewTest, AMissingPictureIsLoggedOnce) {
    add_input(1, 5);
    testing::internal::CaptureStdout();
    panel();
    panel();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to load the picture io_state/io_state.png"), std::string::npos);
    // The first and last match being the same means one occurrence over two frames. Both searches
    // would also agree on finding nothing, which the check above rules out.
    EXPECT_EQ(log.find("Failed"), log.rfind("Failed"));
}

}  // namespace
}  // namespace korvella::test
