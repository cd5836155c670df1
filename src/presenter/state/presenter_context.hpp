// presenter_context: the presenter's memory between frames, in one record owned by the entry point for the
// whole run and handed by reference to the scene builders, input handlers, level flow and update passes.
// Three tiers: the scene at its head; `board`, everything of the loaded board, replaced by a fresh value on
// every load; and what survives loads (per-level program memory, the clipboard, the pending update state,
// GUI measurements, main-menu and hub state). Also the scene switch, the game-scene cache that the level
// flow refreshes after each ordering, and the start-up line. No GL and no GUI context. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/board_journal.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/random.hpp"
#include "model/core/sizes.hpp"
#include "model/networking/hub_list.hpp"
#include "model/networking/networking.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/setting_keys.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/clipboard.hpp"
#include "presenter/state/console_state.hpp"
#include "presenter/state/logic_gate_racer.hpp"
#include "presenter/state/menu_tree.hpp"
#include "presenter/state/popups.hpp"
#include "presenter/state/update_state.hpp"
#include "presenter/state/user_action.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr std::string_view PRODUCT_NAME = "Korvella";
// The build's version (the project version in CMake), shown at start-up and on the main menu.
extern const std::string_view PRODUCT_VERSION;

// The level whose scene is the campaign's level map.
inline constexpr std::string_view LEVEL_MAP_LEVEL_ID = "main";

enum class Scene : uint8_t {
    SceneMainMenu = 0,
    SceneBoard = 1,  // a level, the sandbox or a loaded schematic
    SceneLevelMap = 2,
};

// Pages of the main menu.
inline constexpr uint8_t MAIN_MENU_HOME_PAGE = 0;
inline constexpr uint8_t MAIN_MENU_HUB_PAGE = 1;
inline constexpr uint8_t MAIN_MENU_OPTIONS_PAGE = 2;
inline constexpr uint8_t MAIN_MENU_CREDITS_PAGE = 3;

// The level-specific body of the bottom panel, chosen when the level is loaded.
enum class BottomPanelLevelKind : uint8_t {
    RacerQuestion = 0,
    CrudeAwakeningGuidance = 1,
    NandGateGuidance = 2,
    CircularDependencyGuidance = 3,
    FoundryPreview = 4,
    UserDefinedLevelUi = 5,
    UserDefinedSolutionUi = 6,
};

// A racer level's number quiz: the question asked now, the one after it and how the last trial ended.
struct RacerTrial {
    int64_t stage = 0;       // 0 is the introduction; the level reached is stage + 1
    int64_t step = 0;        // the question's index within its stage
    int64_t next_stage = 0;  // negative once the question asked is the last one
    int64_t next_step = 0;
    std::vector<uint8_t> recent_values{};  // oldest first, at most four
    uint8_t value = 0;
    uint8_t answer = 0;     // the bits the player is entering
    double deadline = 0.0;  // Unix seconds
    bool show_answer_value = false;
    bool is_running = false;
    std::string message{};    // why the last trial was lost
    uint8_t last_answer = 0;  // the bits of the last answer, right or wrong, kept when the entry is cleared
    bool operator==(const RacerTrial&) const = default;
};

// The raw-text editor of a level-defined UI (developer mode): the file it edits and its text once opened.
struct LevelUiSourceEditor {
    std::string source_path{};
    std::string source_buffer{};  // empty until the editor is opened
    bool operator==(const LevelUiSourceEditor&) const = default;
};

// The NAND gate lesson's answer row: four cells, uncovered one by one and flipped between 0 and 1.
struct NandGateProgress {
    bool try_again = false;
    uint8_t revealed = 0;  // bit c: the cell of column c is uncovered
    uint8_t answer = 0;    // bit c: the player's output for column c
    bool operator==(const NandGateProgress&) const = default;
};

