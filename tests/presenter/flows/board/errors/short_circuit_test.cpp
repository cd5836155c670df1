/*
 * Checks how a simulation's report of a short circuit becomes a message, a list of driver
 * locations and marks on the wires of the shorted route. A test places drivers and wires, writes
 * the report into the shared simulation settings and calls update, which rewrites the message and
 * returns the locations. Marking starts from the reported wire, follows its network and drops
 * branches that reach no driver. A simulation error text and exceeded level limits produce
 * messages through the same call. The last tests exercise the disjoint sets and edge lists
 * directly.
 */
#include "presenter/flows/board/errors/short_circuit.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "model/board/custom_prototype_list.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/board/queries/value_format.hpp"

namespace korvella {
namespace {

using board_test::path_through;

constexpr int64_t TWIN_ID = 0x5C0C0001;  // a custom component with output pins at (2, 0) and (2, 2)
constexpr PermanentId TWIN_PERMANENT{0x77};

// A report of the simulation: the two sides and one top-level wire of the shorted network.
struct Report {
    // For a driver inside a custom component this id is not on the board (the tests use 1000), and
    // the permanent id names the top-level component that contains it.
    int64_t component_1 = 0;
    int64_t pin_1 = 0;
    int64_t permanent_1 = 0;
    int64_t component_2 = 0;
    int64_t pin_2 = 0;
    int64_t permanent_2 = 0;
    // An index into the schematic's wires, in the order the test added them.
    int64_t wire = 0;
};

class ShortCircuit : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        Level& level = campaign.levels[board_test::EDITABLE_LEVEL];
        // The limits for gates and delay that the test on limit messages goes just past and just
        // up to.
        level.max_gate = 100;
        level.max_delay = 50;
        Prototype twin{};
        twin.shape = {{0, 0, 2, 3}};
        twin.max_radius = 3;
        // For a twin placed at (0, 10) without turning, pins 0 and 1 lie at (2, 10) and (2, 12) on
        // the board.
        twin.output_pins = {Pin{.kind = pin_output, .position = {2, 0}}, Pin{.kind = pin_output, .position = {2, 2}}};
        ASSERT_EQ(custom_prototypes_set(TWIN_ID, twin), "");
    }
    void TearDown() override {
        custom_prototypes_del(TWIN_ID);
        HelperTest::TearDown();
    }

    // A top-level driver whose output pin lies at `pin` and drives `value` (state slot `slot`).
    int64_t add_driver(ComponentKind kind, Point position, uint8_t rotation, int64_t slot, uint64_t value,
                       Bits width = Bits{1}) {
        // The value goes into the state slot that the output's replay_index points to, and the
        // location's text is formatted from there. Drivers need slots at least 8 apart, since each
        // takes 8 bytes.
        put_state(slot, value);
        return add(
            Component{.kind = kind,
                      .position = position,
                      .rotation = rotation,
                      .outputs = {ValueStructure{.replay_index = Allocation{slot, Bytes{8}}, .word_size = width}}});
    }
    int64_t add_twin(Point position) {
        return add(
            Component{.kind = com_custom, .position = position, .permanent_id = TWIN_PERMANENT, .custom_id = TWIN_ID});
    }
    int64_t wire(Point from, Point to) { return add_wire(model_ctx.schematic, Wire{.path = path_through({from, to})}); }

    // Writes all seven settings, including the fields left at 0, so nothing of an earlier report
    // remains.
    static void report(const Report& r) {
        set_simulation_setting(sim_short_circuit_component_id_1, r.component_1);
        set_simulation_setting(sim_short_circuit_pin_1, r.pin_1);
        set_simulation_setting(sim_short_circuit_top_level_permanent_id_1, r.permanent_1);
        set_simulation_setting(sim_short_circuit_component_id_2, r.component_2);
        set_simulation_setting(sim_short_circuit_pin_2, r.pin_2);
        set_simulation_setting(sim_short_circuit_top_level_permanent_id_2, r.permanent_2);
        set_simulation_setting(sim_short_circuit_any_top_level_wire_id, r.wire);
    }
    static void set_sim_error(const std::string& text) {
        uint8_t* buffer = shared_areas().simulation_error_buffer;
        // The buffer has the length in its first byte, zero in the second and the text from the
        // third on, without a terminator. The text must therefore be shorter than 256 bytes.
        buffer[0] = uint8_t(text.size());
        buffer[1] = 0;
        std::memcpy(buffer + 2, text.data(), text.size());
    }

