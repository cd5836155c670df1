/*
 * Builds, reads, cuts and transforms wire paths stored as a start, a finish and runs of equal unit
 * steps. Most operations walk the segments from the start through the step table, so a bad
 * direction number surfaces as an IndexError when it is walked. The finish is stored as well as
 * derivable, and editing functions must keep the two in agreement. Teleport paths are the
 * exception: their single placeholder segment does not lead to the stored finish. Paths without
 * segments are legal, and each operation handles them explicitly or by an empty loop.
 */
#include "model/core/path.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

constexpr Point POPPED_EMPTY{32767, 0};
// Segment::length is 16 bits wide, so longer straight runs are split over several segments.
constexpr size_t MAX_SEGMENT_LENGTH = std::numeric_limits<uint16_t>::max();

// A direction outside the table is bad data in a segment, not our invariant.
Point step_of(uint8_t direction) {
    if (direction >= DIRECTIONS.size()) {
        throw IndexError("direction " + std::to_string(direction) + " not in 0 .. 7");
    }
    return DIRECTIONS[direction];
}

// Jumps to the segment's last cell with one multiplication instead of stepping through its cells.
Point walk(Point from, const Segment& segment) {
    return from + step_of(segment.direction) * static_cast<int64_t>(segment.length);
}

Point walk_all(Point from, const std::vector<Segment>& segments) {
    for (const Segment& segment : segments) from = walk(from, segment);
    return from;
}

// The position in DIRECTIONS is the direction number. Steps missing from the table, such as jumps
// over several cells, give no value.
std::optional<uint8_t> direction_of_step(Point step) {
    auto found = std::find(DIRECTIONS.begin(), DIRECTIONS.end(), step);
    if (found == DIRECTIONS.end()) return std::nullopt;
    return static_cast<uint8_t>(found - DIRECTIONS.begin());
}

// Number of further steps equal to `step` after points[first], capped so the run fits one segment.
size_t run_length(const std::vector<Point>& points, size_t first, Point step) {
    // Starts at 1 because the caller has already matched the step from points[first] to the next
    // point. With four points in a line and first = 0, the run grows to 3 and stops when index 4
    // would be read.
    size_t run = 1;
    while (run < MAX_SEGMENT_LENGTH && first + run + 1 < points.size() &&
           points[first + run + 1] - points[first + run] == step) {
        ++run;
    }
    return run;
}

// A path emptied by popping lands far from any wire so it cannot join one.
void collapse_if_empty(Path& path) {
    if (!path.segments.empty()) return;
    path.start = POPPED_EMPTY;
    path.finish = POPPED_EMPTY;
}

// Tests the cells after `from` but not `from` itself; in() covers that cell through the path's
// start or the previous segment's end.
bool is_on_segment(Point point, Point from, const Segment& segment) {
    Point step = step_of(segment.direction);
    Point cell = from;
    for (uint16_t i = 0; i < segment.length; ++i) {
        cell += step;
        if (cell == point) return true;
    }
    return false;
}

}  // namespace

Segment new_segment(uint16_t length, uint8_t direction) {
    // The pop functions count on this: they shorten a segment by one step and would wrap a zero
    // length.
    KV_CHECK(length != 0, "a segment has at least one step");
    return {direction, length};
}

Path new_path(Point start, const std::vector<Segment>& segments) {
    return {start, walk_all(start, segments), segments};
}

Path empty_path(Point point) { return {point, point, {}}; }

bool walks_to_finish(const Path& path) { return walk_all(path.start, path.segments) == path.finish; }

// The length-1 segment in direction 0 is only a placeholder that keeps the path from reading as a
// tombstone. The far end lives in `finish` alone, so walks_to_finish is false unless b happens to
// be that one step away.
Path teleport_path(Point a, Point b) { return {a, b, {new_segment(1, 0)}}; }

// A single point gives a path without segments that starts and finishes there.
Path point_list_to_path(const std::vector<Point>& points) {
    if (points.empty()) throw IndexError("a path needs at least one point");
    std::vector<Segment> segments{};
    // A wide counter: lists longer than 65,535 points must not wrap it.
    size_t i = 0;
    while (i + 1 < points.size()) {
        Point step = points[i + 1] - points[i];
        std::optional<uint8_t> direction = direction_of_step(step);
        // One step outside the table discards all segments gathered so far and links just the two
        // end points.
        if (!direction) return teleport_path(points.front(), points.back());
        size_t run = run_length(points, i, step);
        segments.push_back(new_segment(static_cast<uint16_t>(run), *direction));
        // Lands on the run's last point, which is also where the next segment starts. A straight
        // line of 70,000 steps becomes segments of 65,535 and 4,465.
        i += run;
    }
    return new_path(points.front(), segments);
}

Point get_start(const Path& path) { return path.start; }

Point get_finish(const Path& path) { return path.finish; }

int64_t length(const Path& path) {
    int64_t total = 0;
    for (const Segment& segment : path.segments) total = checked_add<int64_t>(total, segment.length);
    return total;
}

uint16_t length(const Segment& segment) { return segment.length; }

uint8_t direction(const Segment& segment) { return segment.direction; }

Segment get_segment(const Path& path, uint32_t index) {
    if (index >= path.segments.size()) {
        throw IndexError("segment " + std::to_string(index) + " of " + std::to_string(path.segments.size()));
    }
    return path.segments[index];
}

int64_t draw_segment_count(const Path& path) { return static_cast<int64_t>(path.segments.size()); }

// A tombstone is not short: exactly one segment of one step is needed, which also matches teleport
// paths.
bool is_path_short(const Path& path) { return path.segments.size() == 1 && path.segments[0].length < 2; }