// The circular-dependency lesson: which of its two checks is shown and when a check last failed.
struct CircularDependencyProgress {
    uint8_t stage = 0;  // 0: the first check; raised when it passes
    bool has_failed = false;
    int64_t failed_second = 0;  // Unix time in whole seconds of the last failed check
    bool operator==(const CircularDependencyProgress&) const = default;
};

struct BottomPanelLevel {
    BottomPanelLevelKind kind = BottomPanelLevelKind::RacerQuestion;
    RacerTrial racer_question{};                       // RacerQuestion
    NandGateProgress nand_gate{};                      // NandGateGuidance
    CircularDependencyProgress circular_dependency{};  // CircularDependencyGuidance
    bool foundry = false;                              // FoundryPreview: the component editor is open
    int64_t user_defined_solution_ui = 0;    // UserDefinedSolutionUi: the page shown, hint 0 up; below 0 the solution
    LevelUiSourceEditor ui_source_editor{};  // UserDefinedLevelUi, UserDefinedSolutionUi
    bool operator==(const BottomPanelLevel&) const = default;
};

// Text buffer capacities of the description panel's rows, bytes with the closing NUL.
inline constexpr size_t LABEL_BUFFER_BYTES = 100;
inline constexpr size_t SETTING_BUFFER_BYTES = 512;

// The foundry's paint colours (red, green, blue, alpha). A design cell keeps index + 1 in its high half; 0 there
// is unpainted.
inline constexpr std::array<std::array<float, 4>, 9> CUSTOM_COMPONENT_COLORS = {{
    {0.12f, 0.65f, 0.68f, 1.0f},
    {0.86f, 0.89f, 0.27f, 1.0f},
    {0.59f, 0.89f, 0.27f, 1.0f},
    {0.27f, 0.89f, 0.59f, 1.0f},
    {0.27f, 0.89f, 0.89f, 1.0f},
    {0.36f, 0.36f, 0.92f, 1.0f},
    {0.59f, 0.27f, 0.89f, 1.0f},
    {0.89f, 0.27f, 0.79f, 1.0f},
    {0.89f, 0.43f, 0.31f, 1.0f},
}};

// A rectangle of design cells being painted in the foundry editor: the corner where the press began and the
// one under the mouse. It belongs to the custom component it was begun on.
struct FoundryDragRect {
    int64_t custom_id = 0;
    uint8_t color_code = 0;
    Point anchor{};   // design cell, 0 to 31 on both axes
    Point current{};  // likewise
    bool operator==(const FoundryDragRect&) const = default;
};

// What the component description panel shows of the selected component; its other fields start empty.
// The permanent id tells the component apart from another of the same kind that later takes its index.
// The rows' buffers are made on first use and keep the player's typing until another component is selected.
struct ComponentPanel {
    int64_t index = 0;  // in the board's component list
    ComponentKind kind = com_none;
    PermanentId permanent_id{};
    std::optional<TextBuffer<LABEL_BUFFER_BYTES>> label_buffer{};      // the label rows
    std::optional<TextBuffer<SETTING_BUFFER_BYTES>> setting_buffer{};  // the text-setting rows
    std::vector<char> input_buffer{};  // the one numeric row; empty until made, emptied to be made again
    bool operator==(const ComponentPanel&) const = default;
};

// One entry of the level input/output view: a board component, its size and its display name.
struct IoState {
    int64_t index = 0;  // in the schematic's component list
    Bits size{};
    std::string name{};
    bool operator==(const IoState&) const = default;
};

// The text field of a wide level input in the inputs/outputs view.
inline constexpr size_t IO_INPUT_BUFFER_BYTES = 28;
using IoInputBuffer = TextBuffer<IO_INPUT_BUFFER_BYTES>;

struct IoStates {
    std::vector<IoState> inputs{};
    std::vector<IoState> outputs{};
    std::vector<IoState> memories{};
    bool operator==(const IoStates&) const = default;
};

// Which list of the game-scene cache a component kind belongs to: only these components' shown values can
// change while the simulation runs, so the stream pass refreshes only them.
enum class WatchList : uint8_t { None, Value, AssemblyProbe, Screen, SegmentDisplay, Keyboard };

