/*
 * Checks the table that maps custom ids to prototypes, and the hit tests that read component
 * bodies from it. A lookup starts at the slot given by the id's low sixteen bits and probes
 * onwards, while a separate packed list names the ids that are live. Setting a new id fills both,
 * but deleting touches only the live list. Tests of the table itself mostly use a map of their
 * own; those that go through get_prototype or shape_contains share one map for the whole run, so
 * they use ids of their own.
 */
#include "model/board/custom_prototype_list.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// The gate total serves as a tag that tells which call stored an entry. The body and radius make
// the prototype differ from the empty one.
Prototype tagged(int64_t gate_total) {
    Prototype prototype{};
    prototype.custom_gate_total = gate_total;
    prototype.shape = {{0, 0, 2, 1}};
    prototype.max_radius = 3;
    return prototype;
}

// Keeps the order of the live list, so tests can see which entry moved when another was deleted.
std::vector<int64_t> live_ids(const CustomPrototypeMap& map) {
    std::vector<int64_t> ids{};
    for (const CustomPrototypeEntry& entry : live_custom_prototypes(map)) ids.push_back(entry.custom_id);
    return ids;
}

// The table is large; one per test keeps the tests apart.
std::unique_ptr<CustomPrototypeMap> fresh_map() { return std::make_unique<CustomPrototypeMap>(); }

TEST(CustomPrototypeMap, IdsSharingLowBitsTakeConsecutiveSlotsWrappingAtTheEnd) {
    auto map = fresh_map();
    const int64_t first = 65535;
    const int64_t second = 65535 + 65536;
    EXPECT_EQ(custom_prototypes_set(*map, first, tagged(1)), "");
    // Both ids have 65535 as their low sixteen bits. That slot is taken, so the probe steps past
    // the end of the table to slot 0.
    EXPECT_EQ(custom_prototypes_set(*map, second, tagged(2)), "");

    EXPECT_EQ(map->cc_hashmap[65535].custom_id, first);
    EXPECT_EQ(map->cc_hashmap[0].custom_id, second);
    EXPECT_EQ(get_custom_prototype(*map, first).custom_gate_total, 1);
    EXPECT_EQ(get_custom_prototype(*map, second).custom_gate_total, 2);
    EXPECT_EQ(live_ids(*map), (std::vector<int64_t>{first, second}));
    // A live entry pairs the id with its slot, which here is not the slot the id would suggest.
    EXPECT_EQ(map->cc_live_values[1], (LiveCustomPrototype{second, 0}));
}

TEST(CustomPrototypeMap, AbsentIdGivesTheEmptyPrototypeAndStaysAbsent) {
    auto map = fresh_map();
    custom_prototypes_set(*map, 7, tagged(1));

    // Its probe starts in slot 7, which holds id 7. Whole ids are compared, so it is not mistaken
    // for that one, and the lookup takes no slot for it.
    Prototype empty = get_custom_prototype(*map, 7 + 65536);
    EXPECT_TRUE(empty.shape.empty());
    EXPECT_TRUE(empty.early_input_pins.empty() && empty.late_input_pins.empty() && empty.output_pins.empty());
    EXPECT_EQ(empty.max_radius, 0);
    EXPECT_EQ(empty.size_kind, sk_word);  // every field zero
    EXPECT_FALSE(in_custom_prototypes(*map, 7 + 65536));
    EXPECT_EQ(map->cc_length, 1);
    EXPECT_EQ(map->taken_slots, 1);
}

