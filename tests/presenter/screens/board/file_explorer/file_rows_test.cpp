/*
 * Feeds a headless GUI with mouse and key input frame by frame and checks two things: the change a
 * frame returns to the explorer's owner, and the state it leaves behind (selection, rename in
 * progress, drop target, chosen file). The fixture makes its files before the explorer opens, and
 * each test then aims at rows by their tops. The typed tests run for each leaf path type in
 * ExplorerInstances, so expected names go through leaf() instead of being spelled out. The last
 * test is untyped and checks the leaf picture against the loaded level, which is global state.
 */
#include "presenter/screens/board/file_explorer/file_rows.hpp"

#include <gtest/gtest.h>

#include <concepts>

#include "explorer_fixture.hpp"
#include "model/core/model_state.hpp"

namespace korvella {
namespace {

using test::FADED_TEXT;
using test::FILE_SLOT;
using test::ROW;

// Two files in the shown root below the new-folder row: f, then g.
template <SanitizedPath LeafPath>
class FileRows : public test::ExplorerGui<LeafPath> {
protected:
    void SetUp() override {
        test::ExplorerGui<LeafPath>::SetUp();
        this->make_leaf(f_name());
        this->make_leaf(this->leaf("g"));
        // Opened only after both files exist, so that the first listing has them. The explorer
        // lists again by a clock that the test holds, so a file made later would not show until
        // that clock is moved.
        this->open();
        this->idle(2);
    }
    std::string f_name() const { return this->leaf("f"); }
    LeafPath f() const { return LeafPath{f_name()}; }
    LeafPath g() const { return LeafPath{this->leaf("g")}; }
    using Change = typename test::ExplorerGui<LeafPath>::Change;
    Change event(ExistedFileChangeKind kind, const LeafPath& path) const { return leaf_change(kind, path); }

