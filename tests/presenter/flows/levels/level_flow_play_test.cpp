// The level flow on the test campaign with the build worker, the compiler and the network thread running:
// loading levels, schematics and hint pages, the return stack, and the model stream driving a test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "level_flow_play_fixture.hpp"
#include "model/board/board_state.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/hub_preview.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_solution.hpp"
#include "presenter/flows/levels/model_stream.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;
using namespace game_test;
using namespace test;

// Shortcuts over the play fixture. Loading goes through load_level_frontend, so each test takes
// the same path through files, build and view.
class LevelFlowPlay : public test::LevelFlowPlayTest {
protected:
    // Passing false for clear keeps the return stack across the load, which the return test
    // depends on.
    bool load(const std::string& level_id, const std::string& schematic = "", bool clear = true) {
        return load_level_frontend(model_ctx, presenter_ctx, level_id, SanitizedFolder{schematic}, clear);
    }
    // Takes every recorded request out of the recorder, also those of other kinds, so a second
    // call sees only what was sent since the first.
    std::vector<std::string> stats_sent() {
        std::vector<std::string> levels{};
        for (const ServerRequest& request : outputs.take_requests()) {
            if (request.kind == req_register_stat && request.stat_id == stat_level_enter) {
                levels.push_back(request.stat_arg_s);
            }
        }
        return levels;
    }
    // Sets the panel's index as well as passing it, so the view and the loaded page agree. The
    // panel's kind is left alone, which is why the tests call load_level_solution once before they
    // use this.
    void show_page(int64_t index) {
        presenter_ctx.board.bottom_panel_level.user_defined_solution_ui = index;
        load_level_solution(model_ctx, presenter_ctx, index);
    }
    // The first folder is usually the level's id, but architecture levels share the folder
    // "architecture", which is then passed instead.
    std::string player_circuit(const std::string& level_id, const std::string& schematic = "Default") const {
        return saved("schematics/" + level_id + "/" + schematic + "/circuit.data");
    }
};

TEST_F(LevelFlowPlay, ALevelComesOnTheBoardBuiltWithAFreshView) {
    start();
    // The tabs and the open manual are set before the load to tell apart what is carried over from
    // what is reset: the editor's tabs and selection stay, the manual closes.
    presenter_ctx.board.popups.ide.data.open_tabs = {AsmRelativePath{"a.asm"}, AsmRelativePath{"b.asm"}};
    presenter_ctx.board.popups.ide.data.selected_tab = 1;
    presenter_ctx.board.popups.manual.is_open = true;
    ASSERT_TRUE(load(INVERTER));
    EXPECT_EQ(loaded_level, INVERTER);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
    EXPECT_TRUE(is_campaign);
    EXPECT_FALSE(model_ctx.no_save);
    EXPECT_EQ(presenter_ctx.board.bottom_panel_level.kind, BottomPanelLevelKind::UserDefinedLevelUi);
    EXPECT_FALSE(presenter_ctx.board.popups.manual.is_open) << "the view is fresh";
    EXPECT_EQ(presenter_ctx.board.popups.ide.data.open_tabs.size(), 2u) << "the editor's tabs survive";
    EXPECT_EQ(presenter_ctx.board.popups.ide.data.selected_tab, 1);
    EXPECT_EQ(presenter_ctx.board.io_states.inputs.size(), 1u) << "the ordering is taken into the view";
    EXPECT_EQ(presenter_ctx.board.value_watch_list.size(), 0u);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_EQ(model_ctx.build_error_text, "");
    // Nothing waits for the build before this check, so the load itself has to return with the
    // compile thread in step.
    EXPECT_TRUE(compile_thread_synced());
    EXPECT_EQ(stats_sent(), std::vector<std::string>{INVERTER});

    ASSERT_TRUE(load(INVERTER));
    EXPECT_EQ(presenter_ctx.board.popups.ide.data.open_tabs.size(), 2u) << "and a second load";
    // An unknown level is refused with false, and the level loaded before stays loaded.
    EXPECT_FALSE(load("nowhere"));
    EXPECT_EQ(loaded_level, INVERTER);
}