TEST(CustomPrototypeMap, DeletedIdLeavesTheLiveListButKeepsItsSlot) {
    auto map = fresh_map();
    custom_prototypes_set(*map, 11, tagged(1));
    custom_prototypes_set(*map, 12, tagged(2));
    custom_prototypes_set(*map, 13, tagged(3));

    // The slot must stay filled, because an emptied slot would end the probe early for ids that
    // were pushed past it. Components still on a board also keep finding their prototype.
    custom_prototypes_del(*map, 11);
    EXPECT_EQ(live_ids(*map), (std::vector<int64_t>{13, 12}));  // the last entry fills the gap
    EXPECT_TRUE(in_custom_prototypes(*map, 11));
    EXPECT_EQ(get_custom_prototype(*map, 11).custom_gate_total, 1);

    // Deleting twice must not remove the entry that has moved into the gap.
    custom_prototypes_del(*map, 11);
    EXPECT_EQ(live_ids(*map), (std::vector<int64_t>{13, 12}));

    // The slot is found again and its prototype replaced, but the id does not return to the live
    // list.
    custom_prototypes_set(*map, 11, tagged(4));
    EXPECT_EQ(get_custom_prototype(*map, 11).custom_gate_total, 4);
    EXPECT_EQ(live_ids(*map), (std::vector<int64_t>{13, 12}));

    custom_prototypes_del(*map, 999);
    EXPECT_EQ(live_ids(*map), (std::vector<int64_t>{13, 12}));
}

TEST(CustomPrototypeMap, IdZeroIsRefusedAsOurMistake) {
    auto map = fresh_map();
    // A zero id marks a free slot, so it cannot be a key. It raises an exception, whereas a full
    // list is reported by a message.
    EXPECT_THROW(custom_prototypes_set(*map, 0, tagged(1)), InternalError);
    EXPECT_FALSE(in_custom_prototypes(*map, 0));
}

TEST(CustomPrototypeMap, FullLiveListRefusesANewIdWithAMessage) {
    auto map = fresh_map();
    for (int64_t id = 1; id <= CC_LIVE_CAPACITY; ++id) ASSERT_EQ(custom_prototypes_set(*map, id, {}), "");

    EXPECT_EQ(custom_prototypes_set(*map, CC_LIVE_CAPACITY + 1, tagged(1)),
              "Too many custom components are loaded (at most 10,000); this one was not loaded.");
    // The refusal comes before a slot is taken, so the rejected id leaves no trace.
    EXPECT_FALSE(in_custom_prototypes(*map, CC_LIVE_CAPACITY + 1));
    EXPECT_EQ(map->cc_length, CC_LIVE_CAPACITY);

    // Rebuilding a loaded component still works, and a freed live entry can be used again.
    EXPECT_EQ(custom_prototypes_set(*map, 5, tagged(2)), "");
    custom_prototypes_del(*map, 5);
    EXPECT_EQ(custom_prototypes_set(*map, CC_LIVE_CAPACITY + 1, tagged(3)), "");
    EXPECT_EQ(get_custom_prototype(*map, CC_LIVE_CAPACITY + 1).custom_gate_total, 3);
}

TEST(CustomPrototypeMap, ProbeOfAFullTableEnds) {
    auto map = fresh_map();
    // Every slot taken by some id over the run; no prototypes are needed to show the probe ends.
    for (int64_t slot = 0; slot < CC_SLOT_COUNT; ++slot)
        map->cc_hashmap[static_cast<size_t>(slot)].custom_id = slot + 1;
    // The loop writes the slots directly and bypasses the count, so it is set by hand.
    map->taken_slots = CC_SLOT_COUNT;
    // Its low bits point at slot 5, and no free slot exists to stop the probe. The search has to
    // give up after going round the table.
    const int64_t absent = CC_SLOT_COUNT + 5;

    EXPECT_FALSE(in_custom_prototypes(*map, absent));
    EXPECT_TRUE(get_custom_prototype(*map, absent).shape.empty());
    EXPECT_NE(custom_prototypes_set(*map, absent, tagged(1)), "");
    // The live list is empty, so it was the lack of slots that refused the id.
    EXPECT_EQ(map->cc_length, 0);
}

TEST(CustomPrototypeMap, RunMapServesGetPrototype) {
    const int64_t id = 0x5EED0001;
    ASSERT_EQ(custom_prototypes_set(id, tagged(9)), "");
    Component custom{};
    custom.kind = com_custom;
    custom.custom_id = id;
    EXPECT_EQ(get_prototype(custom).custom_gate_total, 9);
    EXPECT_TRUE(in_custom_prototypes(id));
    // get_prototype goes by custom_id for com_custom and by the kind's entry in PROTOTYPES for the
    // others.
    EXPECT_FALSE(notin_custom_prototypes(id));

    Component and_gate{};
    and_gate.kind = com_and_bit;
    EXPECT_EQ(get_prototype(and_gate), PROTOTYPES[com_and_bit]);

    custom_prototypes_del(id);
    for (const CustomPrototypeEntry& entry : live_custom_prototypes()) EXPECT_NE(entry.custom_id, id);
    // A deleted id is still served, so a placed component keeps its prototype.
    EXPECT_EQ(get_prototype(custom).custom_gate_total, 9);
}

