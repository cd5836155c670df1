/*
 * Builds a level's budget in layers, each able to overwrite the one before. base_budget picks a
 * single source: developer mode, nothing, the level's fixed list, or the unlocks of completed
 * levels. Play outside the campaign, the extras for the level's kind and finally the level's own
 * modifications go on top. A budget is a small list searched from the front, so changing a count
 * keeps the kind's place.
 */
#include "model/board/budget.hpp"

#include <algorithm>
#include <array>

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// Together with MEMORY_COMPONENTS, these are the kinds walk_unlocks holds back from combinational
// levels.
constexpr std::array<ComponentKind, 9> STATEFUL_KINDS = {
    com_delay_line_bit, com_register_bit,    com_counter,    com_register_word,          com_register_word_config,
    com_load_port,      com_delay_line_word, com_store_port, com_delay_line_word_config,
};

constexpr std::array<ComponentKind, 6> FACTORY_KINDS = {
    com_probe_wire_bit, com_probe_wire_word, com_probe_memory_bit, com_probe_memory_word, com_cc_input, com_cc_output,
};

// Given to the factory levels only once the level "score" is complete.
constexpr std::array<ComponentKind, 5> FACTORY_SCORE_KINDS = {
    com_static_indexer_config, com_register_word_config, com_delay_line_word_config, com_static_value, com_static_eval,
};

bool is_factory(const std::string& level_id) { return level_id == "foundry" || level_id == "preview_foundry"; }

bool is_stateful(ComponentKind kind) {
    return std::find(STATEFUL_KINDS.begin(), STATEFUL_KINDS.end(), kind) != STATEFUL_KINDS.end() ||
           MEMORY_COMPONENTS.contains(kind);
}

bool has_text(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const Level& level_at(const std::map<std::string, Level>& levels, const std::string& level_id) {
    auto found = levels.find(level_id);
    if (found == levels.end()) throw KeyError("level " + level_id + " is not in the campaign");
    return found->second;
}

// The same index picks the prototype and names the kind, so PROTOTYPES must stay in the order of
// the kind values. The test is a plain function pointer, so a lambda passed here can't capture
// anything.
void set_all_unlimited(Budget& budget, bool (*wanted)(const Prototype& prototype, ComponentKind kind)) {
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        auto kind = static_cast<ComponentKind>(index);
        if (wanted(PROTOTYPES[index], kind)) budget_set(budget, kind, UNLIMITED);
    }
}

// Counts every completed level of the campaign, whether or not it leads to the level being played,
// and filters out no kinds.
void unlock_completed(Budget& budget, const std::map<std::string, Level>& levels,
                      const std::vector<std::string>& completed) {
    for (const auto& [key, level] : levels) {
        if (!has_text(completed, level.level_id)) continue;
        for (ComponentKind kind : level.unlocks_components) budget_set(budget, kind, UNLIMITED);
    }
}

// From the completed prerequisites, following only completed ones; the factory starts from every completed level.
void walk_unlocks(Budget& budget, const std::string& level_id, const Level& level,
                  const std::map<std::string, Level>& levels, const std::vector<std::string>& completed) {
    // Both the queue of levels to visit and the record of those already reached. It grows while
    // the loop below runs over it, so that loop must go by index; a push can invalidate iterators.
    std::vector<std::string> unlocked{};
    if (is_factory(level_id)) {
        for (const std::string& id : completed) {
            // Completed ids the campaign lacks are dropped here, because level_at would throw for
            // them below.
            if (levels.contains(id)) unlocked.push_back(id);
        }
    } else {
        for (const std::string& id : level.prerequisites) {
            if (has_text(completed, id)) unlocked.push_back(id);
        }
    }
    for (size_t i = 0; i < unlocked.size(); ++i) {
        const Level& reached = level_at(levels, std::string(unlocked[i]));
        for (const std::string& id : reached.prerequisites) {
            // The first test keeps each level from being queued twice, which also ends the walk if
            // prerequisites form a circle. The second stops at gaps: if the level needs C, C needs
            // B and B needs A, with only C and A completed, the walk reaches C alone and A's
            // unlocks stay out.
            if (!has_text(unlocked, id) && has_text(completed, id)) unlocked.push_back(id);
        }
        for (ComponentKind kind : reached.unlocks_components) {
            // Depends on the kind of the level being played, not of the one that unlocks the
            // component.
            if (level.kind == LevelKind::combinational && is_stateful(kind)) continue;
            budget_set(budget, kind, UNLIMITED);
        }
    }
}