    static constexpr float F_ROW = ROW;
    static constexpr float G_ROW = 2.0f * ROW;
};

TYPED_TEST_SUITE(FileRows, test::ExplorerInstances);

// A rename is the one button here that returns no change: it only sets state.renaming, and the
// change comes when the name is confirmed. The other buttons report at once.
TYPED_TEST(FileRows, ButtonsShowTheFrameAfterTheHoverAndTheChosenFileHasOnlyCloneAndRename) {
    using K = ExistedFileChangeKind;
    ASSERT_EQ(this->state.selected_path, this->f_name()) << "the first file, by default";
    EXPECT_EQ(this->click(this->button(this->G_ROW, 0, FILE_SLOT)), std::nullopt)
        << "before the row counts as hovered a press there is on the label";
    EXPECT_EQ(this->state.selected_path, this->leaf("g"));

    // From the right: Delete, Rename, Clone, Load.
    EXPECT_EQ(this->click_button(this->F_ROW, 0, FILE_SLOT), this->event(K::DeleteLeafNode, this->f()));
    EXPECT_EQ(this->click_button(this->F_ROW, 1, FILE_SLOT), std::nullopt);
    EXPECT_EQ(this->state.renaming, this->f_name());
    EXPECT_EQ(text_of(this->state.rename_text), this->f_name());
    // Ends the rename by hand, as only its start is tested here; otherwise it would still be in
    // progress during the next clicks.
    this->state.renaming.reset();
    EXPECT_EQ(this->click_button(this->F_ROW, 2, FILE_SLOT), this->event(K::CloneLeafNode, this->f()));
    EXPECT_EQ(this->click_button(this->F_ROW, 3, FILE_SLOT), this->event(K::SelectLeafNode, this->f()));
    EXPECT_TRUE(is_highlighted(this->f(), this->state));

    // Chosen: Rename, then Clone; nothing further left.
    EXPECT_EQ(this->click_button(this->F_ROW, 0, FILE_SLOT), std::nullopt);
    EXPECT_EQ(this->state.renaming, this->f_name());
    this->state.renaming.reset();
    EXPECT_EQ(this->click_button(this->F_ROW, 1, FILE_SLOT), this->event(K::CloneLeafNode, this->f()));
    // Slots 2 and 3 held Clone and Load while the file was not chosen. Now the clicks must return
    // nothing and, as the last check shows, start no rename either.
    EXPECT_EQ(this->click_button(this->F_ROW, 2, FILE_SLOT), std::nullopt);
    EXPECT_EQ(this->click_button(this->F_ROW, 3, FILE_SLOT), std::nullopt);
    EXPECT_FALSE(this->state.renaming.has_value());
}

TYPED_TEST(FileRows, AClickSelectsADoubleClickChoosesAFileNotChosenYet) {
    EXPECT_EQ(this->click(this->label(this->G_ROW)), std::nullopt);
    EXPECT_EQ(this->state.selected_path, this->leaf("g"));
    // The first double click returns the change and marks g as chosen. That mark is what silences
    // the second one, which still leaves g selected.
    EXPECT_EQ(this->double_click(this->label(this->G_ROW)),
              this->event(ExistedFileChangeKind::SelectLeafNode, this->g()));
    EXPECT_TRUE(is_highlighted(this->g(), this->state));
    EXPECT_EQ(this->double_click(this->label(this->G_ROW)), std::nullopt) << "already chosen";
    EXPECT_EQ(this->state.selected_path, this->leaf("g"));
}

TYPED_TEST(FileRows, ARenameCommitsOnEnterInItsFolderAndTheSelectionFollows) {
    this->click(this->label(this->F_ROW));
    // Rename, with Enter held in the frame of the click: ignored.
    this->hover(this->label(this->F_ROW));
    // The label is hovered first because the row shows its buttons only in the frame after the
    // hover. The press and release are then built by hand, since click_button leaves no way to add
    // a key to the release frame.
    this->hover(this->button(this->F_ROW, 1, FILE_SLOT));
    HeadlessInput down = this->at(this->button(this->F_ROW, 1, FILE_SLOT));
    down.mouse_down[0] = true;
    this->frame(down);
    HeadlessInput release = this->at(this->button(this->F_ROW, 1, FILE_SLOT));
    // The release of the mouse starts the rename, so an Enter in the same frame could confirm the
    // untouched name at once. The rename must still be in progress afterwards.
    release.keys_down = {ImGuiKey::Enter};
    EXPECT_EQ(this->frame(release), std::nullopt);
    ASSERT_EQ(this->state.renaming, this->f_name());

    this->idle();  // the field takes the keyboard
    EXPECT_EQ(this->press(ImGuiKey::Enter), move_leaf_change(this->f(), this->f())) << "unchanged: equal paths";
    EXPECT_FALSE(this->state.renaming.has_value());
    EXPECT_EQ(this->state.selected_path, this->f_name());

    this->click_button(this->F_ROW, 1, FILE_SLOT);
    this->idle();
    this->type("a/b\\c");
    const auto renamed = this->press(ImGuiKey::Enter);
    // Both separators are dropped from a/b\c, which leaves abc; a program then gets its extension,
    // a schematic folder does not.
    const std::string expected = std::same_as<TypeParam, AsmRelativePath> ? "abc.asm" : "abc";
    EXPECT_EQ(renamed, move_leaf_change(this->f(), TypeParam{expected})) << "no separator, the file stays put";
    EXPECT_EQ(this->state.selected_path, expected);

    this->click_button(this->G_ROW, 1, FILE_SLOT);
    this->idle();
    // The extension is recognised in any case: X.ASM stays as typed and does not become X.ASM.asm.
    this->type("X.ASM");
    EXPECT_EQ(this->press(ImGuiKey::Enter), move_leaf_change(this->g(), TypeParam{"X.ASM"})) << "no second extension";
    // The selection follows a rename only if it was on the renamed file. Here it is on the name
    // given to f, so renaming g must not touch it.
    EXPECT_EQ(this->state.selected_path, expected) << "another file's rename keeps the selection";
}

TYPED_TEST(FileRows, AFileDropsOnlyWhereItWouldMoveAndIsFadedWhileDragged) {
    this->make_folder("sub");
    // Moves the test's clock on so that the folder is listed again; without this sub would stay
    // unseen. The rows are then sub at 0, the new-folder field at ROW, f at 2 * ROW and g at 3 *
    // ROW.
    this->now += 10.0;
    this->idle();  // sub is listed: the files move one row down
    const ImVec2 f_label = this->label(2.0f * ROW);
    const ImVec2 g_label = this->label(3.0f * ROW);
    const ImVec2 sub_label = this->label(0.0f);
    this->pause();
    this->hold(f_label);
    // A press alone is no drag. The mouse has to travel past the GUI's drag threshold with the
    // button down, and 30 px is well beyond its default.
    this->hold(f_label + ImVec2{30.0f, 0.0f});  // the drag starts
    this->hold(f_label + ImVec2{30.0f, 0.0f});
    EXPECT_TRUE(test::drawn_colors().contains(FADED_TEXT)) << "the dragged file's row";

    // Over g, in the same folder: nothing lights, and the release moves nothing.
    this->hold(g_label);
    EXPECT_EQ(this->hold(g_label), std::nullopt);
    // The question mark is what drop_target holds while nothing is lit. Here g stands for the
    // folder it lies in, which is the one f is already in.
    EXPECT_EQ(this->state.drop_target, "?");
    // A frame with the button up is the release, the moment at which a valid drop would return its
    // change.
    EXPECT_EQ(this->frame(this->at(g_label)), std::nullopt);

    // Over the folder row: it lights and opens while hovered, and the file moves into it on release.
    this->pause();
    this->hold(f_label);
    this->hold(f_label + ImVec2{30.0f, 0.0f});
    this->hold(sub_label);
    EXPECT_EQ(this->hold(sub_label), std::nullopt);
    EXPECT_EQ(this->state.drop_target, "sub");
    // Hovering with a dragged file opens the folder before the release, so that a deeper target
    // can be reached in one drag.
    EXPECT_TRUE(this->state.tree->children.at(0)->expanded);
    EXPECT_EQ(this->frame(this->at(sub_label)), move_leaf_change(this->f(), TypeParam{"sub/" + this->f_name()}));
    EXPECT_EQ(this->state.selected_path, "sub/" + this->f_name()) << "the selection follows";
}

// The level and the campaign are globals shared with other tests, so both are saved here and put
// back at the end. The checks inside are EXPECTs, which let the test run on to that point after a
// failure.
TEST(LeafIcons, SchematicsShowTheLoadedLevelsKind) {
    const std::string saved_level = loaded_level;
    const Campaign saved_campaign = campaign;
    campaign.levels["arch"].kind = LevelKind::architecture;
    const struct {
        const char* level;
        const char* icon;
    } cases[] = {{"arch", "file_explorer/architecture.png"},
                 {"foundry", "file_explorer/component.png"},
                 {"sandbox", "file_explorer/wire.png"},
                 {"not_a_level", "file_explorer/wire.png"}};
    // A name that is no level falls back to the wire, as the sandbox does. The program icon is
    // checked in every case because it must not depend on the level.
    for (const auto& c : cases) {
        loaded_level = c.level;
        EXPECT_EQ(leaf_icon_path<SanitizedFolder>(), c.icon) << c.level;
        EXPECT_EQ(leaf_icon_path<AsmRelativePath>(), "file_explorer/asm_file.png");
    }
    loaded_level = saved_level;
    campaign = saved_campaign;
}

}  // namespace
}  // namespace korvella
