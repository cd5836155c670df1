/*
 * Gathers an editor widget's keyboard input for one frame: presses and text from the GUI layer's
 * typed events, in order, then key repeats worked out from hold times. The hold times live in the
 * caller's EditorKeys and are updated before the repeats are judged, because a repeat depends on
 * both the last and the present time.
 */
#include "editor_keys.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/gui.hpp"

namespace korvella::widget {

namespace {

// Whether the frame's hold times make the key repeat; its first press comes as an event instead.
bool repeats(const EditorKeys& keys, size_t k) {
    // A negative previous time marks a fresh press, which the event list already reports; counting
    // it here would enter it twice.
    if (keys.held[k] < 0.0f || keys.previous[k] < 0.0f) return false;
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::CalcTypematicRepeatAmount(keys.previous[k], keys.held[k], io.KeyRepeatDelay, io.KeyRepeatRate) > 0;
}

void update_hold_times(EditorKeys& keys, bool continued) {
    float delta = ImGui::GetIO().DeltaTime;
    for (size_t k = 0; k < keys.held.size(); ++k) {
        keys.previous[k] = continued ? keys.held[k] : -1.0f;
        bool down = igIsKeyDown_Nil(static_cast<ImGuiKey>(NAMED_KEY_BEGIN + static_cast<int32_t>(k)));
        // A key held at 0.016 s a frame goes 0, 0.016, 0.032, and back to -1 when let go.
        keys.held[k] = !down ? -1.0f : keys.previous[k] < 0.0f ? 0.0f : keys.previous[k] + delta;
    }
}

void add_typed(std::vector<EditorInput>& inputs, const KeyEvent& event) {
    char bytes[5];
    ImTextCharToUtf8(bytes, event.code_point);
    // Joining only onto a text entry with equal modifiers keeps the order: a, b, Enter, c becomes
    // "ab", Enter, "c".
    if (!inputs.empty() && inputs.back().key == ImGuiKey::None && inputs.back().modifiers == event.modifiers) {
        inputs.back().text += bytes;
        return;
    }
    inputs.push_back({.text = bytes, .modifiers = event.modifiers});
}

}  // namespace

std::vector<EditorInput> take_editor_input(EditorKeys& keys) {
    int32_t frame = ImGui::GetFrameCount();
    if (keys.frame == frame) return {};
    bool continued = keys.frame == frame - 1;
    keys.frame = frame;
    update_hold_times(keys, continued);
    std::vector<EditorInput> inputs;
    for (const KeyEvent& event : gui_typed_events()) {
        if (event.kind == kek_character) {
            add_typed(inputs, event);
        } else if (event.down && event.key != ImGuiKey::None) {
            inputs.push_back({.key = event.key, .modifiers = event.modifiers});
        }
    }
    const GuiIo io = igGetIO();
    const KeyModifiers held{.ctrl = io.KeyCtrl, .shift = io.KeyShift, .alt = io.KeyAlt, .super = io.KeySuper};
    for (size_t k = 0; k < keys.held.size(); ++k) {
        if (!repeats(keys, k)) continue;
        inputs.push_back({.key = static_cast<ImGuiKey>(NAMED_KEY_BEGIN + int32_t(k)), .modifiers = held});
    }
    // Without this, a library text field could take the same characters again.
    ImGui::GetIO().InputQueueCharacters.resize(0);
    return inputs;
}

}  // namespace korvella::widget