struct ContainsCase {
    const char* name;
    Rect rect;
    Point point;
    bool inside;
};

// A rectangle is x, y, width and height, and its last cell is x + width - 1. {-2, -1, 5, 3} covers
// x from -2 to 2 and y from -1 to 1, so (2, 1) is inside and (3, 1) is not.
const ContainsCase CONTAINS_CASES[] = {
    {"unit cell, its cell", {0, 0, 1, 1}, {0, 0}, true}, {"unit cell, right", {0, 0, 1, 1}, {1, 0}, false},
    {"unit cell, below", {0, 0, 1, 1}, {0, 1}, false},   {"unit cell, above left", {0, 0, 1, 1}, {-1, -1}, false},
    {"zero width", {0, 0, 0, 3}, {0, 0}, false},         {"zero height", {0, 0, 3, 0}, {0, 0}, false},
    {"far corner", {-2, -1, 5, 3}, {2, 1}, true},        {"past far corner", {-2, -1, 5, 3}, {3, 1}, false},
};

TEST(Contains, EdgesAreInclusive) {
    for (const ContainsCase& c : CONTAINS_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contains(c.rect, c.point), c.inside);
    }
}

TEST(Contains, SumOutsideSixteenBitsIsAnOverflow) {
    // 32767 + 2 does not fit in sixteen bits, so the call throws although the point is the
    // rectangle's own first cell.
    EXPECT_THROW(contains({32767, 0, 2, 1}, {32767, 0}), OverflowError);
    EXPECT_THROW(contains({0, 32767, 1, 2}, {0, 32767}), OverflowError);
}

TEST(ShapeContains, RadiusBoundsTheRectangleTest) {
    const int64_t id = 0x5EED0002;
    Prototype prototype{};
    prototype.shape = {{3, 0, 1, 1}};
    prototype.max_radius = 3;
    ASSERT_EQ(custom_prototypes_set(id, prototype), "");
    Component component{};
    component.kind = com_custom;
    component.custom_id = id;
    component.position = {10, 10};
    EXPECT_TRUE(shape_contains(component, {13, 10}));  // at exactly max_radius the rectangles are tested

    // The rectangle still covers the point at distance 3, but the radius check rejects it first. A
    // max_radius smaller than the real body therefore hides cells.
    prototype.max_radius = 2;
    ASSERT_EQ(custom_prototypes_set(id, prototype), "");
    EXPECT_FALSE(shape_contains(component, {13, 10}));

    component.rotation = 1;  // the body turns with the component
    prototype.max_radius = 3;
    ASSERT_EQ(custom_prototypes_set(id, prototype), "");
    // One turn takes body cell (3, 0) to (0, 3), so the hit moves from (13, 10) to (10, 13).
    EXPECT_TRUE(shape_contains(component, {10, 13}));
    EXPECT_FALSE(shape_contains(component, {13, 10}));
}

TEST(ShapeContains, AbsentCustomIdHasNoBody) {
    Component component{};
    component.kind = com_custom;
    // This id is never set in the shared map, so the lookup yields the empty prototype, which has
    // no rectangles to hit.
    component.custom_id = 0x5EED0003;
    for (Point point : {Point{0, 0}, Point{1, 0}, Point{0, -1}}) EXPECT_FALSE(shape_contains(component, point));
}

TEST(ShapeContains, FarPointIsOffTheBodyNotAnOverflow) {
    Component component{};
    component.kind = com_and_bit;
    component.position = {-30000, 0};
    // The x distance is 60000, too large for sixteen bits. Any two board positions may be
    // compared, so the answer must be false and not the OverflowError that contains raises.
    EXPECT_FALSE(shape_contains(component, {30000, 20000}));
    EXPECT_TRUE(shape_contains(component, {-29999, 1}));
}

}  // namespace
}  // namespace korvella
