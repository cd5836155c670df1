/*
 * Runs what follows when the loaded level is solved. Both public entries go through complete(),
 * which turns away solution pages, hub previews and unsolved boards, then checks the level's
 * achievement, records the result, sends the validation request and opens the closing dialogue.
 * Whether the record changed decides how much the request carries: with a change, fill_solution
 * copies the board, then the custom components collected from it, with one MemoryTally running
 * through both. A tally over the limit drops the request and raises ram_size_warning instead.
 */
#include "presenter/flows/levels/current_level_completion.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/utilities/level_completion.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/opening_dialogue.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

// Picks in complete() whether the run check and the validation request apply; the other steps are
// the same for both forms.
enum class CompletionForm : uint8_t { game, console };

// Achievement rules.
struct AchievementCheck {
    const ModelContext& model_ctx;
    bool trial_finished = false;
};

// One row of ACHIEVEMENT_RULES. holds is called without a null check, so a row needs a function;
// use always where solving the level is enough.
struct AchievementRule {
    BuiltinLevelId level{};
    Achievement achievement{};
    bool (*holds)(const AchievementCheck& check) = nullptr;
};

// symmetric_alu rejects these kinds at any width.
constexpr std::array<ComponentKind, 9> BIT_GATES = {com_not_bit,  com_and_bit, com_and_3_bit, com_nand_bit, com_or_bit,
                                                    com_or_3_bit, com_nor_bit, com_xor_bit,   com_xnor_bit};
// symmetric_alu rejects these only at a word size of 1.
constexpr std::array<ComponentKind, 7> WORD_GATES = {com_not_word, com_or_word,  com_and_word, com_nand_word,
                                                     com_nor_word, com_xor_word, com_xnor_word};

