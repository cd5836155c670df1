// The program editor's tab list: opening, closing and following moved or deleted files, with the links each
// change sends; the main bar drawn in a host window of the headless GUI; the watcher lock.
#include "presenter/screens/board/popups/ide/tab_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/simulation/worker/program_requests.hpp"
#include "popup_fixture.hpp"

namespace korvella {
namespace {

using tab_list::find;

AsmRelativePath asm_path(const char* text) { return AsmRelativePath{text}; }

// Builds a tab list from plain texts in the order given, with duplicates kept, as the find test
// needs.
std::vector<AsmRelativePath> paths(std::initializer_list<const char*> texts) {
    std::vector<AsmRelativePath> result{};
    for (const char* text : texts) result.push_back(asm_path(text));
    return result;
}

// Fixture with a single RAM component as the edited memory. The tab functions are called directly
// on `state`, and the links they make are read back from the component's selected programs.
class TabList : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        state.component_id = add(Component{.kind = com_ram, .permanent_id = PermanentId{7}, .settings = {0, 0, 0}});
    }

    // Tabs open in this order, the selection on `selected`; nothing linked yet.
    void open_tabs(std::initializer_list<const char*> texts, int64_t selected) {
        state.open_tabs = paths(texts);
        state.selected_tab = selected;
        // With the links emptied, anything_linked() afterwards tells whether the call under test
        // linked a program, even if it linked the one already shown.
        memory().selected_programs.clear();
    }
    Component& memory() { return model_ctx.schematic.components[size_t(state.component_id)]; }
    std::string linked() { return get_program_path(memory()); }
    bool anything_linked() { return !memory().selected_programs.empty(); }
    // Needs a selected_tab that is a valid index, so it also relies on the list never being left
    // empty.
    AsmRelativePath selected() { return state.open_tabs[size_t(state.selected_tab)]; }

    // One frame of the main bar in a host window; what it asked to load.
    std::optional<AsmRelativePath> draw_main_bar(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f});
        igSetNextWindowSize({800.0f, 200.0f}, ImGuiCond_Always);
        igBegin("##host", nullptr, ImGuiWindowFlags_NoTitleBar);
        // The result is kept until the window and the frame are closed, so the check of the GUI's
        // stacks runs whether or not a load was asked for.
        std::optional<AsmRelativePath> load = tab_list::build_isa_asm_tab_list(model_ctx, state, test::SCALE);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return load;
    }

    IdeState state{};
};

TEST_F(TabList, FindGivesTheFirstEqualPath) {
    const std::vector<AsmRelativePath> tabs = paths({"a/x.asm", "b/x.asm", "a/x.asm"});
    // Indices 0 and 2 hold the same path, and the lower one is given.
    EXPECT_EQ(find(tabs, asm_path("a/x.asm")), 0);
    EXPECT_EQ(find(tabs, asm_path("b/x.asm")), 1);
    // Looking up a tab minds upper and lower case, unlike the closing of a folder's tabs further
    // down. -1 means that there is no such tab.
    EXPECT_EQ(find(tabs, asm_path("A/x.asm")), -1) << "exact text";
}

TEST_F(TabList, AnEmptyListOpensAndLinksTheFirstProgram) {
    tab_list::on_open(state);
    // The first draw fills the empty list and links the program by itself, without asking the
    // caller to load anything.
    EXPECT_EQ(draw_main_bar(), std::nullopt);
    draw_main_bar();  // a new tab bar lays its tabs out in its first frame and draws them from the second
    EXPECT_EQ(state.open_tabs, paths({"asm/new_program.asm"}));
    EXPECT_EQ(state.selected_tab, 0);
    EXPECT_EQ(linked(), "asm/new_program.asm");
    const std::string text = test::drawn_text("##host");
    EXPECT_NE(text.find("spec.isa"), std::string::npos) << text;
    EXPECT_NE(text.find("new_program.asm"), std::string::npos) << text;
}

