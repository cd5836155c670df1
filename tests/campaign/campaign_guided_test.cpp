// The guided and racer levels of the built campaign, finished as a player finishes them: the introduction, the
// NAND gate and the circular-dependency lesson through their bottom-panel bodies in the headless GUI frame, the
// number races through their trials' answers and the gate race through its rounds, with the build worker and the
// compiler running. Each completion leads where the campaign says.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "campaign/campaign_fixture.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/loop_check.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/model_stream.hpp"
#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_values.hpp"

namespace korvella {
namespace {

using panel_test::ColorBox;
using panel_test::DISPLAY;

constexpr uint32_t GOLD_BUTTON = 0xC9982EFF;
constexpr uint32_t COVERED_CELL = 0x989898FF;
constexpr auto FLOW_LIMIT = std::chrono::seconds(30);

class CampaignGuided : public campaign_test::BuiltCampaignTest {
protected:
    void SetUp() override {
        BuiltCampaignTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
        start();
        start_headless_gui(DISPLAY);
        ImGui::GetStyle().AntiAliasedFill = false;  // filled shapes keep their exact outline
        outputs.install(save_path());
        texture_store().cache[get_asset_path(IO_STATE_TEXTURE)] =
            Texture{.id = panel_test::IO_STATE_STUB_ID, .size = {2.0f, 11.0f}, .raw_size = {40, 220}};
    }
    void TearDown() override {
        if (window.in_frame) window.end_frame();
        stop_headless_gui();
        test::LevelFlowRecorder::uninstall();
        texture_store() = {};
        BuiltCampaignTest::TearDown();
    }

    void open(const std::string& level_id) {
        load_level_frontend(model_ctx, presenter_ctx, level_id, SanitizedFolder{}, true);
        ASSERT_EQ(loaded_level, level_id);
    }
    BottomPanelLevel& level() { return presenter_ctx.board.bottom_panel_level; }

