/*
 * Puts the program's own GUI names, value types and flag numbers over Dear ImGui; many calls just
 * translate their arguments and forward. The rest make up for what the library does differently:
 * auto-resized children, text scale in nested windows, named keys, mouse owners and text
 * callbacks. Keyboard and mouse events are queued as they come, and gui_take_key_step and
 * gui_take_mouse_step each move one step into the library's input state, which has to happen
 * before ImGui::NewFrame for that frame to see it. The queues and the last payload are statics
 * shared without locks, so calls belong on one thread.
 */
#include "gui.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <iterator>

#include "platform/gui/imgui_bridge.hpp"
#include "platform/gui/mouse_queue.hpp"

namespace korvella {

namespace {

// The keyboard's events, fed by the window layer; the library's own key map covers fewer keys.
KeyQueue& key_queue() {
    // Built at first use. gui_clear_keys assigns into this same object, so references to it stay
    // good.
    static KeyQueue queue;
    return queue;
}

MouseQueue& mouse_queue() {
    static MouseQueue queue;
    return queue;
}

// The payload last handed out.
GuiPayload& payload_copy() {
    // A single slot: the next payload handed out overwrites it, so a caller must not keep the
    // pointer to compare two payloads.
    static GuiPayload payload;
    return payload;
}

// Null, meaning no payload, passes through as null. The data pointer still points at the library's
// memory; only the small record around it is copied.
const GuiPayload* to_payload(const ::ImGuiPayload* payload) {
    if (payload == nullptr) return nullptr;
    payload_copy() = {payload->Data, payload->DataSize, payload->Preview, payload->Delivery};
    return &payload_copy();
}

// Auto-resizing children: the library of this age sizes a child only from the size passed, so an
// auto-resized axis takes the extent its content reached last frame (nothing on its first frame).
constexpr float FIRST_FRAME_EXTENT = 1.0f;

// Borders bring padding with them, as in the library, so either flag makes the measured content
// grow by the padding.
bool uses_padding(int32_t child_flags) {
    return (child_flags & (ImGuiChildFlags_Borders | ImGuiChildFlags_AlwaysUseWindowPadding)) != 0;
}

// The length an axis needs from the cursor to reach one pixel into the parent's clip rectangle. A child
// entirely outside it lays nothing out and so could never measure its content: a new child at the very top
// of a bordered window (whose clipping starts one pixel down) stayed one pixel high for good.
float reach_into_clip(float cursor, float clip_min) { return std::max(FIRST_FRAME_EXTENT, clip_min - cursor + 1.0f); }

// Replaces each auto-resized axis with a length worked out from the child's state of the frame
// before and leaves the other axis as passed. It has to run while the parent is still the current
// window, that is before BeginChild.
ImVec2 auto_resized_size(const char* str_id, ImVec2 size, int32_t child_flags) {
    bool resize_x = (child_flags & ImGuiChildFlags_AutoResizeX) != 0;
    bool resize_y = (child_flags & ImGuiChildFlags_AutoResizeY) != 0;
    if (!resize_x && !resize_y) return size;
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    ImGuiID id = parent->GetID(str_id);
    char title[512];
    // Has to match the name the library itself gives a child window. With another format the
    // lookup would find nothing and the child would count as new in each frame.
    ImFormatString(title, sizeof(title), "%s/%s_%08X", parent->Name, str_id, id);
    ImGuiWindow* child = ImGui::FindWindowByName(title);
    ::ImVec2 padding = uses_padding(child_flags) ? ImGui::GetStyle().WindowPadding : ::ImVec2(0, 0);
    // A child whose items were skipped has measured nothing; taking its extent would shrink it to
    // the bare minimum.
    if (child != nullptr && !child->SkipItems) {
        ::ImVec2 extent = ImFloor(::ImVec2(child->DC.CursorMaxPos.x - child->DC.CursorStartPos.x,
                                           child->DC.CursorMaxPos.y - child->DC.CursorStartPos.y));
        if (resize_x) size.x = std::max(FIRST_FRAME_EXTENT, extent.x + 2.0f * padding.x);
        // Content 120 high with a padding of 8 gives 136, and without padding 120. Empty content
        // still gets one pixel, as the library reads a size of 0 as the remaining space.
        if (resize_y) size.y = std::max(FIRST_FRAME_EXTENT, extent.y + 2.0f * padding.y);
        return size;
    }
    // Nothing measured yet (a new child, or one whose items were skipped): its last size, at least enough to
    // be laid out where it stands, so that it measures itself this frame.
    ::ImVec2 last = child != nullptr ? child->Size : ::ImVec2(FIRST_FRAME_EXTENT, FIRST_FRAME_EXTENT);
    const ::ImVec2 cursor = parent->DC.CursorPos;
    if (resize_x) size.x = std::max(last.x, reach_into_clip(cursor.x, parent->ClipRect.Min.x));
    // With the cursor at 100 and the clip starting at 101 the child gets at least 2 pixels, one of
    // them inside the clip.
    if (resize_y) size.y = std::max(last.y, reach_into_clip(cursor.y, parent->ClipRect.Min.y));
    return size;
}

// Mouse calls with an owner: a specific owner (or none) is answered only while no other item is active.
bool owner_may_read(uint32_t owner_id) {
    // Callers that name no particular owner are answered even while another item is being dragged.
    if (owner_id == ImGuiKeyOwner_Any) return true;
    ImGuiID active = GImGui->ActiveId;
    // The second case lets an item go on reading the mouse during its own drag, when it is itself
    // the active one. With item 5 active, owner 5 is answered and owner 7 or 0 is not.
    return active == 0 || active == owner_id;
}

// Takes a single modifier flag; a combination matches no case and reads as not held, so
// igIsKeyDown_Nil asks flag by flag.
bool modifier_down(ImGuiKey flag) {
    const ImGuiIO& io = ImGui::GetIO();
    switch (flag) {
    case ImGuiKey::Ctrl: return io.KeyCtrl;
    case ImGuiKey::Shift: return io.KeyShift;
    case ImGuiKey::Alt: return io.KeyAlt;
    case ImGuiKey::Super: return io.KeySuper;
    default: return false;
    }
}

// Mouse buttons and modifiers have names among the keys but are answered from the library's input
// state; the remaining keys come from the key queue.
bool named_key_down(int32_t key) {
    const ImGuiIO& io = ImGui::GetIO();
    if (key >= static_cast<int32_t>(ImGuiKey::MouseLeft) && key <= static_cast<int32_t>(ImGuiKey::MouseX2)) {
        // The offset from MouseLeft is the button's index, which relies on the mouse names
        // standing in the order of io.MouseDown.
        return io.MouseDown[key - static_cast<int32_t>(ImGuiKey::MouseLeft)];
    }
    switch (static_cast<ImGuiKey>(key)) {
    case ImGuiKey::ReservedForModCtrl: return io.KeyCtrl;
    case ImGuiKey::ReservedForModShift: return io.KeyShift;
    case ImGuiKey::ReservedForModAlt: return io.KeyAlt;
    case ImGuiKey::ReservedForModSuper: return io.KeySuper;
    default: break;
    }
    // Reads the same held state that gui_take_key_step copies to the library, so both agree within
    // a frame.
    return is_named_key_held(key_queue().held, static_cast<ImGuiKey>(key));
}

// Text-input callbacks in our terms; the text the callback leaves replaces the buffer's.
struct CallbackBridge {
    GuiInputTextCallback callback = nullptr;
    void* user_data = nullptr;
};

// The two sets of flags may differ in number, so events are matched by name. One without a
// counterpart becomes 0.
int32_t our_event_flag(int32_t library_flag) {
    switch (library_flag) {
    case ::ImGuiInputTextFlags_CallbackCompletion: return ImGuiInputTextFlags_CallbackCompletion;
    case ::ImGuiInputTextFlags_CallbackHistory: return ImGuiInputTextFlags_CallbackHistory;
    case ::ImGuiInputTextFlags_CallbackAlways: return ImGuiInputTextFlags_CallbackAlways;
    case ::ImGuiInputTextFlags_CallbackCharFilter: return ImGuiInputTextFlags_CallbackCharFilter;
    case ::ImGuiInputTextFlags_CallbackEdit: return ImGuiInputTextFlags_CallbackEdit;
    }
    return 0;
}

int bridge_callback(::ImGuiInputTextCallbackData* data) {
    // User data carries the bridge here, not the caller's pointer; the caller's own travels inside
    // it and is handed on below.
    const CallbackBridge& bridge = *static_cast<const CallbackBridge*>(data->UserData);
    GuiInputTextCallbackData ours;
    ours.EventFlag = our_event_flag(data->EventFlag);
    // Only the two arrows are translated, the keys a history event reports; for other keys
    // EventKey keeps its default.
    if (data->EventKey == ::ImGuiKey_UpArrow) ours.EventKey = ImGuiKey::UpArrow;
    if (data->EventKey == ::ImGuiKey_DownArrow) ours.EventKey = ImGuiKey::DownArrow;
    // A character filter event comes without a buffer, and the text then stays empty.
    if (data->Buf != nullptr) ours.text.assign(data->Buf, static_cast<size_t>(data->BufTextLen));
    ours.CursorPos = data->CursorPos;
    ours.UserData = bridge.user_data;
    int result = bridge.callback(ours);
    // An unchanged text is left alone, because deleting and inserting would mark it as edited,
    // move the cursor and drop the selection.
    if (data->Buf != nullptr && ours.text != std::string(data->Buf, static_cast<size_t>(data->BufTextLen))) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, ours.text.c_str());
    }
    return result;
}

