/*
 * Checks what folder rows do when they are dragged, entered, renamed, deleted, opened and closed.
 * Each test makes folders on disk, opens the explorer and runs idle frames so that they are
 * listed, then aims by row tops added up from ROW and PARENT_ROW; the row lists in the comments
 * are the key to those sums. Changes are compared but not carried out by the tests, so rows keep
 * their places after a reported move or deletion. A folder opened through its flag needs one more
 * frame before its own rows can be used.
 */
#include "presenter/screens/board/file_explorer/folder_rows.hpp"

#include <gtest/gtest.h>

#include <concepts>

#include "explorer_fixture.hpp"

namespace korvella {
namespace {

using test::FADED_TEXT;
using test::FOLDER_SLOT;
using test::ICON_X;
using test::NORMAL_TEXT;
using test::PARENT_ROW;
using test::ROW;

template <SanitizedPath LeafPath>
class FolderRows : public test::ExplorerGui<LeafPath> {
protected:
    // Looks in the folder shown at the moment, so the same index means another folder once the
    // explorer has entered one. A folder that is not listed yet makes at() throw.
    FolderNodeRef<LeafPath> child(size_t index) const { return this->state.tree->children.at(index); }
    // Opens the folder rows of the shown folder given by index, lists them and draws them open.
    void expand_children(std::initializer_list<size_t> indexes) {
        for (size_t index : indexes) child(index)->expanded = true;
        this->idle();
    }
    // A point on the icon of a top-level row. The place matters: a click here opens or closes the
    // folder, while one on the label selects it.
    static ImVec2 icon(float row_top) { return {ICON_X, row_top + 12.0f}; }
};

TYPED_TEST_SUITE(FolderRows, test::ExplorerInstances);

TYPED_TEST(FolderRows, AFolderIsRefusedWhereItLiesAndBelowItselfInAnyCaseAndLightsNothing) {
    // Foo and foo differ only in case, so the test needs a file system that keeps them apart.
    // Capitals sort first, which gives the order Foo, a, foo and the indexes 0, 1 and 2.
    for (const char* folder : {"Foo", "a/c", "foo/bar"}) this->make_folder(folder);
    this->open();
    this->idle();
    this->expand_children({1, 2});  // rows: Foo, a, a/c, foo, foo/bar
    const ImVec2 foo_upper = this->label(0.0f);
    const ImVec2 a = this->label(ROW);
    const ImVec2 a_c = this->label(2.0f * ROW);
    const ImVec2 foo_bar = this->label(4.0f * ROW);
    // A point below the rows, which counts as the shown folder itself.
    const ImVec2 blank{200.0f, 280.0f};

    const struct {
        ImVec2 from;
        ImVec2 onto;
        const char* what;
    } refused[] = {{a, a_c, "a onto a/c"}, {foo_upper, foo_bar, "Foo onto foo/bar"}, {a_c, a, "a/c where it lies"}};
    // The three reasons for a refusal: a/c lies inside a; foo/bar counts as inside Foo because
    // case is ignored, though on disk they are separate; and a is already the parent of a/c.
    for (const auto& drop : refused) {
        SCOPED_TRACE(drop.what);
        this->pause();
        const auto changes = this->drag(drop.from, {drop.from + ImVec2{30.0f, 0.0f}, drop.onto, drop.onto});
        for (const auto& change : changes) EXPECT_EQ(change, std::nullopt);
        // A folder under a dragged row normally opens, so a refused one that opened would wrongly
        // promise a drop.
        EXPECT_FALSE(this->child(2)->children.at(0)->expanded) << "foo/bar stays closed";
    }
    this->pause();
    // The last refused drag once more, now by single frames, because drop_target has to be read
    // while the button is still down.
    this->hold(a_c);
    this->hold(a_c + ImVec2{30.0f, 0.0f});
    this->hold(a);
    this->hold(a);
    EXPECT_EQ(this->state.drop_target, "?") << "a refused target is not lit";

    // The same drag goes on without a release. A refusal depends on the target alone, so the
    // folder can still be dropped elsewhere: a/c keeps its last name and becomes c in the root.
    this->hold(blank);
    this->hold(blank);
    EXPECT_EQ(this->state.drop_target, "") << "the shown folder, the root, is lit";
    EXPECT_EQ(this->frame(this->at(blank)),
              move_folder_change<TypeParam>(SanitizedFolder{"a/c"}, SanitizedFolder{"c"}));
}

TYPED_TEST(FolderRows, ADraggedFolderAndWhatItShowsAreHalfTransparentItsButtonsAreNot) {
    this->make_leaf("top/a/" + this->leaf("f"));
    this->open("top");
    this->idle();
    // The shown folder is not the root, so a parent row stands on top and the others start at
    // PARENT_ROW instead of 0.
    this->expand_children({0});  // rows: the parent row, a, a/f
    const ImVec2 a = this->label(PARENT_ROW);
    this->hold(a);
    this->hold(a + ImVec2{30.0f, 0.0f});  // the drag starts; the row stays under the mouse
    this->hold(a + ImVec2{30.0f, 0.0f});
    const float a_top = PARENT_ROW;
    const float f_top = PARENT_ROW + ROW;
    // Looks only at the start of the a/f row, so the faded text found there cannot come from the
    // dragged row a above it.
    EXPECT_TRUE(test::drawn_colors(35.0f, f_top, 120.0f, f_top + 10.0f).contains(FADED_TEXT)) << "a/f's name";
    // The strip at the right edge is two button slots wide and holds the buttons of row a, which
    // must keep the normal text colour while their row is faded.
    EXPECT_TRUE(test::drawn_colors(test::OWNER_SIZE.x - 2.0f * FOLDER_SLOT, a_top, test::OWNER_SIZE.x, a_top + 10.0f)
                    .contains(NORMAL_TEXT))
        << "a's buttons";
    this->frame(this->at(a + ImVec2{30.0f, 0.0f}));
    this->idle(2);  // the GUI lets a payload that landed nowhere go a frame after the release
    EXPECT_FALSE(test::drawn_colors().contains(FADED_TEXT)) << "after the drag";
}

TYPED_TEST(FolderRows, ADoubleClickEntersTheFolderAndListsItAtOnce) {
    this->make_leaf("a/" + this->leaf("f"));
    this->open();
    this->idle(2);
    // Opening a lists it with one file. The test needs that stored listing, so that the file made
    // next is missing from it.
    this->click(this->icon(0.0f));
    ASSERT_TRUE(this->child(0)->expanded);
    const FolderNodeRef<TypeParam> a = this->child(0);
    this->make_leaf("a/" + this->leaf("g"));  // after a's listing, the clock standing still
    EXPECT_EQ(this->double_click(this->label(0.0f)), std::nullopt);
    EXPECT_EQ(this->state.current_folder.value, "a");
    // Compares the node itself, not its contents: entering a folder goes on with the node made
    // while it was a row.
    EXPECT_EQ(this->state.tree, a) << "its cached node";
    EXPECT_EQ(this->state.selected_path, "..");
    EXPECT_EQ(this->sounds, std::vector<Sound>{snd_button});
    this->idle();
    // Both f and g. With the clock standing still, the old listing would give 1, so entering must
    // have forced a new one.
    EXPECT_EQ(this->state.tree->leaves.size(), 2u);
}

TYPED_TEST(FolderRows, ARenamedFolderStaysInItsParentAndTheSelectionFollows) {
    this->make_folder("x/a");
    this->open("x");
    this->idle(2);
    const float a_row = PARENT_ROW;
    this->click(this->label(a_row));
    ASSERT_EQ(this->state.selected_path, "x/a");
    const struct {
        const char* typed;
        const char* renamed;
    } cases[] = {{"b/c", "x/bc"}, {"", "x"}};
    // A typed name cannot lead out of the parent: b/c loses its slash and gets the old parent in
    // front, so x/a becomes x/bc.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        this->click_button(a_row, 1, FOLDER_SLOT);
        ASSERT_EQ(this->state.renaming, "x/a");
        this->idle();  // the field takes the keyboard with the name selected
        // Deletes the selected name, so that the field holds just what is typed next.
        this->press(ImGuiKey::Backspace);
        this->type(c.typed);
        EXPECT_EQ(this->press(ImGuiKey::Enter),
                  move_folder_change<TypeParam>(SanitizedFolder{"x/a"}, SanitizedFolder{c.renamed}));
        EXPECT_FALSE(this->state.renaming.has_value());
        EXPECT_EQ(this->state.selected_path, c.renamed);
        // The folder on disk is still x/a, as the rename was only reported. The selection goes
        // back to it so that the next case can show it following again.
        this->state.selected_path = "x/a";
    }
}

TYPED_TEST(FolderRows, DeletingTheSelectedFolderSelectsTheParentRow) {
    this->make_folder("x/a");
    this->make_folder("x/b");
    this->open("x");
    this->idle(2);
    this->click(this->label(PARENT_ROW));
    // Slot 0 is Delete. Removing x/b while x/a is selected must leave the selection alone; only
    // deleting the selected folder moves it, since its path would then name nothing.
    EXPECT_EQ(this->click_button(PARENT_ROW + ROW, 0, FOLDER_SLOT),
              delete_folder_change<TypeParam>(SanitizedFolder{"x/b"}));
    EXPECT_EQ(this->state.selected_path, "x/a");
    EXPECT_EQ(this->click_button(PARENT_ROW, 0, FOLDER_SLOT), delete_folder_change<TypeParam>(SanitizedFolder{"x/a"}));
    EXPECT_EQ(this->state.selected_path, "..");
}

TYPED_TEST(FolderRows, TheTopOfARootThatIsNotEditableHasNoButtonsButDragsAndTakesDrops) {
    this->make_folder("a");
    this->make_folder("b/c");
    this->open("", false);
    this->idle(2);  // rows: a, b; no new-item rows
    // Without buttons the same point belongs to the label, so the click selects the folder instead
    // of deleting it.
    EXPECT_EQ(this->click_button(0.0f, 0, FOLDER_SLOT), std::nullopt);
    EXPECT_EQ(this->state.selected_path, "a") << "the press was on the label";
    EXPECT_FALSE(this->state.renaming.has_value());

    this->pause();
    const auto changes =
        this->drag(this->label(0.0f), {this->label(0.0f) + ImVec2{30.0f, 0.0f}, this->label(ROW), this->label(ROW)});
    // The last change is that of the release frame. The folder goes into b under its own name, so
    // a becomes b/a.
    EXPECT_EQ(changes.back(), move_folder_change<TypeParam>(SanitizedFolder{"a"}, SanitizedFolder{"b/a"}));
    ASSERT_TRUE(this->child(1)->expanded) << "b opened while the drag hovered it";
    this->idle();
    // The reported move was not carried out, so a is still on top, followed by b at ROW and b/c at
    // 2 * ROW. The limit on editing covers only the top level.
    EXPECT_EQ(this->click_button(2.0f * ROW, 0, FOLDER_SLOT), delete_folder_change<TypeParam>(SanitizedFolder{"b/c"}))
        << "rows inside a folder are editable";
}

TYPED_TEST(FolderRows, AClosedFolderKeepsShowingARenameFieldInsideIt) {
    this->make_leaf("a/" + this->leaf("f"));
    this->open();
    this->idle(2);
    this->click(this->icon(0.0f));  // rows: a, a/f
    this->click_button(ROW, 1, test::FILE_SLOT);
    ASSERT_EQ(this->state.renaming, "a/" + this->leaf("f"));
    // Closing the folder would normally take its rows away and the unfinished rename with them.
    this->click(this->icon(0.0f));
    ASSERT_FALSE(this->child(0)->expanded);
    this->click({100.0f, ROW + 3.0f});  // into the field, still in its place
    HeadlessInput select_all;
    // A click into the field only places the cursor. Ctrl+A selects the old name, so that the
    // typed g replaces it.
    select_all.keys_down = {ImGuiKey::LeftCtrl, ImGuiKey::A};
    this->frame(select_all);
    this->type("g");
    EXPECT_EQ(this->press(ImGuiKey::Enter),
              move_leaf_change(TypeParam{"a/" + this->leaf("f")}, TypeParam{"a/" + sanitize<TypeParam>("g").value}));
}

TYPED_TEST(FolderRows, TheIconOpensAndClosesTheFolderAndShowsWhich) {
    this->make_folder("a");
    this->open();
    this->idle();
    // A picture enters the store's cache when a row asks for it, which shows what was drawn
    // without reading pixels. It stays there afterwards, so the closing at the end can be checked
    // only through the flag.
    auto requested = [](const char* picture) { return texture_store().cache.contains(get_asset_path(picture)); };
    EXPECT_TRUE(requested("file_explorer/folder_unexpanded.png"));
    EXPECT_FALSE(requested("file_explorer/folder_expanded.png"));
    this->click(this->icon(0.0f));
    EXPECT_TRUE(this->child(0)->expanded);
    // One more frame draws the row in its new state.
    this->idle();
    EXPECT_TRUE(requested("file_explorer/folder_expanded.png"));
    this->click(this->icon(0.0f));
    EXPECT_FALSE(this->child(0)->expanded);
}

}  // namespace
}  // namespace korvella