    std::vector<ShortCircuitLocation> update(int64_t gate = 0, int64_t delay = 0) {
        return update_short_circuit_error(message, model_ctx.schematic, gate, delay);
    }
    // One flag per wire in index order. A deleted wire keeps its place, so positions match the
    // indexes returned by wire().
    std::vector<bool> marked() const {
        std::vector<bool> kinds{};
        for (const Wire& w : model_ctx.schematic.wires) kinds.push_back(w.runtime_kind == r_short_circuit);
        return kinds;
    }

    // Two drivers joined by a chain of three wires: an ON at (-1, 0) driving (0, 0) and an OFF turned
    // twice at (7, 0) driving (6, 0); the chain (0, 0), (2, 0), (4, 0), (6, 0).
    void build_chain() {
        on = add_driver(com_on, {-1, 0}, 0, 300, 1);
        // The value is eight bits wide to make the number format visible: 0xAB is shown as AB in
        // hex and as 171 in decimal.
        off = add_driver(com_off, {7, 0}, 2, 308, 0xAB, Bits{8});
        wire({0, 0}, {2, 0});
        wire({2, 0}, {4, 0});
        wire({4, 0}, {6, 0});
    }

    // Starts with old contents, so a message that update fails to overwrite shows up in the
    // comparisons.
    ModelMessage message{.text = "old", .values = {9}};
    int64_t on = 0;
    int64_t off = 0;
};

TEST_F(ShortCircuit, AChainBetweenTwoDriversIsNamedLocatedAndMarked) {
    build_chain();
    display_numbers_as = nf_hex;
    // The report names the OFF driver first although it was added second; message and locations
    // follow the report's order.
    report({.component_1 = off, .component_2 = on, .wire = 1});
    const std::vector<ShortCircuitLocation> locations = update();
    EXPECT_EQ(message, (ModelMessage{"Short circuit between <> and <>", {off, on}}));
    EXPECT_EQ(locations, (std::vector<ShortCircuitLocation>{{off, 0, "AB"}, {on, 0, "1"}}));
    EXPECT_EQ(marked(), (std::vector<bool>{true, true, true}));
}

