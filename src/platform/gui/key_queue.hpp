// key_queue: the keyboard's events as the window delivers them, key changes and typed characters in the order
// typed, handed to the GUI one frame at a time. Two readers want different things of a slow frame that carried
// many events. Held-key readers (shortcuts, the library's own widgets) see the keys step by step: a step takes
// the key changes up to the first one that would change a key a second time or let a key go after a press, so
// a key pressed and let go within one frame is down for one frame with the modifiers held at its press, and a
// key pressed twice is down in two frames. The editors type from every event that came since the last frame, in order,
// each stamped with the modifiers held when it came.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/gui/gui_values.hpp"

namespace korvella {

inline constexpr size_t NAMED_KEY_COUNT = static_cast<size_t>(NAMED_KEY_END - NAMED_KEY_BEGIN);
// The library's own key array (its KeysDown), indexed by the window's key codes.
inline constexpr size_t LIBRARY_KEY_SLOTS = 512;
// Events that no frame takes (a minimised window) are folded in, oldest first, beyond this length.
inline constexpr size_t KEY_QUEUE_LIMIT = 1024;

struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    bool operator==(const KeyModifiers&) const = default;
};

enum KeyEventKind : uint8_t { kek_key, kek_character };

struct KeyEvent {
    KeyEventKind kind = kek_key;
    ImGuiKey key = ImGuiKey::None;  // kek_key: a named key, or None for a key without a name
    int32_t slot = -1;              // kek_key: its slot in the library's key array, -1 for none
    bool down = false;              // kek_key
    uint32_t code_point = 0;        // kek_character
    KeyModifiers modifiers{};       // held once the event came
    bool operator==(const KeyEvent&) const = default;
};

struct HeldKeys {
    std::array<bool, NAMED_KEY_COUNT> named{};
    std::array<bool, LIBRARY_KEY_SLOTS> library{};
    bool operator==(const HeldKeys&) const = default;
};

struct KeyQueue {
    std::deque<KeyEvent> pending{};   // key changes not yet in `held`
    HeldKeys held{};                  // what this frame sees held
    HeldKeys latest{};                // with every event queued so far
    std::vector<KeyEvent> arrived{};  // since the last step
    std::vector<KeyEvent> typed{};    // the last step's arrivals, in order
};

// A press of a held key or a release of a key that is up changes nothing and is left out.
void queue_key(KeyQueue& queue, ImGuiKey key, int32_t slot, bool down);
// Control characters are left out.
void queue_character(KeyQueue& queue, uint32_t code_point);
// The next frame's step: `held` moves on, and `typed` becomes what arrived.
void take_key_step(KeyQueue& queue);

bool is_named_key_held(const HeldKeys& held, ImGuiKey key);
// Either key of each pair (left or right Ctrl, and so on).
KeyModifiers held_modifiers(const HeldKeys& held);

}  // namespace korvella
