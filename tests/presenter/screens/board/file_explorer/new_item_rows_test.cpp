/*
 * Checks the two fields below the folder rows, which make a new folder or ask for a new file. They
 * differ in who does the work: the explorer creates the folder on disk itself and returns no
 * change, while a new file is only reported for the owner to make. A test clicks into a field,
 * types and presses Enter, then looks at the returned change, the disk and the listed folders.
 * Rows move down as folders appear above them, so the tops are worked out anew after each one.
 */
#include "presenter/screens/board/file_explorer/new_item_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "explorer_fixture.hpp"

namespace korvella {
namespace {

using test::PARENT_ROW;
using test::ROW;

constexpr float FIELD_X = 100.0f;  // on a new-item field

template <SanitizedPath LeafPath>
class NewItemRows : public test::ExplorerGui<LeafPath> {
protected:
    // Types into a field at its row's top and confirms with Enter; the event of the Enter frame.
    typename test::ExplorerGui<LeafPath>::Change enter(float row_top, const std::string& name) {
        // The click gives the field the keyboard. Without it the typed text would go nowhere.
        this->click({FIELD_X, row_top + 3.0f});
        this->type(name);
        return this->press(ImGuiKey::Enter);
    }
    // Reads the explorer's own listing, not the disk, so it tells whether a new folder has been
    // noticed.
    std::vector<std::string> shown_folders() const {
        std::vector<std::string> names;
        for (const auto& node : this->state.tree->children) names.push_back(node->path.value);
        return names;
    }
};

TYPED_TEST_SUITE(NewItemRows, test::ExplorerInstances);

TYPED_TEST(NewItemRows, ANewFolderIsMadeInTheShownFolderAndShownAtOnce) {
    this->open();
    this->idle(2);  // rows: the new-folder field, the new-file field
    EXPECT_EQ(this->enter(0.0f, "a/b"), std::nullopt) << "no event for a folder";
    EXPECT_TRUE(std::filesystem::is_directory(this->scratch.path("ab"))) << "the slash removed, not followed";
    EXPECT_EQ(text_of(this->state.new_folder_name), "");
    this->idle();  // the clock has not moved
    // As the clock stands still, the new folder can show only because making it also causes a new
    // listing.
    EXPECT_EQ(this->shown_folders(), std::vector<std::string>{"ab"});

    // Rows now: ab, the new-folder field. Taken and empty names make nothing.
    EXPECT_EQ(this->enter(ROW, "AB"), std::nullopt);
    EXPECT_EQ(this->enter(ROW, ""), std::nullopt);
    // Counts what lies in the root on disk. It stays at 1 because AB is taken by ab: names are
    // compared without regard to case, even where the file system would allow both.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(this->scratch.root), {}), 1);
    // A refused name is silent; the sound belongs to a folder that the disk would not make.
    EXPECT_TRUE(this->sounds.empty());
}

TYPED_TEST(NewItemRows, ANameLivesOnlyWhileItsFieldHasTheKeyboard) {
    this->open();
    this->idle(2);
    this->click({FIELD_X, 3.0f});
    this->type("xyz");
    EXPECT_EQ(text_of(this->state.new_folder_name), "xyz");
    this->click({200.0f, 250.0f});  // elsewhere
    EXPECT_EQ(text_of(this->state.new_folder_name), "");
    // The text was dropped when the field lost the keyboard, so this Enter has no name to confirm
    // and the root stays empty.
    this->press(ImGuiKey::Enter);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(this->scratch.root), {}), 0);
}

TYPED_TEST(NewItemRows, ANewFileIsReportedInTheShownFolderAsALeafName) {
    this->make_folder("a");
    this->open("a");
    this->idle(2);  // rows: the parent row, the new-folder field, the new-file field
    const float new_file_row = PARENT_ROW + ROW;
    const std::string program = std::same_as<TypeParam, AsmRelativePath> ? ".asm" : "";
    // Both separators go, so p/r\og becomes prog, placed in the shown folder: a/prog.asm for a
    // program, a/prog for a schematic.
    EXPECT_EQ(this->enter(new_file_row, "p/r\\og"),
              leaf_change(ExistedFileChangeKind::CreateLeafNode, TypeParam{"a/prog" + program}));
    EXPECT_EQ(text_of(this->state.new_file_name), "");
    // The empty name: the bare extension, or the shown folder itself.
    EXPECT_EQ(this->enter(new_file_row, ""),
              leaf_change(ExistedFileChangeKind::CreateLeafNode, TypeParam{program.empty() ? "a" : "a/.asm"}));
    EXPECT_FALSE(this->scratch.exists("a/prog" + program)) << "the owner makes the file";
}

TYPED_TEST(NewItemRows, AFolderThatCannotBeMadeIsLoggedWithASound) {
    this->make_folder("a");
    this->open("a");
    this->idle(2);
    // Swaps the shown folder for a file of the same name after it was listed. The explorer still
    // shows a, but nothing can be created below it, so making a/new fails.
    std::filesystem::remove(this->scratch.path("a"));
    this->scratch.write("a", "a file where the shown folder was");
    // The log goes to standard output, so the capture has to start before the Enter that causes
    // the failure.
    testing::internal::CaptureStdout();
    EXPECT_EQ(this->enter(PARENT_ROW, "new"), std::nullopt);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to create folder " + this->scratch.path("a/new")), std::string::npos) << log;
    EXPECT_EQ(this->sounds, std::vector<Sound>{snd_no_instruction});
}

TYPED_TEST(NewItemRows, DropsOnTheFieldsMoveIntoTheShownFolderAndLightIt) {
    this->make_leaf("top/s/" + this->leaf("f"));
    this->open("top");
    this->idle(2);
    this->state.tree->children.at(0)->expanded = true;
    this->idle();  // rows: the parent row, s, s/f, the new-folder field, the new-file field
    const ImVec2 f = this->label(PARENT_ROW + ROW);
    const float new_folder_row = PARENT_ROW + 2.0f * ROW;
    const float new_file_row = new_folder_row + ROW;
    // The same file can be dragged in both rounds because the move is only reported and f stays in
    // top/s.
    for (float row : {new_folder_row, new_file_row}) {
        SCOPED_TRACE(row);
        this->pause();
        this->hold(f);
        this->hold(f + ImVec2{30.0f, 0.0f});
        this->hold({FIELD_X, row + 3.0f});
        this->hold({FIELD_X, row + 3.0f});
        // The target is the shown folder, not the field under the mouse: top/s/f would become
        // top/f on either field.
        EXPECT_EQ(this->state.drop_target, "top");
        EXPECT_TRUE(test::drawn_colors().contains(0xFF545151)) << "the explorer's background lit";
        EXPECT_EQ(this->frame(this->at({FIELD_X, row + 3.0f})),
                  move_leaf_change(TypeParam{"top/s/" + this->leaf("f")}, TypeParam{"top/" + this->leaf("f")}));
    }
}

}  // namespace
}  // namespace korvella
