/*
 * Builds small circuits with the fixture's helpers, runs them through the ordering pass and checks
 * the record that comes out: solve order, net delays, value slots, errors and links. Components
 * are looked up by the index that add returned, so the result has to keep the circuit's indices;
 * index 0 is reserved, and late copies are appended behind the circuit's own components. Tests
 * that need nothing special call order, while those about reused storage, services or moved lists
 * call preorder directly and then often compare the whole result with that of order. The cost
 * store is shared by the run, so a test that adds costs has to put the old store back.
 */
#include "model/simulation/ordering/preorder.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/board/scores.hpp"
#include "model/core/simulator_types.hpp"
#include "ordering_fixture.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Takes the component from the result, not from the circuit, so the cost belongs to the component
// as the run left it, with its word size settled. An index outside the list makes at throw.
int64_t delay_cost(const PreorderResult& result, int64_t index) {
    return get_cost(result.components.at(static_cast<size_t>(index))).delay;
}

// Index 0 is ordered even on an empty board, so the lists indexed by component have one entry. No
// value takes a slot, which leaves max_value_index at its starting point.
TEST(Preorder, EmptyCircuitHasOnlyTheReservedComponent) {
    const PreorderResult result = order(Circuit{});
    EXPECT_EQ(result.solve_order, std::vector<int64_t>{0});
    EXPECT_EQ(result.delay, 0);
    EXPECT_EQ(result.max_value_index, FIRST_FREE_SLOT);
    EXPECT_EQ(result.component_results.size(), 1u);
    EXPECT_TRUE(result.wire_results.empty());
    EXPECT_EQ(result.compile_error, no_error);
    EXPECT_TRUE(result.build_error.empty());
}

TEST(Preorder, ReaderFollowsDriverAndTheNetCarriesTheDriversDelay) {
    Circuit circuit{};
    const int64_t driver = add(circuit, com_not_bit, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {10, 0});
    link(circuit, driver, 0, reader, 0);
    const PreorderResult result = order(circuit);

    EXPECT_LT(place_in(result.solve_order, driver), place_in(result.solve_order, reader));
    const int64_t cost = delay_cost(result, driver);
    // With a cost of zero the delay checks below would hold even if no delay were carried, so the
    // test stops here in that case.
    ASSERT_GT(cost, 0);
    EXPECT_EQ(result.wire_results[0].delay, cost);
    // The total is one gate's cost although two gates stand in a row: the reader's output is on no
    // wire and adds nothing.
    EXPECT_EQ(result.delay, cost);
    const ComponentResult& read = result.component_results[static_cast<size_t>(reader)];
    // The reader's input, the wire and the driver's output all name one slot; the next two checks
    // tie them together.
    EXPECT_EQ(read.inputs[0].index, result.wire_results[0].value_index);
    EXPECT_EQ(result.component_results[static_cast<size_t>(driver)].outputs[0].index, read.inputs[0].index);
    EXPECT_EQ(result.wire_results[0].comp_kind, wck_normal);
}

// A net needs an output to drive it. Without one the wire still gets its entry in wire_results,
// but with no slot and no delay, and both pins stay unallocated.
TEST(Preorder, WireBetweenInputsOnlyFormsNoNet) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    wire(circuit, input_at(circuit, a, 0), input_at(circuit, b, 0));
    const PreorderResult result = order(circuit);

    for (int64_t index : {a, b})
        EXPECT_EQ(result.component_results[static_cast<size_t>(index)].inputs[0].index, NO_ALLOC);
    EXPECT_EQ(result.wire_results[0].comp_kind, wck_bus);
    EXPECT_EQ(result.wire_results[0].delay, 0);
    EXPECT_EQ(result.wire_results[0].value_index, NO_ALLOC);
}

TEST(Preorder, LevelSourcesComeFirstAndSinksLastInIndexOrder) {
    Circuit circuit{};
    // Starts at 1 because index 0 is taken, so the loop variable equals the index add gives the
    // component.
    for (int64_t index = 1; index <= 9; ++index) {
        ComponentKind kind = com_not_bit;
        // Nothing is wired, so no component has to wait for another, and just the rule for level
        // kinds can put 4 and 9 in front and 2 at the end. The NOT gates between them keep this
        // from being plain index order.
        if (index == 4 || index == 9) kind = com_level_input_1_pin;
        if (index == 2) kind = com_level_output_1_pin;
        add(circuit, kind, {static_cast<int16_t>(index * 10), 0});
    }
    const PreorderResult result = order(circuit);

    ASSERT_EQ(result.solve_order.size(), circuit.components.size());
    EXPECT_EQ(result.solve_order[0], 4);
    EXPECT_EQ(result.solve_order[1], 9);
    EXPECT_EQ(result.solve_order.back(), 2);
}