bool is_tombstone(const Path& path) { return path.segments.empty(); }

bool has_segments(const Path& path) { return !path.segments.empty(); }

// Walks the cells rather than trusting `finish`, so a teleport path's far end is not one of its cells.
bool in(Point point, const Path& path) {
    if (point == path.start) return true;
    if (path.segments.empty()) return point == path.finish;
    Point cur = path.start;
    for (const Segment& segment : path.segments) {
        if (is_on_segment(point, cur, segment)) return true;
        cur = walk(cur, segment);
    }
    return false;
}

std::vector<Point> path_points(const Path& path) {
    std::vector<Point> points{path.start};
    if (path.segments.empty()) {
        points.push_back(path.finish);
        return points;
    }
    Point at = path.start;
    for (const Segment& segment : path.segments) {
        const Point step = step_of(segment.direction);
        for (uint16_t i = 0; i < segment.length; ++i) {
            at += step;
            points.push_back(at);
        }
    }
    return points;
}

// Returns the point `total` half-cells along the path, so an odd length needs no fraction. With
// segments of 2 and 3 steps, half is 3 and odd is 1; the first segment is walked, half drops to 1,
// and the result lies 2 * 1 - 1 = 1 half-cell into the second, 5 in all.
std::pair<Point, uint8_t> midpoint(const Path& path) {
    int64_t total = length(path);
    int64_t half = checked_add<int64_t>(total, 1) / 2;
    int64_t odd = total % 2;
    Point cur = path.start;
    for (const Segment& segment : path.segments) {
        if (segment.length < half) {
            cur = walk(cur, segment);
            half -= segment.length;
            continue;
        }
        Point doubled = cur * static_cast<int16_t>(2);
        return {doubled + step_of(segment.direction) * (2 * half - odd), segment.direction};
    }
    internal_fault("midpoint of a path without segments");
}

void pop_first(Path& path) {
    if (path.segments.empty()) return;
    KV_CHECK(path.segments[0].length != 0, "segments are never empty");
    Segment& first = path.segments.front();
    // The start must move before the erase below, which invalidates `first`.
    path.start += step_of(first.direction);
    if (first.length > 1) {
        --first.length;
        return;
    }
    path.segments.erase(path.segments.begin());
    collapse_if_empty(path);
}

void pop_last(Path& path) {
    if (path.segments.empty()) return;
    KV_CHECK(path.segments.back().length != 0, "segments are never empty");
    Segment& last = path.segments.back();
    // Steps backwards, since the last segment's direction points towards the finish.
    path.finish -= step_of(last.direction);
    if (last.length > 1) {
        --last.length;
        return;
    }
    path.segments.pop_back();
    collapse_if_empty(path);
}

// Both halves share the split cell. Segments of 3 and 4 steps split at 5 give {3, 2} and {2}. A
// distance of zero or less leaves the first half without segments and puts them all in the second.
std::pair<Path, Path> split_path(const Path& path, int64_t distance) {
    Path first{path.start, path.start, {}};
    Path second{};
    int64_t remaining = distance;
    Point cur = path.start;
    size_t i = 0;
    // Strictly less, so a split exactly at a segment's end still goes through the cutting step
    // below, with a rest of zero.
    while (i < path.segments.size() && path.segments[i].length < remaining) {
        first.segments.push_back(path.segments[i]);
        cur = walk(cur, path.segments[i]);
        remaining = checked_sub<int64_t>(remaining, path.segments[i].length);
        ++i;
    }
    Point split = cur;
    if (remaining > 0) {
        if (i == path.segments.size()) {
            throw IndexError("split distance " + std::to_string(distance) + " beyond the path's end");
        }
        const Segment& cut = path.segments[i];
        // `cur` moves on to the cut segment's end for the second half's finish, while `split`
        // stops inside it.
        cur = walk(cur, cut);
        split += step_of(cut.direction) * remaining;
        first.segments.push_back(new_segment(static_cast<uint16_t>(remaining), cut.direction));
        int64_t rest = checked_sub<int64_t>(cut.length, remaining);
        // A zero rest is skipped because new_segment rejects it.
        if (rest != 0) second.segments.push_back(new_segment(static_cast<uint16_t>(rest), cut.direction));
        ++i;
    }
    first.finish = split;
    second.start = split;
    for (; i < path.segments.size(); ++i) {
        second.segments.push_back(path.segments[i]);
        cur = walk(cur, path.segments[i]);
    }
    second.finish = cur;
    return {first, second};
}

Path reverse(const Path& path) {
    Path reversed{path.finish, path.start, {}};
    for (auto it = path.segments.rbegin(); it != path.segments.rend(); ++it) {
        // Opposite directions lie four apart in the table, so 6 becomes 2. The segment order is
        // reversed too, as the walk now begins at the old finish.
        reversed.segments.push_back({static_cast<uint8_t>((it->direction + 4) % 8), it->length});
    }
    return reversed;
}

Path rotate_then_translate(const Path& path, uint8_t quarter_turns, Point offset) {
    // Both ends are rotated directly rather than walked, so a teleport path keeps its far end.
    // Rotation comes before the offset, which is therefore not turned.
    Path moved{rotate(path.start, quarter_turns) + offset, rotate(path.finish, quarter_turns) + offset, {}};
    for (const Segment& segment : path.segments) {
        // A quarter turn is two table entries: direction 7 turned once gives 9 % 8 = 1.
        moved.segments.push_back({static_cast<uint8_t>((segment.direction + 2 * quarter_turns) % 8), segment.length});
    }
    return moved;
}

}  // namespace korvella