TEST_F(ShortCircuit, ABranchToAnEmptyPointIsPrunedAndOtherNetworksAreLeftAlone) {
    build_chain();
    // Pruning has to repeat. Nothing lies at (4, 7), so the second wire goes; that leaves (2, 5)
    // with one wire, so the first goes too. It stops at (2, 0), where two wires of the chain
    // remain.
    wire({2, 0}, {2, 5});   // dead end
    wire({2, 5}, {4, 7});   // and on from it
    wire({9, 9}, {12, 9});  // another network
    report({.component_1 = on, .component_2 = off, .wire = 0});
    EXPECT_EQ(update().size(), 2u);
    EXPECT_EQ(marked(), (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(ShortCircuit, AClosedLoopBetweenTheDriversStaysMarked) {
    on = add_driver(com_on, {-1, 0}, 0, 300, 1);
    off = add_driver(com_off, {7, 0}, 2, 308, 0);
    wire({0, 0}, {6, 0});
    wire({0, 0}, {0, 4});
    wire({0, 4}, {6, 4});
    wire({6, 4}, {6, 0});
    // Once this wire is pruned, (0, 4) still has two wires, so the loop has no loose end and both
    // ways from (0, 0) to (6, 0) stay marked.
    wire({0, 4}, {-3, 4});  // a dead end off the loop
    report({.component_1 = on, .component_2 = off, .wire = 2});
    update();
    EXPECT_EQ(marked(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(ShortCircuit, BothDriversInsideOneCustomComponent) {
    const int64_t twin = add_twin({0, 10});
    wire({2, 10}, {2, 12});
    // The two ids are not on the board, but both permanent ids lead to the twin. That one
    // component stands for both sides, hence the separate message.
    report({.component_1 = 1000,
            .permanent_1 = TWIN_PERMANENT.value,
            .component_2 = 1001,
            .permanent_2 = TWIN_PERMANENT.value,
            .wire = 0});
    const std::vector<ShortCircuitLocation> locations = update();
    EXPECT_EQ(message, (ModelMessage{"Short circuit inside <this> custom component.", {twin, twin}}));
    // The first entry, with pin -1, stands for the component as a whole. Then come pins 0 and 1
    // twice, as two sides name the same component.
    EXPECT_EQ(locations, (std::vector<ShortCircuitLocation>{
                             {twin, -1, ""}, {twin, 0, ""}, {twin, 1, ""}, {twin, 0, ""}, {twin, 1, ""}}));
    EXPECT_EQ(marked(), (std::vector<bool>{true}));
}

TEST_F(ShortCircuit, ACustomDriverIsListedBeforeATopLevelOne) {
    const int64_t twin = add_twin({0, 10});
    const int64_t on_driver = add_driver(com_on, {4, 12}, 0, 300, 1);  // drives (5, 12)
    wire({2, 12}, {5, 12});
    // The message keeps the report's order, with the ON driver first, while the locations put the
    // twin first. Of the twin's pins the wire touches (2, 12), so pin 1 is listed and pin 0 is
    // not.
    report({.component_1 = on_driver, .component_2 = 1000, .permanent_2 = TWIN_PERMANENT.value, .wire = 0});
    const std::vector<ShortCircuitLocation> locations = update();
    EXPECT_EQ(message, (ModelMessage{"Short circuit between <> and <>", {on_driver, twin}}));
    EXPECT_EQ(locations, (std::vector<ShortCircuitLocation>{{twin, 1, ""}, {on_driver, 0, "1"}}))
        << "only the custom pin the network reaches";
    EXPECT_EQ(marked(), (std::vector<bool>{true}));
}

TEST_F(ShortCircuit, ADeletedStartWireMarksNothing) {
    build_chain();
    // The deleted wire is the one the report starts from. Both drivers are still known, so the
    // message appears, but without a start there is no route to locate or mark.
    make_tombstone(model_ctx.schematic, 1);
    report({.component_1 = on, .component_2 = off, .wire = 1});
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(message.text, "Short circuit between <> and <>");
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false}));
}

TEST_F(ShortCircuit, StaleOrNegativeReportsMarkNothing) {
    build_chain();
    struct Case {
        const char* name;
        Report report;
        ModelMessage message;
        std::vector<ShortCircuitLocation> locations;
    };
    // A pin outside the driver's single output drops the whole report. An unknown component drops
    // just its own side: the text keeps both placeholders but gets one id, and the other driver is
    // still located. A wire outside 0 to 2 leaves the message complete but without locations.
    const Case cases[] = {
        {"a pin past the driver's pins", {.component_1 = on, .pin_1 = 1, .component_2 = off, .wire = 0}, {}, {}},
        {"a negative pin", {.component_1 = on, .pin_1 = -1, .component_2 = off, .wire = 0}, {}, {}},
        {"a negative id is no top-level component, and its permanent id names none",
         {.component_1 = -4, .permanent_1 = 0x999, .component_2 = off, .wire = 0},
         {"Short circuit between <> and <>", {off}},
         {{off, 0, "171"}}},
        {"a negative wire",
         {.component_1 = on, .component_2 = off, .wire = -2},
         {"Short circuit between <> and <>", {on, off}},
         {}},
        {"a wire past the list",
         {.component_1 = on, .component_2 = off, .wire = 3},
         {"Short circuit between <> and <>", {on, off}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report(c.report);
        EXPECT_EQ(update(), c.locations);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(marked(), (std::vector<bool>{false, false, false})) << "one driver alone has no route";
    }
}

TEST_F(ShortCircuit, LimitMessagesOnlyAfterAWin) {
    build_chain();
    report({.component_1 = on, .component_2 = off, .wire = 0});
    set_simulation_setting(sim_test_result, int64_t(TestResult::win));
    // Both limits are exceeded and a short circuit is reported, yet the gate message comes first
    // and no wire is marked.
    EXPECT_TRUE(update(101, 51).empty());
    EXPECT_EQ(message, (ModelMessage{"Tests passed, but your solution uses more than 100 gates", {}}));
    // 100 gates is exactly the limit and is allowed, so the check moves on to the delay, where 51
    // is more than 50.
    EXPECT_TRUE(update(100, 51).empty());
    EXPECT_EQ(message, (ModelMessage{"Tests passed, but your solution uses more than 50 delay", {}}));
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false}));

    set_simulation_setting(sim_test_result, int64_t(TestResult::pass));
    EXPECT_EQ(update(101, 51).size(), 2u) << "over the limits but not won: the short circuit shows";
    EXPECT_EQ(message.text, "Short circuit between <> and <>");
}

TEST_F(ShortCircuit, TheSimulationsErrorTextAlone) {
    set_sim_error("Division by zero");
    EXPECT_TRUE(update().empty());
    EXPECT_EQ(message, (ModelMessage{"Division by zero", {}}));
    // A length of zero means no error, and the text of the previous call must then be cleared from
    // the message.
    set_sim_error("");
    update();
    EXPECT_EQ(message, ModelMessage{});
}

TEST(DisjointSets, PathHalvingAndTheLowerRoot) {
    // The first number of each entry is its parent: 3 leads to 2, 2 to 1 and 1 to 0, while 4 and 5
    // are their own roots.
    DisjointSets sets{{0, {}}, {0, {}}, {1, {}}, {2, {}}, {4, {}}, {5, {}}};
    EXPECT_EQ(find_n_path_halving(sets, 3), 0);
    EXPECT_EQ(sets[3].parent, 1) << "halved: 3 now points at its former grandparent";
    // The roots are 5 and 0, so 5 is put under 0 although it is the first argument.
    union_sets(sets, 5, 3);
    EXPECT_EQ(sets[5].parent, 0) << "the lower root wins whatever the order";
    union_sets(sets, 0, 4);
    EXPECT_EQ(sets[4].parent, 0);
    // Elements 4 and 5 already sit directly under the root, so looking them up shortens no path
    // and the copy can be compared exactly.
    const DisjointSets joined = sets;
    union_sets(sets, 5, 4);
    EXPECT_EQ(sets, joined) << "one set already: nothing changes";
    EXPECT_THROW(find_n_path_halving(sets, 6), IndexError);
    EXPECT_THROW(find_n_path_halving(sets, -1), IndexError);
}

TEST(EdgeLists, RemovingTellsWhenOneIsLeft) {
    EdgeList edges{};
    add_edge(edges, {1, 0}, 4);
    add_edge(edges, {2, 0}, 5);
    // A second wire to the same point (1, 0). Edges are told apart by wire as well, so parallel
    // wires each count towards the degree.
    add_edge(edges, {1, 0}, 6);
    EXPECT_EQ(degree(edges), 3);
    // Takes out the first edge to (1, 0), wire 4, and keeps the order of the rest; wire 6 to the
    // same point stays.
    EXPECT_FALSE(remove_edge(edges, {1, 0})) << "two are left";
    EXPECT_EQ(edges, (EdgeList{{{2, 0}, 5}, {{1, 0}, 6}}));
    EXPECT_TRUE(remove_edge(edges, {2, 0}));
    // No edge matches, so the answer is false although one edge is left: true means that this
    // removal brought the count down to one.
    EXPECT_FALSE(remove_edge(edges, {7, 7}));
    EXPECT_EQ(edges, (EdgeList{{{1, 0}, 6}}));
    // Removing the last edge leaves none, which also gives false, so a caller following a dead end
    // stops here.
    EXPECT_FALSE(remove_edge(edges, {1, 0}));
    EXPECT_EQ(degree(edges), 0);
}

}  // namespace
}  // namespace korvella
