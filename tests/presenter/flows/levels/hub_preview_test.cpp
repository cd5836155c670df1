// Hub previews on the test campaign with the build worker and the compiler running: a downloaded schematic
// opened as a read-only preview, and saved among the player's own schematics.
#include "presenter/flows/levels/hub_preview.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level_flow_play_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using namespace game_test;
using namespace test;

// Written into the good component's file by unpack(), and looked for later among the dirty
// snapshots and the custom prototypes.
constexpr int64_t GOOD_CUSTOM_ID = 6001;

// Builds a campaign with two preview levels and the two levels that saving leads to, "sandbox" and
// "foundry". A test first calls unpack() to lay out a download, then open_preview(), then
// save_preview() where it needs one; saving works on the preview that is loaded.
class HubPreview : public LevelFlowPlayTest {
protected:
    void SetUp() override {
        LevelFlowPlayTest::SetUp();
        write_text(campaign_name + "/sandbox/meta.txt", "kind = architecture\nno_score = true\n");
        write_text(campaign_name + "/preview_architecture/meta.txt", "kind = preview_architecture\nno_score = true\n");
        write_text(campaign_name + "/preview_foundry/meta.txt",
                   "kind = preview_foundry\nsize = 128\nno_score = true\n");
        write_text(campaign_name + "/foundry/meta.txt", "kind = foundry\nsize = 128\nno_score = true\n");
        for (const char* level : {"preview_architecture", "preview_foundry", "foundry"}) {
            write_text(campaign_name + "/" + level + "/test.si", NO_TEST);
        }
        // Comes last, once the level files it is to find have been written.
        start();
    }

    std::string schematics(const std::string& path) const { return saved("schematics/" + path); }

    // What the download handling leaves: the main schematic below the preview level, its components below
    // "preview_foundry", one of them damaged.
    void unpack(const std::string& preview_level, const std::string& main, const std::string& components) const {
        // The two NOT gates serve as a fingerprint: counting them on the board tells whether this
        // circuit was opened.
        write_circuit(schematics(preview_level + "/" + main + "/circuit.data"), not_gates(2));
        Schematic part = board_test::empty_schematic(16);
        board_add_component(part, {.kind = com_cc_input, .position = {-4, 0}});
        board_add_component(part, {.kind = com_cc_output, .position = {4, 0}});
        // The folder has to exist before save_state writes the file into it.
        fs::create_directories(schematics("preview_foundry/" + components + "/good"));
        save_state(schematics("preview_foundry/" + components + "/good/circuit.data"), part, GOOD_CUSTOM_ID, 0, "",
                   FAST_CYCLE_SPEED, ss_never_uploaded);
        // Plain text in place of circuit data, so that loading this component fails and is logged.
        write_text(schematics("preview_foundry/" + components + "/bad/circuit.data"), "damaged");
    }

    void open_preview(const std::string& main, bool is_architecture, const std::vector<std::string>& components) {
        // The capture spans just the one call, and log_text is replaced by each open or save, so a
        // test sees the messages of its last action only.
        testing::internal::CaptureStdout();
        load_hub_schematic(model_ctx, presenter_ctx, SanitizedFolder{main}, components, is_architecture);
        log_text = testing::internal::GetCapturedStdout();
    }
    void save_preview() {
        testing::internal::CaptureStdout();
        save_hub_schematic(model_ctx, presenter_ctx);
        log_text = testing::internal::GetCapturedStdout();
    }
};

TEST_F(HubPreview, ADownloadOpensReadOnlyWithItsComponentsLive) {
    unpack("preview_architecture", "42/cpu", "42/cpu");
    // Leftovers of earlier play: the return entry, the open manual and the racer flag have to be
    // gone after opening, while the tab of the IDE has to stay.
    level_return_stack.push_back({});
    presenter_ctx.board.popups.ide.data.open_tabs = {AsmRelativePath{"a.asm"}};
    presenter_ctx.board.popups.ide.data.selected_tab = 0;
    presenter_ctx.board.popups.manual.is_open = true;
    model_ctx.is_logic_gate_racer = true;
    // Read before opening, since a preview must leave the player's current level as it was.
    const std::string current_level = get_progress_string(setting_current_level);

    // The damaged component comes first, so the good one being loaded shows that a failure does
    // not end the loop. The path leading upwards is reported in the same way as the damaged one.
    open_preview("42/cpu", true, {"42/cpu/bad", "42/cpu/good", "../escape"});
    EXPECT_EQ(loaded_level, "preview_architecture");
    EXPECT_EQ(get_loaded_level().kind, LevelKind::preview_architecture);
    EXPECT_EQ(level_progress.at("preview_architecture").selected_schematic, "42/cpu");
    EXPECT_EQ(count_on_board(com_not_bit), 2);
    EXPECT_NE(log_text.find("Failed to load custom prototype 42/cpu/bad"), std::string::npos) << log_text;
    EXPECT_NE(log_text.find("Failed to load custom prototype ../escape"), std::string::npos) << log_text;
    EXPECT_EQ(presenter_ctx.dirty_snapshots, std::vector<int64_t>{GOOD_CUSTOM_ID});
    EXPECT_FALSE(notin_custom_prototypes(GOOD_CUSTOM_ID));
    EXPECT_TRUE(level_return_stack.empty());
    EXPECT_FALSE(is_campaign);
    EXPECT_FALSE(model_ctx.is_logic_gate_racer);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
    EXPECT_FALSE(presenter_ctx.board.popups.manual.is_open);
    EXPECT_EQ(presenter_ctx.board.popups.ide.data.open_tabs, std::vector<AsmRelativePath>{AsmRelativePath{"a.asm"}});
    EXPECT_EQ(presenter_ctx.board.bottom_panel_level.kind, BottomPanelLevelKind::UserDefinedLevelUi);
    EXPECT_EQ(get_progress_string(setting_current_level), current_level);
    EXPECT_EQ(model_ctx.build_error_text, "");
}

