// editor_keys: what the editor widgets take from the keyboard in a frame: the keys pressed and the characters
// typed since the frame before, in the order typed, each with the modifiers held at that moment, then the
// typematic repeats of the keys held on (the GUI's repeat delay and rate, from the GUI layer's named-key state).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/gui_values.hpp"
#include "platform/gui/key_queue.hpp"

namespace korvella::widget {

struct EditorKeys {
    std::array<float, NAMED_KEY_END - NAMED_KEY_BEGIN> held{};      // seconds held this frame; negative: up
    std::array<float, NAMED_KEY_END - NAMED_KEY_BEGIN> previous{};  // the same, last frame
    int32_t frame = -1;
};

// A key pressed (or repeated by holding it), or text typed (key None); characters typed in a row are one text.
struct EditorInput {
    ImGuiKey key = ImGuiKey::None;
    std::string text{};  // UTF-8, no control characters
    KeyModifiers modifiers{};
    bool operator==(const EditorInput&) const = default;
};

// Once per frame (later calls in the same frame get nothing); the GUI's own character queue is emptied. A
// key already held when the widget was not drawn the frame before starts its repeat delay anew.
std::vector<EditorInput> take_editor_input(EditorKeys& keys);

}  // namespace korvella::widget
