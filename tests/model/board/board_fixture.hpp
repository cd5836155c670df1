// Shared set-up of the board editor tests: a clean editor state before every
// test and a few builders for small boards.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/cache_opps.hpp"
#include "model/board/game_state.hpp"
#include "model/board/placing.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella::board_test {

inline constexpr const char* EDITABLE_LEVEL = "board_test_level";

inline void set_loaded_level_kind(LevelKind kind) {
    Level level{};
    level.level_id = EDITABLE_LEVEL;
    level.kind = kind;
    campaign.levels[EDITABLE_LEVEL] = level;
    loaded_level = EDITABLE_LEVEL;
}

// The editor's module state as the program starts it, with an editable level loaded.
inline void reset_board_globals() {
    selected_components.clear();
    selected_wires.clear();
    prev_selected_components.clear();
    prev_selected_wires.clear();
    drag_move_original_wire_paths.clear();
    clear_points(cache_shape);
    clear_points(cache_pin_and_shape);
    current_cache_id = 0;
    next_cache_id = 0;
    undo_history.clear();
    undo_pointer = -1;
    new_wire_id = INVALID_WIRE_ID;
    dev_mode = false;
    set_loaded_level_kind(LevelKind::architecture);
}

// A schematic with only the reserved slot 0.
inline Schematic empty_schematic(int16_t level_size = 20) {
    Schematic schematic{};
    schematic.components.emplace_back();
    schematic.level_size = level_size;
    return schematic;
}

inline int64_t place(Schematic& schematic, ComponentKind kind, Point position, uint8_t rotation = 0) {
    return board_add_component(schematic, {.kind = kind, .position = position, .rotation = rotation});
}

inline int64_t place_custom(Schematic& schematic, int64_t custom_id, Point position, uint8_t rotation = 0) {
    return board_add_component(
        schematic, {.kind = com_custom, .position = position, .rotation = rotation, .custom_id = custom_id});
}

// A path along straight or diagonal runs between the given corners.
inline Path path_through(std::initializer_list<Point> corners) {
    std::vector<Point> points{*corners.begin()};
    for (Point corner : corners) {
        Point at = points.back();
        Point step{static_cast<int16_t>((corner.x > at.x) - (corner.x < at.x)),
                   static_cast<int16_t>((corner.y > at.y) - (corner.y < at.y))};
        while (at != corner) {
            at += step;
            points.push_back(at);
        }
    }
    return point_list_to_path(points);
}

inline int64_t add_plain_wire(Schematic& schematic, const Path& path, uint8_t color = 0,
                              const std::string& comment = "", Bits word_size = bits(1)) {
    return board_start_wire(schematic, path, color, comment, INVALID_WIRE_ID, word_size);
}

// The board as the player sees it: a tombstone is a tombstone whatever it holds, and the empty slots and
// tombstones that the lists keep at their ends are dropped.
inline Schematic visible_board(Schematic schematic) {
    for (Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) wire = Wire{};
    }
    while (!schematic.wires.empty() && schematic.wires.back() == Wire{}) schematic.wires.pop_back();
    while (schematic.components.size() > 1 && schematic.components.back() == Component{}) {
        schematic.components.pop_back();
    }
    return schematic;
}

inline Pin pin_at(Point position, bool hidden = false) {
    Pin pin{};
    pin.position = position;
    pin.hidden = hidden;
    return pin;
}

}  // namespace korvella::board_test

namespace korvella {

// Readable failures: a path as its start and its segments.
inline void PrintTo(const Path& path, std::ostream* out) {
    *out << "(" << path.start.x << "," << path.start.y << ")";
    for (const Segment& segment : path.segments) *out << " d" << int{segment.direction} << "x" << segment.length;
    *out << " -> (" << path.finish.x << "," << path.finish.y << ")";
}

}  // namespace korvella

namespace korvella::board_test {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { reset_board_globals(); }
    void TearDown() override { reset_board_globals(); }
};

}  // namespace korvella::board_test
