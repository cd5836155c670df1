/*
 * Checks how the links of probes are resolved to a place in memory, a width and a load text. Each
 * test sets linked_components on a probe, runs order and reads the resolved linked_indexes back
 * from the result. State values are located by an index added to STATE_BASE, RAM words by a byte
 * position added to the buffer's address. A link that cannot be resolved keeps its entry and its
 * name, so the resolved list still lines up with the links.
 */
#include "model/simulation/ordering/linked_indexes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board/custom_design.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

constexpr int64_t DATA = 0x10000;

// Copies the target's permanent id at the time of the call, so a test that assigns its own ids
// must do so before linking.
LinkedComponent link_to(const Circuit& circuit, int64_t target) {
    return {.permanent_id = circuit.components[static_cast<size_t>(target)].permanent_id, .name = "watch"};
}

// The reference points into the result, so the result must outlive it; a caller that passes a
// temporary has to copy the entry within the same expression.
const std::vector<LinkedIndex>& links_of(const PreorderResult& result, int64_t component) {
    return result.components.at(static_cast<size_t>(component)).linked_indexes;
}

std::string state_load(int64_t width, int64_t state_index) {
    return "load(<U" + std::to_string(width) + ">, #SIMULATION_STATE + " + std::to_string(state_index) + ")";
}

TEST(LinkedIndexes, RegisterOnTheBoard) {
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_word, {0, 0}, Bits{16});
    const int64_t zero = add(circuit, com_probe_wire_word, {0, 20});  // its input is unconnected: width 0
    const int64_t probe = add(circuit, com_probe_memory_word, {20, 0});
    circuit.components[static_cast<size_t>(probe)].linked_components = {link_to(circuit, reg), link_to(circuit, zero)};
    const PreorderResult result = order(circuit);

    // The slot is taken from the run, as the allocator decides where the register lies. The
    // pointer adds it to STATE_BASE, while the load text names it relative to the state.
    const int64_t slot = result.components[static_cast<size_t>(reg)].memory.index.index;
    const LinkedIndex expected{"watch", STATE_BASE + slot, Bits{16}, state_load(16, slot), reg, {}, false, {}};
    ASSERT_EQ(links_of(result, probe).size(), 2u);
    EXPECT_EQ(links_of(result, probe)[0], expected);
    // A width of 0 has no load text; the place is still known.
    const LinkedIndex& empty = links_of(result, probe)[1];
    EXPECT_EQ(empty.sim_address, "");
    // An unconnected input has the index of NO_ALLOC, and the pointer is computed from it in the
    // same way as from a real slot.
    EXPECT_EQ(empty.pointer, STATE_BASE + NO_ALLOC.index);
    EXPECT_EQ(empty.word_size, Bits{0});
    EXPECT_EQ(empty.component_id, zero);
    EXPECT_EQ(result.component_results[static_cast<size_t>(probe)].linked_indexes, links_of(result, probe));
}

TEST(LinkedIndexes, UnknownTargetOrKindResolvesToNothing) {
    Circuit circuit{};
    const int64_t gate = add(circuit, com_not_bit, {0, 0});
    const int64_t probe = add(circuit, com_probe_memory_word, {20, 0});
    // The first target exists but is a NOT gate, which offers no memory to show. The second id
    // belongs to no component on the board.
    circuit.components[static_cast<size_t>(probe)].linked_components = {link_to(circuit, gate),
                                                                        {.permanent_id = PermanentId{77}, .name = "x"}};
    const PreorderResult result = order(circuit);
    EXPECT_EQ(links_of(result, probe)[0], LinkedIndex{.name = "watch"});
    EXPECT_EQ(links_of(result, probe)[1], LinkedIndex{.name = "x"});
}

struct RamCase {
    const char* name;
    bool little_endian;
    int64_t offset;
    Bits word_size;
    // Counted in bytes from the start of the buffer.
    int64_t expected_place;  // -1: unresolved
};

// Offsets count words of the link's own width. Word 3 at 16 bits starts at byte 3 * 2 = 6;
// big-endian counts from the end, so it starts at 256 - 6 - 2 = 248. Word 200 would start at byte
// 400, outside the 256 bytes. At width 0 an offset steps by one byte but the word itself takes no
// room, so big-endian offset 0 gives 256, just past the last byte.
const RamCase RAM_CASES[] = {
    {"big-endian counts from the end", false, 3, Bits{16}, 256 - 6 - 2},
    {"little-endian", true, 3, Bits{16}, 6},
    {"width 0 takes a byte", true, 5, Bits{0}, 5},
    {"a word past the end", true, 200, Bits{16}, -1},
    {"big-endian width 0 would point past the end", false, 0, Bits{0}, -1},
};