TEST_F(LevelFlowPlay, TheSandboxTheMapAndTheRacer) {
    start();
    ASSERT_TRUE(load(SANDBOX));
    EXPECT_FALSE(is_campaign);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);

    ASSERT_TRUE(load("main"));
    EXPECT_TRUE(is_campaign);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneLevelMap);
    // The map runs on its own after loading, so its progress is polled. Checking for the halt too
    // keeps a run that is merely passing cycle 2 from being accepted.
    EXPECT_TRUE(eventually([] { return sim_get_cycle() == LEVEL_MAP_RUN_CYCLE && sim_halted(); }))
        << "the map runs to cycle 2, at " << sim_get_cycle();
    // Nothing took the requests since the start, so this one check covers both the sandbox and the
    // map.
    EXPECT_TRUE(stats_sent().empty()) << "neither sends a statistic";

    ASSERT_TRUE(load(RACER));
    // The racer's board is not to be saved; loading an ordinary level afterwards has to lift that
    // again, as the end of the test checks.
    EXPECT_TRUE(model_ctx.no_save);
    EXPECT_EQ(presenter_ctx.board.racer.gates.size(), RACER_GATE_COUNT);
    EXPECT_EQ(get_command_setting(ctl_test), get_test_id(presenter_ctx.board.racer))
        << "a new ordering keeps the racer's test";
    ASSERT_TRUE(load(LATCH));
    EXPECT_FALSE(model_ctx.no_save);
}

// Start-up opens the first levels in order, then the level last played while the campaign still has it.
TEST_F(LevelFlowPlay, TheStartingLevelChain) {
    // Only progress records and settings are consulted here and no level is loaded, so the threads
    // are not needed.
    start_without_threads();
    const std::string chain[] = {"introduction", "nand_gate", "not_gate"};
    for (const std::string& level_id : chain) {
        SCOPED_TRACE(level_id);
        EXPECT_EQ(get_starting_level(), level_id);
        // Completing a level hands the start to the next in the chain: "introduction" is answered
        // until its record is completed, then "nand_gate".
        level_progress[level_id].completed = true;
    }
    set_progress_string(setting_current_level, LATCH);
    EXPECT_EQ(get_starting_level(), LATCH);
    // A level the campaign does not have falls back to the map instead of being returned.
    set_progress_string(setting_current_level, "gone");
    EXPECT_EQ(get_starting_level(), "main");
}

TEST_F(LevelFlowPlay, ANewSchematicStartsFromTheTemplateOnce) {
    start();
    ASSERT_TRUE(load(INVERTER));
    // The file exists before "Mine" is first selected. Its three gates set it apart from the
    // template, which has none, so a copy over it would show in the count.
    write_circuit(player_circuit(INVERTER, "Mine"), not_gates(3));
    ASSERT_TRUE(set_selected_schematic(model_ctx, SanitizedFolder{"Mine"}));
    EXPECT_EQ(count_on_board(com_not_bit), 3) << "an existing file is never replaced";
    EXPECT_FALSE(set_selected_schematic(model_ctx, SanitizedFolder{"Mine"})) << "already selected";

    ASSERT_TRUE(set_selected_schematic(model_ctx, SanitizedFolder{"Fresh"}));
    // With no file of its own yet, "Fresh" starts as an exact copy of the level's template.
    EXPECT_EQ(read_text(player_circuit(INVERTER, "Fresh")), read_text(campaign_name + "/inverter/circuit.data"));
    EXPECT_NE(index_of(INVERTER_INPUT), -1);
    EXPECT_EQ(level_progress.at(INVERTER).selected_schematic, "Fresh");
    EXPECT_EQ(get_progress_string(setting_loaded_architecture), "Fresh");
    // The selection is on disk as soon as it is made, not only in the progress record in memory.
    EXPECT_NE(read_text(saved("levels.txt")).find("\"inverter\",false,\"Fresh\""), std::string::npos);
    EXPECT_EQ(global_save_arch_path, saved("schematics/inverter/") + "Fresh/");

    ASSERT_TRUE(load(INVERTER, "Mine"));
    EXPECT_EQ(count_on_board(com_not_bit), 3) << "the loader selects the schematic it is given";
    // Blanks around a recorded name are trimmed when it is read, so " Mine \t" still names the
    // folder "Mine".
    level_progress.at(INVERTER).selected_schematic = " Mine \t";
    EXPECT_EQ(get_current_schematic_name().value, "Mine");

    ASSERT_TRUE(load(SANDBOX, "Empty"));
    EXPECT_TRUE(fs::is_directory(saved("schematics/sandbox/Empty")));
    // An empty board may still hold com_none slots, so the test compares their number with the
    // size of the list instead of expecting a size of zero.
    EXPECT_EQ(count_on_board(com_none), int64_t(model_ctx.schematic.components.size())) << "no template: empty";
}

