/*
 * Answers read-only questions by combining the level's campaign record, its progress entry and the
 * presenter's panel state. Most lookups go through get_campaign_level, which throws for an unknown
 * id, while progress is looked up as a pointer that may be null. The score queries build on each
 * other: is_score_available decides whether scores are open at all, level_score_types picks the
 * set of values for the level's kind, and get_displayed_level_scores fills them in.
 */
#include "presenter/flows/levels/queries/level_queries.hpp"

#include <algorithm>
#include <limits>

#include "model/board/scores.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/translations.hpp"
#include "model/simulation/worker/build_requests.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_REACHED_LEVEL{3133737319690622142, "Good job, you reached level {current_level}."};
const TranslatableText TEXT_REACHED_HEX_LEVEL{3133787016829502381, "Good job, you reached level {current_level}."};
const TranslatableText TEXT_BINARY_RECAP{3133725272818268849,
                                         "[b]RECAP[/b]\n"
                                         "\n"
                                         "Hopefully you noticed:\n"
                                         "1. There is exactly 1 way to write each number in binary.\n"
                                         "2. The value of each digit is always double of the previous digit."};
const TranslatableText TEXT_KEY_TAKEAWAYS{
    3133797450409600317,
    "[b]KEY TAKEAWAYS[/b]\n"
    "\n"
    "1. To go between the negative and positive, you flip all the bits and add[nbsp]1.\n"
    "2. If the highest bit is [T], the value is always negative.\n"
    "3. The byte adder you built also works with signed numbers.\n"
    "4. There is still only 1 way to write each number."};

// The level's progress entry, or nothing.
const LevelProgress* find_progress(const std::string& level_id) {
    auto found = level_progress.find(level_id);
    return found == level_progress.end() ? nullptr : &found->second;
}

std::vector<DialogueEntry> racer_post_mortem(const std::string& level_id, const RacerTrial& trial) {
    // The stage counts from zero and the text from one: stage 4 reads as level 5. The addition is
    // checked for overflow.
    const std::vector<Placeholder> reached = {{"current_level", std::to_string(checked_add<int64_t>(trial.stage, 1))}};
    if (is_level(bl_hex_racer, level_id)) return {{dia_mentor_left, translate(TEXT_REACHED_HEX_LEVEL, reached)}};
    // Any level other than the binary racer gets the signed-number takeaways here; the hex racer
    // has already returned with a single page and no recap.
    const TranslatableText& recap = is_level(bl_binary_racer, level_id) ? TEXT_BINARY_RECAP : TEXT_KEY_TAKEAWAYS;
    return {{dia_mentor_left, translate(TEXT_REACHED_LEVEL, reached)}, {dia_info_left, translate(recap)}};
}

// A missing record is shown as a score no solution reaches.
int64_t shown_score(int64_t recorded) { return recorded < 0 ? MISSING_SCORE_SHOWN : recorded; }

// The builtin reports overflow by returning true. Clamping to the largest value suits only factors
// that are not negative, which holds for the caller because both come from shown_score.
int64_t saturating_product(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::numeric_limits<int64_t>::max();
    return product;
}

// Offered outside the levels without schematic switching and the button's own level, once the foundry is done.
bool is_schematic_button_available(BuiltinLevelId own_level) {
    return !is_in_level_list(loaded_level, NO_SCHEMATIC_LEVELS) && !is_level(own_level, loaded_level) &&
           is_complete(to_text(bl_foundry));
}

}  // namespace

bool is_level(LevelName name, std::string_view level_id) { return to_text(name) == level_id; }

bool is_in_level_list(std::string_view level_id, std::span<const std::string_view> list) {
    return std::ranges::find(list, level_id) != list.end();
}

// Returns a reference into the campaign, not a copy, so it is good only as long as that entry
// stays in place.
const Level& get_campaign_level(const std::string& level_id) {
    auto found = campaign.levels.find(level_id);
    if (found == campaign.levels.end()) throw KeyError("no level " + level_id + " in the campaign");
    return found->second;
}

bool is_level_complete_on_load(const std::string& level_id) {
    auto found = campaign.levels.find(level_id);
    return found != campaign.levels.end() && found->second.complete_on_load;
}

std::vector<DialogueEntry> get_level_post_mortem_dialogues(const PresenterContext& presenter_ctx,
                                                           const std::string& level_id) {
    const Level& level = get_campaign_level(level_id);
    const BottomPanelLevel& panel = presenter_ctx.board.bottom_panel_level;
    // Both conditions are needed: a racer level not yet complete, or one whose panel shows
    // something else, falls back to its stored list.
    if (is_complete(level_id) && panel.kind == BottomPanelLevelKind::RacerQuestion) {
        return racer_post_mortem(level_id, panel.racer_question);
    }
    return level.post_mortem;
}

std::vector<ComponentKind> get_level_unlockable_components(const std::string& level_id) {
    return get_campaign_level(level_id).unlocks_components;
}

std::vector<std::string> get_level_unlockable_pages(const std::string& level_id) {
    return get_campaign_level(level_id).unlocks_pages;
}