TEST(LinkedIndexes, RamWordsLieInsideTheBuffer) {
    for (const RamCase& c : RAM_CASES) {
        SCOPED_TRACE(c.name);
        Circuit circuit{};
        const int64_t ram = add(circuit, com_ram, {0, 0});
        const int64_t probe = add(circuit, com_probe_memory_word, {40, 0});
        const Component& memory = circuit.components[static_cast<size_t>(ram)];
        circuit.components[static_cast<size_t>(ram)].buffer = {
            .size = Bytes{256}, .is_little_endian = c.little_endian, .data = DATA};
        LinkedComponent into_ram = link_to(circuit, ram);
        into_ram.offset = c.offset;
        into_ram.word_size = c.word_size;
        circuit.components[static_cast<size_t>(probe)].linked_components = {into_ram};
        // Copied by value, because the result of order is a temporary that is gone after this
        // statement.
        const LinkedIndex link = links_of(order(circuit), probe).at(0);

        if (c.expected_place < 0) {
            EXPECT_EQ(link, LinkedIndex{.name = "watch"});
            continue;
        }
        EXPECT_EQ(link.pointer, DATA + c.expected_place);
        EXPECT_EQ(link.word_size, c.word_size);
        EXPECT_EQ(link.component_id, ram);
        // The text names the buffer by the RAM's permanent id and holds the place alone, such as
        // 248, whereas the pointer includes DATA. U16 can be fixed here because the cases of width
        // 0 expect an empty text.
        const std::string text =
            "load(<U16>, #DATA_" + to_text(memory.permanent_id) + " + " + std::to_string(c.expected_place) + ")";
        EXPECT_EQ(link.sim_address, c.word_size == Bits{0} ? "" : text);
    }
}

TEST(LinkedIndexes, RamWithoutBufferIsUnresolved) {
    Circuit circuit{};
    const int64_t ram = add(circuit, com_ram, {0, 0});
    const int64_t probe = add(circuit, com_probe_memory_word, {40, 0});
    circuit.components[static_cast<size_t>(probe)].linked_components = {link_to(circuit, ram)};
    EXPECT_EQ(links_of(order(circuit), probe).at(0), LinkedIndex{.name = "watch"});
}

// A link to a memory probe shows what the probe shows, read whole; a ring of probes shows nothing.
TEST(LinkedIndexes, MemoryProbesAreFollowedToWhatTheyShow) {
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_word, {0, 0}, Bits{16});
    const int64_t bit_probe = add(circuit, com_probe_memory_bit, {20, 0});
    const int64_t watcher = add(circuit, com_probe_memory_word, {40, 0});
    const int64_t ring_a = add(circuit, com_probe_memory_word, {60, 0});
    const int64_t ring_b = add(circuit, com_probe_memory_word, {80, 0});
    LinkedComponent with_offset = link_to(circuit, reg);
    with_offset.offset = 9;
    circuit.components[static_cast<size_t>(bit_probe)].linked_components = {with_offset};
    circuit.components[static_cast<size_t>(watcher)].linked_components = {link_to(circuit, bit_probe),
                                                                          link_to(circuit, ring_a)};
    circuit.components[static_cast<size_t>(ring_a)].linked_components = {link_to(circuit, ring_b)};
    circuit.components[static_cast<size_t>(ring_b)].linked_components = {link_to(circuit, ring_a)};
    const PreorderResult result = order(circuit);

    LinkedIndex expected = links_of(result, bit_probe).at(0);
    // The flag is the only difference from the bit probe's own record; pointer, width, text and
    // the other fields must be carried over as they are.
    expected.custom_is_bit = true;
    EXPECT_EQ(links_of(result, watcher).at(0), expected);
    // Neither probe in the ring leads to real memory, so following the links has to stop and leave
    // pointer and component at 0.
    EXPECT_EQ(links_of(result, watcher).at(1).pointer, 0);
    EXPECT_EQ(links_of(result, watcher).at(1).component_id, 0);
}

