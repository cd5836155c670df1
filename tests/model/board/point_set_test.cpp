/*
 * Checks the hash containers keyed by board points: a set, a table from point to integer, and
 * lists of several values per point. Small cases with known answers cover extreme coordinates,
 * replacement, reserved room and filing into part of a table. Long runs of random edits are
 * mirrored into standard containers and compared after each step, because a faulty removal may
 * only show up in later lookups of other points.
 */
#include "model/board/point_set.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

namespace korvella {
namespace {

// Gives the points an order, so that they compare equal to the reference whatever order the slots
// yield. Duplicates would collapse here, which is why point_count is checked separately.
std::set<std::pair<int16_t, int16_t>> as_pairs(const std::vector<Point>& points) {
    std::set<std::pair<int16_t, int16_t>> pairs{};
    for (Point point : points) pairs.insert({point.x, point.y});
    return pairs;
}

// Both coordinates must survive being turned into a key, sign included: (-1, 0) and (0, -1) may
// not merge with one another or with (-1, -1). The origin must also differ from an unused slot, so
// an empty set does not contain it.
TEST(PointSet, ExtremeCoordinatesAreDistinctPoints) {
    PointSet set = make_point_set({{-32768, -32768}, {32767, 32767}, {-1, 0}, {0, -1}, {0, 0}});
    EXPECT_EQ(point_count(set), 5);
    EXPECT_THAT(list_points(set), testing::UnorderedElementsAre(Point{-32768, -32768}, Point{32767, 32767},
                                                                Point{-1, 0}, Point{0, -1}, Point{0, 0}));
    EXPECT_FALSE(has_point(set, {-1, -1}));
    EXPECT_FALSE(has_point(PointSet{}, {0, 0}));
}

// Removal shifts later keys of a probe run back, so it must be checked against a reference set.
TEST(PointSet, AgreesWithAReferenceSetUnderRandomEdits) {
    std::mt19937 random(7);
    // 25 by 25 coordinates give 625 points for 20000 edits, so points are added and removed many
    // times over. Adding one already present and removing one that is absent are covered too.
    std::uniform_int_distribution<int> coordinate(-12, 12);
    PointSet set{};
    std::set<std::pair<int16_t, int16_t>> reference{};
    for (int i = 0; i < 20000; ++i) {
        Point point{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
        if (i % 3 == 2) {
            remove_point(set, point);
            reference.erase({point.x, point.y});
        } else {
            add_point(set, point);
            reference.insert({point.x, point.y});
        }
        ASSERT_EQ(has_point(set, point), reference.contains({point.x, point.y}));
    }
    EXPECT_EQ(point_count(set), static_cast<int64_t>(reference.size()));
    // The check inside the loop looks just at the point being edited; this one would reveal damage
    // done to the others.
    EXPECT_EQ(as_pairs(list_points(set)), reference);
    clear_points(set);
    EXPECT_TRUE(is_empty(set));
    EXPECT_TRUE(list_points(set).empty());
}

TEST(PointTable, StoresAndReplacesValues) {
    PointTable table{};
    EXPECT_EQ(find_value(table, {0, 0}), nullptr);
    for (int16_t i = 0; i < 100; ++i) set_value(table, {i, static_cast<int16_t>(-i)}, i * 2);
    // (5, -5) already holds 10. Replacing it must leave the count at 100, and the neighbouring
    // entries must keep their values, such as 198 at (99, -99).
    set_value(table, {5, -5}, 999);
    EXPECT_EQ(table.count, 100);
    ASSERT_NE(find_value(table, {5, -5}), nullptr);
    EXPECT_EQ(*find_value(table, {5, -5}), 999);
    EXPECT_EQ(*find_value(table, {99, -99}), 198);
    EXPECT_EQ(find_value(table, {5, 5}), nullptr);
}

// Room made up front, before or after entries are in, keeps every entry and is not given up again.
TEST(PointTable, ReservedRoomKeepsEntriesAndTakesThemWithoutGrowing) {
    PointTable table{};
    set_value(table, {3, 4}, 7);
    reserve_points(table, 1000);
    // Reserving for 1000 points gives at least 2000 slots, so the table is at most half full when
    // that many are in. The 999 points added next and the earlier (3, 4) make exactly 1000, and
    // the slot count may not move.
    const size_t room = table.slots.size();
    EXPECT_GE(room, 2000U);
    for (int16_t i = 0; i < 999; ++i) set_value(table, {i, 100}, i);
    EXPECT_EQ(table.slots.size(), room);
    EXPECT_EQ(table.count, 1000);
    EXPECT_EQ(*find_value(table, {3, 4}), 7);
    EXPECT_EQ(*find_value(table, {998, 100}), 998);
    reserve_points(table, 10);
    EXPECT_EQ(table.slots.size(), room);

    PointSet set = make_point_set({{1, 1}, {2, 2}});
    reserve_points(set, 500);
    EXPECT_GE(set.keys.size(), 1000U);
    EXPECT_THAT(list_points(set), testing::UnorderedElementsAre(Point{1, 1}, Point{2, 2}));
}

// Threads file apart into their own parts of one table: a point lands in the part or is refused, untouched, and the
// refused ones filed after are found beside the others.
TEST(PointTable, ValuesFiledWithinAPartStayInItAndTheRefusedFiledAfterAreFoundToo) {
    PointTable table{};
    reserve_points(table, 200);
    const size_t size = table.slots.size();
    std::vector<Point> refused{};
    int64_t filed = 0;
    for (int16_t i = 0; i < 200; ++i) {
        // The x values differ, so no point occurs twice, as filing a new value requires. The y
        // values just spread the keys.
        const Point point{i, static_cast<int16_t>(i * 7 % 23)};
        // The part is half open, from size / 4 up to but not including size / 2. False means that
        // the point found no place inside it, and the caller has to keep it for later.
        if (set_new_value_within(table, point, i, size / 4, size / 2)) {
            filed += 1;
        } else {
            refused.push_back(point);
        }
    }
    // Both outcomes must occur, or the checks on the part and on the refused points would prove
    // nothing.
    EXPECT_GT(filed, 0);
    EXPECT_FALSE(refused.empty());
    for (size_t slot = 0; slot < size; ++slot) {
        const bool in_part = slot >= size / 4 && slot < size / 2;
        EXPECT_TRUE(in_part || table.slots[slot].key == EMPTY_KEY) << slot;
    }
    // The count is set by hand from the points filed into the part. This has to come before
    // set_value, which counts on from it to reach 200.
    table.count = filed;
    for (Point point : refused) set_value(table, point, point.x);
    EXPECT_EQ(table.count, 200);
    for (int16_t i = 0; i < 200; ++i) {
        const int64_t* value = find_value(table, {i, static_cast<int16_t>(i * 7 % 23)});
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, i);
    }
    PointTable empty{};
    // A table without slots refuses the point even though the given part claims 16 of them.
    EXPECT_FALSE(set_new_value_within(empty, {1, 1}, 1, 0, 16));
}

// Removal from tables and lists shifts probe runs and relinks nodes: both against a reference multimap.
TEST(PointLists, AgreeWithAReferenceUnderRandomEdits) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-6, 6);
    // Five values on 169 points make repeats at one point common, so the reference holds multisets
    // and duplicates must be kept.
    std::uniform_int_distribution<int64_t> value(0, 4);
    PointLists lists{};
    PointTable table{};
    std::map<std::pair<int16_t, int16_t>, std::multiset<int64_t>> reference{};
    std::map<std::pair<int16_t, int16_t>, int64_t> table_reference{};
    for (int i = 0; i < 20000; ++i) {
        const Point point{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
        const int64_t v = value(random);
        std::multiset<int64_t>& values = reference[{point.x, point.y}];
        if (i % 2 == 1) {
            remove_listed(lists, point, v);
            remove_value(table, point);
            table_reference.erase({point.x, point.y});
            // Erasing through find drops one copy. Erasing by value would drop all equal ones,
            // while remove_listed takes out a single one.
            if (values.contains(v)) values.erase(values.find(v));
        } else {
            add_listed(lists, point, v);
            set_value(table, point, v);
            table_reference[{point.x, point.y}] = v;
            values.insert(v);
        }
        std::multiset<int64_t> listed{};
        visit_listed(lists, point, [&listed](int64_t found) { listed.insert(found); });
        ASSERT_EQ(listed, values);
        ASSERT_EQ(has_listed(lists, point), !values.empty());
        // Even steps have just set this point in the table and odd steps have just removed it, so
        // the parity tells whether it must be there.
        ASSERT_EQ(find_value(table, point) != nullptr, i % 2 == 0);
    }
    // Indexing the reference created empty sets for points that were merely looked at or have lost
    // their last value. The lists must not count such points, so they go before the sizes are
    // compared.
    std::erase_if(reference, [](const auto& entry) { return entry.second.empty(); });
    EXPECT_EQ(lists.firsts.count, static_cast<int64_t>(reference.size()));
    EXPECT_EQ(listed_points(lists).size(), reference.size());
    std::map<std::pair<int16_t, int16_t>, int64_t> entries{};
    for (const auto& [point, v] : list_entries(table)) entries[{point.x, point.y}] = v;
    EXPECT_EQ(entries, table_reference);
}

}  // namespace
}  // namespace korvella
