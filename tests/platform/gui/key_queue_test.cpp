#include "platform/gui/key_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvella {
namespace {

using enum ImGuiKey;

// The window's key codes are not ours; any slot below 512 does.
int32_t slot_of(ImGuiKey key) { return static_cast<int32_t>(key) - NAMED_KEY_BEGIN; }

void change(KeyQueue& queue, ImGuiKey key, bool down) { queue_key(queue, key, slot_of(key), down); }

// The keys each of `count` frames sees held, as "Ctrl+Shift+Z" ("" for none).
std::vector<std::string> frames(KeyQueue& queue, int count) {
    std::vector<std::string> seen;
    for (int k = 0; k < count; ++k) {
        take_key_step(queue);
        const KeyModifiers mods = held_modifiers(queue.held);
        std::string keys = std::string(mods.ctrl ? "Ctrl+" : "") + (mods.shift ? "Shift+" : "");
        for (ImGuiKey key : {C, Z}) {
            const bool named = is_named_key_held(queue.held, key);
            EXPECT_EQ(named, queue.held.library[static_cast<size_t>(slot_of(key))]) << "the library sees the same";
            if (named) keys += key == C ? "C" : "Z";
        }
        seen.push_back(keys);
    }
    return seen;
}

// A shortcut typed whole within one frame is held for one frame, with its modifiers; released the next.
TEST(KeyQueueTest, AShortcutTappedWithinOneFrameIsHeldForOneFrame) {
    KeyQueue queue;
    change(queue, LeftCtrl, true);
    change(queue, C, true);
    change(queue, C, false);
    change(queue, LeftCtrl, false);
    EXPECT_EQ(frames(queue, 3), (std::vector<std::string>{"Ctrl+C", "", ""}));
}

// A keyboard script lets the modifiers go before the key they modified; the frame of the press still sees them,
// whether the press came in the same frame as the modifiers or in the next.
TEST(KeyQueueTest, ModifiersLetGoBeforeTheirKeyStillModifyIt) {
    KeyQueue queue;
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        change(queue, LeftCtrl, true);
        change(queue, LeftShift, true);
        if (split) {
            EXPECT_EQ(frames(queue, 1), (std::vector<std::string>{"Ctrl+Shift+"}));
        }
        change(queue, Z, true);
        change(queue, LeftShift, false);
        change(queue, LeftCtrl, false);
        change(queue, Z, false);
        EXPECT_EQ(frames(queue, 3), (std::vector<std::string>{"Ctrl+Shift+Z", "", ""}));
    }
}

// Two taps of Z under held Ctrl and Shift, both within one frame: two frames with Z held, a frame without it
// between them.
TEST(KeyQueueTest, TwoTapsWithinOneFrameAreTwoPresses) {
    KeyQueue queue;
    change(queue, LeftCtrl, true);
    change(queue, RightShift, true);
    EXPECT_EQ(frames(queue, 1), (std::vector<std::string>{"Ctrl+Shift+"}));
    for (int tap = 0; tap < 2; ++tap) {
        change(queue, Z, true);
        change(queue, Z, false);
    }
    EXPECT_EQ(frames(queue, 5),
              (std::vector<std::string>{"Ctrl+Shift+Z", "Ctrl+Shift+", "Ctrl+Shift+Z", "Ctrl+Shift+", "Ctrl+Shift+"}));
    // A key held in the last frame and pressed again within this one.
    change(queue, Z, true);
    frames(queue, 1);
    change(queue, Z, false);
    change(queue, Z, true);
    EXPECT_EQ(frames(queue, 2), (std::vector<std::string>{"Ctrl+Shift+", "Ctrl+Shift+Z"}));
}

// The editors' view: every event of the frame in order, each with the modifiers held when it came.
TEST(KeyQueueTest, TypedEventsKeepTheirOrderAndModifiers) {
    KeyQueue queue;
    queue_character(queue, 'p');
    change(queue, Enter, true);
    change(queue, Enter, false);
    queue_character(queue, 'u');
    queue_character(queue, '\r');  // control characters are not text
    change(queue, LeftShift, true);
    queue_character(queue, 'T');
    change(queue, Enter, false);  // changes nothing
    take_key_step(queue);
    const KeyModifiers none{};
    const KeyModifiers shift{.shift = true};
    EXPECT_EQ(queue.typed,
              (std::vector<KeyEvent>{
                  {.kind = kek_character, .code_point = 'p', .modifiers = none},
                  {.kind = kek_key, .key = Enter, .slot = slot_of(Enter), .down = true},
                  {.kind = kek_key, .key = Enter, .slot = slot_of(Enter), .down = false},
                  {.kind = kek_character, .code_point = 'u', .modifiers = none},
                  {.kind = kek_key, .key = LeftShift, .slot = slot_of(LeftShift), .down = true, .modifiers = shift},
                  {.kind = kek_character, .code_point = 'T', .modifiers = shift},
              }));
    EXPECT_TRUE(is_named_key_held(queue.held, Enter)) << "the held keys go one step behind";
    take_key_step(queue);
    EXPECT_TRUE(queue.typed.empty());
    EXPECT_FALSE(is_named_key_held(queue.held, Enter));
    EXPECT_TRUE(held_modifiers(queue.held).shift);
}

// A key without a name still reaches the library's slot, and a slot outside its array is only named.
TEST(KeyQueueTest, KeysWithoutANameOrASlotAndALongQueue) {
    KeyQueue queue;
    queue_key(queue, None, 300, true);
    queue_key(queue, F1, 9000, true);
    take_key_step(queue);
    EXPECT_TRUE(queue.held.library[300]);
    EXPECT_TRUE(is_named_key_held(queue.held, F1));
    // Frames that never come (a minimised window): the oldest changes are folded in, the latest state stays.
    for (size_t k = 0; k < KEY_QUEUE_LIMIT; ++k) {
        change(queue, C, true);
        change(queue, C, false);
    }
    change(queue, Z, true);
    EXPECT_EQ(queue.pending.size(), KEY_QUEUE_LIMIT);
    EXPECT_EQ(queue.arrived.size(), KEY_QUEUE_LIMIT);
    take_key_step(queue);
    while (!queue.pending.empty()) take_key_step(queue);
    EXPECT_EQ(queue.held, queue.latest);
    EXPECT_TRUE(is_named_key_held(queue.held, Z));
}

}  // namespace
}  // namespace korvella
