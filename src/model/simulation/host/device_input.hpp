// device_input: the player's keys and push buttons on their way to the running
// simulation, through the two key-event rings and the push-button bytes of the
// shared areas. Main thread only; the simulation consumes the rings.
#pragma once

#include <cstdint>

namespace korvella {

enum KeyRing : uint8_t {
    kr_character = 0,   // key codes 0 to 255 of keys the player presses and releases
    kr_coordinate = 1,  // key events the platform records
};

// Append one event; a full ring drops it.
void simulator_queue_key_down(KeyRing ring, uint8_t key_code);
void simulator_queue_key_up(KeyRing ring, uint8_t key_code);

// The byte at `offset` of the push-button area: 1 while held, 0 otherwise.
// An offset outside the area is ignored: it comes from a component's settings.
void simulator_push_button(int64_t offset);
void simulator_release_button(int64_t offset);

}  // namespace korvella