// Architectures are shared by all architecture levels, each keeping its folder inside.
TEST_F(LevelFlowPlay, AnArchitectureLevelUsesTheSharedFolder) {
    start();
    ASSERT_TRUE(load(CPU));
    EXPECT_EQ(get_selected_schematic(), get_current_schematic_name()) << "the level's record names the architecture";
    write_circuit(player_circuit("architecture", "OtherCpu"), not_gates(1));  // as the browser creates it
    ASSERT_TRUE(set_selected_schematic(model_ctx, SanitizedFolder{"OtherCpu"}));
    EXPECT_EQ(loaded_architecture, "OtherCpu");
    EXPECT_EQ(get_selected_schematic(), get_current_schematic_name());
    EXPECT_EQ(global_save_level_path, saved("schematics/architecture/"));
    // The architecture's folder comes first and the level's folder lies inside it, so one
    // architecture can hold separate data for several levels.
    EXPECT_EQ(global_save_schematic_path, saved("schematics/architecture/OtherCpu/cpu/"));
    // The level's own record is changed on purpose, to show that for an architecture level it does
    // not decide the name.
    level_progress.at(CPU).selected_schematic = "Elsewhere";
    EXPECT_EQ(get_current_schematic_name().value, "OtherCpu") << "answered from the selected architecture";
}

// Pages 0 to 2 with hint circuits 0 and 2: page 1 shows hint 0; the solution, without its own file, the last.
TEST_F(LevelFlowPlay, HintPagesShowTheNearestHintCircuit) {
    start();
    ASSERT_TRUE(load(LATCH));
    ASSERT_EQ(get_loaded_level().hint_uis.size(), 3u);
    // Called without an index, this shows the first page: the single gate counted below is the
    // circuit of hint_0.
    load_level_solution(model_ctx, presenter_ctx);
    EXPECT_TRUE(is_in_level_solution(presenter_ctx));
    EXPECT_EQ(count_on_board(com_not_bit), 1);
    EXPECT_TRUE(model_ctx.no_save);
    // The prototype comes from the hint folder's "hint_custom" and exists only while the pages are
    // shown; the load at the end of the test removes it.
    EXPECT_TRUE(in_custom_prototypes(HINT_CUSTOM_ID));
    EXPECT_EQ(presenter_ctx.dirty_snapshots, std::vector<int64_t>{HINT_CUSTOM_ID});

    // Each pair is a page and the gates expected on it. The count names the file used: one gate
    // for hint_0, two for hint_2. Page 3 lies past the three pages and gives an empty board.
    const std::pair<int64_t, int64_t> pages[] = {{1, 1}, {2, 2}, {-1, 2}, {3, 0}};
    for (const auto& [page, gates] : pages) {
        SCOPED_TRACE(page);
        show_page(page);
        EXPECT_EQ(count_on_board(com_not_bit), gates);
        EXPECT_TRUE(model_ctx.no_save);
        EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    }
    // A solution file of its own takes precedence over the last hint's circuit, so the count goes
    // from two to four.
    write_circuit(campaign_name + "/latch/hint_solution.data", not_gates(4));
    show_page(-1);
    EXPECT_EQ(count_on_board(com_not_bit), 4);

    // Leaving the pages: their custom components go, and the clipboard with them.
    presenter_ctx.clipboard.components.resize(1);
    ASSERT_TRUE(load(LATCH));
    const std::vector<int64_t> live = live_custom_ids();
    EXPECT_EQ(std::find(live.begin(), live.end(), HINT_CUSTOM_ID), live.end());
    EXPECT_TRUE(presenter_ctx.clipboard.components.empty());
    EXPECT_FALSE(model_ctx.no_save);
}