Budget base_budget(const std::string& level_id, const Level& level, const std::vector<std::string>& completed,
                   const std::map<std::string, Level>& levels, bool dev_mode) {
    Budget budget{};
    LevelKind kind = level.kind;
    // The order of the branches decides: developer mode wins even for read-only kinds, and a fixed
    // list, when not empty, replaces everything earned by progress.
    if (dev_mode) {
        set_all_unlimited(budget, [](const Prototype& prototype, ComponentKind k) {
            return k != com_custom && prototype.size_kind != sk_none;
        });
    } else if (kind == LevelKind::misc || kind == LevelKind::preview_architecture ||
               kind == LevelKind::preview_foundry) {
        return budget;
    } else if (!level.components_available.empty()) {
        budget = level.components_available;
    } else if (kind == LevelKind::architecture) {
        unlock_completed(budget, levels, completed);
    } else {
        walk_unlocks(budget, level_id, level, levels, completed);
    }
    return budget;
}

void add_level_extras(Budget& budget, const std::string& level_id, LevelKind kind, bool verilog_mode) {
    if (kind == LevelKind::architecture || kind == LevelKind::preview_architecture) {
        // Sets exactly one of each, even where developer mode has just made the kind unlimited.
        budget_set(budget, com_level_input_switched, 1);
        budget_set(budget, com_level_output_switched, 1);
        if (verilog_mode) {
            budget_set(budget, com_verilog_input, UNLIMITED);
            budget_set(budget, com_verilog_output, UNLIMITED);
        }
    }
    if (!is_factory(level_id)) return;
    for (ComponentKind extra : FACTORY_KINDS) budget_set(budget, extra, UNLIMITED);
    // Read from the global progress, not from the completed list given to get_budget.
    if (!is_score_unlocked()) return;
    for (ComponentKind extra : FACTORY_SCORE_KINDS) budget_set(budget, extra, UNLIMITED);
}

}  // namespace

std::optional<int64_t> budget_count(const Budget& budget, ComponentKind kind) {
    // A kind held with count 0 returns 0, and only an absent kind returns nothing, so callers can
    // tell the two apart.
    for (const auto& [held, count] : budget) {
        if (held == kind) return count;
    }
    return std::nullopt;
}

void budget_set(Budget& budget, ComponentKind kind, int64_t count) {
    for (auto& [held, held_count] : budget) {
        if (held != kind) continue;
        held_count = count;
        return;
    }
    // New kinds go to the end, so a kind that is removed and then set again loses its old place.
    budget.emplace_back(kind, count);
}

void budget_remove(Budget& budget, ComponentKind kind) {
    std::erase_if(budget, [kind](const auto& entry) { return entry.first == kind; });
}

Budget get_budget(const std::string& level_id, const std::vector<std::string>& completed,
                  const std::map<std::string, Level>& campaign_levels, bool dev_mode, bool is_campaign,
                  bool verilog_mode) {
    const Level& level = level_at(campaign_levels, level_id);
    Budget budget = base_budget(level_id, level, completed, campaign_levels, dev_mode);
    // Overwrites counts as well as adding kinds: one limited to 3 by the level's fixed list
    // becomes unlimited if its prototype says so.
    if (!is_campaign) {
        set_all_unlimited(
            budget, [](const Prototype& prototype, ComponentKind) { return prototype.unlimited_outside_campaign; });
    }
    add_level_extras(budget, level_id, level.kind, verilog_mode);
    // Must run last so that the level has the final word over unlocks and extras. A count of 0
    // takes the kind out instead of storing a zero; any other count replaces the present one.
    for (const auto& [kind, count] : level.modify_component_budget) {
        if (count == 0)
            budget_remove(budget, kind);
        else
            budget_set(budget, kind, count);
    }
    return budget;
}

bool is_score_unlocked() {
    auto found = level_progress.find("score");
    return found != level_progress.end() && found->second.completed;
}

}  // namespace korvella