// Component indexes, in board order.
struct WatchLists {
    std::vector<int64_t> value_watch_list{};
    std::vector<int64_t> assembly_probe_watch_list{};
    std::vector<int64_t> screen_watch_list{};
    std::vector<int64_t> segment_display_watch_list{};
    std::vector<int64_t> keyboard_watch_list{};
    bool operator==(const WatchLists&) const = default;
};

// The groups below hold what their readers need; each grows with the code that reads it.

// The toolbar's editing tools; the first is the tool of its bit-size button.
enum ToolbarTool : uint8_t {
    tool_bit_size = 0,
    tool_wire_comment = 1,
    tool_delete = 2,
    tool_multi_select = 3,
};

// The colour new wires get: 0 the default, 1 to 10 a palette colour, DEVELOPER_WIRE_COLOR in developer mode.
inline constexpr uint8_t DEVELOPER_WIRE_COLOR = 255;
// A memory view's component id when no view is hovered or scrolled.
inline constexpr int64_t NO_BUFFER_VIEW = -1;

// The per-frame board input, wire updates and drawing, the idle input state, the word-size editor, the toolbar.
struct BoardInput {
    std::optional<ToolbarTool> selected_tool{};  // none: no tool is switched on
    uint8_t selected_wire_color = 0;
    BoardMouse mouse_sampled{};  // taken from the GUI in this frame
    BoardMouse mouse{};          // the sample of the frame before: what the actions of this frame see
    // A shortcut acts once per press: the one held in this frame, and the one held in the frame before.
    std::optional<SettingKey> shortcut_held{};
    std::optional<SettingKey> shortcut_held_last_frame{};
    int64_t hovered_buffer_id = NO_BUFFER_VIEW;   // the memory view whose scroll bar is under the mouse
    int64_t scrolled_buffer_id = NO_BUFFER_VIEW;  // the memory view whose scroll bar is being dragged
    ComponentMenuKey held_menu_key{};             // the menu entry placing_component came from
    bool keyboard_recording_last_frame = false;   // recording_keyboard as the frame began
    bool operator==(const BoardInput&) const = default;
};

// The per-frame marks of the board's widgets: constant values and component buttons.
struct WidgetInput {
    CycledAction<StaticValueRef> static_value_mark{};
    CycledAction<ComponentButton> button_mark{};
    bool operator==(const WidgetInput&) const = default;
};

// Loading a level from the level return stack.
struct BoardReturn {
    bool operator==(const BoardReturn&) const = default;
};

// What the hover hint shows and points at.
struct HoverHint {
    std::optional<HintObject> shown{};
    std::optional<HintObject> hovered{};   // under the mouse
    std::optional<HintObject> previous{};  // hovered in the frame before
    double changed_time = 0.0;             // when the hovered object last changed, Unix seconds
    bool operator==(const HoverHint&) const = default;
};

// A message of the game scene that shows for a while: a text (kind 0) or a 64-bit value (kind 1).
struct TimedSlot {
    double time = 0.0;
    uint8_t kind = 0;
    std::string text{};  // kind 0
    int64_t value = 0;   // kind 1
    bool operator==(const TimedSlot&) const = default;
};

// What the board's components add to the component menu's counts, kept up to date from the board's journal so
// that a recount after an edit reads only the components the edit named. A cache, left out of comparisons.
struct BoardUnits {
    JournalCursor journal{};
    uint64_t prototypes = 0;                                   // the custom prototypes' version counted with
    std::vector<std::pair<ComponentKind, int64_t>> counted{};  // by index: the kind and custom id counted
    std::map<ComponentKind, int64_t> units{};                  // by kind, summed without the budgets' caps
    bool operator==(const BoardUnits&) const { return true; }
};

