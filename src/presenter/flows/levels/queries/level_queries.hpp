// level_queries: what the board's panels, popups and menus ask about levels:
// the special levels by name, the dialogue after a level, what a level unlocks
// and which level follows, which scores it shows and their values, which
// buttons and readouts the board screen offers, and a level's UI elements.
// Reads `campaign`, `level_progress` and the presenter context; changes
// nothing. A level id that the campaign lacks is the caller's mistake: a
// KeyError, except where a query says otherwise. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/level_types.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The special levels the presenter tests by name; the text of a value is its level id.
using LevelName = BuiltinLevelId;

inline constexpr std::array<std::string_view, 3> RACER_LEVELS = {"binary_racer", "negative_numbers", "hex_racer"};
// No switching of schematics from the menu bar, and no foundry or sandbox button.
inline constexpr std::array<std::string_view, 8> NO_SCHEMATIC_LEVELS = {
    "introduction", "nand_gate",        "binary_racer",         "negative_numbers",
    "hex_racer",    "logic_gate_racer", "preview_architecture", "preview_foundry"};
// No cycle readout in the cycle-information panel.
inline constexpr std::array<std::string_view, 5> NO_CYCLE_LEVELS = {"introduction", "nand_gate", "binary_racer",
                                                                    "negative_numbers", "hex_racer"};
// A bottom panel with a built-in body, so they count as having level UI elements.
inline constexpr std::array<std::string_view, 4> SPECIAL_WIN_CONDITION_LEVELS = {"introduction", "nand_gate",
                                                                                 "dependency", "foundry"};

// A recorded score that is missing shows as this.
inline constexpr int64_t MISSING_SCORE_SHOWN = 10000;

enum LevelScoreType : uint8_t {
    lst_none = 0,
    lst_component = 1,     // gate, delay and score
    lst_architecture = 2,  // gate, delay, cycle, time and score
    lst_programming = 3,   // the same five, for instruction-set test levels
};

// -1 for a value not shown.
struct DisplayedLevelScores {
    int64_t gate = -1;
    int64_t delay = -1;
    int64_t cycle = -1;
    int64_t time = -1;  // delay × cycle, the largest 64-bit value when that overflows
    int64_t score = -1;
    bool operator==(const DisplayedLevelScores&) const = default;
};

// The instruction modes the built-in 8-bit machine's explainer offers besides copying between registers.
struct InstructionModes {
    bool alu = false;
    bool immediate = false;
    bool condition = false;
    bool operator==(const InstructionModes&) const = default;
};

// Level identity and dialogues.
bool is_level(LevelName name, std::string_view level_id);  // exact, letter case included
bool is_in_level_list(std::string_view level_id, std::span<const std::string_view> list);
const Level& get_campaign_level(const std::string& level_id);
bool is_level_complete_on_load(const std::string& level_id);  // false for a level the campaign lacks
// The level's own list; once a racer level is complete while its trial is shown, the level reached instead.
std::vector<DialogueEntry> get_level_post_mortem_dialogues(const PresenterContext& presenter_ctx,
                                                           const std::string& level_id);

// Unlocks and the level that follows, as stored.
std::vector<ComponentKind> get_level_unlockable_components(const std::string& level_id);
std::vector<std::string> get_level_unlockable_pages(const std::string& level_id);
std::vector<std::string> get_level_unlockable_specials(const std::string& level_id);
std::string get_level_next(const std::string& level_id);

// Scores. level_score_types answers lst_none for a level the campaign lacks.
bool is_score_available(const std::string& level_id);
LevelScoreType level_score_types(const std::string& level_id);
DisplayedLevelScores get_displayed_level_scores(const std::string& level_id);

// Buttons, readouts and tools of the board screen; the first two and is_tools_allowed ask about the loaded
// level.
bool is_button_foundry_available();
bool is_button_sandbox_available();
bool is_button_solution_available(const std::string& level_id);
std::optional<InstructionModes> is_button_instruction_available(std::string_view level_id);
bool is_state_fps_available(std::string_view level_id);        // never
bool is_state_mouse_pos_available(std::string_view level_id);  // never
bool is_state_sim_speed_available(const std::string& level_id);
bool is_tools_allowed();

// Level UI.
bool has_level_ui_elements(const std::string& level_id);
std::vector<UiElement> get_solution_ui_elements(const std::string& level_id);

}  // namespace korvella