TEST_F(HubPreview, AComponentOpensInTheComponentPreview) {
    unpack("preview_foundry", "42/adder", "42");
    // With no components named, the damaged file beside the adder is not read, which is why the
    // log has to be free of failures.
    open_preview("42/adder", false, {});
    EXPECT_EQ(loaded_level, "preview_foundry");
    EXPECT_EQ(log_text.find("Failed"), std::string::npos) << log_text;
    EXPECT_TRUE(presenter_ctx.dirty_snapshots.empty());
}

TEST_F(HubPreview, AnArchitectureIsSavedUnderAFreeNameAndOpensInTheSandbox) {
    unpack("preview_architecture", "42/cpu", "42/cpu");
    open_preview("42/cpu", true, {"42/cpu/good"});
    // Opening has already put the good id here; clearing it means that the id found below comes
    // from the save.
    presenter_ctx.dirty_snapshots.clear();
    save_preview();
    EXPECT_EQ(loaded_level, "sandbox");
    EXPECT_EQ(loaded_architecture, "schematic_hub/cpu");
    EXPECT_EQ(count_on_board(com_not_bit), 2);
    EXPECT_TRUE(fs::exists(schematics("architecture/schematic_hub/cpu/circuit.data")));
    // The leading "42" of 42/cpu/good is dropped and the rest goes below the name of the saved
    // copy, which is how "cpu" comes to stand twice in the path.
    EXPECT_TRUE(fs::exists(schematics("foundry/schematic_hub/cpu/cpu/good/circuit.data")));
    EXPECT_EQ(presenter_ctx.dirty_snapshots, std::vector<int64_t>{GOOD_CUSTOM_ID});
    // The damaged component was not in the list given to open_preview, yet the save comes across
    // it: saving goes by what lies in the download's folder, not by that list.
    EXPECT_NE(log_text.find("schematic_hub/cpu/cpu/bad/circuit.data"), std::string::npos)
        << "the damaged one is logged";
    EXPECT_TRUE(fs::exists(schematics("preview_architecture/42/cpu/circuit.data"))) << "the preview stays";

    // The first save ended in the sandbox, so the preview has to be opened again before a second
    // one. "cpu" is taken by then, and the copy becomes "cpu 2".
    open_preview("42/cpu", true, {});
    save_preview();
    EXPECT_EQ(loaded_architecture, "schematic_hub/cpu 2") << "a second copy of the same name stays apart";
    EXPECT_TRUE(fs::exists(schematics("architecture/schematic_hub/cpu 2/circuit.data")));
}

TEST_F(HubPreview, ANestedNameSavesUnderItsLastPart) {
    // The name has three parts here, so taking the second part, or everything after "42", would
    // give a different result from taking the last.
    unpack("preview_architecture", "42/sub/cpu", "42/sub/cpu");
    open_preview("42/sub/cpu", true, {});
    save_preview();
    EXPECT_EQ(loaded_level, "sandbox");
    EXPECT_EQ(loaded_architecture, "schematic_hub/cpu");
    EXPECT_TRUE(fs::exists(schematics("architecture/schematic_hub/cpu/circuit.data")));
}

TEST_F(HubPreview, AComponentIsSavedInTheFoundry) {
    unpack("preview_foundry", "42/adder", "42");
    // Replaces the two gates from unpack() with three, so the count of 3 below proves that the
    // adder's own circuit was opened from the foundry.
    write_circuit(schematics("preview_foundry/42/adder/circuit.data"), not_gates(3));
    open_preview("42/adder", false, {});
    save_preview();
    EXPECT_EQ(loaded_level, "foundry");
    EXPECT_EQ(level_progress.at("foundry").selected_schematic, "schematic_hub/adder/adder");
    EXPECT_EQ(count_on_board(com_not_bit), 3);
    EXPECT_TRUE(fs::exists(schematics("foundry/schematic_hub/adder/good/circuit.data")));
}

TEST_F(HubPreview, NothingIsSavedOutsideAPreview) {
    // An ordinary level is loaded, so the save finds no preview to copy and has to leave both the
    // level and the folders alone.
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, INVERTER, SanitizedFolder{}, true));
    save_preview();
    EXPECT_EQ(loaded_level, INVERTER);
    EXPECT_FALSE(fs::exists(schematics("architecture/schematic_hub")));
}

TEST_F(HubPreview, AStaleSelectionBecomesTheFirstSchematic) {
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, INVERTER, SanitizedFolder{}, true));
    // Names a schematic that has no folder. The query does more than answer: it also writes the
    // replacement back into the progress record.
    level_progress.at(INVERTER).selected_schematic = "gone";
    EXPECT_EQ(get_selected_schematic().value, "Default");
    EXPECT_EQ(level_progress.at(INVERTER).selected_schematic, "Default");
}

TEST(FreeHubSaveName, NumbersFromTwo) {
    ScratchFolder scratch;
    const std::string first = scratch.path("a") + "/";
    const std::string second = scratch.path("b") + "/";
    // Each folder blocks one name, "cpu" in the first and "cpu 2" in the second. A name has to be
    // free in both, so the count goes on to 3, while "adder" is free at once and gets no number.
    fs::create_directories(first + "cpu");
    fs::create_directories(second + "cpu 2");
    EXPECT_EQ(free_hub_save_name("adder", {first, second}), "adder");
    EXPECT_EQ(free_hub_save_name("cpu", {first, second}), "cpu 3");
}

}  // namespace
}  // namespace korvella
