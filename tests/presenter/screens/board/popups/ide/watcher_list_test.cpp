// The register watcher list in a host window of the headless GUI: locked rows with their labels and values,
// editing rows with renames, deletes and links, "Add register", and long lists.
#include "presenter/screens/board/popups/ide/watcher_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "popup_fixture.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {
namespace {

// Click points in the tests are the list's corner plus this padding and a few pixels, so it must
// match the padding the list is drawn with.
constexpr float LIST_PADDING = 10.0f;

class WatcherList : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The register's permanent id 90 is the one set_watchers writes into its links, and the
        // RAM's position (20, 8) is what the "Add register" test expects as both ends of the link
        // path.
        watched = add(Component{.kind = com_register_word, .position = {3, 4}, .permanent_id = PermanentId{90}});
        state.component_id =
            add(Component{.kind = com_ram, .position = {20, 8}, .permanent_id = PermanentId{7}, .settings = {0, 0, 0}});
    }

    // Indexes the schematic afresh on each call, so no test holds a reference that a later add
    // could invalidate.
    Component& memory() { return model_ctx.schematic.components[size_t(state.component_id)]; }
    // Replaces the links in the model and leaves the name buffers alone, so a test that edits
    // names calls on_open afterwards. All links share one register and differ in their names.
    void set_watchers(std::initializer_list<const char*> names) {
        memory().linked_components.clear();
        for (const char* name : names) {
            memory().linked_components.push_back(
                {.permanent_id = PermanentId{90}, .name = name, .word_size = Bits{8}});
        }
    }
    // Reads the model, not the edit buffers: comparing the two shows what was stored against what
    // the field displays.
    std::vector<std::string> names() {
        std::vector<std::string> result{};
        for (const LinkedComponent& w : memory().linked_components) result.push_back(w.name);
        return result;
    }

    // One frame of the list in a host window.
    void draw(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        // Position and size are forced in every frame, so a point computed from the last drawn
        // frame still hits the same widget in the next.
        igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f});
        igSetNextWindowSize({400.0f, 600.0f}, ImGuiCond_Always);
        igBegin("##host", nullptr, ImGuiWindowFlags_NoTitleBar);
        watcher_list::build_common_watchers(model_ctx, presenter_ctx, state, test::SCALE);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
    }
    // Three frames: the mouse arrives, presses and releases at the same point. Dear ImGui buttons
    // report a click on the release by default, so the last frame is needed.
    void click_at(ImVec2 point) {
        HeadlessInput over{};
        over.mouse_pos = point;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        draw(over);
        draw(down);
        draw(over);
    }
    // Replaces the text of the field that has the keyboard.
    void retype_in_list(const std::string& text) {
        // Ctrl+A selects the old text in a frame of its own, and the typed text then replaces the
        // selection. The field must already have the focus from an earlier click.
        HeadlessInput select_all{};
        select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
        draw(select_all);
        HeadlessInput typed{};
        typed.typed = text;
        draw(typed);
    }
    // Needs a drawn frame. A missing list is recorded as a failure and yields an empty rectangle,
    // since ASSERT macros can't be used in a function that returns a value.
    test::WindowRect list_rect() {
        std::optional<test::WindowRect> rect = test::child_rect("##host", watcher_list::LIST_ID);
        EXPECT_TRUE(rect.has_value());
        return rect.value_or(test::WindowRect{});
    }
    // The delete icon of the first row ends at the content's width, counted from the list's left edge.
    ImVec2 first_delete_icon() {
        const test::WindowRect list = list_rect();
        // The 1.5 steps back from the icon's right end to land inside it: a list 380 wide at x = 0
        // gives 380 - 20 - 1.5 = 358.5.
        return {list.pos.x + list.size.x - 2.0f * LIST_PADDING - 1.5f, list.pos.y + LIST_PADDING + 3.0f};
    }

    IdeState state{};
    int64_t watched = 0;
};

TEST_F(WatcherList, LockedRowsShowNamesOrRegNumbersAndTheirValuesRightAligned) {
    // The rows hold raw addresses of this array, so it has to outlive both draws.
    uint64_t values[] = {0x2A, 0xFF07};
    memory().linked_indexes = {
        {.name = "pc", .pointer = int64_t(reinterpret_cast<intptr_t>(&values[0])), .word_size = Bits{8}},
        {.name = "", .pointer = int64_t(reinterpret_cast<intptr_t>(&values[1])), .word_size = Bits{8}},
        {.name = "zero", .pointer = 0, .word_size = Bits{0}},
    };
    display_numbers_as = nf_hex;
    state.watcher_edit_state = WATCHERS_LOCKED;
    draw();
    draw();
    const std::string text = test::drawn_text("##host");
    // Drawn text comes without spaces. 0x2A gives "2A"; 0xFF07 is cut to its low 8 bits and gives
    // "07"; the unnamed row takes its index, "reg 1"; the null pointer with zero width reads "0".
    EXPECT_EQ(text, "pc2Areg107zero0") << "labels, then the values in two hex digits of their 8 bits";
    EXPECT_EQ(presenter_ctx.board.watcher_link.pending_link, std::nullopt);
    EXPECT_EQ(watcher_list::watcher_label("", 12), "reg 12");
}