TEST_F(TabList, NewTabsGoFirstAndEqualFileNamesInTwoFoldersStayTwoTabs) {
    tab_list::on_open(state);
    tab_list::add_new_tab(model_ctx, state, asm_path("a/main.asm"));
    tab_list::add_new_tab(model_ctx, state, asm_path("b/main.asm"));
    // The later tab stands at index 0 and has pushed the earlier one to index 1, which is where
    // the repeated path is found below.
    EXPECT_EQ(state.open_tabs, paths({"b/main.asm", "a/main.asm"}));
    EXPECT_EQ(linked(), "b/main.asm");
    tab_list::add_new_tab(model_ctx, state, asm_path("a/main.asm"));
    EXPECT_EQ(state.open_tabs.size(), 2u) << "an open path is only selected";
    EXPECT_EQ(state.selected_tab, 1);
    EXPECT_EQ(linked(), "a/main.asm");
    draw_main_bar();
    draw_main_bar();
    const std::string text = test::drawn_text("##host");
    // The drawn text joins the labels without a gap. A label shows the file name alone, so the
    // folders tell the two tabs apart in the list but not on screen.
    EXPECT_NE(text.find("main.asmmain.asm"), std::string::npos) << "two tabs labelled alike: " << text;
}

TEST_F(TabList, DeletingATabKeepsTheSelectedFileOrFallsBackToTheFirst) {
    const AsmRelativePath& first = tab_list::FIRST_PROGRAM;
    // The selection is an index, so closing a tab to its left has to move it from 2 to 1 for it to
    // stay on c.asm.
    open_tabs({"a.asm", "b.asm", "c.asm"}, 2);
    tab_list::delete_tab(model_ctx, state, asm_path("a.asm"), first);
    EXPECT_EQ(selected(), asm_path("c.asm")) << "a tab left of the selection";
    EXPECT_FALSE(anything_linked()) << "the shown program stays linked as it was";

    // Now the selected tab itself goes. The selection falls to index 0, and since another program
    // is shown, that one has to be linked.
    tab_list::delete_tab(model_ctx, state, asm_path("c.asm"), first);
    EXPECT_EQ(state.open_tabs, paths({"b.asm"}));
    EXPECT_EQ(state.selected_tab, 0);
    EXPECT_EQ(linked(), "b.asm") << "the first tab is linked";

    tab_list::delete_tab(model_ctx, state, asm_path("z.asm"), first);
    EXPECT_EQ(state.open_tabs, paths({"b.asm"})) << "a path without a tab changes nothing";
    // b.asm is the last tab. The path passed as the fallback takes its place, so the list does not
    // become empty.
    tab_list::delete_tab(model_ctx, state, asm_path("b.asm"), first);
    EXPECT_EQ(state.open_tabs, paths({"asm/new_program.asm"})) << "the last tab gives way to the default program";
    EXPECT_EQ(linked(), "asm/new_program.asm");
}

TEST_F(TabList, DeletingAFolderClosesTheTabsBelowItInAnyCase) {
    // "ASM/x.asm" counts as below "asm" although the case differs. "asmx/y.asm" and "asm.asm"
    // merely begin with the same letters, so they stay. The selection moves from index 1 to 0 with
    // its file.
    open_tabs({"ASM/x.asm", "asmx/y.asm", "asm/z.asm", "asm.asm"}, 1);
    // An empty result means that the selected file is still open, so there is no other program to
    // load.
    EXPECT_EQ(tab_list::delete_tabs_with_parent(model_ctx, state, SanitizedFolder{"asm"}, tab_list::FIRST_PROGRAM),
              std::nullopt);
    EXPECT_EQ(state.open_tabs, paths({"asmx/y.asm", "asm.asm"}));
    EXPECT_EQ(selected(), asm_path("asmx/y.asm")) << "the selection follows its file";
    EXPECT_FALSE(anything_linked());

    // The selected tab is among those closed, so the result names the program to show instead: the
    // first tab left.
    open_tabs({"lib/a.asm", "lib/b.asm", "main.asm"}, 1);
    EXPECT_EQ(tab_list::delete_tabs_with_parent(model_ctx, state, SanitizedFolder{"lib"}, tab_list::FIRST_PROGRAM),
              asm_path("main.asm"));
    EXPECT_EQ(state.selected_tab, 0);
    EXPECT_EQ(linked(), "main.asm");

    // With every tab below the folder, the fallback is opened, linked and returned.
    open_tabs({"lib/a.asm", "lib/b.asm"}, 0);
    EXPECT_EQ(tab_list::delete_tabs_with_parent(model_ctx, state, SanitizedFolder{"lib"}, tab_list::FIRST_PROGRAM),
              tab_list::FIRST_PROGRAM);
    EXPECT_EQ(state.open_tabs, paths({"asm/new_program.asm"}));
    EXPECT_EQ(linked(), "asm/new_program.asm");
}

