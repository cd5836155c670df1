/*
 * Checks the queueing of key events into two shared rings, the peek at the oldest events, and the
 * push-button bytes. A ring is 512 slots of 8 bytes with a 16-bit read and write index stored
 * beside them as byte offsets. The host writes a slot and then moves the write index by 8, while
 * the read index belongs to the consumer, whose part the tests play by setting it directly. Equal
 * indexes mean empty, so one slot stays free to tell a full ring from an empty one.
 */
#include "model/simulation/host/device_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "areas_fixture.hpp"

namespace korvella {
namespace {

class DeviceInput : public test::AreasTest {
protected:
    static uint8_t* ring(KeyRing which) {
        return which == kr_character ? shared_areas().simulation_keyboard_character
                                     : shared_areas().simulation_keyboard_coordinate;
    }
    // Copies the raw index without reducing it, so a test can tell 4096 from 0.
    static uint16_t index_at(KeyRing which, int64_t offset) {
        uint16_t index = 0;
        std::memcpy(&index, ring(which) + offset, 2);
        return index;
    }
    // Puts the ring in a chosen position without queueing events; the slots keep their old
    // contents.
    static void set_indexes(KeyRing which, uint16_t read, uint16_t write) {
        std::memcpy(ring(which) + KEY_RING_READ_INDEX_OFFSET, &read, 2);
        std::memcpy(ring(which) + KEY_RING_WRITE_INDEX_OFFSET, &write, 2);
    }
    static void put_slot(KeyRing which, int64_t offset, uint64_t value) {
        std::memcpy(ring(which) + offset, &value, 8);
    }
    static uint64_t slot(KeyRing which, int64_t offset) {
        uint64_t value = 0;
        std::memcpy(&value, ring(which) + offset, 8);
        return value;
    }
};

TEST_F(DeviceInput, KeyEventsFillSlotsInOrderAndWrapAround) {
    // The down event takes slot 0 and the up event slot 8, so the write index ends at 16. An up
    // event has 0 in the low byte.
    simulator_queue_key_down(kr_character, 65);
    simulator_queue_key_up(kr_character, 65);
    EXPECT_EQ(slot(kr_character, 0), 1u | 65u << 8);  // low word: key-down | key code << 8
    EXPECT_EQ(slot(kr_character, 8), 65u << 8);
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 16);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 0);  // the other ring is untouched

    // 4096 counts as 0, and the slot after 4088 is 0 as well, so one more event would make the
    // indexes equal and the ring would look empty.
    set_indexes(kr_coordinate, 4096, 4088);  // consumer at its unreduced end, writer on the last slot
    simulator_queue_key_down(kr_coordinate, 200);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 4088) << "full: dropped";
    // With the read index at 16, slot 0 is free again: the event goes into slot 4088 and the write
    // index wraps to 0.
    set_indexes(kr_coordinate, 16, 4088);
    simulator_queue_key_down(kr_coordinate, 200);
    EXPECT_EQ(slot(kr_coordinate, 4088), 1u | 200u << 8);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 0);
}

struct RingCase {
    uint16_t read;
    uint16_t write;
    bool full;
};

TEST_F(DeviceInput, AFullRingDropsTheEvent) {
    // Full means (write + 8) % 4096 equals the read index modulo 4096. For {512, 504}, 504 + 8 is
    // 512, so the event is dropped; for {16, 0}, 8 is not 16, so it is taken.
    const RingCase cases[] = {
        {4096, 4088, true}, {0, 4088, true}, {8, 0, true},     {512, 504, true},
        {0, 0, false},      {16, 0, false},  {4096, 0, false},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.read) + " " + std::to_string(c.write));
        set_indexes(kr_character, c.read, c.write);
        // Clears what the previous case left in the slots. The indexes set just before lie beyond
        // these bytes and survive.
        std::memset(ring(kr_character), 0, KEY_RING_BYTES);
        simulator_queue_key_down(kr_character, 9);
        uint16_t expected = c.full ? c.write : uint16_t((c.write + 8) % 4096);
        EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), expected);
        EXPECT_EQ(slot(kr_character, c.write), c.full ? 0u : 1u | 9u << 8);
    }
}

TEST_F(DeviceInput, AnEmptyRingTakes511EventsThenDrops) {
    // Event i lands at offset 8 * i, so 511 events end at 4088. The last one has i = 510: even,
    // hence a key-down, with key code 510 % 256 = 254.
    for (int i = 0; i < 511; ++i) simulator_queue_key(kr_character, uint8_t(i), i % 2 == 0);
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 4088);
    simulator_queue_key_down(kr_character, 200);
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 4088);
    EXPECT_EQ(index_at(kr_character, KEY_RING_READ_INDEX_OFFSET), 0);
    EXPECT_EQ(slot(kr_character, 4088), 0u) << "the free slot stays untouched";
    EXPECT_EQ(slot(kr_character, 8 * 510), uint64_t(510 % 256) << 8 | 1u);
}

