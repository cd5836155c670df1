/*
 * Checks the context that the presenter keeps between frames: its starting values, what a new
 * board replaces, how scenes change, and how components are sorted into watch lists. Those lists
 * are collected from the components first and then copied into the board by set_game_scene_cache,
 * together with the IO states. The board is one member of the context, so assigning a new one
 * resets everything inside it and nothing beside it. The remaining tests fix the names of the enum
 * values and the startup line.
 */
#include "presenter/state/presenter_context.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace korvella {
namespace {

TEST(PresenterContext, StartsOnTheMainMenuWithNothingPending) {
    PresenterContext context{};
    EXPECT_EQ(context.scene, Scene::SceneMainMenu);
    EXPECT_EQ(context.main_menu_page, MAIN_MENU_HOME_PAGE);
    EXPECT_EQ(context.update_state, UpdateState{});
    EXPECT_FALSE(is_clipboard_visible(context.clipboard));
    EXPECT_EQ(context.board.placing_component.kind, com_none);
    EXPECT_EQ(context.board.user_action.kind, uak_none);
    EXPECT_TRUE(is_all_hidden(context.board.popups));
    EXPECT_EQ(context.ide_palette, default_editor_palette());
}

// Popups and watch lists belong to the board and disappear with it. The requested update and the
// dirty snapshots sit next to the board in the context, so they outlive the assignment; a field
// that has to survive a load must not be moved into BoardContext.
TEST(PresenterContext, ALoadReplacesTheBoardAndKeepsWhatSurvivesLoads) {
    PresenterContext context{};
    open(context.board.popups.cycle_editor, std::string("100"));
    context.board.value_watch_list = {3, 4};
    context.board.camera_target = CameraTarget{};
    upgrade(context.update_state, UpdateRequest::RequestStatic);
    context.dirty_snapshots = {77};

    // Assigning a default board is the whole reset, with no field cleared by hand.
    context.board = BoardContext{};
    EXPECT_EQ(context.board, BoardContext{});
    EXPECT_TRUE(is_all_hidden(context.board.popups));
    EXPECT_EQ(context.update_state.kind, UpdateStateKind::Static);
    EXPECT_EQ(context.dirty_snapshots, std::vector<int64_t>{77});
}

// The flag reports the call, not a difference: going from the main menu to the main menu still
// raises it. change_scene does not lower it, so the test clears it before the second change.
TEST(ChangeScene, RaisesTheChangedFlagEvenForTheSameScene) {
    PresenterContext context{};
    change_scene(context, Scene::SceneMainMenu);
    EXPECT_TRUE(context.scene_changed);
    context.scene_changed = false;
    change_scene(context, game_scene_of("main"));
    EXPECT_EQ(context.scene, Scene::SceneLevelMap);
    EXPECT_TRUE(context.scene_changed);
    // "main" leads to the level map; another level name, and even an empty one, leads to the
    // board.
    EXPECT_EQ(game_scene_of("logic_gate_racer"), Scene::SceneBoard);
    EXPECT_EQ(game_scene_of(""), Scene::SceneBoard);
}

TEST(WatchListOf, EveryKindHasOneListOrNone) {
    // These 25 kinds share the value list. com_probe_wire_asm is left out although its bit and
    // word siblings are here, because it has a list of its own.
    const std::set<ComponentKind> value_kinds{
        com_delay_line_bit,    com_register_bit,          com_counter,
        com_register_word,     com_constant,              com_register_word_config,
        com_delay_line_word,   com_cc_level_output,       com_level_input_word,
        com_level_input_switched, com_level_output_word,  com_level_output_switched,
        com_level_output_counter, com_custom,             com_cc_input,
        com_cc_output,         com_probe_memory_bit,      com_probe_memory_word,
        com_probe_wire_bit,    com_probe_wire_word,       com_static_value,
        com_static_indexer,    com_cc_level_input,        com_static_indexer_config,
        com_delay_line_word_config,
    };
    // Runs through all 256 values of a byte, so values that name no kind are covered too and must
    // give None. A new kind that should be watched fails here until it is added to the
    // expectation.
    for (int value = 0; value < 256; ++value) {
        ComponentKind kind = static_cast<ComponentKind>(value);
        SCOPED_TRACE(to_text(kind));
        WatchList expected = value_kinds.contains(kind)         ? WatchList::Value
                             : kind == com_probe_wire_asm     ? WatchList::AssemblyProbe
                             : kind == com_screen             ? WatchList::Screen
                             : kind == com_segment_display    ? WatchList::SegmentDisplay
                             : kind == com_keyboard           ? WatchList::Keyboard
                                                              : WatchList::None;
        EXPECT_EQ(watch_list_of(kind), expected);
    }
}

// A list stores the positions of components in the vector. The register word at 2 and the custom
// component at 6 give {2, 6}, the assembly probe gives {1}, the screen {4} and the keyboard {5}.
// The default component at 0 and the AND gate at 3 appear nowhere.
TEST(SetGameSceneCache, CopiesTheListsAndEmptiesTheViewLabels) {
    std::vector<Component> components(7);
    components[1].kind = com_probe_wire_asm;
    components[2].kind = com_register_word;
    components[3].kind = com_and_bit;
    components[4].kind = com_screen;
    components[5].kind = com_keyboard;
    components[6].kind = com_custom;
    WatchLists lists = collect_watch_lists(components);
    EXPECT_EQ(lists, (WatchLists{{2, 6}, {1}, {4}, {}, {5}}));
    // With nothing to watch, all five lists stay empty.
    EXPECT_EQ(collect_watch_lists({Component{}, Component{.kind = com_and_bit}}), WatchLists{});

    IoStates io_states{{{2, bits(8), "Input 1"}}, {}, {{6, bits(16), "Register"}}};
    BoardContext board{};
    // A leftover buffer from an earlier scene. It has to be there first, or the check for an empty
    // list would pass without the call doing anything.
    board.io_input_buffers = {make_text_buffer<IO_INPUT_BUFFER_BYTES>("stale")};
    set_game_scene_cache(board, io_states, lists);
    EXPECT_EQ(board.io_states, io_states);
    EXPECT_TRUE(board.io_input_buffers.empty());
    EXPECT_EQ(board.value_watch_list, (std::vector<int64_t>{2, 6}));
    EXPECT_EQ(board.assembly_probe_watch_list, std::vector<int64_t>{1});
    EXPECT_EQ(board.screen_watch_list, std::vector<int64_t>{4});
    EXPECT_TRUE(board.segment_display_watch_list.empty());
    EXPECT_EQ(board.keyboard_watch_list, std::vector<int64_t>{5});
    // Would fail if the lists were moved into the board instead of copied.
    EXPECT_EQ(lists.value_watch_list, (std::vector<int64_t>{2, 6}));  // the caller keeps its own
}

// A value outside an enum gives an empty text and no error. The casts use the first number after
// the last value: 3 for scenes and menu nodes, 7 for panels.
TEST(ContextNames, EveryValueAndNothingOutside) {
    EXPECT_EQ(to_text(Scene::SceneMainMenu), "SceneMainMenu");
    EXPECT_EQ(to_text(Scene::SceneBoard), "SceneBoard");
    EXPECT_EQ(to_text(Scene::SceneLevelMap), "SceneLevelMap");
    EXPECT_EQ(to_text(static_cast<Scene>(3)), "");
    const char* panels[] = {"RacerQuestion",  "CrudeAwakeningGuidance", "NandGateGuidance",
                            "CircularDependencyGuidance", "FoundryPreview", "UserDefinedLevelUi",
                            "UserDefinedSolutionUi"};
    // Ties each number from 0 to 6 to its name, so reordering the panel kinds breaks the test.
    for (uint8_t value = 0; value < 7; ++value) {
        EXPECT_EQ(to_text(static_cast<BottomPanelLevelKind>(value)), panels[value]);
    }
    EXPECT_EQ(to_text(static_cast<BottomPanelLevelKind>(7)), "");
    EXPECT_EQ(to_text(ComponentMenuNodeKind::not_custom), "not_custom");
    EXPECT_EQ(to_text(ComponentMenuNodeKind::custom), "custom");
    EXPECT_EQ(to_text(ComponentMenuNodeKind::folder), "folder");
    EXPECT_EQ(to_text(static_cast<ComponentMenuNodeKind>(3)), "");
}

// The version is written out here, so a new version number has to be changed in both expectations.
// The logged line is the same text with a newline added.
TEST(StartupLine, TheProductAndTheBuildsVersion) {
    EXPECT_EQ(startup_line(), "Korvella 0.1.0");
    // Capturing has to start before the call, since output printed earlier is not collected.
    testing::internal::CaptureStdout();
    log_startup_line();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Korvella 0.1.0\n");
}

}  // namespace
}  // namespace korvella
