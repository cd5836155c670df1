#include "headless_gui.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <iterator>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_fonts.hpp"
#include "platform/gui/imgui_bridge.hpp"

namespace korvella {

namespace {

constexpr uint32_t STUB_FONT_TEXTURE = 1;

// The keys the library's own widgets read (text fields: Enter, Escape, editing and caret keys), onto slots
// of its key array; a real window's back end fills the same map from its own key codes.
struct LibraryKey {
    ::ImGuiKey_ library = ::ImGuiKey_Tab;
    ImGuiKey ours = ImGuiKey::None;
};

constexpr LibraryKey LIBRARY_KEYS[] = {
    {::ImGuiKey_Tab, ImGuiKey::Tab},
    {::ImGuiKey_LeftArrow, ImGuiKey::LeftArrow},
    {::ImGuiKey_RightArrow, ImGuiKey::RightArrow},
    {::ImGuiKey_UpArrow, ImGuiKey::UpArrow},
    {::ImGuiKey_DownArrow, ImGuiKey::DownArrow},
    {::ImGuiKey_PageUp, ImGuiKey::PageUp},
    {::ImGuiKey_PageDown, ImGuiKey::PageDown},
    {::ImGuiKey_Home, ImGuiKey::Home},
    {::ImGuiKey_End, ImGuiKey::End},
    {::ImGuiKey_Insert, ImGuiKey::Insert},
    {::ImGuiKey_Delete, ImGuiKey::Delete},
    {::ImGuiKey_Backspace, ImGuiKey::Backspace},
    {::ImGuiKey_Space, ImGuiKey::Space},
    {::ImGuiKey_Enter, ImGuiKey::Enter},
    {::ImGuiKey_Escape, ImGuiKey::Escape},
    {::ImGuiKey_KeyPadEnter, ImGuiKey::KeypadEnter},
    {::ImGuiKey_A, ImGuiKey::A},
    {::ImGuiKey_C, ImGuiKey::C},
    {::ImGuiKey_V, ImGuiKey::V},
    {::ImGuiKey_X, ImGuiKey::X},
    {::ImGuiKey_Y, ImGuiKey::Y},
    {::ImGuiKey_Z, ImGuiKey::Z},
};

// Our named keys start at 512; the library's key array has 512 slots.
int library_slot(ImGuiKey key) { return static_cast<int>(key) - static_cast<int>(ImGuiKey::Tab); }

void map_library_keys(ImGuiIO& io) {
    for (const LibraryKey& key : LIBRARY_KEYS) io.KeyMap[key.library] = library_slot(key.ours);
}

// A modifier flag is held as its left key.
ImGuiKey as_held_key(ImGuiKey key) {
    switch (key) {
    case ImGuiKey::Ctrl: return ImGuiKey::LeftCtrl;
    case ImGuiKey::Shift: return ImGuiKey::LeftShift;
    case ImGuiKey::Alt: return ImGuiKey::LeftAlt;
    case ImGuiKey::Super: return ImGuiKey::LeftSuper;
    default: return key;
    }
}

void queue_scripted_key(ImGuiKey key, bool down) { gui_queue_key(key, library_slot(key), down); }

void queue_scripted_text(const std::string& text) {
    for (const char* c = text.c_str(); *c != '\0';) {
        unsigned int code_point = 0;
        c += ImTextCharFromUtf8(&code_point, c, nullptr);
        gui_queue_character(code_point);
    }
}

// The keys the last frame's script held.
std::vector<ImGuiKey>& scripted_keys() {
    static std::vector<ImGuiKey> keys;
    return keys;
}

void queue_script(const HeadlessInput& input) {
    std::vector<ImGuiKey> held;
    for (ImGuiKey key : input.keys_down) held.push_back(as_held_key(key));
    std::vector<ImGuiKey>& before = scripted_keys();
    for (ImGuiKey key : before) {
        if (std::find(held.begin(), held.end(), key) == held.end()) queue_scripted_key(key, false);
    }
    for (ImGuiKey key : held) {
        if (std::find(before.begin(), before.end(), key) == before.end()) queue_scripted_key(key, true);
    }
    before = std::move(held);
    queue_scripted_text(input.typed);
    for (const HeadlessKeyEvent& event : input.key_events) {
        if (event.key == ImGuiKey::None) {
            queue_scripted_text(event.text);
        } else {
            queue_scripted_key(event.key, event.down);
        }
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
    map_library_keys(io);
    gui_clear_keys();
    scripted_keys().clear();
}

void stop_headless_gui() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGui::DestroyContext();
    gui_forget_fonts();
    gui_clear_keys();
    scripted_keys().clear();
}

void begin_headless_frame(const HeadlessInput& input) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = input.delta_time;
    io.MousePos = to_imgui(input.mouse_pos);
    for (size_t b = 0; b < input.mouse_down.size(); ++b) io.MouseDown[b] = input.mouse_down[b];
    io.MouseWheel = input.mouse_wheel;
    queue_script(input);
    gui_take_key_step();
    // The library's own text fields take the characters as a window's back end hands them over.
    for (const KeyEvent& event : gui_typed_events()) {
        if (event.kind == kek_character) io.AddInputCharacter(event.code_point);
    }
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
