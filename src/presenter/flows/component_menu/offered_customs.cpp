/*
 * Selects and orders the custom components that may be placed on a level. get_custom_budget passes
 * each live id through the filters, with the flag and folder tests ahead of the costlier
 * dependency walk, then sorts what is left. is_depedent searches the graph of used components
 * without recursion and records its answers in a memo shared by the ids of one run. Those answers
 * hold for one open component only, so a memo must not be reused with another.
 */
#include "presenter/flows/component_menu/offered_customs.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {

namespace {

const Level& campaign_level(const std::string& level_id) {
    auto found = campaign.levels.find(level_id);
    if (found == campaign.levels.end()) throw KeyError("level " + level_id + " is not in the campaign");
    return found->second;
}

// ---- Dependencies --------------------------------------------------------------------------------------------

struct DependencyWalk {
    DependencyMemo& memo;
    int64_t open_custom_id = 0;
    // Mirrors the ids of the frames on is_depedent's stack, and both must change together: meeting
    // an id found here means a cycle.
    std::set<int64_t> on_stack{};
};

// The answer for an id known without looking inside it; nothing when its used components decide.
std::optional<bool> settle_without_descent(DependencyWalk& walk, int64_t custom_id) {
    if (auto found = walk.memo.find(custom_id); found != walk.memo.end()) return found->second;
    if (walk.on_stack.contains(custom_id)) return true;
    // Tested before notin_custom_prototypes is asked, so the open component counts as dependent
    // even if the store lacks it.
    if (custom_id == walk.open_custom_id) return walk.memo[custom_id] = true;
    if (notin_custom_prototypes(custom_id)) return walk.memo[custom_id] = false;
    return std::nullopt;
}

struct DependencyFrame {
    int64_t custom_id = 0;
    std::shared_ptr<const Prototype> prototype{};
    size_t next_used = 0;
};

// ---- Candidates ----------------------------------------------------------------------------------------------

bool is_hidden_outside(const Prototype& prototype, const std::string& folder_prefix) {
    return !prototype.custom_flags[CUSTOM_FLAG_IN_MENU] && !prototype.custom_text.starts_with(folder_prefix);
}

bool uses_unavailable_kind(const Prototype& prototype, const std::set<ComponentKind>& unavailable,
                           const Budget& budget) {
    return std::any_of(prototype.uses.begin(), prototype.uses.end(), [&](const auto& entry) {
        ComponentKind kind = entry.first;
        // A kind blocks the component only if the level lists it as unavailable and the budget
        // holds none. Taking a kind out of the budget alone does not hide the components built
        // from it.
        return !is_free_component_type(kind) && unavailable.contains(kind) && !budget_count(budget, kind);
    });
}

struct CustomSortKey {
    int64_t depth = 0;
    std::string name{};
};

CustomSortKey custom_sort_key(int64_t custom_id) {
    std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
    const std::string& name = prototype->name.default_text;
    return {std::count(name.begin(), name.end(), '/'), name};
}

// The pair (depth of b, name of a) against (depth of a, name of b).
int compare_sort_keys(const CustomSortKey& a, const CustomSortKey& b) {
    // More slashes come first: a/b/c, then a/b, then z. As add_custom_entries inserts in this
    // order, sub-folders stand above the components that lie beside them.
    if (a.depth != b.depth) return b.depth < a.depth ? -1 : 1;
    int order = a.name.compare(b.name);
    return (order > 0) - (order < 0);
}

void sort_custom_ids(std::vector<int64_t>& ids) {
    // Each key is made once per id, since making one fetches the prototype and copies its name.
    // Equal keys keep the order of live_custom_ids.
    std::vector<std::pair<CustomSortKey, int64_t>> keyed{};
    for (int64_t id : ids) keyed.emplace_back(custom_sort_key(id), id);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return compare_sort_keys(a.first, b.first) < 0; });
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = keyed[i].second;
}

}  // namespace

bool is_custom_components_allowed(const std::string& level_id) {
    // Answered before the campaign is searched, so this id cannot raise the KeyError.
    if (level_id == "not_gate") return false;
    return campaign_level(level_id).kind != LevelKind::misc;
}

std::vector<int64_t> get_custom_budget(const ModelContext& model, const std::string& level_id, const Budget& budget,
                                       const std::string& folder_prefix) {
    if (!is_custom_components_allowed(level_id)) return {};
    // A copy, so that clearing it for one level leaves the campaign's own set untouched.
    std::set<ComponentKind> unavailable = campaign_level(level_id).unavailable_components;
    if (level_id == "foundry") unavailable.clear();
    DependencyMemo memo{};
    std::vector<int64_t> offered{};
    for (int64_t custom_id : live_custom_ids()) {
        std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
        if (prototype->custom_flags[CUSTOM_FLAG_NO_BODY] || prototype->custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN])
            continue;
        if (is_hidden_outside(*prototype, folder_prefix)) continue;
        // Placing a component that holds the open one would make the open one contain itself.
        if (is_depedent(memo, custom_id, model.custom_id)) continue;
        if (uses_unavailable_kind(*prototype, unavailable, budget)) continue;
        offered.push_back(custom_id);
    }
    sort_custom_ids(offered);
    return offered;
}

// Depth first with a stack of our own: chains may be as long as the store is large. Once any used component
// is dependent, so is every component on the stack.
bool is_depedent(DependencyMemo& memo, int64_t custom_id, int64_t open_custom_id) {
    DependencyWalk walk{memo, open_custom_id};
    if (std::optional<bool> settled = settle_without_descent(walk, custom_id)) return *settled;
    std::vector<DependencyFrame> stack{{custom_id, share_prototype(com_custom, custom_id)}};
    walk.on_stack.insert(custom_id);
    while (!stack.empty()) {
        DependencyFrame& top = stack.back();
        const std::vector<int64_t>& used = top.prototype->used_custom_ids;
        if (top.next_used == used.size()) {
            // All used components were settled as not dependent, so the answer is final; with none
            // used it holds at once.
            memo[top.custom_id] = false;
            walk.on_stack.erase(top.custom_id);
            stack.pop_back();
            continue;
        }
        // The position advances before the push_back below, which may move the frames and leave
        // top dangling.
        int64_t next = used[top.next_used++];
        std::optional<bool> settled = settle_without_descent(walk, next);
        if (!settled) {
            stack.push_back({next, share_prototype(com_custom, next)});
            walk.on_stack.insert(next);
        } else if (*settled) {
            // With 7 open, 1 using 2 and 3, 2 using nothing and 3 using 7: 2 is recorded as false,
            // then 3 meets 7, and both 1 and 3 become true.
            for (const DependencyFrame& frame : stack) memo[frame.custom_id] = true;
            return true;
        }
    }
    return false;
}

int compare_custom_components(int64_t a, int64_t b) {
    return compare_sort_keys(custom_sort_key(a), custom_sort_key(b));
}

}  // namespace korvella
