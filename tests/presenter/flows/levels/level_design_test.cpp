/*
 * Checks which file save_level_design writes the board to, how output history entries are read
 * back and how a manual path is tidied. Each test starts with the level "designed" in a scratch
 * campaign, one NOT gate on the board and a cycle speed of 7000. The saving tests parse the
 * written file again, so the gate count and the speed show that the board reached it. The target
 * depends on the page shown in the bottom panel, the level's shared folder and the files already
 * on disk.
 */
#include "presenter/flows/levels/level_design.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "level_flow_fixture.hpp"
#include "model/board/board_fixture.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class LevelDesign : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        campaign_name = scratch.path("campaign");
        load_level_of("designed", LevelKind::sequential);
        // The folder must exist beforehand: saving throws FileError for a missing one and does not
        // create it.
        fs::create_directories(campaign_name + "/designed");
        board_test::place(model_ctx.schematic, com_not_bit, {2, 2});
        set_command_setting(ctl_cycle_speed_ms, 7000);
    }

    // The components of the schematic saved there, and its clock speed.
    static std::pair<size_t, uint64_t> saved(const std::string& path) {
        const SchematicState state = parse_state(file_get_bytes(path, ""), false);
        size_t placed = 0;
        // Slots of kind com_none may sit in the list, so its size could overstate the number of
        // placed components.
        for (const Component& component : state.schematic.components) placed += component.kind != com_none;
        return {placed, state.clock_speed};
    }
    std::string level_file(const std::string& name) const { return campaign_name + "/designed/" + name; }
};

TEST_F(LevelDesign, EachPageHasItsOwnCircuitFile) {
    EXPECT_EQ(get_level_design_path(-1), level_file("hint_solution.data"));
    EXPECT_EQ(get_level_design_path(0), level_file("hint_0.data"));
    EXPECT_EQ(get_level_design_path(12), level_file("hint_12.data"));
}

TEST_F(LevelDesign, TheBoardGoesToTheShownPagesFileOrTheLevelsCircuit) {
    save_level_design(model_ctx, presenter_ctx);
    EXPECT_EQ(saved(level_file("circuit.data")), (std::pair<size_t, uint64_t>{1, 7000}));

    presenter_ctx.board.bottom_panel_level = {.kind = BottomPanelLevelKind::UserDefinedSolutionUi,
                                              .user_defined_solution_ui = 2};
    save_level_design(model_ctx, presenter_ctx);
    EXPECT_EQ(saved(level_file("hint_2.data")).first, 1u) << "never a fallback to another page";
    presenter_ctx.board.bottom_panel_level.user_defined_solution_ui = -1;
    save_level_design(model_ctx, presenter_ctx);
    EXPECT_EQ(saved(level_file("hint_solution.data")).first, 1u);
    // Without this check, an empty folder would let the loop below pass having checked nothing.
    EXPECT_EQ(fs::directory_iterator(campaign_name + "/designed") == fs::directory_iterator(), false);
    for (const auto& entry : fs::directory_iterator(campaign_name + "/designed")) {
        EXPECT_EQ(entry.path().extension(), ".data") << "no temporary file stays: " << entry.path();
    }
}

// A level without a circuit of its own keeps it in its shared data folder.
TEST_F(LevelDesign, ALevelWithoutItsOwnCircuitSavesIntoTheSharedFolder) {
    const std::string shared = scratch.path("shared");
    fs::create_directories(shared);
    campaign.levels.at("designed").shared_data_folder = shared;
    save_level_design(model_ctx, presenter_ctx);
    EXPECT_TRUE(fs::exists(shared + "/circuit.data"));
    EXPECT_FALSE(fs::exists(level_file("circuit.data")));

    // The text is no circuit; the file's mere existence moves the save here, and parsing one gate
    // back shows it was overwritten.
    scratch.write("campaign/designed/circuit.data", "old");
    save_level_design(model_ctx, presenter_ctx);
    EXPECT_EQ(saved(level_file("circuit.data")).first, 1u) << "its own file, once it has one";
}

TEST_F(LevelDesign, AFolderThatIsNotThereIsAnErrorAndWritesNothing) {
    // With no shared folder either, the save has nowhere to fall back to.
    campaign.levels["designed"].shared_data_folder.clear();
    campaign_name = scratch.path("nowhere");
    EXPECT_THROW(save_level_design(model_ctx, presenter_ctx), FileError);
    EXPECT_FALSE(fs::exists(scratch.path("nowhere")));
}

TEST_F(LevelDesign, OutputHistoryEntriesAreNineBytesApart) {
    // Entry i has its flag at byte 9 * i and its value in the eight bytes after it: entry 1 uses
    // byte 9 and bytes 10 to 17. The values are unaligned, hence memcpy.
    uint8_t* area = shared_areas().simulation_output_history_pins;
    const uint64_t first = 0x0102030405060708;
    const uint64_t second = 0xA0B0C0D0E0F00011;
    const uint64_t last = 42;
    area[0] = 1;
    std::memcpy(area + 1, &first, 8);
    area[9] = 0;
    std::memcpy(area + 10, &second, 8);
    // Any nonzero flag reads as true, not just 1. Entry 454 fills bytes 4086 to 4094 and is the
    // last one readable.
    area[454 * 9] = 7;
    std::memcpy(area + 454 * 9 + 1, &last, 8);
    EXPECT_EQ(get_output_history(0), std::make_pair(true, first));
    EXPECT_EQ(get_output_history(1), std::make_pair(false, second));
    EXPECT_EQ(get_output_history(454), std::make_pair(true, last));
    EXPECT_EQ(get_output_history(455), std::make_pair(false, uint64_t{0}));
    EXPECT_EQ(get_output_history(-1), std::make_pair(false, uint64_t{0}));
    // This index times 9 overflows int64_t, so the range has to be checked on the index and not on
    // the computed offset.
    EXPECT_EQ(get_output_history(INT64_MAX / 4), std::make_pair(false, uint64_t{0}));
}

TEST_F(LevelDesign, TheManualOpensAtItsEntry) {
    EXPECT_EQ(init_popup_manual("Circuits/Short circuit"), (ManualPage{{"Circuits/Short circuit"}, 300.0}));
    // The ".." segment, the doubled slash and the trailing slash all drop out, leaving a plain
    // entry path.
    EXPECT_EQ(init_popup_manual("../Circuits//Bus/").entry.value, "Circuits/Bus");
}

}  // namespace
}  // namespace korvella