TEST(Preorder, LevelInputDrivesLevelOutputThroughOneNet) {
    Circuit circuit{};
    // The sink is added first and gets the lower index, so an order by index alone would put it
    // before its source.
    const int64_t sink = add(circuit, com_level_output_word, {20, 0});
    const int64_t source = add(circuit, com_level_input_word, {0, 0});
    link(circuit, source, 0, sink, 0);
    const PreorderResult result = order(circuit);

    EXPECT_EQ(result.solve_order.front(), source);
    EXPECT_EQ(result.solve_order.back(), sink);
    const ValueStructure& read = result.component_results[static_cast<size_t>(sink)].inputs[0];
    EXPECT_NE(read.index, NO_ALLOC);
    EXPECT_EQ(read.index, result.component_results[static_cast<size_t>(source)].outputs[0].index);
    EXPECT_EQ(read.word_size, Bits{8});
}

// A register is in the result twice: the entry at its own index gives out the stored value, and
// the appended copy takes in the next one. Whoever reads the register waits for the first, and the
// copy waits for what feeds it.
TEST(Preorder, RegisterSplitsIntoAnEarlyVersionAndALateCopy) {
    Circuit circuit{};
    const int64_t enable = add(circuit, com_on, {-20, 0});
    const int64_t reg = add(circuit, com_register_bit, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {10, 0});
    link_late(circuit, enable, 0, reg, 0);
    link(circuit, reg, 0, reader, 0);
    const PreorderResult result = order(circuit);

    const int64_t copy = result.components[static_cast<size_t>(reg)].other_version;
    // Index 0, enable, reg and reader fill 0 to 3, so the list has four entries and the copy lands
    // at index 4.
    ASSERT_EQ(copy, static_cast<int64_t>(circuit.components.size()));
    const Component& late = result.components[static_cast<size_t>(copy)];
    EXPECT_TRUE(late.is_late_version);
    // The copy's id is worked out from the register's own id, which ties the two together.
    EXPECT_EQ(late.permanent_id, inverse(circuit.components[static_cast<size_t>(reg)].permanent_id));
    EXPECT_LT(place_in(result.solve_order, reg), place_in(result.solve_order, copy));
    // The early version writes the register's value; the copy reads what it will store.
    const ComponentResult& entry = result.component_results[static_cast<size_t>(reg)];
    EXPECT_NE(entry.outputs[0].index, NO_ALLOC);
    EXPECT_EQ(entry.inputs, late.inputs);
    // Both input pins are listed although just pin 0 is wired.
    ASSERT_EQ(entry.inputs.size(), 2u);
    EXPECT_EQ(entry.inputs[0].index, result.component_results[static_cast<size_t>(enable)].outputs[0].index);
    EXPECT_NE(entry.memory.index, NO_ALLOC);
    // This map is keyed by permanent id, not by index, and must hold the same slots as the
    // register's own entry.
    EXPECT_EQ(result.top_and_inlined_component_memory.at(circuit.components[static_cast<size_t>(reg)].permanent_id),
              entry.memory);
}

// Puts the run's cost store back when the test ends.
struct ScopedCostStore {
    // The snapshot is taken when the object is created, so it has to be declared before the first
    // add_cost.
    std::shared_ptr<const CostStore> saved = cost_store_snapshot();
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so tests that
    // follow in the same process don't see the added costs.
    ~ScopedCostStore() { replace_cost_store(*saved); }
};