TEST_F(WatcherList, RenamesAreStrippedAndDeletingRenumbersRefillsAndOrders) {
    set_watchers({"a", "b", "c"});
    state.watcher_edit_state = WATCHERS_EDITING;
    // Fills one buffer per watcher from the model's names, which the editing rows then work on.
    watcher_list::on_open(model_ctx, presenter_ctx, state);
    ASSERT_EQ(state.watcher_name_buffers.size(), 3u);
    EXPECT_EQ(text_of(state.watcher_name_buffers[2]), "c");
    draw();
    draw();

    // Removing "a" moves "b" and "c" down one index, and the buffers have to move with them, or a
    // field would show its former neighbour's name.
    click_at(first_delete_icon());
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(text_of(state.watcher_name_buffers[0]), "b");
    EXPECT_EQ(text_of(state.watcher_name_buffers[1]), "c");
    EXPECT_EQ(state.watcher_edit_state, WATCHERS_CHANGED);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);

    // The first row's name field: click into it, replace its text.
    const test::WindowRect list = list_rect();
    click_at({list.pos.x + LIST_PADDING + 20.0f, list.pos.y + LIST_PADDING + 3.0f});
    retype_in_list("  pc  ");
    EXPECT_EQ(names(), (std::vector<std::string>{"pc", "c"}));
    EXPECT_EQ(text_of(state.watcher_name_buffers[0]), "  pc  ") << "the field keeps what was typed";
    // No new click: the field still has the keyboard from the first retype.
    retype_in_list("   ");
    EXPECT_EQ(names()[0], "") << "only blanks: no name";
}

TEST_F(WatcherList, AddRegisterAsksTheBoardToLinkTheNextSlot) {
    set_watchers({});
    state.watcher_edit_state = WATCHERS_EDITING;
    draw();
    EXPECT_NE(test::drawn_text("##host").find("Addregister"), std::string::npos);
    const test::WindowRect list = list_rect();
    // With no watchers, "Add register" is the first row, so the click goes to the top of the list.
    click_at({list.pos.x + LIST_PADDING + 10.0f, list.pos.y + LIST_PADDING + 6.0f});
    // The slot is the index after the last watcher, 0 for an empty list. The path starts and ends
    // on the RAM itself until the board extends it.
    EXPECT_EQ(presenter_ctx.board.watcher_link.pending_link, (WatcheeId{state.component_id, 0}));
    EXPECT_EQ(presenter_ctx.board.watcher_link.link_path, (LinkPath{vec2(Point{20, 8}), vec2(Point{20, 8}), false}));
}

TEST_F(WatcherList, LongListsGetOneBufferPerWatcher) {
    std::vector<LinkedComponent> many(150, LinkedComponent{.name = "r"});
    many[149].name = "last";
    memory().linked_components = many;
    state.watcher_edit_state = WATCHERS_LOCKED;
    watcher_list::on_open(model_ctx, presenter_ctx, state);
    EXPECT_TRUE(state.watcher_name_buffers.empty()) << "locked: nothing to edit";
    state.watcher_edit_state = WATCHERS_EDITING;
    // The buffers depend on the edit state at the time of on_open, so it runs again after the
    // switch to editing.
    watcher_list::on_open(model_ctx, presenter_ctx, state);
    draw();
    // Stops the test here on a wrong size, as index 149 would otherwise be out of range.
    ASSERT_EQ(state.watcher_name_buffers.size(), 150u);
    EXPECT_EQ(text_of(state.watcher_name_buffers[149]), "last");
}

TEST_F(WatcherList, DeletingOutsideTheListIsAnIndexError) {
    set_watchers({"a"});
    // With one watcher 0 is the sole valid index: 1 is the first past the end, and -1 must not
    // wrap round. Both throw before the list changes.
    EXPECT_THROW(watcher_list::delete_linked_index(model_ctx, state.component_id, 1), IndexError);
    EXPECT_THROW(watcher_list::delete_linked_index(model_ctx, state.component_id, -1), IndexError);
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
}

TEST_F(WatcherList, ClosingAsksForAStaticRedraw) {
    watcher_list::on_close(presenter_ctx);
    // Closing asks for less than a deletion does, which requests Preorder.
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
}

}  // namespace
}  // namespace korvella
