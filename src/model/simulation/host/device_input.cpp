/*
 * Writes key events and button states into the shared areas and peeks at waiting events. Queuing
 * reads both ring indexes, drops the event if the ring is full, stores the event and only then
 * publishes the new write index. Peeking walks a local copy of the read index, so it leaves the
 * ring unchanged. Indexes are reduced to whole slots before use, which keeps every access inside
 * the ring.
 */
#include "model/simulation/host/device_input.hpp"

#include <atomic>
#include <bit>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

uint8_t* ring_area(KeyRing ring) {
    uint8_t* area = nullptr;
    switch (ring) {
    case kr_character: area = shared_areas().simulation_keyboard_character; break;
    case kr_coordinate: area = shared_areas().simulation_keyboard_coordinate; break;
    }
    KV_CHECK(area != nullptr, "the shared areas are reserved at start-up");
    return area;
}

std::atomic_ref<uint16_t> ring_index(uint8_t* area, int64_t offset) {
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(area + offset));
}

// The index as a slot offset: the consumer stores its index unreduced, and anything else may have been
// written there since the last reset.
int64_t slot_offset(uint16_t index) {
    // A stored 4096 becomes 0 and a stray 13 becomes 13 / 8 * 8 = 8.
    return int64_t(index) % KEY_RING_BYTES / KEY_RING_SLOT_BYTES * KEY_RING_SLOT_BYTES;
}

// The slot after 4088 is 0.
int64_t next_slot(int64_t offset) { return (offset + KEY_RING_SLOT_BYTES) % KEY_RING_BYTES; }

int64_t read_slot(uint8_t* area) {
    return slot_offset(ring_index(area, KEY_RING_READ_INDEX_OFFSET).load(std::memory_order_acquire));
}

int64_t write_slot(uint8_t* area) {
    // Acquire pairs with the release store of the index, so events before it are visible to
    // whoever reads the index.
    return slot_offset(ring_index(area, KEY_RING_WRITE_INDEX_OFFSET).load(std::memory_order_acquire));
}

static_assert(std::endian::native == std::endian::little, "an event's two bytes are stored as one 16-bit word");

// The down flag in the low byte, the key in the high byte, as the simulation reads them.
std::atomic_ref<uint16_t> event_bytes(uint8_t* area, int64_t offset) {
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(area + offset));
}

void set_push_button(int64_t offset, uint8_t value) {
    uint8_t* area = shared_areas().simulation_push_button;
    KV_CHECK(area != nullptr, "the shared areas are reserved at start-up");
    // Checked before the store, which would otherwise write outside the area.
    if (offset < 0 || offset >= SIMULATION_PUSH_BUTTON_SIZE) {
        log("Failed to set push button " + std::to_string(offset) + ": the area holds " +
            std::to_string(SIMULATION_PUSH_BUTTON_SIZE) + " buttons");
        return;
    }
    std::atomic_ref<uint8_t>(area[offset]).store(value, std::memory_order_release);
}

}  // namespace

void simulator_queue_key(KeyRing ring, uint8_t key_code, bool down) {
    uint8_t* area = ring_area(ring);
    const int64_t write = write_slot(area);
    const int64_t next = next_slot(write);
    // Equal indexes mean empty, so the last free slot is given up: with read at 0 and write at
    // 4088, the next slot is 0 and the event is dropped.
    if (next == read_slot(area)) return;
    // Key 0x41 pressed is stored as 0x4101. Relaxed is enough because the release store of the
    // index below publishes it.
    event_bytes(area, write).store(uint16_t(down ? 1 : 0) | uint16_t(key_code << 8), std::memory_order_relaxed);
    ring_index(area, KEY_RING_WRITE_INDEX_OFFSET).store(uint16_t(next), std::memory_order_release);
}

void simulator_queue_key_down(KeyRing ring, uint8_t key_code) { simulator_queue_key(ring, key_code, true); }

void simulator_queue_key_up(KeyRing ring, uint8_t key_code) { simulator_queue_key(ring, key_code, false); }

std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT> simulator_get_first_queued_keys(KeyRing ring) {
    uint8_t* area = ring_area(ring);
    std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT> keys{};
    // The simulation may consume events during the walk, but only this thread writes slots, so
    // those between the two indexes are not overwritten meanwhile.
    int64_t read = read_slot(area);
    const int64_t write = write_slot(area);
    for (QueuedKey& entry : keys) {
        // Once the walk reaches the write index it stays there, so the remaining entries are
        // marked empty too.
        if (read == write) {
            entry.empty = 1;
            continue;
        }
        const uint16_t event = event_bytes(area, read).load(std::memory_order_relaxed);
        entry.key = uint8_t(event >> 8);
        entry.down = uint8_t(event & 0xFF);
        read = next_slot(read);
    }
    return keys;
}

void simulator_push_button(int64_t offset) { set_push_button(offset, 1); }

void simulator_release_button(int64_t offset) { set_push_button(offset, 0); }

}  // namespace korvella