// Components of one kind share delays worked out once per run: each width and cost choice must still get its own,
// more widths than are kept for a kind included, and a late copy its own.
TEST(Preorder, EachComponentIsTimedByItsOwnWidthAndCostChoice) {
    const ScopedCostStore scoped{};
    // The lowest first number, in {1, 30}, and the lowest second number, in {7, 2}, belong to
    // different entries, so the variants below can lead to different delays for the same width.
    for (const Cost cost : {Cost{3, 9}, Cost{7, 2}, Cost{1, 30}}) add_cost(com_add, cost);
    // Fourteen adders with seven different widths, while the variants repeat after three. Width 8
    // stands at 0, 4, 8, 12 and 13, which take variants 0, 1, 2, 0 and 1, so it meets all three
    // choices and two of them twice. Width 16 at 1 and 7 gets variant 1 both times.
    const int64_t widths[] = {8, 16, 32, 64, 8, 24, 40, 16, 8, 48, 64, 32, 8, 8};
    const CostVariant variants[] = {{cvk_min_gate, {}}, {cvk_min_delay, {}}, {cvk_explicit, {7, 2}}};
    Circuit circuit{};
    std::vector<int64_t> chain{};
    for (size_t k = 0; k < std::size(widths); ++k) {
        chain.push_back(add(circuit, com_add, slot_point(static_cast<int64_t>(k)), Bits{widths[k]}));
        circuit.components.back().cost_variant = variants[k % std::size(variants)];
        if (k > 0) link(circuit, chain[k - 1], 0, chain[k], 0);
    }
    // The register has no width of its own and must take that of the last adder, 8 bits. It is fed
    // on both an early and a late pin.
    const int64_t reg = add(circuit, com_register_word_config, slot_point(std::ssize(widths)), AUTO_SIZE);
    link(circuit, chain.back(), 0, reg, 0);
    link_late(circuit, chain.back(), 0, reg, 1);
    const PreorderResult result = order(circuit);

    int64_t arrival = 0;
    std::set<int64_t> delays{};
    // Stops one short of the end, because the last adder drives the register and is covered by the
    // total below.
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        SCOPED_TRACE("component " + std::to_string(k));
        const Component& timed = result.components[static_cast<size_t>(chain[k])];
        EXPECT_EQ(timed.word_size, Bits{widths[k]});
        arrival += get_cost(timed).delay;
        delays.insert(get_cost(timed).delay);
        // The link made in step k + 1 is wire number k, so wire k leaves adder k and carries the
        // sum of the delays from adder 0 up to it.
        EXPECT_EQ(result.wire_results[k].delay, arrival);
    }
    // If most adders had the same delay, one given another's delay would go unnoticed, so at least
    // five different values are required.
    EXPECT_GT(delays.size(), 4u);
    const Component& late = result.components.back();
    ASSERT_TRUE(late.is_late_version);
    EXPECT_EQ(late.word_size, Bits{widths[std::size(widths) - 1]});
    EXPECT_EQ(result.component_results[static_cast<size_t>(reg)].computed_word_size, late.word_size);
    // The longest path ends at the register: it is the sum over all fourteen adders, with nothing
    // added for the register itself.
    EXPECT_EQ(result.delay, arrival + get_cost(result.components[static_cast<size_t>(chain.back())]).delay);
}

TEST(Preorder, NotRingIsACircularDependencyWithItsWiresMarked) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    // This gate is outside the ring and has no width yet. It must still be ordered and sized, so a
    // ring elsewhere does not stop the rest of the board.
    const int64_t word = add(circuit, com_not_word, {20, 0}, AUTO_SIZE);
    const int64_t ab = link(circuit, a, 0, b, 0);
    const int64_t ba = link(circuit, b, 0, a, 0);
    const PreorderResult result = order(circuit);

    EXPECT_EQ(result.compile_error, circular_dependency);
    // place_in gives -1 for a component that is not in the order.
    EXPECT_EQ(place_in(result.solve_order, a), -1);
    EXPECT_EQ(place_in(result.solve_order, b), -1);
    EXPECT_NE(place_in(result.solve_order, word), -1);
    EXPECT_TRUE(result.wire_results[static_cast<size_t>(ab)].circular_dependency);
    EXPECT_TRUE(result.wire_results[static_cast<size_t>(ba)].circular_dependency);
    EXPECT_EQ(result.critical_path_custom, 0);
    for (const Component& component : result.components) EXPECT_NE(component.word_size, AUTO_SIZE);
    // Values of the unordered gates still have slots, so the record stays complete.
    EXPECT_NE(result.component_results[static_cast<size_t>(a)].outputs[0].index, NO_ALLOC);
}

TEST(Preorder, ResultDoesNotDependOnEarlierRuns) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_level_input_word, {0, 0});
    const int64_t b = add(circuit, com_add, {10, 0}, AUTO_SIZE);
    const int64_t c = add(circuit, com_level_output_word, {20, 0});
    link(circuit, a, 0, b, 0);
    link(circuit, a, 0, b, 1);
    link(circuit, b, 0, c, 0);
    const PreorderResult first = order(circuit);
    // A run of another size in between, so that anything carried over from one run to the next
    // would show as a difference below.
    order(Circuit{});
    EXPECT_EQ(order(circuit), first);
}