// Without any hint circuit every page shows the player's own circuit, which keeps being saved.
TEST_F(LevelFlowPlay, PagesWithoutHintCircuitsShowThePlayersCircuit) {
    start();
    ASSERT_TRUE(load(INVERTER));
    // Two gates set the player's board apart from the template, so the counts below also show that
    // the edit was not lost on the way to the pages.
    place_inverter_solution(model_ctx.schematic, index_of(INVERTER_INPUT), index_of(INVERTER_OUTPUT), 2);
    preorder_from_frontend(model_ctx, presenter_ctx);
    await_build_result(model_ctx);
    load_level_solution(model_ctx, presenter_ctx);
    for (int64_t page : {0, 1, -1}) {
        SCOPED_TRACE(page);
        show_page(page);
        EXPECT_FALSE(model_ctx.no_save);
        EXPECT_EQ(count_on_board(com_not_bit), 2);
        EXPECT_FALSE(is_using_level_solution_schematic(presenter_ctx));
    }
    // This level has pages 0 and 1 only. Past them the player's circuit is not shown, and no_save
    // keeps the empty board from being written over it.
    show_page(2);
    EXPECT_TRUE(model_ctx.no_save) << "past the pages: an empty board";
    EXPECT_EQ(count_on_board(com_not_bit), 0);

    // Outside developer mode, loading a level after hint pages with custom components empties the
    // clipboard, as the previous test shows.
    dev_mode = true;
    presenter_ctx.clipboard.components.resize(1);
    ASSERT_TRUE(load(INVERTER));
    EXPECT_EQ(presenter_ctx.clipboard.components.size(), 1u) << "developers keep the clipboard";
}

TEST_F(LevelFlowPlay, AReturnRunsTheSimulationAgainToACycleBelow1000) {
    start();
    ASSERT_TRUE(load(INVERTER));
    place_inverter_solution(model_ctx.schematic, index_of(INVERTER_INPUT), index_of(INVERTER_OUTPUT), 1);
    set_command_setting(ctl_cycle_speed_ms, 4000);  // the player's clock, saved with the circuit
    preorder_from_frontend(model_ctx, presenter_ctx);
    await_build_result(model_ctx);
    // The gate was placed last, so it is at the back of the list. Its index and permanent id are
    // both kept, since a return entry carries the two together.
    const int64_t gate = index_of(model_ctx.schematic.components.back().permanent_id);
    const PermanentId gate_id = model_ctx.schematic.components[size_t(gate)].permanent_id;
    append_level_return_stack(gate, gate_id);
    // A cycle of -1 in an entry means there is no run to repeat.
    EXPECT_EQ(level_return_stack.back().cycle, -1);

    struct ReturnCase {
        int64_t cycle;
        bool reruns;
    };
    // 1000 is the boundary: 500 lies below it and is run again, 1000 itself is not, and -1 has no
    // cycle to go to.
    for (const ReturnCase& c : {ReturnCase{500, true}, ReturnCase{1000, false}, ReturnCase{-1, false}}) {
        SCOPED_TRACE(c.cycle);
        // Reset for each case, so that a 0 afterwards shows that no speed was put aside.
        original_cycle_speed = 0;
        level_return_stack = {{INVERTER, SanitizedFolder{"Default"}, false, c.cycle, gate, gate_id}};
        // Moves to another level first, so that the return really has to bring the inverter back.
        // The stack must survive this load.
        ASSERT_TRUE(load(LATCH, "", false));
        EXPECT_TRUE(is_level_return_stack_available());
        // Returning uses up the entry, so the stack is empty afterwards.
        ASSERT_TRUE(load_level_frontend_return_stack(model_ctx, presenter_ctx));
        EXPECT_EQ(loaded_level, INVERTER);
        EXPECT_FALSE(is_level_return_stack_available());
        EXPECT_TRUE(selected_components.contains(gate));
        ASSERT_TRUE(presenter_ctx.board.selected_component_panel.has_value());
        EXPECT_EQ(*presenter_ctx.board.selected_component_panel,
                  (ComponentPanel{gate, com_not_bit, model_ctx.schematic.components[size_t(gate)].permanent_id}));
        // The simulation has to catch up before its settings and last command are read; otherwise
        // the checks could see the state from before the return.
        wait_for_sim_sync(model_ctx);
        // A rerun goes at full speed and keeps the player's 4000 in original_cycle_speed. Without
        // one, 4000 stays in force and nothing is put aside.
        EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), c.reruns ? FULL_SPEED : 4000);
        EXPECT_EQ(original_cycle_speed, c.reruns ? 4000 : 0);
        EXPECT_EQ(get_sim_last_command() == SimCommand::run, c.reruns);
        if (c.reruns) {
            EXPECT_EQ(get_simulation_setting(sim_target_cycle), 500);
        }
    }
}

