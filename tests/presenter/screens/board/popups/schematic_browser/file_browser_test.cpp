// The schematic browser's folder filter, and the folder counts taken through it, in a scratch folder of
// schematics.
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/core/model_state.hpp"
#include "presenter/screens/board/file_explorer/folder_info.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

// Points the global level path at a scratch folder, builds folder trees there and passes their
// listings through the filter. A tree is made with schematic() and folder(), then read back with
// shown() or counted by get_folder_info. Each test has its own scratch folder, and the global path
// is cleared afterwards.
class SchematicFilter : public testing::Test {
protected:
    void SetUp() override { global_save_level_path = scratch.path("schematics/level") + "/"; }
    void TearDown() override { global_save_level_path.clear(); }

    // The content is a single "x" and no valid circuit, which is enough because the filter goes by
    // the file's name.
    void schematic(const std::string& folder) const {
        scratch.write("schematics/level/" + folder + "/circuit.data", "x");
    }
    void folder(const std::string& name) const {
        std::filesystem::create_directories(scratch.path("schematics/level/" + name));
    }
    static FilteredListing<SanitizedFolder> shown(const std::string& folder) {
        const SanitizedFolder below{folder};
        FilteredListing<SanitizedFolder> result{};
        // The listing is taken from the full path, while the filter also gets the folder relative
        // to the level. It sorts the entries into the leaves and folders of result.
        filter(below, list_dir(as_sanitized_folder_name(global_save_level_path, true) / below), result);
        return result;
    }
    static std::vector<SanitizedFolder> names(std::initializer_list<const char*> texts) {
        std::vector<SanitizedFolder> result{};
        for (const char* text : texts) result.push_back(SanitizedFolder{text});
        return result;
    }

    ScratchFolder scratch{};
};

// A folder holding circuit.data is a leaf even with folders below it, as d_alu is. The file
// e_case/Circuit.data differs in one capital letter, so e_case stays a plain folder.
TEST_F(SchematicFilter, OnlyTheExactCircuitFileMakesASchematicAndTheOrderStays) {
    schematic("group/b_adder");
    schematic("group/d_alu");
    schematic("group/d_alu/inside");
    folder("group/a_plain");
    folder("group/c_plain");
    scratch.write("schematics/level/group/e_case/Circuit.data", "x");
    scratch.write("schematics/level/group/notes.txt", "x");

    const FilteredListing<SanitizedFolder> listed = shown("group");
    EXPECT_EQ(listed.leaves, names({"b_adder", "d_alu"}));
    EXPECT_EQ(listed.folders, names({"a_plain", "c_plain", "e_case"})) << "files are not shown";
    EXPECT_EQ(shown("").folders, names({"group"}));
}

// Of the entries in doomed, "empty" is the one folder and adder and alu are the two schematics.
// The schematic alu/inner is left out because counting does not go below a schematic.
TEST_F(SchematicFilter, FolderCountsGoBelowPlainFoldersOnly) {
    schematic("doomed/adder");
    schematic("doomed/alu");
    schematic("doomed/alu/inner");
    folder("doomed/empty");
    // The link leads back to doomed itself. Following it would count the same entries again and
    // again, so the result also shows that links are not entered.
    std::filesystem::create_directory_symlink(scratch.path("schematics/level/doomed"),
                                              scratch.path("schematics/level/doomed/empty/loop"));
    const SanitizedFolder root = as_sanitized_folder_name(global_save_level_path, true);
    EXPECT_EQ(get_folder_info(SanitizedFolder{"doomed"}, root, filter), (FolderInfo{1, 2}));
    // A folder that does not exist counts as zero of both instead of raising an error.
    EXPECT_EQ(get_folder_info(SanitizedFolder{"gone"}, root, filter), (FolderInfo{0, 0}));
    EXPECT_FALSE(std::filesystem::exists(scratch.path("schematics/level/gone"))) << "counting makes nothing";
}

}  // namespace
}  // namespace korvella