// The library asks for a larger buffer; the string grows and hands it its new storage.
int grow_string_callback(::ImGuiInputTextCallbackData* data) {
    // Works on the user data as a string, so it is meant only for igInputTextMultilineString,
    // which passes one.
    if (data->EventFlag != ::ImGuiInputTextFlags_CallbackResize) return 0;
    auto& text = *static_cast<std::string*>(data->UserData);
    text.resize(static_cast<size_t>(data->BufTextLen));
    // The resize may have moved the string's storage; the library would go on writing to the old
    // address without this.
    data->Buf = text.data();
    return 0;
}

// Pushes of style variables and colours the library lacks still take a stack entry, so pops pair.
void push_no_op_style_var() { ImGui::PushStyleVar(::ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha); }

// The library draws a nested window's text (a child's, a popup's) at the window's own scale times its parent's.
// A window's scale is kept as the text's whole scale divided by the parent's, so that text is drawn at the
// scale asked for however deep the window is nested.
float nested_parent_font_scale(const ImGuiWindow& window) {
    const ImGuiWindow* parent = window.ParentWindow;
    // Falling back to 1 for a top window or a scale that is not positive keeps
    // set_nested_text_scale from dividing by zero.
    return parent != nullptr && parent->FontWindowScale > 0.0f ? parent->FontWindowScale : 1.0f;
}