TEST(Preorder, HandedOverListsGiveTheSameResult) {
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_bit, {0, 0});
    const int64_t gate = add(circuit, com_not_bit, {10, 0});
    link(circuit, reg, 0, gate, 0);
    link_late(circuit, gate, 0, reg, 1);
    // Copies are handed over, so circuit stays whole for the comparison run; the moved lists are
    // not read again.
    std::vector<Component> components = circuit.components;
    std::vector<Wire> wires = circuit.wires;
    PreorderResult handed_over{};
    preorder("campaign", std::move(components), std::move(wires), test_services(), "", "", 0, handed_over);
    EXPECT_EQ(handed_over, order(circuit));
}

// The build worker hands each ordering the last one's spent result: its component records must all be made
// anew, in the storage that list already has.
TEST(Preorder, ReusedResultGivesTheSameResultInTheSameStorage) {
    Circuit larger{};
    int64_t last = add(larger, com_level_input_word, {0, 0});
    for (int16_t x = 10; x <= 60; x += 10) {
        const int64_t next = add(larger, com_add, {x, 0}, AUTO_SIZE);
        link(larger, last, 0, next, 0);
        link(larger, last, 0, next, 1);
        last = next;
    }
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_bit, {0, 0});
    const int64_t gate = add(circuit, com_not_bit, {10, 0});
    link(circuit, reg, 0, gate, 0);
    link_late(circuit, gate, 0, reg, 1);

    PreorderResult reused = order(larger);
    // Index 0, the level input and six adders leave at least eight records, room enough for the
    // smaller circuit and its late copy. If the list had to grow, it would move and the pointer
    // check below would say nothing.
    ASSERT_GT(reused.component_results.size(), circuit.components.size());
    const ComponentResult* storage = reused.component_results.data();
    preorder("campaign", circuit.components, circuit.wires, test_services(), "", "", 0, reused);
    EXPECT_EQ(reused, order(circuit));
    EXPECT_EQ(reused.component_results.data(), storage);
}

// The build worker keeps the points' list from run to run: each run lists its own points there and gives it
// back empty, in the same storage, a smaller board's run and a larger one's.
TEST(Preorder, SparePointEntriesGiveTheSameResultAndComeBackEmpty) {
    Circuit larger{};
    const int64_t source = add(larger, com_level_input_word, {0, 0});
    for (int16_t x = 10; x <= 40; x += 10) {
        const int64_t next = add(larger, com_add, {x, 0}, AUTO_SIZE);
        link(larger, source, 0, next, 0);  // a point with more wires than a point holds inline
        link(larger, source, 0, next, 1);
    }
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_bit, {0, 0});
    const int64_t gate = add(circuit, com_not_bit, {10, 0});
    link(circuit, reg, 0, gate, 0);
    link_late(circuit, gate, 0, reg, 1);

    std::vector<WiresAtEntry> spare{};
    PreorderServices services = test_services();
    // The services hold a pointer, so spare has to outlive each run that uses them.
    services.spare_point_entries = &spare;
    PreorderResult result{};
    preorder("campaign", larger.components, larger.wires, services, "", "", 0, result);
    EXPECT_EQ(result, order(larger));
    EXPECT_TRUE(spare.empty());
    // Without any storage there would be no block whose address could be compared later.
    ASSERT_GT(spare.capacity(), 0u);
    const WiresAtEntry* storage = spare.data();

    // The smaller board comes first and the larger one again after it: the first must not give the
    // storage up, and the second must find it still large enough.
    for (const Circuit* next : {&circuit, &larger}) {
        preorder("campaign", next->components, next->wires, services, "", "", 0, result);
        EXPECT_EQ(result, order(*next));
        EXPECT_TRUE(spare.empty());
        EXPECT_EQ(spare.data(), storage);
    }
}

TEST(Preorder, ShortFormCreatesNoBuffersAndGivesNoStatePointers) {
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_word, {0, 0}, Bits{16});
    const int64_t probe = add(circuit, com_probe_memory_word, {20, 0});
    // A link names its target by permanent id; the run turns that into the component's index,
    // checked as component_id below.
    circuit.components[static_cast<size_t>(probe)].linked_components = {
        LinkedComponent{.permanent_id = circuit.components[static_cast<size_t>(reg)].permanent_id}};
    PreorderResult result{};
    preorder(circuit.components, circuit.wires, result);

    const LinkedIndex& link = result.component_results[static_cast<size_t>(probe)].linked_indexes.at(0);
    // No state or buffer exists to point into, yet the rest of the link is still worked out.
    EXPECT_EQ(link.pointer, 0);
    EXPECT_EQ(link.component_id, reg);
    EXPECT_FALSE(link.sim_address.empty());
}

