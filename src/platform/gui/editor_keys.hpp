// editor_keys: key presses for the editor widgets, read from the GUI layer's named-key state once per frame,
// with the typematic repeat of a held key (the GUI's repeat delay and rate), and the typed characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gui/gui_values.hpp"

namespace korvella::widget {

struct EditorKeys {
    std::array<float, NAMED_KEY_END - NAMED_KEY_BEGIN> held{};      // seconds held this frame; negative: up
    std::array<float, NAMED_KEY_END - NAMED_KEY_BEGIN> previous{};  // the same, last frame
    int32_t frame = -1;
};

// Reads the keys once per frame; a key already held when a widget was not drawn the frame before counts as
// pressed anew.
void update_editor_keys(EditorKeys& keys);
bool is_key_pressed(const EditorKeys& keys, ImGuiKey key);
// The characters typed this frame as UTF-8, without control characters; the GUI's queue is emptied.
std::string take_typed_text();

}  // namespace korvella::widget