TEST_F(TabList, MovingAFolderRenamesItsTabsAndRelinksTheSelectedOne) {
    // "library/y.asm" begins with "lib" but is not below that folder, so it keeps its path.
    open_tabs({"main.asm", "lib/x.asm", "library/y.asm"}, 1);
    // The result is the selected tab's new path, given when the folder move touched it. The link
    // has to change as well, as it still names the old path.
    EXPECT_EQ(tab_list::rename_tabs_with_parent(model_ctx, state, SanitizedFolder{"lib"}, SanitizedFolder{"util"}),
              asm_path("util/x.asm"));
    EXPECT_EQ(state.open_tabs, paths({"main.asm", "util/x.asm", "library/y.asm"}));
    EXPECT_EQ(linked(), "util/x.asm");

    open_tabs({"main.asm", "lib/x.asm"}, 0);
    EXPECT_EQ(tab_list::rename_tabs_with_parent(model_ctx, state, SanitizedFolder{"lib"}, SanitizedFolder{"util"}),
              std::nullopt);
    EXPECT_FALSE(anything_linked()) << "the selected tab did not move";
}

TEST_F(TabList, RenamesOntoAnOpenPathLeaveOneTabAndKeepTheSelectedFile) {
    // Renaming b.asm would give two tabs for a.asm, so one is dropped and the selection goes from
    // index 2 to 1 to stay on c.asm. The result is false because the selected tab was not the one
    // renamed.
    open_tabs({"a.asm", "b.asm", "c.asm"}, 2);
    EXPECT_FALSE(tab_list::rename_tab(state, asm_path("b.asm"), asm_path("a.asm")));
    EXPECT_EQ(state.open_tabs, paths({"a.asm", "c.asm"}));
    EXPECT_EQ(selected(), asm_path("c.asm"));

    // Here the renamed tab is the selected one: the result is true, and the selection ends on the
    // one tab left for a.asm.
    open_tabs({"a.asm", "b.asm"}, 1);
    EXPECT_TRUE(tab_list::rename_tab(state, asm_path("b.asm"), asm_path("a.asm")));
    EXPECT_EQ(state.open_tabs, paths({"a.asm"}));
    EXPECT_EQ(selected(), asm_path("a.asm")) << "the selection stays on the moved file";

    // The same merge through a folder move: lib/x.asm becomes util/x.asm, which is already open,
    // and b.asm moves from index 2 to 1.
    open_tabs({"lib/x.asm", "util/x.asm", "b.asm"}, 2);
    tab_list::rename_tabs_with_parent(model_ctx, state, SanitizedFolder{"lib"}, SanitizedFolder{"util"});
    EXPECT_EQ(state.open_tabs, paths({"util/x.asm", "b.asm"}));
    EXPECT_EQ(selected(), asm_path("b.asm"));

    open_tabs({"a.asm"}, 0);
    // A rename of a path without a tab does not add one for the new path.
    EXPECT_FALSE(tab_list::rename_tab(state, asm_path("z.asm"), asm_path("y.asm")));
    EXPECT_EQ(state.open_tabs, paths({"a.asm"}));
}

TEST_F(TabList, TheLockFillsTheNamesAndAsksForAnOrderingOnlyAfterAnEdit) {
    memory().linked_components = {{.name = "pc"}, {.name = "sp"}};
    state.watcher_edit_state = WATCHERS_LOCKED;
    // Unlocking copies the linked components' names into the edit buffers. It returns false, as an
    // ordering can be asked for only when locking again.
    EXPECT_FALSE(tab_list::toggle_watcher_lock(model_ctx, state));
    EXPECT_EQ(state.watcher_edit_state, WATCHERS_EDITING);
    // An ASSERT, because the next lines index the buffers. There may be more buffers than names.
    ASSERT_GE(state.watcher_name_buffers.size(), 2u);
    EXPECT_EQ(text_of(state.watcher_name_buffers[0]), "pc");
    EXPECT_EQ(text_of(state.watcher_name_buffers[1]), "sp");
    EXPECT_FALSE(tab_list::toggle_watcher_lock(model_ctx, state)) << "no edits: no ordering";
    EXPECT_EQ(state.watcher_edit_state, WATCHERS_LOCKED);

    tab_list::toggle_watcher_lock(model_ctx, state);
    // Stands in for an edit of a name. It has to follow the unlocking call, which itself sets the
    // state to WATCHERS_EDITING.
    state.watcher_edit_state = WATCHERS_CHANGED;
    EXPECT_TRUE(tab_list::toggle_watcher_lock(model_ctx, state));
    EXPECT_EQ(state.watcher_edit_state, WATCHERS_LOCKED);
}

}  // namespace
}  // namespace korvella
