// The "Link RAM" modal: its fields and what "Ok" and Escape leave for the link action, in the headless GUI;
// then the whole register-run link through the board's frame script with the game's own popup hooks.
#include "presenter/screens/board/popups/assembler_watchee_linker.hpp"

#include <gtest/gtest.h>

#include <string>

#include "popup_fixture.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/input/widget_fixture.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {
namespace {

using assembler_watchee_linker::POPUP_ID;

AssemblerWatcheeLinkerData defaults() {
    return {.name_prefix = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_PREFIX),
            .count = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_COUNT),
            .size_index = 0,
            .word_size = bits(LINK_RAM_SIZE_BITS)};
}

class LinkRamModal : public test::PopupTest {
protected:
    Popup<AssemblerWatcheeLinkerData>& modal() { return popups().assembler_watchee_linker; }
    void open_modal() {
        open(modal(), defaults());
        idle();
    }
    // The modal's rows, top to bottom: title, count, size, prefix, Ok. A row's field starts past the labels'
    // edge at 0.3 of the width; the size row lies across the middle.
    ImVec2 field_point(float row_height_fraction) {
        std::optional<test::WindowRect> rect = test::window_rect(POPUP_ID);
        EXPECT_TRUE(rect.has_value());
        if (!rect) return {};
        return {rect->pos.x + rect->size.x * 0.3f + 60.0f, rect->pos.y + rect->size.y * row_height_fraction};
    }
};