// The reverse of set_nested_text_scale: what was asked for there comes back here.
float nested_text_scale(const ImGuiWindow& window) { return window.FontWindowScale * nested_parent_font_scale(window); }

void set_nested_text_scale(float scale) {
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    // For a whole scale of 3 under a parent whose own scale is 2 the window stores 1.5, and the
    // library draws at 1.5 × 2 = 3.
    ImGui::SetWindowFontScale(scale / nested_parent_font_scale(window));
}

// A nested window that was just begun draws at its parent's scale until it sets its own.
bool inherit_nested_text_scale(bool shown) {
    // Must follow a Begin call that really began a window; otherwise the current window is the
    // caller's and its scale would be changed.
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    if (window.ParentWindow != nullptr) set_nested_text_scale(nested_text_scale(*window.ParentWindow));
    // Hands the argument back unchanged, so that a begin function can wrap its result in one
    // return statement.
    return shown;
}

}  // namespace

// Windows, children, popups and tooltips.
bool igBegin(const char* name, bool* p_open, int32_t flags) {
    // The library opens the window even when this returns false (collapsed or clipped), so igEnd
    // is due either way. Children follow the same rule; popups, combos, tabs and tables are ended
    // only after true.
    return ImGui::Begin(name, p_open, translate_window_flags(flags));
}

void igEnd() { ImGui::End(); }

bool igBeginChild_Str(const char* str_id, ImVec2 size, int32_t child_flags, int32_t window_flags) {
    int32_t flags = translate_window_flags(window_flags);
    // The library takes this as a window flag, while callers pass it as a child flag.
    if ((child_flags & ImGuiChildFlags_AlwaysUseWindowPadding) != 0) flags |= ::ImGuiWindowFlags_AlwaysUseWindowPadding;
    bool border = (child_flags & ImGuiChildFlags_Borders) != 0;
    // The scale is set even when the child is not shown, since it is the current window until
    // igEndChild in either case.
    return inherit_nested_text_scale(
        ImGui::BeginChild(str_id, to_imgui(auto_resized_size(str_id, size, child_flags)), border, flags));
}

bool igBeginChild(const char* str_id, ImVec2 size, int32_t child_flags, int32_t window_flags) {
    return igBeginChild_Str(str_id, size, child_flags, window_flags);
}

void igEndChild() { ImGui::EndChild(); }

bool igBeginPopupModal(const char* name, bool* p_open, int32_t flags) {
    // On false no popup window was begun, so there is no scale to pass on and igEndPopup must not
    // be called.
    if (!ImGui::BeginPopupModal(name, p_open, translate_window_flags(flags))) return false;
    return inherit_nested_text_scale(true);
}

bool igBeginPopup(const char* str_id, int32_t flags) {
    if (!ImGui::BeginPopup(str_id, translate_window_flags(flags))) return false;
    return inherit_nested_text_scale(true);
}

void igEndPopup() { ImGui::EndPopup(); }

void igOpenPopup_Str(const char* str_id, int32_t popup_flags) {
    ImGui::OpenPopup(str_id, translate_popup_flags(popup_flags));
}

void igOpenPopup(const char* str_id, int32_t popup_flags) { igOpenPopup_Str(str_id, popup_flags); }

bool igIsPopupOpen_Str(const char* str_id, int32_t flags) {
    return ImGui::IsPopupOpen(str_id, translate_popup_flags(flags));
}

void igCloseCurrentPopup() { ImGui::CloseCurrentPopup(); }

bool igBeginTooltip() {
    ImGui::BeginTooltip();
    // The library call returns nothing here; the constant true lets callers use the usual "if
    // begun, draw and end" form.
    return true;
}

bool igBeginTooltipEx(int32_t tooltip_flags, int32_t extra_window_flags) {
    ImGui::BeginTooltipEx(tooltip_flags, translate_window_flags(extra_window_flags));
    return true;
}

void igEndTooltip() { ImGui::EndTooltip(); }