// The board's ghosts by index, kept up to date from the board's journal for the static errors. A cache, left
// out of comparisons.
struct BoardGhosts {
    JournalCursor journal{};
    size_t components = 0;  // the board's length when last read
    std::set<int64_t> ghosts{};
    bool operator==(const BoardGhosts&) const { return true; }
};

// The component menu, the picker's paths into it and the hotkey sequence being typed. A path is a list of
// indices: the first into the menu's roots, each further one into the folder reached.
struct ComponentMenuState {
    ComponentMenu menu{};                                    // replaced whole by each rebuild
    std::vector<size_t> menu_hovered_path{};                 // the entry under the mouse in the last picker build
    std::vector<size_t> menu_hovered_path_next{};            // the same while the picker is being built
    std::vector<size_t> menu_open_path{};                    // the open folders
    std::optional<std::vector<int64_t>> menu_hotkey_path{};  // character codes typed; absent when not typing
    bool menu_hotkey_assigned = false;                       // a hotkey was assigned or removed this frame
    ComponentMenuKey menu_drag{};  // the entry a press on the picker is under way from; kind com_none when none
    BoardUnits board_units{};
    bool operator==(const ComponentMenuState&) const = default;
};

// The probe and watcher link actions and the program editor's watcher list.
struct WatcherLinkState {
    LinkPath link_path{};
    std::optional<WatcheeId> pending_link{};  // a link the program editor asked for; the idle board starts it
    bool operator==(const WatcherLinkState&) const = default;
};

// A level's opening dialogue, the dialogue popups and level completion.
struct DialogueState {
    bool level_complete = false;  // read by the statistics page
    bool operator==(const DialogueState&) const = default;
};

// Why the last paste was refused, told while the preview stays where and as it was refused.
struct PasteRefusalNote {
    std::string text{};
    Point offset{};
    uint8_t rotation = 0;
    bool operator==(const PasteRefusalNote&) const = default;
};

// Everything of the loaded board. Every load builds a fresh value and moves it over the old one: nothing of
// the previous board's input, popups, menus, hints or caches survives.
struct BoardContext {
    BoardInput board_input{};
    Component placing_component{};  // follows the mouse until placed; com_none when nothing is being placed
    WidgetInput widget_input{};
    bool show_delay = false;
    BoardPopups popups{};
    BoardReturn board_return{};
    BottomPanelLevel bottom_panel_level{};
    LogicGateRacer racer{};
    Point cursor_point{};
    std::optional<uint8_t> cursor_request{};  // the mouse cursor the idle board asks for: 0 size, 1 comment, 2 delete
    bool recording_keyboard = false;          // a keyboard component is recording keys
    uint8_t widget_press_flag = 0;
    UserAction user_action{};
    HoverHint hover{};
    // The hint box's text: the one shown this frame, and the one hovered widgets assign during it, which the
    // board screen and the level map move into `hover_text` at the frame's end.
    std::string hover_text{};
    std::string next_hover_text{};
    std::optional<PasteRefusalNote> paste_refusal{};
    std::optional<DarkOverlayFade> dark_overlay_fade{};
    std::optional<CameraTarget> camera_target{};
    std::array<TimedSlot, 3> timed_slots{};
    ComponentMenuState component_menu{};
    WatcherLinkState watcher_link{};
    DialogueState dialogue{};
    std::optional<ComponentPanel> selected_component_panel{};
    std::optional<FoundryDragRect> drag_rect{};  // a painting gesture of the foundry editor under way
    std::string hub_description{};  // the downloaded hub schematic's description, shown by a preview's dialogue
    // The game-scene cache, refreshed after every ordering of the circuit.
    IoStates io_states{};
    std::vector<IoInputBuffer> io_input_buffers{};  // the typed texts of the wide inputs, in drawn order
    std::vector<int64_t> value_watch_list{};
    std::vector<int64_t> assembly_probe_watch_list{};
    std::vector<int64_t> screen_watch_list{};
    std::vector<int64_t> segment_display_watch_list{};
    std::vector<int64_t> keyboard_watch_list{};
    BoardGhosts ghosts{};
    bool operator==(const BoardContext&) const = default;
};