TEST_F(LinkRamModal, ShowsTheDefaultsAndOkConfirmsAndCloses) {
    open_modal();
    ASSERT_TRUE(test::window_drawn(POPUP_ID));
    EXPECT_TRUE(frame()) << "the open modal holds the keyboard";
    const std::string text = test::drawn_text(POPUP_ID);
    for (const char* part : {"LinkRAM", "Count", "16", "Size", "8", "Prefix", "reg_", "Ok"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    EXPECT_LT(text.find("Count"), text.find("Size"));
    EXPECT_LT(text.find("Size"), text.find("Prefix"));

    click_ok(POPUP_ID);
    EXPECT_FALSE(modal().is_open);
    EXPECT_TRUE(modal().data.confirmed);
    EXPECT_EQ(modal().data, [] {
        AssemblerWatcheeLinkerData confirmed = defaults();
        confirmed.confirmed = true;
        return confirmed;
    }()) << "Ok on the defaults changes nothing else";
    idle();
    EXPECT_FALSE(test::window_drawn(POPUP_ID));
}

TEST_F(LinkRamModal, EscapeClosesUnconfirmed) {
    open_modal();
    press(ImGuiKey::Escape);
    idle();
    // The board's Escape hides the modals; the GUI's own Escape does not close a modal either way.
    hide_all_modals(popups());
    idle();
    EXPECT_FALSE(modal().data.confirmed);
    EXPECT_FALSE(test::window_drawn(POPUP_ID));
}

TEST_F(LinkRamModal, TheComboSetsSizeAndIndexTogether) {
    open_modal();
    click(field_point(0.5f));
    frame();  // the list takes its size in its second frame
    EXPECT_EQ(test::drawn_text("##Combo_01"), "8163264");
    std::optional<test::WindowRect> list = test::window_rect("##Combo_01");
    ASSERT_TRUE(list.has_value()) << "the size list opened";
    click({list->pos.x + list->size.x * 0.5f, list->pos.y + list->size.y * (2.5f / 4.0f)});
    EXPECT_EQ(modal().data.size_index, 2);
    EXPECT_EQ(modal().data.word_size, Bits{32});
    idle();
    EXPECT_TRUE(modal().is_open) << "choosing a size does not confirm";
}

TEST_F(LinkRamModal, TypedCountAndPrefixGoIntoTheRecord) {
    open_modal();
    click(field_point(0.3f));
    retype("4");
    EXPECT_EQ(text_of(modal().data.count), "4");
    EXPECT_EQ(text_of(modal().data.name_prefix), "reg_");
}

TEST(LinkRamSizes, SelectSizeKeepsIndexAndBitsInStepAndIgnoresUnknownRows) {
    AssemblerWatcheeLinkerData data = defaults();
    const int64_t expected_bits[] = {8, 16, 32, 64};
    for (int64_t row = 0; row < 4; ++row) {
        assembler_watchee_linker::select_size(data, row);
        EXPECT_EQ(data.size_index, row);
        EXPECT_EQ(data.word_size, bits(expected_bits[row]));
    }
    for (int64_t row : {-1, 4}) {
        assembler_watchee_linker::select_size(data, row);
        EXPECT_EQ(data.size_index, 3);
        EXPECT_EQ(data.word_size, Bits{64});
    }
}

// The register run as the game plays it: the board's frame with the popups drawn by the game's hook table.
class LinkRamOnTheBoard : public input_test::WidgetBoardTest {
protected:
    void SetUp() override {
        WidgetBoardTest::SetUp();
        const BufferInitializeInfo memory{.size = Bytes{64}};
        program_ram = add_component({.kind = com_ram, .buffer_info = memory, .position = {30, 4}});
        data_ram = add_component({.kind = com_ram, .buffer_info = memory, .position = {30, 30}});
        prepare_lookups();
        draw_scene = [this] {
            build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, {1920.0f, 1080.0f}, 1.0,
                         board_popup_hooks());
        };
    }

    // "Add register" of the program editor, then the data memory is clicked.
    void link_memories() {
        presenter_ctx.board.watcher_link.pending_link = WatcheeId{program_ram, 0};
        const Vector2 at = vec2(component(data_ram).position);
        click_at(at);
        press_at(at);
        release_at(at);
    }
    // The board position under a screen point.
    Vector2 board_at(ImVec2 screen) {
        return screen_pos_to_world_pos(camera, {screen.x / input_test::SCRIPT_DISPLAY.x,
                                                screen.y / input_test::SCRIPT_DISPLAY.y});
    }
    Vector2 ok_button() {
        std::optional<test::WindowRect> rect = test::window_rect(POPUP_ID);
        EXPECT_TRUE(rect.has_value());
        if (!rect) return {};
        return board_at({rect->pos.x + rect->size.x * 0.5f, rect->pos.y + rect->size.y - 12.0f});
    }
    std::vector<LinkedComponent>& links() { return component(program_ram).linked_components; }

    int64_t program_ram = 0;
    int64_t data_ram = 0;
};

TEST_F(LinkRamOnTheBoard, OkOnTheDefaultsLinksSixteenRegistersAndFreesTheBoard) {
    link_memories();
    ASSERT_EQ(action(), uak_link_watcher_assembler_watchee);
    repeat(input_test::hover({15, 17}), 2);
    ASSERT_TRUE(test::window_drawn(POPUP_ID)) << "the modal is drawn";
    EXPECT_TRUE(links().empty());

    click_at(ok_button());
    EXPECT_EQ(action(), uak_none) << "the board answers again";
    EXPECT_FALSE(presenter_ctx.board.watcher_link.pending_link);
    ASSERT_EQ(links().size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(links()[i].name, "reg_" + std::to_string(i));
        EXPECT_EQ(links()[i].offset, int64_t(i));
        EXPECT_EQ(links()[i].word_size, Bits{8});
        EXPECT_EQ(links()[i].permanent_id, component(data_ram).permanent_id);
    }
    repeat(input_test::hover({15, 17}), 2);
    EXPECT_FALSE(test::window_drawn(POPUP_ID));
}

TEST_F(LinkRamOnTheBoard, EscapeLinksNothing) {
    link_memories();
    repeat(input_test::hover({15, 17}), 2);
    ASSERT_TRUE(test::window_drawn(POPUP_ID));
    run({input_test::keys_held({ImGuiKey::Escape}), input_test::hover({15, 17}), input_test::hover({15, 17})});
    EXPECT_EQ(action(), uak_none);
    EXPECT_TRUE(links().empty());
    EXPECT_FALSE(test::window_drawn(POPUP_ID));
}

}  // namespace
}  // namespace korvella
