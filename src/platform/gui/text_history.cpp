/*
 * Groups edits into undo steps and replays them to reach other versions of the text. record_edit
 * drops the undone steps, then extends the last step or adds one; take_undo and take_redo move the
 * index and hand back edits for the caller to apply. paint_regions_of_version instead changes the
 * buffer itself and brings it back. All of this relies on the first `index` steps being exactly
 * the edits the buffer now holds.
 */
#include "text_history.hpp"

#include <optional>

namespace korvella::widget {

namespace {

// The changes of all steps, applied or not, in order: a version is a place in this chain, 0 = the text as
// set, k = after the k-th change.
std::vector<const TextEdit*> change_chain(const TextHistory& history) {
    // The pointers reach into history.steps, so the chain is valid only until a step is added or
    // removed.
    std::vector<const TextEdit*> chain;
    for (const HistoryStep& step : history.steps) {
        for (const HistoryChange& change : step.changes) chain.push_back(&change.edit);
    }
    return chain;
}

// With index 2 and steps of 3 and 1 changes, the place is 4.
int32_t current_place(const TextHistory& history) {
    int32_t place = 0;
    for (int32_t s = 0; s < history.index; ++s) {
        place += static_cast<int32_t>(history.steps[static_cast<size_t>(s)].changes.size());
    }
    return place;
}

// Any change of step index − 1 may name a version: typing extends a step change by change.
std::optional<int32_t> place_of_version(const TextHistory& history, int32_t index, int32_t id) {
    if (index == 0) return id == history.base_id ? std::optional<int32_t>(0) : std::nullopt;
    if (index < 0 || index > static_cast<int32_t>(history.steps.size())) return std::nullopt;
    int32_t place = 0;
    for (int32_t s = 0; s < index - 1; ++s) {
        place += static_cast<int32_t>(history.steps[static_cast<size_t>(s)].changes.size());
    }
    // With steps of 3 and 2 changes and index 2, the id of the second step's first change gives
    // place 4.
    for (const HistoryChange& change : history.steps[static_cast<size_t>(index - 1)].changes) {
        ++place;
        if (change.id == id) return place;
    }
    return std::nullopt;
}

// Change k sits at chain[k - 1]: going from 2 to 4 applies chain[2] and chain[3], going back
// reverts chain[3], then chain[2]. At most one of the loops runs.
void walk(TextBuffer& buffer, const std::vector<const TextEdit*>& chain, int32_t from, int32_t to) {
    for (int32_t place = from; place < to; ++place) apply_edit(buffer, *chain[static_cast<size_t>(place)]);
    for (int32_t place = from; place > to; --place) revert_edit(buffer, *chain[static_cast<size_t>(place - 1)]);
}

}  // namespace

void start_fresh_history(TextHistory& history) {
    history.steps.clear();
    history.index = 0;
    // next_id is not reset, so an id given out for the old text cannot match the new one.
    history.base_id = history.next_id++;
}

int32_t undo_index(const TextHistory& history) { return history.index; }

int32_t undo_id(const TextHistory& history) {
    if (history.index == 0) return history.base_id;
    return history.steps[static_cast<size_t>(history.index - 1)].changes.back().id;
}

int32_t add_undo_id(const TextHistory& history) { return history.next_id; }

void record_edit(TextHistory& history, const TextEdit& edit, const TextSelection& before, const TextSelection& after,
                 bool typed) {
    // An edit made after an undo discards the steps that could still be redone.
    history.steps.resize(static_cast<size_t>(history.index));
    HistoryChange change{edit, history.next_id++};
    if (typed && !history.steps.empty()) {
        HistoryStep& last = history.steps.back();
        const TextEdit& previous = last.changes.back().edit;
        // One typed character inserted at column 3 ends at column 4, so a typed edit starting
        // there joins, unless it removes text.
        if (last.typed && edit.removed.empty() && position_after(previous.start, previous.inserted) == edit.start) {
            last.changes.push_back(std::move(change));
            // `before` keeps the selection from the start of the run, which one undo restores.
            last.after = after;
            return;
        }
    }
    history.steps.push_back({{std::move(change)}, before, after, typed});
    history.index = static_cast<int32_t>(history.steps.size());
}

HistoryMove take_undo(TextHistory& history) {
    if (history.index == 0) return {};
    const HistoryStep& step = history.steps[static_cast<size_t>(--history.index)];
    HistoryMove move{{}, step.before};
    // Later changes were made on top of earlier ones, so they are undone last to first, each with
    // its inserted and removed text swapped.
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        move.edits.push_back({change->edit.start, change->edit.inserted, change->edit.removed});
    }
    return move;
}

HistoryMove take_redo(TextHistory& history) {
    if (history.index == static_cast<int32_t>(history.steps.size())) return {};
    const HistoryStep& step = history.steps[static_cast<size_t>(history.index++)];
    HistoryMove move{{}, step.after};
    for (const HistoryChange& change : step.changes) move.edits.push_back(change.edit);
    return move;
}

bool paint_regions_of_version(TextBuffer& buffer, const TextHistory& history, const int32_t* regions, int32_t count,
                              int32_t slot_count, int32_t index, int32_t id) {
    std::optional<int32_t> version = place_of_version(history, index, id);
    // The optional tells an unknown version from place 0, and the buffer is still untouched here.
    if (!version) return false;
    std::vector<const TextEdit*> chain = change_chain(history);
    int32_t current = current_place(history);
    walk(buffer, chain, current, *version);
    paint_regions(buffer, regions, count, slot_count);
    walk(buffer, chain, *version, current);
    return true;
}

}  // namespace korvella::widget