TEST_F(LevelFlowPlay, AComponentDeletedMeanwhileIsNotSelectedAgain) {
    start();
    ASSERT_TRUE(load(INVERTER));
    const int64_t input = index_of(INVERTER_INPUT);
    // Three entries that must select nothing: an index far beyond this small board, a valid index
    // whose permanent id belongs to another component, and no component at all. The second shows
    // that the index alone is not enough, as its slot may hold something else by now.
    for (const LevelReturnEntry& entry :
         {LevelReturnEntry{INVERTER, SanitizedFolder{"Default"}, false, -1, 999, PermanentId{1}},
          LevelReturnEntry{INVERTER, SanitizedFolder{"Default"}, false, -1, input, PermanentId{424242}},
          LevelReturnEntry{INVERTER, SanitizedFolder{"Default"}, false, -1, -1, NO_ID}}) {
        level_return_stack = {entry};
        // The level still loads and the call succeeds; only the selection is dropped.
        ASSERT_TRUE(load_level_frontend_return_stack(model_ctx, presenter_ctx));
        EXPECT_TRUE(selected_components.empty());
        EXPECT_FALSE(presenter_ctx.board.selected_component_panel.has_value());
    }
    // The last pass used up the only entry. Returning on an empty stack throws, so callers have to
    // ask is_level_return_stack_available first.
    EXPECT_THROW(load_level_frontend_return_stack(model_ctx, presenter_ctx), IndexError);
}

// Running through the level's tests: each win is seen once, the next test follows, the last completes.
TEST_F(LevelFlowPlay, TheModelStreamRunsThroughTheTestsAndCompletes) {
    start();
    ASSERT_TRUE(load(INVERTER));
    // Three tests have the indices 0 to 2, so the run has to end with current_test at 2.
    campaign.levels.at(INVERTER).tests = 3;
    place_inverter_solution(model_ctx.schematic, index_of(INVERTER_INPUT), index_of(INVERTER_OUTPUT), 1);
    preorder_from_frontend(model_ctx, presenter_ctx);
    await_build_result(model_ctx);
    // Discards what loading sent, so that the count further down covers the completion alone.
    outputs.take_requests();
    // This flag makes a win lead straight on to the next test; the stepping test leaves it unset
    // and stops after the first win.
    model_ctx.is_running = true;
    ASSERT_TRUE(run_fast_cycle(model_ctx));
    ASSERT_TRUE(eventually([&] {
        // Each poll stands for one frame: the stream only moves on when it is updated, while the
        // simulation runs on its own thread.
        update_model_stream(model_ctx, presenter_ctx);
        return is_complete(INVERTER);
    }));
    EXPECT_EQ(model_ctx.current_test, 2);
    EXPECT_FALSE(model_ctx.is_running);
    // The sound belongs to a win that is followed by another test: tests 0 and 1 give one each,
    // the completing test 2 gives none.
    EXPECT_EQ(outputs.take_sounds(), (std::vector<Sound>{snd_trial_complete, snd_trial_complete}));
    // More frames after the end must not report the same win again or send a second request.
    for (int frame = 0; frame < 20; ++frame) update_model_stream(model_ctx, presenter_ctx);
    const std::vector<ServerRequest> requests = outputs.take_requests();
    ASSERT_EQ(requests.size(), 1u) << "completed once";
    EXPECT_EQ(requests[0].validation_info.level_name, INVERTER);
    EXPECT_EQ(requests[0].validation_expected_gate, model_ctx.gate_score);
    EXPECT_TRUE(presenter_ctx.board.popups.dialogue.is_open);
}

