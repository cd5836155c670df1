/*
 * Switches scenes, sorts a board's components into the watch lists that tell the running
 * simulation which shown values to refresh, and supplies a few display texts. Sorting goes from a
 * component's kind through a table built at compile time to one list per category, and the
 * finished lists are then copied into the board's cache together with the input and output
 * entries. The lists hold positions in the component vector, so they must be collected again
 * whenever that vector's order changes.
 */
#include "presenter/state/presenter_context.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/globals.hpp"
#include "model/store/saver.hpp"

namespace korvella {

const std::string_view PRODUCT_VERSION = KORVELLA_VERSION;

namespace {

// The kinds whose shown value follows the running simulation.
constexpr std::array<ComponentKind, 25> VALUE_WATCHED_KINDS{
    com_delay_line_bit,   com_register_bit,          com_counter,          com_register_word,
    com_constant,         com_register_word_config,  com_delay_line_word,  com_cc_level_output,
    com_level_input_word, com_level_input_switched,  com_level_output_word, com_level_output_switched,
    com_level_output_counter, com_custom,            com_cc_input,         com_cc_output,
    com_probe_memory_bit, com_probe_memory_word,     com_probe_wire_bit,   com_probe_wire_word,
    com_static_value,     com_static_indexer,        com_cc_level_input,   com_static_indexer_config,
    com_delay_line_word_config,
};

// Indexed directly by kind. Kinds not named below stay None, and an index past the table would
// stop compilation because the lambda runs in a constant expression.
constexpr std::array<WatchList, COMPONENT_KIND_COUNT> WATCH_LIST_BY_KIND = [] {
    std::array<WatchList, COMPONENT_KIND_COUNT> table{};
    table.fill(WatchList::None);
    // The array's declared length must equal the number of kinds listed: a surplus slot would hold
    // the zero-valued kind and mark that as Value too.
    for (ComponentKind kind : VALUE_WATCHED_KINDS) table[kind] = WatchList::Value;
    table[com_probe_wire_asm] = WatchList::AssemblyProbe;
    table[com_screen] = WatchList::Screen;
    table[com_segment_display] = WatchList::SegmentDisplay;
    table[com_keyboard] = WatchList::Keyboard;
    return table;
}();

// The pointer refers into the caller's lists and is null for None, so callers must test it before
// use.
std::vector<int64_t>* list_of(WatchLists& lists, WatchList list) {
    switch (list) {
    case WatchList::None: return nullptr;
    case WatchList::Value: return &lists.value_watch_list;
    case WatchList::AssemblyProbe: return &lists.assembly_probe_watch_list;
    case WatchList::Screen: return &lists.screen_watch_list;
    case WatchList::SegmentDisplay: return &lists.segment_display_watch_list;
    case WatchList::Keyboard: return &lists.keyboard_watch_list;
    }
    return nullptr;
}

}  // namespace

// A scene change leaves the board: the circuit's saves land before the next scene reads the save folders.
void change_scene(PresenterContext& context, Scene scene) {
    wait_for_saves();
    context.scene = scene;
    context.scene_changed = true;
}

Scene game_scene_of(std::string_view level_id) {
    return level_id == LEVEL_MAP_LEVEL_ID ? Scene::SceneLevelMap : Scene::SceneBoard;
}

WatchList watch_list_of(ComponentKind kind) {
    // The bound is checked before the lookup, so a kind at or past the count yields None instead
    // of reading outside the table.
    return kind < COMPONENT_KIND_COUNT ? WATCH_LIST_BY_KIND[kind] : WatchList::None;
}

WatchLists collect_watch_lists(const std::vector<Component>& components) {
    WatchLists lists{};
    for (size_t index = 0; index < components.size(); ++index) {
        // Kinds com_counter, com_screen, com_counter give a value list of 0, 2 and a screen list
        // of 1.
        std::vector<int64_t>* list = list_of(lists, watch_list_of(components[index].kind));
        if (list) list->push_back(static_cast<int64_t>(index));
    }
    return lists;
}

void set_game_scene_cache(BoardContext& board, const IoStates& io_states, const WatchLists& watch_lists) {
    board.io_states = io_states;
    // The typed texts are matched to inputs by position, so a reordered board could show an old
    // text beside another input.
    board.io_input_buffers.clear();
    board.value_watch_list = watch_lists.value_watch_list;
    board.assembly_probe_watch_list = watch_lists.assembly_probe_watch_list;
    board.screen_watch_list = watch_lists.screen_watch_list;
    board.segment_display_watch_list = watch_lists.segment_display_watch_list;
    board.keyboard_watch_list = watch_lists.keyboard_watch_list;
}

std::string shown_paste_refusal(const PresenterContext& context) {
    const std::optional<PasteRefusalNote>& note = context.board.paste_refusal;
    const ClipboardCache& clipboard = context.clipboard;
    if (!note || !is_clipboard_visible(clipboard)) return "";
    // The note is only hidden here, not cleared: moving the preview back to the same offset and
    // rotation shows the text again.
    if (clipboard.offset != note->offset || clipboard.rotation != note->rotation) return "";
    return note->text;
}

std::string to_text(Scene scene) {
    static constexpr std::array<const char*, 3> NAMES{"SceneMainMenu", "SceneBoard", "SceneLevelMap"};
    // The enumerator's value is the index, so the names must keep the order of the enumeration.
    return enum_text(NAMES, static_cast<size_t>(scene));
}

std::string to_text(BottomPanelLevelKind kind) {
    static constexpr std::array<const char*, 7> NAMES{
        "RacerQuestion",     "CrudeAwakeningGuidance", "NandGateGuidance",      "CircularDependencyGuidance",
        "FoundryPreview",    "UserDefinedLevelUi",     "UserDefinedSolutionUi",
    };
    return enum_text(NAMES, static_cast<size_t>(kind));
}

std::string startup_line() { return std::string(PRODUCT_NAME) + " " + std::string(PRODUCT_VERSION); }

void log_startup_line() { log(startup_line()); }

}  // namespace korvella
