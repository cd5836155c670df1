#include "gui_probe.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace korvella::test {

namespace {

WindowRect rect_of(const ImGuiWindow& window) {
    return {{window.Pos.x, window.Pos.y}, {window.Size.x, window.Size.y}};
}

}  // namespace

std::optional<WindowRect> window_rect(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr) return std::nullopt;
    return rect_of(*window);
}

// The library names a child "parent/child_" and the child's id in hexadecimal.
std::optional<WindowRect> child_rect(const char* window, const char* child) {
    const std::string prefix = std::string(window) + "/" + child + "_";
    for (ImGuiWindow* candidate : GImGui->Windows) {
        if (std::string(candidate->Name).starts_with(prefix) && candidate->Active) return rect_of(*candidate);
    }
    return std::nullopt;
}

}  // namespace korvella::test