std::vector<std::string> get_level_unlockable_specials(const std::string& level_id) {
    return get_campaign_level(level_id).unlocks_special;
}

std::string get_level_next(const std::string& level_id) { return get_campaign_level(level_id).next_level; }

// The order of the tests matters. Outside a campaign scores are open before any level is looked
// up, and the score level itself is open even without progress. Any other level waits until the
// score level has a progress entry. After that no_score closes a level, except the foundry, which
// stays open even with that mark.
bool is_score_available(const std::string& level_id) {
    if (!is_campaign) return true;
    if (is_level(bl_score, level_id)) return true;
    if (find_progress(to_text(bl_score)) == nullptr) return false;
    return !get_campaign_level(level_id).no_score || is_level(bl_foundry, level_id);
}

LevelScoreType level_score_types(const std::string& level_id) {
    auto found = campaign.levels.find(level_id);
    // A result other than lst_none therefore proves that a progress entry exists, and
    // get_displayed_level_scores relies on this. It also ensures that is_score_available below
    // finds the level.
    if (found == campaign.levels.end() || find_progress(level_id) == nullptr) return lst_none;
    switch (found->second.kind) {
    case LevelKind::misc:
    case LevelKind::foundry:
    case LevelKind::preview_architecture:
    case LevelKind::preview_foundry: return lst_none;
    case LevelKind::combinational:
    case LevelKind::sequential: return is_score_available(level_id) ? lst_component : lst_none;
    case LevelKind::architecture: return is_score_available(level_id) ? lst_architecture : lst_none;
    case LevelKind::isa_test: return is_score_available(level_id) ? lst_programming : lst_none;
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    internal_fault("unknown level kind");
}

DisplayedLevelScores get_displayed_level_scores(const std::string& level_id) {
    DisplayedLevelScores scores{};
    const LevelScoreType type = level_score_types(level_id);
    if (type == lst_none) return scores;
    // The pointer cannot be null here, since level_score_types gives lst_none without a progress
    // entry.
    const LevelProgress& progress = *find_progress(level_id);
    scores.gate = shown_score(progress.best_gate);
    scores.delay = shown_score(progress.best_delay);
    if (type == lst_component) {
        // Component levels have no cycle count, so 1 takes its place in the score, and cycle and
        // time keep their -1 for not shown.
        scores.score = get_level_score(scores.gate, scores.delay, 1);
        return scores;
    }
    scores.cycle = shown_score(progress.best_cycle);
    // Delay 6 and cycle 50 give time 300. With the delay missing, 10000 is used instead and time
    // becomes 500000.
    scores.time = saturating_product(scores.delay, scores.cycle);
    scores.score = get_level_score(scores.gate, scores.delay, scores.cycle);
    return scores;
}

bool is_button_foundry_available() { return is_schematic_button_available(bl_foundry); }

bool is_button_sandbox_available() { return is_schematic_button_available(bl_sandbox); }

bool is_button_solution_available(const std::string& level_id) {
    // The lookup runs before dev_mode is tested, so an unknown level throws in developer mode too.
    const Level& level = get_campaign_level(level_id);
    return dev_mode || level.solution_ui.has_value() || !level.hint_uis.empty();
}

// The modes grow along the overture levels: none, then alu, then immediate, then condition. All
// three false still means the explainer is offered, with register copying alone; nullopt means it
// is not offered.
std::optional<InstructionModes> is_button_instruction_available(std::string_view level_id) {
    if (is_level(bl_overture_1_registers, level_id)) return InstructionModes{false, false, false};
    if (is_level(bl_overture_2_alu, level_id)) return InstructionModes{true, false, false};
    if (is_level(bl_overture_3_immediates, level_id) || is_level(bl_overture_4_program, level_id)) {
        return InstructionModes{true, true, false};
    }
    if (is_level(bl_overture_5_conditionals, level_id) || is_level(bl_binary_programming, level_id) ||
        is_level(bl_assembly_programming, level_id)) {
        return InstructionModes{true, true, true};
    }
    return std::nullopt;
}

bool is_state_fps_available(std::string_view) { return false; }

bool is_state_mouse_pos_available(std::string_view) { return false; }

bool is_state_sim_speed_available(const std::string& level_id) {
    const Level& level = get_campaign_level(level_id);
    return level.cycle_past_fail == 0 && level.kind != LevelKind::misc;
}

bool is_tools_allowed() {
    const Level& level = get_loaded_level();
    return !level.no_controls && level.kind != LevelKind::misc;
}

// The special levels count even when their own UI file has no elements.
bool has_level_ui_elements(const std::string& level_id) {
    const Level& level = get_campaign_level(level_id);
    return !level.level_ui.ui_elements.empty() || is_in_level_list(level_id, SPECIAL_WIN_CONDITION_LEVELS);
}

std::vector<UiElement> get_solution_ui_elements(const std::string& level_id) {
    const Level& level = get_campaign_level(level_id);
    // A level without a solution page gives the same empty list as a solution page without
    // elements.
    if (!level.solution_ui) return {};
    return level.solution_ui->ui_elements;
}

}  // namespace korvella