template <size_t N>
bool is_one_of(ComponentKind kind, const std::array<ComponentKind, N>& kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

// The player's own components: placed, not fixed by the level.
std::vector<const Component*> player_components(const ModelContext& model_ctx) {
    // The pointers lead into schematic.components, so the list may not outlive a change to that
    // vector.
    std::vector<const Component*> parts{};
    for (const Component& component : model_ctx.schematic.components) {
        if (!component.is_immutable && component.kind != com_none) parts.push_back(&component);
    }
    return parts;
}

bool has_at_most(const AchievementCheck& check, size_t count) {
    return player_components(check.model_ctx).size() <= count;
}

// The console entry passes false for trial_finished, so the racer achievements can't be earned
// through it.
bool racer_finished(const AchievementCheck& check) {
    return check.trial_finished && !get_progress_bool(setting_accessibility_mode);
}

bool four_nand_xor(const AchievementCheck& check) {
    const std::vector<const Component*> parts = player_components(check.model_ctx);
    // The count is a ceiling: three parts pass as well, but a single player part of another kind
    // fails the rule.
    return parts.size() <= 4 && std::ranges::all_of(parts, [](const Component* c) { return c->kind == com_nand_bit; });
}

bool fast_adder(const AchievementCheck& check) { return check.model_ctx.delay_score <= 17; }

bool five_component_full_adder(const AchievementCheck& check) { return has_at_most(check, 5); }

// Adder bits: each adder's width, one for each full adder.
bool three_adder_multiply(const AchievementCheck& check) {
    // Widths are summed, not parts: seven 8-bit com_add give 56 and pass, and one com_full_adder
    // more makes 57 and fails.
    int64_t adder_bits = 0;
    for (const Component* part : player_components(check.model_ctx)) {
        if (part->kind == com_add) adder_bits += part->computed_word_size.amount;
        if (part->kind == com_full_adder) adder_bits += 1;
    }
    return adder_bits <= 56;
}

bool always(const AchievementCheck&) { return true; }

bool ten_component_conditions(const AchievementCheck& check) { return has_at_most(check, 10); }

// A word gate set to 1 bit counts as a bit gate here, so com_xor_word passes at 8 bits and fails
// at 1.
bool symmetric_alu(const AchievementCheck& check) {
    return std::ranges::none_of(player_components(check.model_ctx), [](const Component* c) {
        return is_one_of(c->kind, BIT_GATES) || (is_one_of(c->kind, WORD_GATES) && c->computed_word_size.amount == 1);
    });
}

// earned_achievement stops at the first row for the loaded level, so a second row for the same
// level would not be reached.
const std::array<AchievementRule, 11> ACHIEVEMENT_RULES = {{
    {bl_binary_racer, ach_binary_racer, racer_finished},
    {bl_hex_racer, ach_hex_racer, racer_finished},
    {bl_xor_gate, ach_4_nand_xor, four_nand_xor},
    {bl_byte_adder, ach_fast_adder, fast_adder},
    {bl_full_adder, ach_5_comp_full_adder, five_component_full_adder},
    {bl_multiply, ach_3_adder_multiply, three_adder_multiply},
    {bl_byte_divide, ach_divide, always},
    {bl_overture_conditions, ach_condition_10, ten_component_conditions},
    {bl_overture_alu_1, ach_symmetric_alu, symmetric_alu},
    {bl_overture_5_conditionals, ach_korvella, always},
    {bl_tower, ach_tower_of_hanoi, always},
}};

// The validation payload.
struct MemoryTally {
    // Runs on over the board and the custom components, so one tally must serve a whole request.
    int64_t total = 0;
    // False once the total is over the limit.
    bool add(Bytes size) {
        total += size.amount;
        // A total of exactly 524,288,000 bytes still passes; one byte more fails.
        return total <= VALIDATION_MEMORY_LIMIT;
    }
};

bool is_memory_kind(ComponentKind kind) { return MEMORY_COMPONENTS.contains(kind); }

bool is_never_placed(ComponentKind kind) { return get_builtin_prototype(kind).size_kind == sk_none; }

// The board's circuit without deleted wires and empty or retired slots; the custom components it uses
// (last first) go on the stack. False once its memory is over the limit.
bool copy_board(const ModelContext& model_ctx, ValidationInfo& info, std::vector<std::pair<int64_t, size_t>>& customs,
                MemoryTally& memory) {
    const Schematic& board = model_ctx.schematic;
    info.schematic.level_size = board.level_size;
    info.schematic.components.emplace_back();  // the reserved slot 0
    for (const Wire& wire : board.wires) {
        if (!is_tombstone(wire)) add_wire(info.schematic, wire);
    }
    // Starts at 1 because the reserved slot was added above. Skipped slots leave no gaps, so a
    // component's index in the copy can be lower than on the board.
    for (size_t index = 1; index < board.components.size(); ++index) {
        const Component& component = board.components[index];
        // Tested first, so that is_never_placed looks up built-in prototypes for built-in kinds
        // only. A custom component placed twice is stacked twice; copy_custom_components emits it
        // once.
        if (component.kind == com_custom) {
            customs.emplace_back(component.custom_id, 0);
        } else if (is_never_placed(component.kind)) {
            continue;
        } else if (is_memory_kind(component.kind) && !is_immutable_data(component) &&
                   !memory.add(component.buffer_info.size)) {
            return false;
        }
        info.schematic.components.push_back(component);
    }
    return true;
}

// Depth first, each custom id once, after every custom component it holds. A missing prototype is passed
// over, and so is a custom component met again inside itself (a damaged file), each with a log line.
bool copy_custom_components(ValidationInfo& info, std::vector<std::pair<int64_t, size_t>> stack, MemoryTally& memory) {
    // Ids that are finished, either copied out or found missing.
    std::set<int64_t> emitted{};
    // Ids begun but not finished, which are the ancestors of the part being looked at. Meeting one
    // of them means a cycle, and descending into it would not end.
    std::set<int64_t> open{};
    while (!stack.empty()) {
        // Each entry is a custom id and the index of its next part. For A holding B and a gate,
        // (A,0) leaves (A,1) under (B,0); B is finished and emitted, then (A,1) leads to (A,2),
        // where A is emitted.
        const auto [custom_id, index] = stack.back();
        stack.pop_back();
        if (emitted.contains(custom_id)) continue;
        if (!in_custom_prototypes(custom_id)) {
            log("Failed to find custom component " + std::to_string(custom_id) + " for the solution");
            // Marked as done so that further uses of the missing id don't log again.
            emitted.insert(custom_id);
            continue;
        }
        // Holding the shared pointer keeps the prototype alive while parts refers into it.
        const std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
        const std::vector<Component>& parts = prototype->schematic.components;
        open.insert(custom_id);
        if (index >= parts.size()) {
            info.custom_components.push_back({custom_id, prototype->schematic, to_file_design(prototype->design)});
            emitted.insert(custom_id);
            open.erase(custom_id);
            continue;
        }
        // The parent goes back first and the part on top of it, so the part is finished before the
        // parent goes on.
        stack.emplace_back(custom_id, index + 1);
        const Component& part = parts[index];
        if (part.kind == com_custom) {
            if (open.contains(part.custom_id)) {
                log("Custom component " + std::to_string(part.custom_id) + " contains itself; left out");
            } else {
                stack.emplace_back(part.custom_id, 0);
            }
        } else if (is_memory_kind(part.kind) && !memory.add(part.buffer_info.size)) {
            // A custom id's parts are walked once, so its memories count once however many times
            // the component is placed.
            return false;
        }
    }
    return true;
}

// The order of a range's two addresses selects which end is trimmed. A memory holding only zeros
// gets no entry.
void copy_live_buffers(const ModelContext& model_ctx, ValidationInfo& info) {
    for (const auto& [key, range] : model_ctx.live_buffer_refs) {
        auto [bytes, offset] = get_buffer_nontrivial_data(range.first, range.second);
        if (!bytes.empty()) info.live_buffer_data[key] = {std::move(bytes), static_cast<uint64_t>(offset)};
    }
}

// A level without scores still gets an entry, with empty costs.
std::vector<LevelCosts> player_frontiers() {
    std::vector<LevelCosts> levels{};
    for (const auto& [level_id, progress] : level_progress) {
        LevelCosts costs{level_id, {}};
        for (const Score& point : progress.scores) costs.costs.push_back({point.gate, point.delay});
        levels.push_back(std::move(costs));
    }
    return levels;
}

// For the other kinds a max_test_cycle of 41 gives 42; combinational and sequential levels give 1
// whatever it holds.
int64_t expected_cycle(const ModelContext& model_ctx) {
    const LevelKind kind = get_loaded_level().kind;
    if (kind == LevelKind::combinational || kind == LevelKind::sequential) return 1;
    return model_ctx.max_test_cycle + 1;
}

// copy_board has to run first, as it collects the customs that copy_custom_components takes.
// Because the tally is shared, 300 MiB on the board and 250 MiB inside custom components fail
// together. False leaves the request half filled, and validation_request discards it.
bool fill_solution(const ModelContext& model_ctx, ServerRequest& request) {
    MemoryTally memory{};
    std::vector<std::pair<int64_t, size_t>> customs{};
    if (!copy_board(model_ctx, request.validation_info, customs, memory)) return false;
    if (!copy_custom_components(request.validation_info, std::move(customs), memory)) return false;
    copy_live_buffers(model_ctx, request.validation_info);
    request.validation_level_data = player_frontiers();
    request.validation_expected_gate = model_ctx.gate_score;
    request.validation_expected_delay = model_ctx.delay_score;
    request.validation_expected_cycle = expected_cycle(model_ctx);
    return true;
}

// Completion.
// Before the simulation has run a cycle nothing was solved, except on levels completed without a run.
bool is_unsolved(const Level& level) {
    return level.kind != LevelKind::misc && !is_level(bl_dependency, level.level_id) && sim_get_cycle() == -1;
}

// True when the stored progress changed. A scored level whose circuit is read-only records nothing.
bool record_completion(ModelContext& model_ctx, const Level& level) {
    // False here also makes the request carry the level's name without the circuit; the closing
    // dialogue opens all the same.
    if (!level.no_score && immutable_loaded()) return false;
    return complete_level(model_ctx);
}

void send_validation(const ModelContext& model_ctx, PresenterContext& presenter_ctx, bool changed) {
    std::optional<ServerRequest> request = validation_request(model_ctx, changed);
    if (!request) {
        // The request comes back empty only when the solution is over the memory limit.
        // record_completion has run by then, so only the sending is lost.
        presenter_ctx.ram_size_warning = true;
        return;
    }
    level_flow_outputs.send_request(*request);
}

void open_level_complete_dialogue(PresenterContext& presenter_ctx) {
    // The level's own closing pages come first; the two fixed entries are added even when it has
    // none.
    std::vector<DialogueEntry> entries = get_level_post_mortem_dialogues(presenter_ctx, loaded_level);
    entries.push_back({dia_unlocks, ""});
    entries.push_back({dia_finalize, ""});
    open(presenter_ctx.board.popups.dialogue, DialogueData{dialogue_pages(std::move(entries)), true});
}

void complete(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool trial_finished, CompletionForm form) {
    // Cleared before the early returns, so a warning from an earlier completion doesn't linger.
    presenter_ctx.ram_size_warning = false;
    if (is_in_level_solution(presenter_ctx)) return;
    const Level& level = get_loaded_level();
    if (is_hub_preview(level.kind)) return;
    if (form == CompletionForm::game && is_unsolved(level)) return;
    if (std::optional<Achievement> achievement = earned_achievement(model_ctx, trial_finished)) {
        steam_unlock_achievement(*achievement);
    }
    // Must precede the request: its answer decides whether the solution is included, and
    // player_frontiers reads level_progress afterwards.
    const bool changed = record_completion(model_ctx, level);
    // A completion that changed nothing still tells the server, with the level's name only.
    if (form == CompletionForm::game) send_validation(model_ctx, presenter_ctx, changed);
    open_level_complete_dialogue(presenter_ctx);
}

}  // namespace

