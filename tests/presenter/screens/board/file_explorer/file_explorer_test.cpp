/*
 * Drives the explorer frame by frame with scripted mouse and keys, for each path type in
 * ExplorerInstances, and checks the change a frame returns and the state it leaves. Rows are found
 * by adding up row heights, so the parent row and the new-item fields must be counted too. Several
 * effects show only a frame later, such as a fresh listing or the lit background, which is why
 * many steps are repeated before a check.
 */
#include "presenter/screens/board/file_explorer/file_explorer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "explorer_fixture.hpp"

namespace korvella {
namespace {

using test::FILE_SLOT;
using test::OWNER_SIZE;
using test::PARENT_ROW;
using test::ROW;

// The order is alpha, blue, green, red from the high byte down, so the 54 of the blue part comes
// right after the FF.
constexpr uint32_t LIT_BACKGROUND = 0xFF545151;  // #515154, packed

template <SanitizedPath LeafPath>
class ExplorerFrame : public test::ExplorerGui<LeafPath> {
protected:
    // Holds only below the root; at the root the same spot is the first ordinary row.
    ImVec2 parent_row() const { return this->label(0.0f); }
};

TYPED_TEST_SUITE(ExplorerFrame, test::ExplorerInstances);

TYPED_TEST(ExplorerFrame, TheRootHasNoParentRowAndItsNewItemRowsOnlyWhenEditable) {
    this->make_leaf(this->leaf("f"));
    this->make_folder("a");
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        this->open("", editable);
        this->idle(2);
        this->pause();
        // Rows: a, [the new-folder field], f.
        const float f_row = editable ? 2.0f * ROW : ROW;
        this->hover(this->label(f_row), 2);
        // The drop target names the row under the mouse, which makes it a probe for where rows
        // lie. An editable root puts one field between a and f, moving f from one row height down
        // to two.
        EXPECT_EQ(this->state.drop_target, this->leaf("f"));
    }
    this->make_leaf("a/" + this->leaf("g"));
    this->open("a", false);
    this->idle(2);
    // The folder a has no subfolders, so its new-folder field comes directly after the parent row
    // and g after that, even though the explorer was opened as not editable.
    this->hover(this->label(PARENT_ROW + ROW), 2);
    EXPECT_EQ(this->state.drop_target, "a/" + this->leaf("g")) << "below the root: the parent row and both fields";
}

TYPED_TEST(ExplorerFrame, TheFirstFramesSelectNothingThenTheFirstFileElseTheFirstFolder) {
    this->make_folder("d");
    this->make_leaf(this->leaf("f"));
    this->open();
    this->idle();
    // The selection is chosen from the tree before that tree is filled, so the first frame has
    // nothing to choose from.
    EXPECT_EQ(this->state.selected_path, "") << "the first frame lists after choosing";
    ASSERT_EQ(this->state.tree->leaves.size(), 1u);
    this->idle();
    // The file wins although the folder's row stands above it.
    EXPECT_EQ(this->state.selected_path, this->leaf("f"));
    std::filesystem::remove_all(this->scratch.path(this->leaf("f")));
    // Opening again starts the choice afresh, now with no file left.
    this->open();
    this->idle(2);
    EXPECT_EQ(this->state.selected_path, "d");
}

TYPED_TEST(ExplorerFrame, TheParentRowSelectsOnAClickAndGoesUpOnADoubleClick) {
    this->make_folder("a/b");
    this->make_leaf("a/" + this->leaf("f"));
    this->make_folder("top");
    this->open("a/b");
    this->idle(2);
    // Selecting the row and going up are not changes to files, so neither is returned to the
    // owner.
    EXPECT_EQ(this->click(this->parent_row()), std::nullopt);
    EXPECT_EQ(this->state.selected_path, PARENT_ROW_LABEL);

    EXPECT_EQ(this->double_click(this->parent_row()), std::nullopt);
    EXPECT_EQ(this->state.current_folder.value, "a");
    // a is still below the root, so its first item is the parent row and not the file f.
    EXPECT_EQ(this->state.selected_path, "..");
    EXPECT_EQ(this->state.tree->children.size(), 1u) << "listed at once";
    // One sound in all: the single click before made none.
    EXPECT_EQ(this->sounds, std::vector<Sound>{snd_button});

    this->pause();
    this->double_click(this->parent_row());
    EXPECT_EQ(this->state.current_folder.value, "");
    EXPECT_EQ(this->state.selected_path, "a") << "the root's first folder, for want of a file";
    EXPECT_EQ(this->sounds, (std::vector<Sound>{snd_button, snd_button}));
}

TYPED_TEST(ExplorerFrame, DropsOnTheParentRowMoveUpAndTheSelectionFollows) {
    this->make_leaf("a/" + this->leaf("f"));
    this->make_folder("a/c");
    this->open("a");
    this->idle(2);
    const ImVec2 c = this->label(PARENT_ROW);
    const ImVec2 f = this->label(PARENT_ROW + 2.0f * ROW);  // below the new-folder field
    // Selects f first, so that the check after the drop can see the selection move with the file.
    this->click(f);
    // The first point moves far enough from the press to start the drag; only then does it go to
    // the target, held there for two frames.
    const auto file = this->drag(f, {f + ImVec2{30.0f, 0.0f}, this->parent_row(), this->parent_row()});
    EXPECT_EQ(file.back(), move_leaf_change(TypeParam{"a/" + this->leaf("f")}, TypeParam{this->leaf("f")}));
    EXPECT_EQ(this->state.selected_path, this->leaf("f"));

    this->pause();
    this->hold(c);
    this->hold(c + ImVec2{30.0f, 0.0f});
    this->hold(this->parent_row());
    this->hold(this->parent_row());
    EXPECT_EQ(this->state.drop_target, "") << "the parent folder, the root";
    // This frame no longer holds the button, so it is the release, and the change comes back from
    // it.
    EXPECT_EQ(this->frame(this->at(this->parent_row())),
              move_folder_change<TypeParam>(SanitizedFolder{"a/c"}, SanitizedFolder{"c"}));
}

TYPED_TEST(ExplorerFrame, TheBlankAreaTakesDropsIntoTheShownFolderAndLightsIt) {
    this->make_leaf(this->leaf("f"));
    this->make_leaf("s/" + this->leaf("g"));
    this->open();
    this->idle(2);
    // Set directly instead of clicking; the next frame then lists s and draws its rows.
    this->state.tree->children.at(0)->expanded = true;
    this->idle();  // rows: s, s/g, the new-folder field, f, the new-file field
    const ImVec2 g = this->label(ROW);
    const ImVec2 f = this->label(3.0f * ROW);
    const ImVec2 blank{200.0f, 280.0f};

    this->pause();
    const auto same = this->drag(f, {f + ImVec2{30.0f, 0.0f}, blank, blank});
    // Moving a file to the folder it is already in would change nothing, so the area neither takes
    // it nor lights.
    for (const auto& change : same) EXPECT_EQ(change, std::nullopt) << "f is in the shown folder already";
    EXPECT_FALSE(test::drawn_colors().contains(LIT_BACKGROUND));

    this->pause();
    this->hold(g);
    this->hold(g + ImVec2{30.0f, 0.0f});
    this->hold(blank);
    EXPECT_FALSE(test::drawn_colors().contains(LIT_BACKGROUND)) << "lit from the frame after";
    this->hold(blank);
    EXPECT_TRUE(test::drawn_colors().contains(LIT_BACKGROUND));
    // The light trails the mouse by one frame in both directions, so the number of holds before
    // each check matters.
    this->hold(g);
    EXPECT_TRUE(test::drawn_colors().contains(LIT_BACKGROUND)) << "still, one frame after leaving";
    this->hold(g);
    EXPECT_FALSE(test::drawn_colors().contains(LIT_BACKGROUND));
    // Back over the blank area for two frames, so that the drop is accepted again before the
    // release.
    this->hold(blank);
    this->hold(blank);
    EXPECT_EQ(this->frame(this->at(blank)),
              move_leaf_change(TypeParam{"s/" + this->leaf("g")}, TypeParam{this->leaf("g")}));
}

// Each explorer keeps its dragged path in its own state: the other one's last drag must not move.
TYPED_TEST(ExplorerFrame, ADragFromAnotherExplorerOpenBesideIsRefused) {
    this->make_leaf(this->leaf("f"));
    this->make_folder("sub");
    this->make_folder("d");
    this->beside.emplace();
    open_explorer(*this->beside, this->root, SanitizedFolder{}, "", true);
    this->open();
    this->idle(2);                                           // rows in both: d, sub, the new-folder field, f
    // A drop wrongly taken by the second explorer would report one of these old paths, g or x, and
    // not the row really dragged.
    this->beside->action_leaf = TypeParam{this->leaf("g")};  // left from its own last drags
    this->beside->action_folder = SanitizedFolder{"x"};
    // The second explorer is drawn one window width to the right, so the same row offsets serve
    // for both.
    const ImVec2 beside{OWNER_SIZE.x, 0.0f};
    const ImVec2 d = this->label(0.0f);
    const ImVec2 sub = this->label(ROW);
    const ImVec2 f = this->label(3.0f * ROW);
    const struct {
        ImVec2 from;
        ImVec2 onto;
        const char* what;
    } drags[] = {{f, sub + beside, "a file onto a folder row"},
                 {d, sub + beside, "a folder onto a folder row"},
                 {f, ImVec2{200.0f, 280.0f} + beside, "a file onto the blank area"}};
    for (const auto& c : drags) {
        SCOPED_TRACE(c.what);
        this->pause();
        this->hold(c.from);
        this->hold(c.from + ImVec2{30.0f, 0.0f});
        this->hold(c.onto);
        this->hold(c.onto);
        EXPECT_EQ(this->beside->drop_target, "?") << "nothing lights";
        // The release must give nothing on either side: frame() returns the first explorer's
        // change, and beside_changes holds the second's.
        EXPECT_EQ(this->frame(this->at(c.onto)), std::nullopt);
        EXPECT_TRUE(this->beside_changes.empty());
    }
}

TYPED_TEST(ExplorerFrame, AnEventListsTheShownFolderAgainInTheNextFrame) {
    this->make_leaf(this->leaf("f"));
    this->open();
    this->idle(2);
    // With no folders, the new-folder field is the top row and f the second.
    EXPECT_TRUE(this->click_button(ROW, 2, FILE_SLOT).has_value());  // Clone
    // As no time passes, the three-second rule would keep the old list; only the reported event
    // can cause a new one.
    this->make_leaf(this->leaf("g"));                                // the clock standing still
    this->idle();
    // These are f and g. The explorer only reports a clone and leaves the copying to its owner, so
    // no third file appears.
    EXPECT_EQ(this->state.tree->leaves.size(), 2u);
}

TYPED_TEST(ExplorerFrame, RowsThatFillTheWindowLeaveNoBlankArea) {
    // Counting from 10 gives all names two digits, so that byte order is also number order.
    for (int k = 0; k < 12; ++k) this->make_leaf(this->leaf("f" + std::to_string(10 + k)));
    this->open();
    this->idle(2);
    const ImVec2 bottom{200.0f, OWNER_SIZE.y - 2.0f};
    this->hover(bottom, 2);
    EXPECT_NE(this->state.drop_target, "?") << "a row lies at the window's bottom edge";
    EXPECT_FALSE(this->state.drop_target.empty());
}

// A drag from outside the explorer needs no press, so a rename field keeps the keyboard while a drop lands:
// two rows report in one frame.
TYPED_TEST(ExplorerFrame, WhenAFolderRowAndAFileRowBothReportTheFileRowWins) {
    this->make_folder("d");
    this->make_leaf(this->leaf("f"));
    this->open();
    this->idle(2);  // rows: d, the new-folder field, f
    const float d_row = 0.0f;
    const float f_row = 2.0f * ROW;
    const struct {
        float renamed_row;
        int rename_slot;
        float dropped_row;
        const char* what;
    } cases[] = {{d_row, 1, f_row, "the folder renamed, the drop on the file"},
                 {f_row, 1, d_row, "the file renamed, the drop on the folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        this->outside_drag.reset();
        this->click_button(c.renamed_row, c.rename_slot, c.renamed_row == d_row ? test::FOLDER_SLOT : FILE_SLOT);
        this->idle();  // the field takes the keyboard
        // The payload carries just a kind and an owner; the dragged path is read from the
        // explorer's state, so it has to be set here by hand.
        this->state.action_leaf = TypeParam{"elsewhere/" + this->leaf("x")};
        this->outside_drag = LOAD_LEAF;
        this->hover(this->label(c.dropped_row));  // taken; without a held button it lands in the next frame
        // Enter arrives in the very frame in which the drop lands, so the rename and the move are
        // both reported at once.
        HeadlessInput enter = this->at(this->label(c.dropped_row));
        enter.keys_down = {ImGuiKey::Enter};
        const auto change = this->frame(enter);
        ASSERT_TRUE(change.has_value());
        // In the first case the folder's rename would come as MoveFolder, so this kind shows that
        // the file row's drop was returned.
        EXPECT_EQ(change->kind, ExistedFileChangeKind::MoveLeafNode) << to_text(change->kind);
        EXPECT_FALSE(this->state.renaming.has_value()) << "the rename was committed too";
        this->outside_drag.reset();
        this->idle(2);
    }
}

TYPED_TEST(ExplorerFrame, FailuresLeaveEveryStackAsItWas) {
    this->make_folder("top/a/b");
    this->open("top");
    this->idle(2);
    this->click({test::ICON_X, PARENT_ROW + 12.0f});  // a opens
    ASSERT_TRUE(this->state.tree->children.at(0)->expanded);

    // An owner's filter that fails inside the open folder's row.
    const ListingFilter<TypeParam> working = this->filter;
    this->filter = [&working](const SanitizedFolder& folder, const FolderListing& listing,
                              FilteredListing<TypeParam>& shown) {
        // top itself still lists, so the exception is thrown while the open row of a is being
        // drawn, deeper than the explorer's own start.
        if (folder.value == "top/a") throw std::runtime_error("the owner's filter failed");
        working(folder, listing, shown);
    };
    // Ages both lists; otherwise the failing filter would not be called.
    this->now += 10.0;
    // The explorer does not swallow an owner's exception, which passes through to the caller of
    // the frame.
    EXPECT_THROW(this->idle(), std::runtime_error);
    this->filter = working;

    // The shown folder cannot be listed any more: its rows stay as they were.
    std::filesystem::remove_all(this->scratch.path("top"));
    // With a plain file in its place, the folder can be neither read nor made again.
    this->scratch.write("top", "a file where the folder was");
    this->now += 10.0;
    testing::internal::CaptureStdout();
    this->idle();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to create folder"), std::string::npos);
    // The frame itself goes on: a failed listing is logged, not thrown, and the cached row of a
    // remains.
    ASSERT_EQ(this->state.tree->children.size(), 1u);
    EXPECT_EQ(this->state.tree->children.at(0)->path.value, "a");
}

}  // namespace
}  // namespace korvella