void igSetNextWindowPos(ImVec2 pos, int32_t cond, ImVec2 pivot) {
    ImGui::SetNextWindowPos(to_imgui(pos), cond, to_imgui(pivot));
}

void igSetNextWindowSize(ImVec2 size, int32_t cond) { ImGui::SetNextWindowSize(to_imgui(size), cond); }

void igSetNextWindowSizeConstraints(ImVec2 size_min, ImVec2 size_max) {
    ImGui::SetNextWindowSizeConstraints(to_imgui(size_min), to_imgui(size_max));
}

void igSetNextWindowScroll(ImVec2 scroll) { ImGui::SetNextWindowScroll(to_imgui(scroll)); }

float igGetWindowWidth() { return ImGui::GetWindowWidth(); }

float igGetWindowHeight() { return ImGui::GetWindowHeight(); }

ImVec2 igGetWindowSize() { return from_imgui(ImGui::GetWindowSize()); }

ImVec2 igGetWindowPos() { return from_imgui(ImGui::GetWindowPos()); }

ImDrawList* igGetWindowDrawList() { return ImGui::GetWindowDrawList(); }

GuiViewport igGetMainViewport() {
    ::ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The values are copies as of this call, while the handle keeps the library's viewport for the
    // two draw list calls below.
    return {from_imgui(viewport->Pos), from_imgui(viewport->Size), from_imgui(viewport->WorkPos),
            from_imgui(viewport->WorkSize), viewport};
}

ImDrawList* igGetForegroundDrawList_ViewportPtr(const GuiViewport& viewport) {
    // A viewport value filled in by hand has no handle and gets the library's default list.
    return viewport.handle != nullptr ? ImGui::GetForegroundDrawList(viewport.handle) : ImGui::GetForegroundDrawList();
}

ImDrawList* igGetBackgroundDrawList_ViewportPtr(const GuiViewport& viewport) {
    return viewport.handle != nullptr ? ImGui::GetBackgroundDrawList(viewport.handle) : ImGui::GetBackgroundDrawList();
}

// A press on a window's empty area makes the window's move id the active one, movable or not.
bool igIsWindowBgActive() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // An idle GUI has active id 0, which the first test keeps from counting as a press.
    return GImGui->ActiveId != 0 && GImGui->ActiveId == window->MoveId;
}

bool igIsWindowHovered(int32_t flags) { return ImGui::IsWindowHovered(translate_hovered_flags(flags)); }
bool igIsWindowFocused(int32_t flags) { return ImGui::IsWindowFocused(translate_focused_flags(flags)); }
bool igIsAnyItemActive() { return ImGui::IsAnyItemActive(); }

// Layout and cursor.
void igSameLine(float offset_from_start_x, float spacing) { ImGui::SameLine(offset_from_start_x, spacing); }
void igNewLine() { ImGui::NewLine(); }
void igSeparator() { ImGui::Separator(); }
void igDummy(ImVec2 size) { ImGui::Dummy(to_imgui(size)); }
void igIndent(float indent_w) { ImGui::Indent(indent_w); }
void igUnindent(float indent_w) { ImGui::Unindent(indent_w); }
ImVec2 igGetCursorPos() { return from_imgui(ImGui::GetCursorPos()); }
float igGetCursorPosX() { return ImGui::GetCursorPosX(); }
float igGetCursorPosY() { return ImGui::GetCursorPosY(); }
void igSetCursorPos(ImVec2 local_pos) { ImGui::SetCursorPos(to_imgui(local_pos)); }
void igSetCursorPosX(float local_x) { ImGui::SetCursorPosX(local_x); }
void igSetCursorPosY(float local_y) { ImGui::SetCursorPosY(local_y); }
ImVec2 igGetCursorScreenPos() { return from_imgui(ImGui::GetCursorScreenPos()); }
ImVec2 igGetContentRegionAvail() { return from_imgui(ImGui::GetContentRegionAvail()); }
float igGetTextLineHeight() { return ImGui::GetTextLineHeight(); }
float igGetTextLineHeightWithSpacing() { return ImGui::GetTextLineHeightWithSpacing(); }
float igGetFrameHeight() { return ImGui::GetFrameHeight(); }
float igGetFrameHeightWithSpacing() { return ImGui::GetFrameHeightWithSpacing(); }
void igSetNextItemWidth(float item_width) { ImGui::SetNextItemWidth(item_width); }
void igPushTextWrapPos(float wrap_local_pos_x) { ImGui::PushTextWrapPos(wrap_local_pos_x); }
void igPopTextWrapPos() { ImGui::PopTextWrapPos(); }
float igGetScrollY() { return ImGui::GetScrollY(); }
float igGetScrollMaxX() { return ImGui::GetScrollMaxX(); }
void igSetScrollX_Float(float scroll_x) { ImGui::SetScrollX(scroll_x); }
void igSetScrollY_Float(float scroll_y) { ImGui::SetScrollY(scroll_y); }
void igSetScrollHereY(float center_y_ratio) { ImGui::SetScrollHereY(center_y_ratio); }
float igGetColumnWidth(int32_t column_index) { return ImGui::GetColumnWidth(column_index); }

