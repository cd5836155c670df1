// path: a wire's route, a start cell and straight segments along DIRECTIONS,
// and every operation on it. Paths are values; steps wrap in 16 bits like points.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"

namespace korvella {

struct Segment {
    uint8_t direction = 0;  // index into DIRECTIONS
    uint16_t length = 0;    // steps, never 0
    bool operator==(const Segment&) const = default;
};

// Walking the segments from start ends at finish, except for a teleport path.
// A path without segments is a tombstone path.
struct Path {
    Point start{};
    Point finish{};
    std::vector<Segment> segments{};
    bool operator==(const Path&) const = default;
};

// The route searcher's answer when there is no route.
inline const Path INVALID_PATH{{-32768, 0}, {0, 0}, {}};

// Building paths.
Segment new_segment(uint16_t length, uint8_t direction);
Path new_path(Point start, const std::vector<Segment>& segments);
Path empty_path(Point point);
Path teleport_path(Point a, Point b);
Path point_list_to_path(const std::vector<Point>& points);

// Reading paths.
Point get_start(const Path& path);
Point get_finish(const Path& path);
int64_t length(const Path& path);
uint16_t length(const Segment& segment);
uint8_t direction(const Segment& segment);
Segment get_segment(const Path& path, uint32_t index);
int64_t draw_segment_count(const Path& path);
bool is_path_short(const Path& path);
bool is_tombstone(const Path& path);
bool walks_to_finish(const Path& path);  // walking the segments from the start ends at the finish
bool has_segments(const Path& path);
bool in(Point point, const Path& path);
// Every cell of the path in walking order: the start, then the cell after each unit step; a path without
// segments gives its start and its finish.
std::vector<Point> path_points(const Path& path);
std::pair<Point, uint8_t> midpoint(const Path& path);  // point in half-cell units, direction

// Editing and transforming paths.
void pop_first(Path& path);
void pop_last(Path& path);
std::pair<Path, Path> split_path(const Path& path, int64_t distance);
Path reverse(const Path& path);
Path rotate_then_translate(const Path& path, uint8_t quarter_turns, Point offset);

}  // namespace korvella