// The program editor's file of a level, kept across loads.
struct ProgramMemory {
    double state = 0.0;
    AsmRelativePath path{};
    bool operator==(const ProgramMemory&) const = default;
};

// Breakpoint lines (from 1) of each program file, by its path below the program root; a file without an entry
// has none.
using BreakpointTable = std::map<AsmRelativePath, std::vector<int64_t>>;

// The program editor's main table and program loader.
struct ProgramEditorTable {
    bool operator==(const ProgramEditorTable&) const = default;
};

// The home page's buttons under the mouse, as sets of shown-button indices (bit i: button i).
struct HomeHoverState {
    uint16_t previous = 0;  // in the last home page frame
    uint16_t current = 0;   // in this frame, while the buttons are built
    bool operator==(const HomeHoverState&) const = default;
};

// The home page's buttons and the options page's reset confirmation.
struct MainMenuHome {
    HomeHoverState hover_state{};  // kept while other pages are shown
    bool operator==(const MainMenuHome&) const = default;
};

// The main menu's frame flags.
struct MainMenuFlags {
    bool main_menu_console_open = false;  // the home page shows the console
    bool quit_requested = false;          // the frame loop ends after the current frame
    bool operator==(const MainMenuFlags&) const = default;
};

// Destroyed after the frame loop has ended, fields in reverse order.
struct PresenterContext {
    Scene scene = Scene::SceneMainMenu;
    uint8_t main_menu_page = MAIN_MENU_HOME_PAGE;
    BoardContext board{};
    std::map<std::string, ProgramMemory> program_memory_by_level{};  // by level id
    ProgramEditorTable program_editor_table{};
    BreakpointTable breakpoints{};        // stored by the program editor whenever its breakpoints change
    Vector2 window_size{};                // the display size, stored by the scene's builder each frame
    double ui_scale = 1.0;                // likewise, for popups built outside the scene's call tree
    bool bottom_panel_collapsed = false;  // only the bottom panel's toggle shows; kept across loads
    ClipboardCache clipboard{};
    std::array<char, 13> level_search{};  // the level map's search text, zero-terminated; kept across visits
    UpdateState update_state{};
    std::vector<int64_t> dirty_snapshots{};  // ids whose preview image must be rendered again
    bool ram_size_warning = false;           // the last completion held too much memory to be validated
    MainMenuHome main_menu_home{};
    ConsoleState console{};
    MainMenuFlags main_menu_flags{};
    bool scene_changed = false;  // the level map rebuilds its background and labels once
    double run_time = 0.0;       // seconds the simulation has run without a halt
    EditorPalette ide_palette = default_editor_palette();
    HubState hub{};
    // Where the presenter reads time and chance; tests put their own.
    SecondsClock now = wall_clock_seconds;
    RandomInt random_int = korvella::random_int;
};

// Scenes.
void change_scene(PresenterContext& context, Scene scene);  // raises scene_changed even for the same scene
// The game scene that shows a level: the level map for "main", the board for any other.
Scene game_scene_of(std::string_view level_id);

// The game-scene cache.
WatchList watch_list_of(ComponentKind kind);
WatchLists collect_watch_lists(const std::vector<Component>& components);
// Copies the lists in (the caller keeps its own) and empties the inputs view's typed texts.
void set_game_scene_cache(BoardContext& board, const IoStates& io_states, const WatchLists& watch_lists);

// The refused paste's reason while the preview stays where and as it was refused; "" otherwise.
std::string shown_paste_refusal(const PresenterContext& context);

// Names; a value outside the enumeration gives "".
std::string to_text(Scene scene);
std::string to_text(BottomPanelLevelKind kind);

// "Korvella" and the version, joined by a blank; written once when the presenter starts.
std::string startup_line();
void log_startup_line();

}  // namespace korvella