// Style, ids and fonts.
void igPushStyleVar_Float(int32_t idx, float value) {
    int32_t library_var = translate_style_var(idx);
    if (library_var < 0) return push_no_op_style_var();
    ImGui::PushStyleVar(library_var, value);
}

void igPushStyleVar_Vec2(int32_t idx, ImVec2 value) {
    int32_t library_var = translate_style_var(idx);
    if (library_var < 0) return push_no_op_style_var();
    ImGui::PushStyleVar(library_var, to_imgui(value));
}

void igPopStyleVar(int32_t count) { ImGui::PopStyleVar(count); }

void igPushStyleColor_Vec4(int32_t idx, ImVec4 color) {
    int32_t slot = translate_color_slot(idx);
    if (slot < 0) {
        // Pushes the text colour over itself: nothing changes on screen, but igPopStyleColor finds
        // its entry.
        ImGui::PushStyleColor(::ImGuiCol_Text, ImGui::GetStyleColorVec4(::ImGuiCol_Text));
        return;
    }
    ImGui::PushStyleColor(slot, to_imgui(color));
}

void igPopStyleColor(int32_t count) { ImGui::PopStyleColor(count); }
void igPushID_Int(int32_t int_id) { ImGui::PushID(int_id); }
void igPushID_Str(const char* str_id) { ImGui::PushID(str_id); }
void igPopID() { ImGui::PopID(); }
void igPushFont(ImFont* font) { ImGui::PushFont(font); }
void igPopFont() { ImGui::PopFont(); }
// Takes the whole scale wanted and not a factor on the parent's: 2 inside a window drawn at 2
// leaves the text at 2 and not 4.
void igSetWindowFontScale(float scale) { set_nested_text_scale(scale); }
uint32_t igGetFontAtlasTexID() { return from_texture_id(ImGui::GetIO().Fonts->TexID); }

// Text.
void igText(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Variable arguments cannot be passed on to another such function, hence the va_list form. The
    // text is a printf format: one with % signs of its own belongs in igTextUnformatted.
    ImGui::TextV(fmt, args);
    va_end(args);
}

void igTextColored(ImVec4 color, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ImGui::TextColoredV(to_imgui(color), fmt, args);
    va_end(args);
}

void igTextWrapped(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ImGui::TextWrappedV(fmt, args);
    va_end(args);
}

// No formatting takes place, and a null text_end means up to the terminating zero.
void igTextUnformatted(const char* text, const char* text_end) { ImGui::TextUnformatted(text, text_end); }

// A clickable text in the header-active colour, underlined while hovered; true when clicked.
bool igTextLink(const char* label) {
    // What follows "##" is not drawn: "Open##2" shows "Open", while the button below still takes
    // its id from the whole label, so two such links stay apart.
    const char* label_end = ImGui::FindRenderedTextEnd(label);
    ::ImVec2 position = ImGui::GetCursorScreenPos();
    ::ImVec2 size = ImGui::CalcTextSize(label, label_end);
    // The position was read first because the button moves the cursor on, and the text is drawn
    // afterwards because its colour depends on the hover. The label needs a visible part, since
    // the library asserts that the button's size is not zero.
    bool pressed = ImGui::InvisibleButton(label, size);
    bool hovered = ImGui::IsItemHovered();
    ImU32 color = ImGui::GetColorU32(hovered ? ::ImGuiCol_ButtonHovered : ::ImGuiCol_HeaderActive);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddText(position, color, label, label_end);
    if (hovered) {
        // The lowest pixel row of the text: at y 100 and a height of 16 the line is drawn at 115.
        float baseline = position.y + size.y - 1.0f;
        list->AddLine(::ImVec2(position.x, baseline), ::ImVec2(position.x + size.x, baseline), color);
        ImGui::SetMouseCursor(::ImGuiMouseCursor_Hand);
    }
    return pressed;
}

ImVec2 igCalcTextSize(const char* text, const char* text_end, bool hide_text_after_double_hash, float wrap_width) {
    return from_imgui(ImGui::CalcTextSize(text, text_end, hide_text_after_double_hash, wrap_width));
}

// Widgets.
bool igButton(const char* label, ImVec2 size) { return ImGui::Button(label, to_imgui(size)); }

bool igInvisibleButton(const char* str_id, ImVec2 size, int32_t flags) {
    // The result is kept because the overlap call has to come right after the button, while it is
    // still the last item.
    const bool pressed = ImGui::InvisibleButton(str_id, to_imgui(size), translate_button_flags(flags));
    // The library's flag only lets go of the hover; items drawn later take it once the button says so.
    if ((flags & ImGuiButtonFlags_AllowOverlap) != 0) ImGui::SetItemAllowOverlap();
    return pressed;
}

void igImage(uint32_t texture, ImVec2 size, ImVec2 uv0, ImVec2 uv1, ImVec4 tint, ImVec4 border) {
    ImGui::Image(to_texture_id(texture), to_imgui(size), to_imgui(uv0), to_imgui(uv1), to_imgui(tint),
                 to_imgui(border));
}