// Stepping: the first win marks the test finished; the next win moves on.
TEST_F(LevelFlowPlay, SteppingThroughATestMarksItFinished) {
    start();
    ASSERT_TRUE(load(INVERTER));
    place_inverter_solution(model_ctx.schematic, index_of(INVERTER_INPUT), index_of(INVERTER_OUTPUT), 1);
    preorder_from_frontend(model_ctx, presenter_ctx);
    await_build_result(model_ctx);
    ASSERT_TRUE(run_fast_cycle(model_ctx));
    ASSERT_TRUE(eventually([&] {
        update_model_stream(model_ctx, presenter_ctx);
        return model_ctx.awaiting_next_test;
    }));
    // Further frames see the same win still standing; they must neither move to the next test nor
    // play a sound.
    for (int frame = 0; frame < 20; ++frame) update_model_stream(model_ctx, presenter_ctx);
    EXPECT_EQ(model_ctx.current_test, 0);
    EXPECT_TRUE(outputs.sounds.empty());
}

// The racer's wrong answer, judged by the simulation: the player's parts and the wires go, the level's own stay,
// a new build is asked for and the next question's test is chosen.
TEST_F(LevelFlowPlay, TheRacersWrongAnswerEmptiesTheBoardForTheNextQuestion) {
    start();
    ASSERT_TRUE(load(RACER));
    const Schematic placed = not_gates(2);
    for (size_t i = 1; i < placed.components.size(); ++i) {
        board_add_component(model_ctx.schematic, new_component_like(placed.components[i]));
    }
    // Added last, so this wire is at the back of the list when the test looks for it. A removed
    // wire stays in its place as a tombstone, which keeps that lookup valid.
    board_test::add_plain_wire(model_ctx.schematic, board_test::path_through({{-8, 10}, {8, 10}}));
    preorder_from_frontend(model_ctx, presenter_ctx);
    await_build_result(model_ctx);
    const std::vector<int64_t> gates_before = presenter_ctx.board.racer.gates;
    model_ctx.is_running = true;
    ASSERT_TRUE(run_fast_cycle(model_ctx));
    // The history gets its first entry once the answer has been judged, so it serves as the signal
    // that the stream has handled the result.
    ASSERT_TRUE(eventually([&] {
        update_model_stream(model_ctx, presenter_ctx);
        return !presenter_ctx.board.racer.history.empty();
    }));
    EXPECT_EQ(presenter_ctx.board.racer.history, std::vector<int64_t>{RACER_FAILED});
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_EQ(count_on_board(com_not_bit), 0);
    EXPECT_TRUE(is_tombstone(model_ctx.schematic.wires.back()));
    // The emptied board is not built yet at this point: the update state only asks for it, while
    // the next question's test is already set.
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(get_command_setting(ctl_test), get_test_id(presenter_ctx.board.racer));
    EXPECT_GE(get_command_setting(ctl_test), 6) << "one failed answer in the history";
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_blocked});
    EXPECT_FALSE(is_complete(RACER));
}

}  // namespace
}  // namespace korvella
