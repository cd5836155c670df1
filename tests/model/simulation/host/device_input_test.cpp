#include "model/simulation/host/device_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "areas_fixture.hpp"

namespace korvella {
namespace {

class DeviceInput : public test::AreasTest {
protected:
    static uint8_t* ring(KeyRing which) {
        return which == kr_character ? shared_areas().simulation_keyboard_character
                                     : shared_areas().simulation_keyboard_coordinate;
    }
    static uint16_t index_at(KeyRing which, int64_t offset) {
        uint16_t index = 0;
        std::memcpy(&index, ring(which) + offset, 2);
        return index;
    }
    static void set_indexes(KeyRing which, uint16_t read, uint16_t write) {
        std::memcpy(ring(which) + KEY_RING_READ_INDEX_OFFSET, &read, 2);
        std::memcpy(ring(which) + KEY_RING_WRITE_INDEX_OFFSET, &write, 2);
    }
    static uint64_t slot(KeyRing which, int64_t offset) {
        uint64_t value = 0;
        std::memcpy(&value, ring(which) + offset, 8);
        return value;
    }
};

TEST_F(DeviceInput, KeyEventsFillSlotsInOrderAndWrapAround) {
    simulator_queue_key_down(kr_character, 65);
    simulator_queue_key_up(kr_character, 65);
    EXPECT_EQ(slot(kr_character, 0), 1u | 65u << 8);  // low word: key-down | key code << 8
    EXPECT_EQ(slot(kr_character, 8), 65u << 8);
    EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), 16);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 0);  // the other ring is untouched

    set_indexes(kr_coordinate, 4096, 4088);  // consumer at its unreduced end, writer on the last slot
    simulator_queue_key_down(kr_coordinate, 200);
    EXPECT_EQ(index_at(kr_coordinate, KEY_RING_WRITE_INDEX_OFFSET), 4088) << "full: dropped";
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
    const RingCase cases[] = {
        {4096, 4088, true}, {0, 4088, true}, {8, 0, true},     {512, 504, true},
        {0, 0, false},      {16, 0, false},  {4096, 0, false},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.read) + " " + std::to_string(c.write));
        set_indexes(kr_character, c.read, c.write);
        std::memset(ring(kr_character), 0, KEY_RING_BYTES);
        simulator_queue_key_down(kr_character, 9);
        uint16_t expected = c.full ? c.write : uint16_t((c.write + 8) % 4096);
        EXPECT_EQ(index_at(kr_character, KEY_RING_WRITE_INDEX_OFFSET), expected);
        EXPECT_EQ(slot(kr_character, c.write), c.full ? 0u : 1u | 9u << 8);
    }
}

TEST_F(DeviceInput, PushButtonsSetTheirByteAndNothingOutsideTheArea) {
    uint8_t* area = shared_areas().simulation_push_button;
    simulator_push_button(5);
    simulator_push_button(SIMULATION_PUSH_BUTTON_SIZE - 1);
    EXPECT_EQ(area[5], 1);
    EXPECT_EQ(area[SIMULATION_PUSH_BUTTON_SIZE - 1], 1);
    simulator_release_button(5);
    EXPECT_EQ(area[5], 0);
    for (int64_t offset : {int64_t(-1), SIMULATION_PUSH_BUTTON_SIZE, INT64_MAX, INT64_MIN}) {
        simulator_push_button(offset);
    }
    EXPECT_EQ(std::count(area, area + SIMULATION_PUSH_BUTTON_SIZE, 1), 1);
}

}  // namespace
}  // namespace korvella