bool igSelectable_Bool(const char* label, bool selected, int32_t flags, ImVec2 size) {
    return ImGui::Selectable(label, selected, translate_selectable_flags(flags), to_imgui(size));
}

bool igSelectable(const char* label, bool selected, int32_t flags, ImVec2 size) {
    return igSelectable_Bool(label, selected, flags, size);
}

bool igCheckbox(const char* label, bool* value) { return ImGui::Checkbox(label, value); }
bool igRadioButton_Bool(const char* label, bool active) { return ImGui::RadioButton(label, active); }

bool igSliderInt(const char* label, int* value, int v_min, int v_max, const char* format, int32_t flags) {
    return ImGui::SliderInt(label, value, v_min, v_max, format, flags);
}

bool igInputTextEx(const char* label, const char* hint, char* buf, int32_t buf_size, ImVec2 size, int32_t flags,
                   GuiInputTextCallback callback, void* user_data) {
    // Living on the stack is enough: the library calls back during the InputTextEx call and not
    // after it.
    CallbackBridge bridge{callback, user_data};
    // Without a callback the bridge function is not registered either, as it would call through a
    // null pointer.
    return ImGui::InputTextEx(label, hint, buf, buf_size, to_imgui(size), translate_input_text_flags(flags),
                              callback != nullptr ? bridge_callback : nullptr, &bridge);
}

bool igInputTextMultiline(const char* label, char* buf, size_t buf_size, ImVec2 size, int32_t flags,
                          GuiInputTextCallback callback, void* user_data) {
    CallbackBridge bridge{callback, user_data};
    return ImGui::InputTextMultiline(label, buf, buf_size, to_imgui(size), translate_input_text_flags(flags),
                                     callback != nullptr ? bridge_callback : nullptr, &bridge);
}

bool igInputTextMultilineString(const char* label, std::string& text, ImVec2 size, int32_t flags) {
    // The resize flag makes the library hand its text back through grow_string_callback instead of
    // stopping at the buffer's size.
    const int32_t library_flags = translate_input_text_flags(flags) | ::ImGuiInputTextFlags_CallbackResize;
    // The size counts the terminating zero, which capacity() leaves out. The string has to stay in
    // place during the call, as its address is the user data.
    return ImGui::InputTextMultiline(label, text.data(), text.capacity() + 1, to_imgui(size), library_flags,
                                     grow_string_callback, &text);
}

bool igBeginCombo(const char* label, const char* preview_value, int32_t flags) {
    // The library fits the list's window to whole pixels: a padding with a fraction would leave the items a
    // fraction taller than the window, and it would give them a scroll bar.
    const ::ImVec2 padding = ImGui::GetStyle().WindowPadding;
    // A vertical padding of 8.4 becomes 8 for this window; the horizontal one is left as it is.
    ImGui::PushStyleVar(::ImGuiStyleVar_WindowPadding, ::ImVec2{padding.x, std::round(padding.y)});
    // Passes on the low seven bits only; higher ones never reach the library.
    const bool open = ImGui::BeginCombo(label, preview_value, flags & 0x7F);
    // Popped before the early return, so the style stack balances whether the list is open or not,
    // and the items inside see the usual padding.
    ImGui::PopStyleVar();
    if (!open) return false;
    return inherit_nested_text_scale(true);
}

void igEndCombo() { ImGui::EndCombo(); }
bool igBeginTabBar(const char* str_id, int32_t flags) {
    return ImGui::BeginTabBar(str_id, translate_tab_bar_flags(flags));
}
void igEndTabBar() { ImGui::EndTabBar(); }
bool igBeginTabItem(const char* label, bool* p_open, int32_t flags) {
    // As with the combo, bits above the low eight are dropped before the call.
    return ImGui::BeginTabItem(label, p_open, flags & 0xFF);
}
void igEndTabItem() { ImGui::EndTabItem(); }

bool igBeginTable(const char* str_id, int32_t column, int32_t flags, ImVec2 outer_size, float inner_width) {
    // A false result means no table was begun, so the row and column calls and igEndTable have to
    // be skipped.
    return ImGui::BeginTable(str_id, column, translate_table_flags(flags), to_imgui(outer_size), inner_width);
}

void igEndTable() { ImGui::EndTable(); }
void igTableNextRow(int32_t row_flags, float min_row_height) { ImGui::TableNextRow(row_flags, min_row_height); }
bool igTableNextColumn() { return ImGui::TableNextColumn(); }

void igTableSetupColumn(const char* label, int32_t flags, float init_width_or_weight, uint32_t user_id) {
    ImGui::TableSetupColumn(label, translate_table_column_flags(flags), init_width_or_weight, user_id);
}

void igBeginDisabled(bool disabled) { ImGui::BeginDisabled(disabled); }
void igEndDisabled() { ImGui::EndDisabled(); }

