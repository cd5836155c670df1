#include "gui_probe.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace korvella::test {

std::optional<WindowRect> window_rect(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr) return std::nullopt;
    return WindowRect{{window->Pos.x, window->Pos.y}, {window->Size.x, window->Size.y}};
}

}  // namespace korvella::test
