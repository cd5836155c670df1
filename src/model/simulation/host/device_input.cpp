#include "model/simulation/host/device_input.hpp"

#include <atomic>

#include "model/core/errors.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

uint8_t* ring_area(KeyRing ring) {
    switch (ring) {
    case kr_character: return shared_areas().simulation_keyboard_character;
    case kr_coordinate: return shared_areas().simulation_keyboard_coordinate;
    }
    internal_fault("unknown key ring");
}

std::atomic_ref<uint16_t> ring_index(uint8_t* area, int64_t offset) {
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(area + offset));
}

void queue_key_event(KeyRing ring, bool key_down, uint8_t key_code) {
    uint8_t* area = ring_area(ring);
    KV_CHECK(area != nullptr, "the shared areas are reserved at start-up");
    // The consumer stores its index unreduced (4096 after the last slot).
    int64_t read = ring_index(area, KEY_RING_READ_INDEX_OFFSET).load(std::memory_order_acquire) % KEY_RING_BYTES;
    // Slots are whole 8-byte words.
    int64_t write = ring_index(area, KEY_RING_WRITE_INDEX_OFFSET).load(std::memory_order_relaxed) % KEY_RING_BYTES /
                    KEY_RING_SLOT_BYTES * KEY_RING_SLOT_BYTES;
    int64_t next = (write + KEY_RING_SLOT_BYTES) % KEY_RING_BYTES;
    if (next == read) return;
    uint64_t event = uint64_t(key_down ? 1 : 0) | uint64_t(key_code) << 8;
    std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(area + write)).store(event, std::memory_order_relaxed);
    ring_index(area, KEY_RING_WRITE_INDEX_OFFSET).store(uint16_t(next), std::memory_order_release);
}

void set_push_button(int64_t offset, uint8_t value) {
    uint8_t* area = shared_areas().simulation_push_button;
    KV_CHECK(area != nullptr, "the shared areas are reserved at start-up");
    if (offset < 0 || offset >= SIMULATION_PUSH_BUTTON_SIZE) return;
    std::atomic_ref<uint8_t>(area[offset]).store(value, std::memory_order_release);
}

}  // namespace

void simulator_queue_key_down(KeyRing ring, uint8_t key_code) { queue_key_event(ring, true, key_code); }

void simulator_queue_key_up(KeyRing ring, uint8_t key_code) { queue_key_event(ring, false, key_code); }

void simulator_push_button(int64_t offset) { set_push_button(offset, 1); }

void simulator_release_button(int64_t offset) { set_push_button(offset, 0); }

}  // namespace korvella