// Drag and drop: the flags and conditions have the library's numbers.
// Our drag-and-drop names keep the library's numbers.
static_assert(int32_t{ImGuiTabItemFlags_SetSelected} == ::ImGuiTabItemFlags_SetSelected);
// These flags are passed on by number without a translation, so a mismatch has to stop the build
// rather than change the behaviour of a drag.
static_assert(int32_t{ImGuiDragDropFlags_SourceNoPreviewTooltip} == ::ImGuiDragDropFlags_SourceNoPreviewTooltip);
static_assert(int32_t{ImGuiDragDropFlags_AcceptBeforeDelivery} == ::ImGuiDragDropFlags_AcceptBeforeDelivery);
static_assert(int32_t{ImGuiDragDropFlags_AcceptNoDrawDefaultRect} == ::ImGuiDragDropFlags_AcceptNoDrawDefaultRect);

// The mask keeps bits 0 to 7 and 10 to 12; a flag outside them has no effect. Accepting a payload
// uses the same mask.
bool igBeginDragDropSource(int32_t flags) { return ImGui::BeginDragDropSource(flags & 0x1CFF); }

bool igSetDragDropPayload(const char* type, const void* data, size_t size, int32_t cond) {
    // The library copies the data, so a local variable may be passed and need not outlive the
    // call.
    return ImGui::SetDragDropPayload(type, data, size, cond);
}

void igEndDragDropSource() { ImGui::EndDragDropSource(); }
bool igBeginDragDropTarget() { return ImGui::BeginDragDropTarget(); }

const GuiPayload* igAcceptDragDropPayload(const char* type, int32_t flags) {
    // Null unless a payload of this type is over the target. The result shares its slot with
    // igGetDragDropPayload, so the later call of the two decides what both pointers show.
    return to_payload(ImGui::AcceptDragDropPayload(type, flags & 0x1CFF));
}

void igEndDragDropTarget() { ImGui::EndDragDropTarget(); }
// Null while nothing is being dragged.
const GuiPayload* igGetDragDropPayload() { return to_payload(ImGui::GetDragDropPayload()); }

// Items, mouse and keys.
bool igIsItemHovered(int32_t flags) { return ImGui::IsItemHovered(translate_hovered_flags(flags)); }
bool igIsItemActive() { return ImGui::IsItemActive(); }
bool igIsItemClicked(int32_t mouse_button) { return ImGui::IsItemClicked(mouse_button); }
ImVec2 igGetItemRectMin() { return from_imgui(ImGui::GetItemRectMin()); }
ImVec2 igGetItemRectMax() { return from_imgui(ImGui::GetItemRectMax()); }
void igSetKeyboardFocusHere(int32_t offset) { ImGui::SetKeyboardFocusHere(offset); }

bool igIsMouseDown_ID(int32_t button, uint32_t owner_id) {
    // The owner is checked first, so a caller that may not read gets false even with the button
    // down.
    return owner_may_read(owner_id) && ImGui::IsMouseDown(button);
}

bool igIsMouseClicked_InputFlags(int32_t button, int32_t flags, uint32_t owner_id) {
    // Without the repeat flag this holds only in the frame of the press; with it, also at the
    // library's repeat rate while the button stays down.
    return owner_may_read(owner_id) && ImGui::IsMouseClicked(button, (flags & ImGuiInputFlags_Repeat) != 0);
}

bool igIsMouseDoubleClicked_ID(int32_t button, uint32_t owner_id) {
    return owner_may_read(owner_id) && ImGui::IsMouseDoubleClicked(button);
}

bool igIsMouseReleased_ID(int32_t button, uint32_t owner_id) {
    return owner_may_read(owner_id) && ImGui::IsMouseReleased(button);
}

bool igIsMouseDragging(int32_t button, float lock_threshold) { return ImGui::IsMouseDragging(button, lock_threshold); }
ImVec2 igGetMousePos() { return from_imgui(ImGui::GetMousePos()); }
void igSetMouseCursor(int32_t cursor) { ImGui::SetMouseCursor(translate_mouse_cursor(cursor)); }

// Accepts either one named key or a combination of modifier flags. Values below the first flag
// that are no named key count as up.
bool igIsKeyDown_Nil(ImGuiKey key) {
    int32_t code = static_cast<int32_t>(key);
    if (code >= NAMED_KEY_BEGIN && code < NAMED_KEY_END) return named_key_down(code);
    if (code < static_cast<int32_t>(ImGuiKey::Ctrl)) return false;
    for (ImGuiKey flag : {ImGuiKey::Ctrl, ImGuiKey::Shift, ImGuiKey::Alt, ImGuiKey::Super}) {
        // Each flag present must be held: Ctrl with Shift is false while only Ctrl is down.
        if ((code & static_cast<int32_t>(flag)) != 0 && !modifier_down(flag)) return false;
    }
    // A bit outside 0xF000 makes the answer false, so a modifier joined with a named key never
    // counts as down here.
    return (code & ~0xF000) == 0;
}

