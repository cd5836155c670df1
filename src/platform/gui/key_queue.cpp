/*
 * Turns key reports into held-key state that advances one step a frame, and into a list of
 * arrivals for typing. queue_key drops reports that change nothing against `latest` and adds the
 * rest to both `pending` and `arrived`; queue_character adds to `arrived` alone. take_key_step
 * moves pending changes into `held` and hands the arrivals over. Applying the pending changes in
 * order to `held` gives `latest`, and queueing, folding and stepping all keep that so.
 */
#include "platform/gui/key_queue.hpp"

namespace korvella {

namespace {

// -1 for a key outside the named keys.
int32_t named_index(ImGuiKey key) {
    const auto code = static_cast<int32_t>(key);
    return code >= NAMED_KEY_BEGIN && code < NAMED_KEY_END ? code - NAMED_KEY_BEGIN : -1;
}

int32_t slot_index(int32_t slot) { return slot >= 0 && static_cast<size_t>(slot) < LIBRARY_KEY_SLOTS ? slot : -1; }

// An event may carry a name, a slot or both, and a difference in either counts. With neither,
// nothing can change and queue_key drops it.
bool changes(const HeldKeys& held, const KeyEvent& event) {
    const int32_t named = named_index(event.key);
    const int32_t slot = slot_index(event.slot);
    return (named >= 0 && held.named[static_cast<size_t>(named)] != event.down) ||
           (slot >= 0 && held.library[static_cast<size_t>(slot)] != event.down);
}

void apply(HeldKeys& held, const KeyEvent& event) {
    const int32_t named = named_index(event.key);
    const int32_t slot = slot_index(event.slot);
    if (named >= 0) held.named[static_cast<size_t>(named)] = event.down;
    if (slot >= 0) held.library[static_cast<size_t>(slot)] = event.down;
}

// At the limit the oldest arrival is lost, unlike a pending key change, which is folded into
// `held`.
void keep_arrival(KeyQueue& queue, const KeyEvent& event) {
    if (queue.arrived.size() >= KEY_QUEUE_LIMIT) queue.arrived.erase(queue.arrived.begin());
    queue.arrived.push_back(event);
}

}  // namespace

void queue_key(KeyQueue& queue, ImGuiKey key, int32_t slot, bool down) {
    KeyEvent event{.kind = kek_key, .key = key, .slot = slot, .down = down};
    if (!changes(queue.latest, event)) return;
    apply(queue.latest, event);
    // Stamped after the change is applied, so a press of Ctrl carries ctrl itself.
    event.modifiers = held_modifiers(queue.latest);
    // Folding keeps the change, so a release that overflows the queue cannot leave its key stuck
    // down.
    if (queue.pending.size() >= KEY_QUEUE_LIMIT) {
        apply(queue.held, queue.pending.front());
        queue.pending.pop_front();
    }
    queue.pending.push_back(event);
    keep_arrival(queue, event);
}

void queue_character(KeyQueue& queue, uint32_t code_point) {
    if (code_point < 32 || (code_point >= 127 && code_point < 160)) return;
    keep_arrival(queue, {.kind = kek_character, .code_point = code_point, .modifiers = held_modifiers(queue.latest)});
}

void take_key_step(KeyQueue& queue) {
    HeldKeys changed{};
    bool pressed = false;
    while (!queue.pending.empty()) {
        const KeyEvent& event = queue.pending.front();
        // The frame sees a key change at most once, and a press with every key that was held with it (a
        // keyboard script lets Ctrl go before the key it modified); the rest waits for the frames after it.
        const int32_t named = named_index(event.key);
        const int32_t slot = slot_index(event.slot);
        if ((named >= 0 && changed.named[static_cast<size_t>(named)]) ||
            (slot >= 0 && changed.library[static_cast<size_t>(slot)]) || (pressed && !event.down)) {
            break;
        }
        apply(queue.held, event);
        // Marks the key as changed whichever way it went. With Ctrl down, C down, Ctrl up, C up
        // queued, the first step takes both presses and stops at Ctrl up; the second takes both
        // releases.
        apply(changed, {.key = event.key, .slot = event.slot, .down = true});
        pressed = pressed || event.down;
        queue.pending.pop_front();
    }
    queue.typed = std::move(queue.arrived);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    queue.arrived.clear();
}

bool is_named_key_held(const HeldKeys& held, ImGuiKey key) {
    const int32_t named = named_index(key);
    return named >= 0 && held.named[static_cast<size_t>(named)];
}

KeyModifiers held_modifiers(const HeldKeys& held) {
    auto either = [&](ImGuiKey left, ImGuiKey right) {
        return is_named_key_held(held, left) || is_named_key_held(held, right);
    };
    return {.ctrl = either(ImGuiKey::LeftCtrl, ImGuiKey::RightCtrl),
            .shift = either(ImGuiKey::LeftShift, ImGuiKey::RightShift),
            .alt = either(ImGuiKey::LeftAlt, ImGuiKey::RightAlt),
            .super = either(ImGuiKey::LeftSuper, ImGuiKey::RightSuper)};
}

}  // namespace korvella