TEST(Preorder, BuffersComeFromTheCallersServiceOnlyForALevel) {
    Circuit circuit{};
    add(circuit, com_ram, {0, 0});
    int calls = 0;
    PreorderServices services = test_services();
    // The callback changes the run's own component list in place, and the 512 bytes it sets must
    // turn up in the result. The level path it gets is the campaign and the level id joined, here
    // camp and lvl.
    services.create_missing_buffers = [&calls](std::vector<Component>& components, const std::string& save_path,
                                               const std::string& level_path, const std::string& level_id,
                                               int64_t build_id) {
        calls += 1;
        EXPECT_EQ(save_path, "saves/x");
        EXPECT_EQ(level_path, "camp/lvl");
        EXPECT_EQ(level_id, "lvl");
        EXPECT_EQ(build_id, 7);
        for (Component& component : components) {
            if (component.kind == com_ram) component.buffer.size = Bytes{512};
        }
    };
    PreorderResult result{};
    // An empty level id means no level, so the service must not be asked, even though a save path
    // and a build id are given.
    preorder("camp", circuit.components, circuit.wires, services, "saves/x", "", 7, result);
    EXPECT_EQ(calls, 0);
    preorder("camp", circuit.components, circuit.wires, services, "saves/x", "lvl", 7, result);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.components[1].buffer.size, Bytes{512});
}

// The build worker's wiring: the memory manager gives the RAM its memory, and a link reads inside it.
TEST(Preorder, MemoryManagerGivesBuffersThatLinksPointInto) {
    ScratchFolder folder{};
    Circuit circuit{};
    const int64_t ram = add(circuit, com_ram, {0, 0});
    const int64_t probe = add(circuit, com_probe_memory_word, {40, 0});
    circuit.components[static_cast<size_t>(probe)].linked_components = {LinkedComponent{
        .permanent_id = circuit.components[static_cast<size_t>(ram)].permanent_id, .offset = 2, .word_size = Bits{8}}};
    BufferTable buffers{};
    PreorderServices services = test_services();
    services.create_missing_buffers = [&buffers](std::vector<Component>& components, const std::string& save_path,
                                                 const std::string& level_path, const std::string& level_id,
                                                 int64_t build_id) {
        create_missing_buffers(buffers, components, save_path, level_path, level_id, build_id);
    };
    PreorderResult result{};
    preorder("campaign", circuit.components, circuit.wires, services, folder.path(), "lvl", 1, result);

    const Buffer& buffer = result.components[static_cast<size_t>(ram)].buffer;
    // With an address of 0 the range checks below would mean nothing, so the test ends here.
    ASSERT_NE(buffer.data, 0);
    const LinkedIndex& link = result.component_results[static_cast<size_t>(probe)].linked_indexes.at(0);
    // The link's offset and word size go through the same address calculation as other reads of
    // the buffer, and the two checks after it hold the pointer to the half-open range from data to
    // data plus size.
    EXPECT_EQ(link.pointer, get_address(buffer, 2, Bits{8}));
    EXPECT_GE(link.pointer, buffer.data);
    EXPECT_LT(link.pointer, buffer.data + buffer.size.amount);
    // The table belongs to this test, not to the run, so the test releases it, and does so after
    // the last look at the addresses in result.
    release_all_buffers(buffers);
}

TEST(Preorder, StateThatDoesNotFitIsABuildError) {
    Circuit circuit{};
    // A static value's size pin takes its width from the last setting, which nothing bounds.
    const int64_t value = add(circuit, com_static_value, {0, 0});
    // Even counted as bits, 2^30 comes to 134217728 bytes, far above the 10240000 that fit.
    circuit.components[static_cast<size_t>(value)].settings = {0, uint64_t{1} << 30};
    const PreorderResult result = order(circuit);

    // The run goes on to the end and reports the full need, instead of stopping at the limit, so
    // the message can name the same number.
    EXPECT_GT(result.max_value_index, SIMULATION_STATE_SIZE);
    EXPECT_EQ(result.build_error, "The circuit is too large to simulate: its values need " +
                                      std::to_string(result.max_value_index) + " bytes, but only 10240000 fit");
}

}  // namespace
}  // namespace korvella