GuiIo igGetIO() {
    const ImGuiIO& io = ImGui::GetIO();
    // A copy by value: later changes to the library's input state do not show in it, so it should
    // be fetched anew in each frame.
    return {from_imgui(io.DisplaySize),
            from_imgui(io.MousePos),
            from_imgui(io.MouseDelta),
            io.MouseWheel,
            io.MouseWheelH,
            io.DeltaTime,
            io.KeyCtrl,
            io.KeyShift,
            io.KeyAlt,
            io.KeySuper,
            io.WantCaptureMouse,
            io.WantCaptureKeyboard,
            io.WantTextInput};
}

// Draw lists. Their flags are handed over as they are.
static_assert(int(ImDrawFlags_RoundCornersAll) == int(::ImDrawFlags_RoundCornersAll) &&
              int(ImDrawFlags_RoundCornersLeft) == int(::ImDrawFlags_RoundCornersLeft) &&
              int(ImDrawFlags_RoundCornersRight) == int(::ImDrawFlags_RoundCornersRight) &&
              int(ImDrawFlags_RoundCornersNone) == int(::ImDrawFlags_RoundCornersNone));

void ImDrawList_AddRectFilled(ImDrawList* list, ImVec2 p_min, ImVec2 p_max, uint32_t color, float rounding,
                              int32_t flags) {
    list->AddRectFilled(to_imgui(p_min), to_imgui(p_max), color, rounding, flags);
}

void ImDrawList_AddCircleFilled(ImDrawList* list, ImVec2 center, float radius, uint32_t color) {
    list->AddCircleFilled(to_imgui(center), radius, color);
}

void ImDrawList_AddTriangleFilled(ImDrawList* list, ImVec2 p1, ImVec2 p2, ImVec2 p3, uint32_t color) {
    list->AddTriangleFilled(to_imgui(p1), to_imgui(p2), to_imgui(p3), color);
}

void ImDrawList_AddRect(ImDrawList* list, ImVec2 p_min, ImVec2 p_max, uint32_t color, float rounding, int32_t flags,
                        float thickness) {
    list->AddRect(to_imgui(p_min), to_imgui(p_max), color, rounding, flags, thickness);
}

void ImDrawList_AddImage(ImDrawList* list, uint32_t texture, ImVec2 p_min, ImVec2 p_max, ImVec2 uv_min, ImVec2 uv_max,
                         uint32_t color) {
    list->AddImage(to_texture_id(texture), to_imgui(p_min), to_imgui(p_max), to_imgui(uv_min), to_imgui(uv_max), color);
}

// Only queues the event; queries about the key change once gui_take_key_step has taken it. The key
// is our name, and library_slot is the place in the library's own key array.
void gui_queue_key(ImGuiKey key, int32_t library_slot, bool down) { queue_key(key_queue(), key, library_slot, down); }

void gui_queue_character(uint32_t code_point) { queue_character(key_queue(), code_point); }

void gui_take_key_step() {
    KeyQueue& queue = key_queue();
    // Has to come before the copies below, which read the held state it leaves.
    take_key_step(queue);
    ImGuiIO& io = ImGui::GetIO();
    // Equal sizes make the copy below fill the library's array exactly, with nothing left over and
    // no write past its end.
    static_assert(IM_ARRAYSIZE(io.KeysDown) == LIBRARY_KEY_SLOTS);
    // The whole array is overwritten, so whatever the back end wrote there since the last step
    // gives way to the queue's state.
    std::copy(queue.held.library.begin(), queue.held.library.end(), std::begin(io.KeysDown));
    // The back end sets these at each key event as it comes; the frame sees them as of its step.
    const KeyModifiers modifiers = held_modifiers(queue.held);
    io.KeyCtrl = modifiers.ctrl;
    io.KeyShift = modifiers.shift;
    io.KeyAlt = modifiers.alt;
    io.KeySuper = modifiers.super;
}

// The list belongs to the queue and changes with it; read it within the frame and copy what has to
// last longer.
const std::vector<KeyEvent>& gui_typed_events() { return key_queue().typed; }

// A newly built queue replaces the old one, so waiting events, held keys and typed events go
// together.
void gui_clear_keys() { key_queue() = {}; }

void gui_queue_mouse_move(ImVec2 position) { queue_mouse_move(mouse_queue(), position); }

void gui_queue_mouse_button(int32_t button, bool down) { queue_mouse_button(mouse_queue(), button, down); }

void gui_take_mouse_step() {
    const MouseStep step = take_mouse_step(mouse_queue());
    ImGuiIO& io = ImGui::GetIO();
    // Outside the window and unfocused the mouse stays unavailable, as the back end found it.
    if (step.position_known && ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = to_imgui(step.position);
    // Buttons are copied even when the position is not, so a release outside the window still ends
    // a drag. The library's array must have at least as many entries as the step.
    for (size_t b = 0; b < step.down.size(); ++b) io.MouseDown[b] = step.down[b];
}

// Drops the queue's state but leaves the library's input as it is until the next step is taken.
void gui_clear_mouse() { mouse_queue() = {}; }

}  // namespace korvella
