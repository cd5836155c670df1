#include "headless_gui.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_fonts.hpp"
#include "platform/gui/imgui_bridge.hpp"

namespace korvella {

namespace {

constexpr uint32_t STUB_FONT_TEXTURE = 1;

void set_modifiers(ImGuiIO& io, const std::vector<ImGuiKey>& keys) {
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    for (ImGuiKey key : keys) {
        auto code = static_cast<int32_t>(key);
        io.KeyCtrl |= (code & static_cast<int32_t>(ImGuiKey::Ctrl)) != 0 || key == ImGuiKey::LeftCtrl ||
                      key == ImGuiKey::RightCtrl;
        io.KeyShift |= (code & static_cast<int32_t>(ImGuiKey::Shift)) != 0 || key == ImGuiKey::LeftShift ||
                       key == ImGuiKey::RightShift;
        io.KeyAlt |=
            (code & static_cast<int32_t>(ImGuiKey::Alt)) != 0 || key == ImGuiKey::LeftAlt || key == ImGuiKey::RightAlt;
        io.KeySuper |= (code & static_cast<int32_t>(ImGuiKey::Super)) != 0 || key == ImGuiKey::LeftSuper ||
                       key == ImGuiKey::RightSuper;
    }
}

void add_stack_line(std::string& report, const char* name, int count) {
    if (count == 0) return;
    report += std::string(name) + ": " + std::to_string(count) + (count > 0 ? " pushed" : " popped") + "\n";
}

}  // namespace

void start_headless_gui(ImVec2 display_size) {
    if (ImGui::GetCurrentContext() != nullptr) stop_headless_gui();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = to_imgui(display_size);
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    io.Fonts->SetTexID(to_texture_id(STUB_FONT_TEXTURE));
    gui_clear_keys();
}

void stop_headless_gui() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGui::DestroyContext();
    gui_forget_fonts();
    gui_clear_keys();
}

void begin_headless_frame(const HeadlessInput& input) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = input.delta_time;
    io.MousePos = to_imgui(input.mouse_pos);
    for (size_t b = 0; b < input.mouse_down.size(); ++b) io.MouseDown[b] = input.mouse_down[b];
    io.MouseWheel = input.mouse_wheel;
    set_modifiers(io, input.keys_down);
    gui_clear_keys();
    for (ImGuiKey key : input.keys_down) gui_set_key_down(key, true);
    io.AddInputCharactersUTF8(input.typed.c_str());
    ImGui::NewFrame();
}

std::string end_headless_frame() {
    ImGuiContext& g = *GImGui;
    std::string report;
    // The implicit "Debug" window stays open until the frame ends.
    add_stack_line(report, "windows", g.CurrentWindowStack.Size - 1);
    add_stack_line(report, "style variables", g.StyleVarStack.Size);
    add_stack_line(report, "colours", g.ColorStack.Size);
    add_stack_line(report, "fonts", g.FontStack.Size);
    add_stack_line(report, "item flags", g.ItemFlagsStack.Size - 1);
    add_stack_line(report, "groups", g.GroupStack.Size);
    add_stack_line(report, "popups", g.BeginPopupStack.Size);
    // An unbalanced frame is closed as the library's recovery does, so the next frame can start.
    if (!report.empty()) ImGui::ErrorCheckEndFrameRecover(nullptr);
    ImGui::Render();
    return report;
}

}  // namespace korvella