// A holder custom holds a memory probe, a wire probe and an instance of a custom that holds a register and a
// probe of its own. The holder's probe links to the register through the instance (inner_id).
struct NestedProbes {
    // Both circuits come before the indexes, since the initializers below add to them in
    // declaration order. The instance refers to its custom by number alone, so 960001 need not be
    // registered yet at that point.
    Circuit inner{};
    Circuit holder{};
    int64_t inner_register = add(inner, com_register_word, {0, 0}, Bits{16});
    int64_t inner_probe = add(inner, com_probe_memory_bit, {20, 0});
    int64_t instance = add_custom(holder, 960001, {0, 0});
    int64_t probe = add(holder, com_probe_memory_word, {0, 40});
    int64_t wire_probe = add(holder, com_probe_wire_word, {0, 80});
};

TEST(LinkedIndexes, ProbesInsideCustomsPublishOnTheirDirectParent) {
    NestedProbes n{};
    // Ids of their own, so that exclusive ors along the nesting meet nothing by chance.
    n.inner.components[static_cast<size_t>(n.inner_register)].permanent_id = PermanentId{5001};
    n.inner.components[static_cast<size_t>(n.inner_probe)].permanent_id = PermanentId{5002};
    n.holder.components[static_cast<size_t>(n.instance)].permanent_id = PermanentId{6001};
    n.holder.components[static_cast<size_t>(n.probe)].permanent_id = PermanentId{6002};
    n.holder.components[static_cast<size_t>(n.wire_probe)].permanent_id = PermanentId{6003};
    // Linked only now that the ids are final. The links hold stored ids, which have to be matched
    // with the mixed ids of the flattened copies during the run.
    n.inner.components[static_cast<size_t>(n.inner_probe)].linked_components = {link_to(n.inner, n.inner_register)};
    n.holder.components[static_cast<size_t>(n.probe)].linked_components = {
        {.permanent_id = n.holder.components[static_cast<size_t>(n.instance)].permanent_id,
         .inner_id = n.inner.components[static_cast<size_t>(n.inner_register)].permanent_id,
         .name = "deep"}};
    ScopedCustom inner(960001, custom_from(n.inner, "inner"));
    ScopedCustom holder(960002, custom_from(n.holder, "holder"));
    Circuit circuit{};
    const int64_t top = add_custom(circuit, 960002, {0, 0});
    const PreorderResult result = order(circuit);

    // Flattened: the holder's instance (2), probe (3), wire probe (4); the instance's register (5) and probe (6).
    ASSERT_EQ(result.components[5].kind, com_register_word);
    const LinkedIndex& deep = links_of(result, 3).at(0);
    EXPECT_EQ(deep.component_id, 5);
    EXPECT_EQ(deep.name, "deep");

    const std::vector<LinkedIndex>& on_top = links_of(result, top);
    // One record each from the holder's memory probe and wire probe, in the order of their parts.
    // The probe inside the instance is not among them.
    ASSERT_EQ(on_top.size(), 2u);
    LinkedIndex published = deep;
    // The record on the custom is the probe's own plus two fields: where the probe lies inside the
    // custom, and the flattened id of the probe that published it.
    published.position = get_custom_position(n.holder.components[static_cast<size_t>(n.probe)].position);
    published.custom_permanent_id = result.components[3].permanent_id;
    EXPECT_EQ(on_top[0], published);
    // The wire probe's record, even without links: its value's place and the Z flag's index.
    const ValueStructure& value = result.components[4].inputs.at(0);
    EXPECT_EQ(on_top[1].pointer, STATE_BASE + get_state_index(value.index, 0));
    // For a wire probe the second number is the index of the Z flag, not the place of the value.
    // The width is 0 because nothing is connected to the probe.
    EXPECT_EQ(on_top[1].sim_address, "load(<U0>, " + std::to_string(get_z_state_index(value.index)) + ")");
    EXPECT_EQ(on_top[1].custom_permanent_id, result.components[4].permanent_id);
    EXPECT_EQ(on_top[1].name, "");

    // The inner probe publishes on the instance inside the holder, not on the top-level custom.
    const std::vector<LinkedIndex>& on_instance = links_of(result, 2);
    ASSERT_EQ(on_instance.size(), 1u);
    // The inner probe shows one bit, so its record is flagged when it is published, just as when
    // another probe follows it.
    EXPECT_TRUE(on_instance[0].custom_is_bit);
    EXPECT_EQ(on_instance[0].component_id, 5);
}

}  // namespace
}  // namespace korvella