TEST_F(DeviceInput, AKeyDownWritesTwoBytesAndLeavesTheRestOfItsSlot) {
    // A pattern other than zero shows which bytes of the slot the write touches.
    std::memset(ring(kr_character), 0xEE, 8);
    simulator_queue_key_down(kr_character, 65);
    EXPECT_EQ(ring(kr_character)[0], 1);
    EXPECT_EQ(ring(kr_character)[1], 65);
    EXPECT_EQ(ring(kr_character)[2], 0xEE);
    EXPECT_EQ(ring(kr_character)[7], 0xEE);
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 8);
    // The members are the key code, the down flag and the empty flag. The peek pads the places it
    // has no event for with this value, so its result has six entries whatever the ring holds.
    const QueuedKey empty{0, 0, 1};
    const std::array<QueuedKey, 6> expected = {QueuedKey{65, 1, 0}, empty, empty, empty, empty, empty};
    EXPECT_EQ(simulator_get_first_queued_keys(kr_character), expected);
}

TEST_F(DeviceInput, ThePeekShowsTheOldestSixAndConsumesNothing) {
    // Eight events from 4080 fill 4080, 4088 and then 0 to 40, which leaves the write index at
    // 4080 + 64 - 4096 = 48.
    set_indexes(kr_coordinate, 4080, 4080);  // the events wrap round the end of the ring
    for (uint8_t key = 1; key <= 8; ++key) simulator_queue_key(kr_coordinate, key, key % 2 == 1);
    const std::array<QueuedKey, 6> expected = {
        QueuedKey{1, 1, 0}, QueuedKey{2, 0, 0}, QueuedKey{3, 1, 0},
        QueuedKey{4, 0, 0}, QueuedKey{5, 1, 0}, QueuedKey{6, 0, 0},
    };
    EXPECT_EQ(simulator_get_first_queued_keys(kr_coordinate), expected);
    // The second peek must give the same answer, since the first one moves no index.
    EXPECT_EQ(simulator_get_first_queued_keys(kr_coordinate), expected);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_READ_INDEX_OFFSET), 4080);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 48);
}

TEST_F(DeviceInput, IndexesAreTakenModuloTheRingAndDownToASlot) {
    set_indexes(kr_character, 4096, 0);  // the consumer's unreduced index: empty
    const QueuedKey empty{0, 0, 1};
    const std::array<QueuedKey, 6> none = {empty, empty, empty, empty, empty, empty};
    EXPECT_EQ(simulator_get_first_queued_keys(kr_character), none);
    simulator_queue_key_up(kr_character, 7);
    EXPECT_EQ(slot(kr_character, 0), 7u << 8);

    // 4109 modulo 4096 is 13, rounded down to slot 8; 4117 gives 21, rounded down to 16. One event
    // lies between them.
    set_indexes(kr_character, 4096 + 13, 4096 + 13 + 8);  // stray values: slot 8 holds the one event
    put_slot(kr_character, 8, 9u << 8 | 1u);
    EXPECT_EQ(simulator_get_first_queued_keys(kr_character)[0], (QueuedKey{9, 1, 0}));
    EXPECT_EQ(simulator_get_first_queued_keys(kr_character)[1], empty);
    set_indexes(kr_character, 0, 65535);  // reads as 4088, the slot before the read index: full
    simulator_queue_key_down(kr_character, 1);
    // A dropped event leaves the index exactly as it was, not even reduced to 4088.
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 65535);
}

TEST_F(DeviceInput, PushButtonsSetTheirByteAndNothingOutsideTheArea) {
    uint8_t* area = shared_areas().simulation_push_button;
    simulator_push_button(5);
    simulator_push_button(SIMULATION_PUSH_BUTTON_SIZE - 1);
    EXPECT_EQ(area[5], 1);
    EXPECT_EQ(area[SIMULATION_PUSH_BUTTON_SIZE - 1], 1);
    simulator_release_button(5);
    EXPECT_EQ(area[5], 0);
    simulator_push_button(3);
    EXPECT_EQ(area[3], 1);
    simulator_release_button(3);
    EXPECT_EQ(area[3], 0);
    testing::internal::CaptureStdout();
    // The offsets just outside both ends and the two extremes of the type; each must be refused
    // before it is added to the area's address.
    for (int64_t offset : {int64_t(-1), SIMULATION_PUSH_BUTTON_SIZE, INT64_MAX, INT64_MIN}) {
        simulator_push_button(offset);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to set push button 8192: the area holds 8192 buttons\n"), std::string::npos);
    // Buttons 5 and 3 were released, so the last button is the one byte still set.
    EXPECT_EQ(std::count(area, area + SIMULATION_PUSH_BUTTON_SIZE, 1), 1);
}

}  // namespace
}  // namespace korvella
