// device_input: the player's keys and push buttons on their way to the running
// simulation, through the two key-event rings and the push-button bytes of the
// shared areas, and the look at a ring's oldest events that keyboards show.
// Main thread only; the simulation consumes the rings.
//
// A ring is 512 slots of 8 bytes: byte 0 of a slot is 1 for a key-down and 0
// for a key-up, byte 1 the key; the other six bytes are never written. The
// 16-bit read and write indexes after the slots are byte offsets, taken modulo
// 4096 and down to a whole slot wherever they are read: the consumer stores
// 4096 after the last slot. One slot always stays free, so a full ring holds
// 511 events; the write index is published after the event's two bytes.
#pragma once

#include <array>
#include <cstdint>

namespace korvella {

enum KeyRing : uint8_t {
    kr_character = 0,   // key codes 0 to 255 of keys the player presses and releases
    kr_coordinate = 1,  // key events the platform records
};

// One queued event as a keyboard shows it; an empty entry has key and down 0.
struct QueuedKey {
    uint8_t key = 0;
    uint8_t down = 0;
    uint8_t empty = 0;  // 1 when no event stands here
    bool operator==(const QueuedKey&) const = default;
};

inline constexpr int QUEUED_KEY_PEEK_COUNT = 6;

// Append one event; a full ring drops it.
void simulator_queue_key(KeyRing ring, uint8_t key_code, bool down);
void simulator_queue_key_down(KeyRing ring, uint8_t key_code);
void simulator_queue_key_up(KeyRing ring, uint8_t key_code);

// The oldest six events, oldest first, without consuming them.
std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT> simulator_get_first_queued_keys(KeyRing ring);

// The byte at `offset` of the push-button area: 1 while held, 0 otherwise. An offset outside the area comes
// from a component's settings; the write is dropped with a log line.
void simulator_push_button(int64_t offset);
void simulator_release_button(int64_t offset);

}  // namespace korvella