void complete_current_level(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool, bool trial_finished) {
    complete(model_ctx, presenter_ctx, trial_finished, CompletionForm::game);
}

void complete_current_level_from_console(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool) {
    complete(model_ctx, presenter_ctx, false, CompletionForm::console);
}

std::optional<Achievement> earned_achievement(const ModelContext& model_ctx, bool trial_finished) {
    for (const AchievementRule& rule : ACHIEVEMENT_RULES) {
        if (!is_level(rule.level, loaded_level)) continue;
        if (rule.holds(AchievementCheck{model_ctx, trial_finished})) return rule.achievement;
        // The level's rule was found and doesn't hold, so the search ends here.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ServerRequest> validation_request(const ModelContext& model_ctx, bool changed) {
    ServerRequest request{};
    request.account_token = get_progress_string(setting_server_token);
    request.kind = req_validate_schematic;
    request.validation_info.level_name = loaded_level;
    // Without a change nothing is copied, so the memory limit can't stop the request.
    if (changed && !fill_solution(model_ctx, request)) return std::nullopt;
    return request;
}

// The higher address is exclusive, and equal addresses give an empty result. Forward, 5 0 7 0 0
// gives 5 0 7 at offset 0; with the addresses swapped, 0 0 9 0 gives 9 0 at offset 2. Zeros inside
// the kept part stay.
std::pair<ByteString, int64_t> get_buffer_nontrivial_data(int64_t first, int64_t second) {
    const bool forward = first <= second;
    const int64_t low = forward ? first : second;
    const int64_t high = forward ? second : first;
    // The integers are used as addresses in this process, so they must bound one readable block
    // until the copy is made.
    const auto* begin = reinterpret_cast<const uint8_t*>(low);
    const auto* end = reinterpret_cast<const uint8_t*>(high);
    if (forward) {
        const auto* last = end;
        while (last != begin && *(last - 1) == 0) --last;
        return {ByteString(begin, last), 0};
    }
    const auto* start = std::find_if(begin, end, [](uint8_t byte) { return byte != 0; });
    if (start == end) return {{}, 0};
    return {ByteString(start, end), start - begin};
}

}  // namespace korvella
