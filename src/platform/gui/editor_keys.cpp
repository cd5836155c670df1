#include "editor_keys.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/gui.hpp"

namespace korvella::widget {

void update_editor_keys(EditorKeys& keys) {
    int32_t frame = ImGui::GetFrameCount();
    if (keys.frame == frame) return;
    bool continued = keys.frame == frame - 1;
    keys.frame = frame;
    float delta = ImGui::GetIO().DeltaTime;
    for (size_t k = 0; k < keys.held.size(); ++k) {
        keys.previous[k] = continued ? keys.held[k] : -1.0f;
        bool down = igIsKeyDown_Nil(static_cast<ImGuiKey>(NAMED_KEY_BEGIN + static_cast<int32_t>(k)));
        keys.held[k] = !down ? -1.0f : keys.previous[k] < 0.0f ? 0.0f : keys.previous[k] + delta;
    }
}

bool is_key_pressed(const EditorKeys& keys, ImGuiKey key) {
    auto k = static_cast<size_t>(static_cast<int32_t>(key) - NAMED_KEY_BEGIN);
    if (k >= keys.held.size() || keys.held[k] < 0.0f) return false;
    if (keys.previous[k] < 0.0f) return true;
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::CalcTypematicRepeatAmount(keys.previous[k], keys.held[k], io.KeyRepeatDelay, io.KeyRepeatRate) > 0;
}

std::string take_typed_text() {
    ImGuiIO& io = ImGui::GetIO();
    std::string text;
    for (ImWchar c : io.InputQueueCharacters) {
        char bytes[5];
        if (c >= 32 && c != 127) text += ImTextCharToUtf8(bytes, c);
    }
    io.InputQueueCharacters.resize(0);
    return text;
}

}  // namespace korvella::widget