    void panel(const HeadlessInput& input = {}) {
        window.frame(input, [&] { build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
    }
    // Hover, press and let go at the point: three frames.
    void click(ImVec2 at) {
        panel(test::mouse_input(at));
        panel(test::mouse_input(at, true));
        panel(test::mouse_input(at));
    }
    static std::vector<ColorBox> boxes_of(uint32_t rrggbbaa) {
        return panel_test::color_boxes(test::drawn_child("##BotomPanel"), rrggbbaa);
    }
    // The panel's gold button, found in a frame without the mouse.
    ImVec2 gold_button() {
        panel();
        const std::vector<ColorBox> boxes = boxes_of(GOLD_BUTTON);
        EXPECT_FALSE(boxes.empty()) << "no gold button";
        return boxes.empty() ? ImVec2{} : boxes.front().centre();
    }

    // A one-bit wire through the corners, every cell of it on the board.
    void draw_wire(const std::vector<Point>& corners) {
        std::vector<Point> cells{corners.front()};
        for (const Point corner : corners) {
            while (cells.back() != corner) {
                Point step = cells.back();
                step.x = int16_t(step.x + (corner.x > step.x) - (corner.x < step.x));
                step.y = int16_t(step.y + (corner.y > step.y) - (corner.y < step.y));
                cells.push_back(step);
            }
        }
        board_test::add_plain_wire(board(), point_list_to_path(cells));
    }

    // Builds the board as the frame loop does after an edit and takes the ordering's result.
    void build() {
        EXPECT_TRUE(preorder(model_ctx, board_lookups, ""));
        EXPECT_TRUE(await_build_result(model_ctx).has_value());
    }

    // The gate race's verdict on the round, taken by the model stream as the frame loop takes it.
    void run_race_round() {
        build();
        wait_for_sim_sync(model_ctx);
        ASSERT_TRUE(run_fast_cycle(model_ctx));
        const auto began = std::chrono::steady_clock::now();
        const LogicGateRacer before = presenter_ctx.board.racer;
        while (presenter_ctx.board.racer == before && !is_complete("logic_gate_racer")) {
            ASSERT_LT(std::chrono::steady_clock::now() - began, FLOW_LIMIT) << "the round got no verdict";
            update_model_stream(model_ctx, presenter_ctx);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Whether the gate race's panel shows the element, once the level script has had time to hide or show it
    // after the round's reset.
    bool is_shown_soon(const std::string& id, bool shown) {
        const UiElement* element = nullptr;
        for (const UiElement& e : campaign.levels.at("logic_gate_racer").level_ui.ui_elements) {
            if (e.id == id) element = &e;
        }
        if (element == nullptr) {
            ADD_FAILURE() << "no element " << id;
            return false;
        }
        const auto began = std::chrono::steady_clock::now();
        while (!sim_ui_get_bool(UiPanelForm::level_ui, element->hidden) != shown &&
               std::chrono::steady_clock::now() - began < FLOW_LIMIT) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !sim_ui_get_bool(UiPanelForm::level_ui, element->hidden) == shown;
    }

    PresenterContext presenter_ctx{};
    ViewModel camera{};
    test::LevelFlowRecorder outputs{};
    test::HeadlessWindow window{"Board", DISPLAY, ImVec2{0.0f, 0.0f}};
};

// The input switched on (as its button in the upper left does) brings "Next level", which finishes the level
// and opens the NAND gate.
TEST_F(CampaignGuided, TheIntroductionEndsWithItsInputOn) {
    open("introduction");
    ASSERT_EQ(level().kind, BottomPanelLevelKind::CrudeAwakeningGuidance);
    panel();
    EXPECT_TRUE(boxes_of(GOLD_BUTTON).empty()) << "no \"Next level\" while the input is off";
    ASSERT_EQ(presenter_ctx.board.io_states.inputs.size(), 1u);
    set_component_global_input(model_ctx, presenter_ctx.board.io_states.inputs[0].index, 1);
    // The simulation takes the new input with its reset.
    wait_for_sim_sync(model_ctx);
    click(gold_button());
    EXPECT_TRUE(is_complete("introduction"));
    EXPECT_EQ(loaded_level, "nand_gate");
}

// Uncovering the four answers, setting the first three to 1 and checking finishes the level; the dialogue's end
// then leads to "not_gate". The board's pins are numbered as the table numbers its rows.
TEST_F(CampaignGuided, TheNandGateEndsWithItsTruthTable) {
    open("nand_gate");
    ASSERT_EQ(level().kind, BottomPanelLevelKind::NandGateGuidance);
    for (const char* label : {"Input 0", "Input 1", "Output"}) labelled(label);
    // The table's columns settle on their widths over a few frames.
    for (int settling = 0; settling < 5; ++settling) panel();
    std::vector<ImVec2> cells{};
    for (const ColorBox& box : boxes_of(COVERED_CELL)) cells.push_back(box.centre());
    ASSERT_EQ(cells.size(), 4u);
    for (const ImVec2& cell : cells) click(cell);
    for (size_t c : {0u, 1u, 2u}) click(cells[c]);
    EXPECT_EQ(level().nand_gate.answer, 7);
    click(gold_button());
    EXPECT_TRUE(is_complete("nand_gate"));
    EXPECT_TRUE(presenter_ctx.board.popups.dialogue.is_open);
}

// A NOT gate fed from itself passes the first check; a loop through two NOT gates then finishes the level.
TEST_F(CampaignGuided, TheDependencyLessonEndsWithTwoLoops) {
    open("dependency");
    ASSERT_EQ(level().kind, BottomPanelLevelKind::CircularDependencyGuidance);
    const int64_t single = add(com_not_bit, {-6, 0});
    wire(single, 0, single, 0);
    build();
    click(gold_button());
    EXPECT_EQ(level().circular_dependency.stage, 1);
    EXPECT_FALSE(is_complete("dependency"));
    // The first loop goes, wire and all, as the player deletes it.
    std::vector<int64_t> wires{};
    for (size_t index = 0; index < board().wires.size(); ++index) wires.push_back(int64_t(index));
    try_delete(model_ctx, {single}, wires);
    // Wires drawn cell by cell, as the player draws them.
    add(com_not_bit, {-4, 4});
    add(com_not_bit, {4, 4});
    draw_wire({{-2, 4}, {3, 4}});
    draw_wire({{6, 4}, {6, 7}, {-6, 7}, {-6, 4}, {-5, 4}});
    build();
    EXPECT_EQ(model_ctx.compile_error, circular_dependency);
    EXPECT_TRUE(has_circular_dependency_between_2_components(model_ctx));
    click(gold_button());
    EXPECT_TRUE(is_complete("dependency"));
}

// Every question of a number race answered right, as the bits are entered and submitted, reaches its last
// question, which finishes the level with the race won.
TEST_F(CampaignGuided, EachNumberRaceEndsAfterItsLastQuestion) {
    for (const char* id : {"binary_racer", "hex_racer", "negative_numbers"}) {
        SCOPED_TRACE(id);
        open(id);
        ASSERT_EQ(level().kind, BottomPanelLevelKind::RacerQuestion);
        RacerTrial& trial = level().racer_question;
        start_trial(presenter_ctx, trial);
        int questions = 0;
        while (!is_complete(id) && questions < 100) {
            ASSERT_TRUE(trial.is_running) << trial.message;
            trial.answer = trial.value;
            answer_current_trial(model_ctx, presenter_ctx, trial);
            ++questions;
        }
        EXPECT_TRUE(is_complete(id));
        EXPECT_EQ(questions, std::string(id) == "negative_numbers" ? 53 : 63);
    }
}

// The gate race asks a gate a round and takes it away from the menu; building each asked gate from the others
// wins the rounds, and the fifth round won in a row finishes the level.
TEST_F(CampaignGuided, TheGateRaceEndsAfterFiveRoundsWon) {
    open("logic_gate_racer");
    int rounds = 0;
    while (!is_complete("logic_gate_racer") && rounds < 10) {
        ASSERT_FALSE(presenter_ctx.board.racer.gates.empty());
        campaign_test::build_race_gate(*this, presenter_ctx.board.racer.gates.front());
        ASSERT_NO_FATAL_FAILURE(run_race_round());
        ++rounds;
    }
    EXPECT_TRUE(is_complete("logic_gate_racer"));
    EXPECT_EQ(rounds, 5);
}

// The panel below the board tells the last round's verdict: nothing before the first one, then "failed" for the
// empty board and "passed" for the asked gate built.
TEST_F(CampaignGuided, TheGateRaceSaysWhetherItsLastRoundPassed) {
    open("logic_gate_racer");
    EXPECT_TRUE(is_shown_soon("passed", false));
    EXPECT_TRUE(is_shown_soon("failed", false));
    ASSERT_NO_FATAL_FAILURE(run_race_round());
    ASSERT_EQ(presenter_ctx.board.racer.history, std::vector<int64_t>{RACER_FAILED});
    EXPECT_TRUE(is_shown_soon("failed", true));
    EXPECT_TRUE(is_shown_soon("passed", false));
    campaign_test::build_race_gate(*this, presenter_ctx.board.racer.gates.front());
    ASSERT_NO_FATAL_FAILURE(run_race_round());
    ASSERT_EQ(count_passed_rounds(presenter_ctx.board.racer), 1);
    EXPECT_TRUE(is_shown_soon("passed", true));
    EXPECT_TRUE(is_shown_soon("failed", false));
}

}  // namespace
}  // namespace korvella
