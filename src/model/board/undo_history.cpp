/*
 * Builds before-and-after records of board edits and stores lists of them as steps. Each builder
 * starts from a default Change and fills just the fields of its kind. add_undo_changes filters
 * such a list, cuts the history behind undo_pointer and appends, so after a store the pointer is
 * the index of the last step.
 */
#include "model/board/undo_history.hpp"

#include <array>

#include "model/board/board_state.hpp"
#include "model/core/enum_text.hpp"

namespace korvella {

namespace {

// Walks from the back so that the record moved into a gap has already been checked. Order is not
// kept: if X is unchanged in [X, A, B], the result is [B, A].
void drop_unchanged_paths(std::vector<Change>& changes) {
    for (size_t i = changes.size(); i-- > 0;) {
        const Change& change = changes[i];
        if (change.kind != ChangeKind::wire_path || change.from_path != change.to_path) continue;
        changes[i] = changes.back();
        changes.pop_back();
    }
}

}  // namespace

Change make_component_change(int64_t old_component_id, const Component& old_component, int64_t new_component_id,
                             const Component& new_component) {
    Change change{};
    change.kind = ChangeKind::component_change;
    change.old_component_id = old_component_id;
    change.old_component = old_component;
    change.new_component_id = new_component_id;
    change.new_component = new_component;
    return change;
}

Change make_wire_add(int64_t wire_id, const Wire& wire) {
    Change change{};
    change.wire_id = wire_id;
    change.kind = ChangeKind::wire_add;
    change.wire_add_path = wire.path;
    change.wire_add_color = wire.color;
    change.wire_add_comment = wire.comment;
    return change;
}

// The path is passed separately because the wire may already have lost it; update_changes hands
// over the saved one.
Change make_wire_del(int64_t wire_id, const Path& path, uint8_t color, const std::string& comment) {
    Change change{};
    change.wire_id = wire_id;
    change.kind = ChangeKind::wire_del;
    change.wire_del_path = path;
    change.wire_del_color = color;
    change.wire_del_comment = comment;
    return change;
}

Change make_wire_path(int64_t wire_id, const Path& from_path, const Path& to_path) {
    Change change{};
    change.wire_id = wire_id;
    change.kind = ChangeKind::wire_path;
    change.from_path = from_path;
    change.to_path = to_path;
    return change;
}

Change make_wire_comment(int64_t wire_id, const std::string& from_comment, const std::string& to_comment) {
    Change change{};
    change.wire_id = wire_id;
    change.kind = ChangeKind::wire_comment;
    change.from_comment = from_comment;
    change.to_comment = to_comment;
    return change;
}

Change make_wire_color(int64_t wire_id, uint8_t from_color, uint8_t to_color) {
    Change change{};
    change.wire_id = wire_id;
    change.kind = ChangeKind::wire_color;
    change.from_color = from_color;
    change.to_color = to_color;
    return change;
}

void add_undo_changes(std::vector<Change>& changes) {
    if (changes.empty()) return;
    if (immutable_loaded()) return;
    drop_unchanged_paths(changes);
    // A list of nothing but unchanged paths is empty by now and must not become a step.
    if (changes.empty()) return;
    // With four steps and the pointer at 1, steps 2 and 3 go and the new step gets index 2.
    if (undo_pointer + 1 < static_cast<int64_t>(undo_history.size())) {
        undo_history.resize(static_cast<size_t>(undo_pointer + 1));
    }
    undo_history.push_back(changes);
    undo_pointer += 1;
}

// Names are indexed by the enum value, so their order must follow ChangeKind.
std::string to_text(ChangeKind kind) {
    return enum_text(std::array<const char*, 6>{"component_change", "wire_add", "wire_del", "wire_path", "wire_color",
                                                "wire_comment"},
                     static_cast<size_t>(kind));
}

}  // namespace korvella
