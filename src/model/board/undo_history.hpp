// undo_history: the undo record of one board edit (`Change`), the history of
// steps with its pointer, and the storing of a new step. Records hold whole
// values before and after, so undo and redo never recompute anything.
// Main thread only; the history is module state that lives for the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/path.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

enum class ChangeKind : uint8_t {
    component_change = 0,
    wire_add = 1,
    wire_del = 2,
    wire_path = 3,
    wire_color = 4,
    wire_comment = 5,
};

// Component id 0 in either id field means no component on that side of the edit.
struct Change {
    int64_t wire_id = 0;  // 0 and ignored in component_change
    ChangeKind kind = ChangeKind::component_change;
    int64_t old_component_id = 0;    // component_change
    Component old_component{};       // component_change
    int64_t new_component_id = 0;    // component_change
    Component new_component{};       // component_change
    Path wire_add_path{};            // wire_add
    uint8_t wire_add_color = 0;      // wire_add
    std::string wire_add_comment{};  // wire_add
    Path wire_del_path{};            // wire_del
    uint8_t wire_del_color = 0;      // wire_del
    std::string wire_del_comment{};  // wire_del
    Path from_path{};                // wire_path
    Path to_path{};                  // wire_path
    uint8_t from_color = 0;          // wire_color
    uint8_t to_color = 0;            // wire_color
    std::string from_comment{};      // wire_comment
    std::string to_comment{};        // wire_comment
    bool operator==(const Change&) const = default;
};

using UndoStep = std::vector<Change>;

inline std::vector<UndoStep> undo_history{};
inline int64_t undo_pointer = -1;  // the last step applied to the board; steps after it are the redo tail

// Building records.
Change make_component_change(int64_t old_component_id, const Component& old_component, int64_t new_component_id,
                             const Component& new_component);
Change make_wire_add(int64_t wire_id, const Wire& wire);
Change make_wire_del(int64_t wire_id, const Path& path, uint8_t color, const std::string& comment);
Change make_wire_path(int64_t wire_id, const Path& from_path, const Path& to_path);
Change make_wire_comment(int64_t wire_id, const std::string& from_comment, const std::string& to_comment);
Change make_wire_color(int64_t wire_id, uint8_t from_color, uint8_t to_color);

// Stores the changes as one step after the pointer, dropping the redo tail. Records that change nothing are
// removed first (the last record takes the place of each); an empty list, or any list while a read-only
// circuit is loaded, stores nothing.
void add_undo_changes(std::vector<Change>& changes);

std::string to_text(ChangeKind kind);

}  // namespace korvella
