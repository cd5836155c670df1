// gui: the immediate-mode GUI calls under the names the presenter's panels use, as thin functions over the
// GUI library. Vectors are ours (gui_values), flags use the newer numbering of gui_flags and are translated
// by name; calls and flags the library lacks are emulated here (docs/platform-layer.md lists them). Texture
// ids are GL texture handles. Main thread only, between a frame's begin and end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/gui_flags.hpp"
#include "platform/gui/gui_values.hpp"
#include "platform/gui/key_queue.hpp"

// The library's own objects, passed through as handles.
struct ImFont;
struct ImDrawList;
struct ImGuiViewport;

namespace korvella {

// What panels read of the GUI's input and output state this frame.
struct GuiIo {
    ImVec2 DisplaySize{};
    ImVec2 MousePos{};
    ImVec2 MouseDelta{};
    float MouseWheel = 0.0f;  // positive away from the player
    float MouseWheelH = 0.0f;
    float DeltaTime = 0.0f;
    bool KeyCtrl = false;
    bool KeyShift = false;
    bool KeyAlt = false;
    bool KeySuper = false;
    bool WantCaptureMouse = false;
    bool WantCaptureKeyboard = false;
    bool WantTextInput = false;
};

struct GuiViewport {
    ImVec2 Pos{};
    ImVec2 Size{};
    ImVec2 WorkPos{};
    ImVec2 WorkSize{};
    ImGuiViewport* handle = nullptr;
};

// A drag-and-drop payload; valid until the next payload call.
struct GuiPayload {
    const void* Data = nullptr;
    int32_t DataSize = 0;
    bool Preview = false;   // the mouse is over the target
    bool Delivery = false;  // the mouse was released over the target
};

// Text-input callbacks see and may replace the text; `EventFlag` is one input-text flag of gui_flags,
// `EventKey` the arrow key of a history event.
struct GuiInputTextCallbackData {
    int32_t EventFlag = 0;
    ImGuiKey EventKey = ImGuiKey::None;
    std::string text{};
    int32_t CursorPos = 0;
    void* UserData = nullptr;
};
using GuiInputTextCallback = int (*)(GuiInputTextCallbackData& data);

// Windows, children, popups and tooltips.
bool igBegin(const char* name, bool* p_open = nullptr, int32_t flags = 0);
void igEnd();
bool igBeginChild_Str(const char* str_id, ImVec2 size = {}, int32_t child_flags = 0, int32_t window_flags = 0);
bool igBeginChild(const char* str_id, ImVec2 size = {}, int32_t child_flags = 0, int32_t window_flags = 0);
void igEndChild();
bool igBeginPopupModal(const char* name, bool* p_open = nullptr, int32_t flags = 0);
bool igBeginPopup(const char* str_id, int32_t flags = 0);
void igEndPopup();
void igOpenPopup_Str(const char* str_id, int32_t popup_flags = 0);
void igOpenPopup(const char* str_id, int32_t popup_flags = 0);
bool igIsPopupOpen_Str(const char* str_id, int32_t flags = 0);
void igCloseCurrentPopup();
bool igBeginTooltip();
bool igBeginTooltipEx(int32_t tooltip_flags, int32_t extra_window_flags);
void igEndTooltip();
void igSetNextWindowPos(ImVec2 pos, int32_t cond = 0, ImVec2 pivot = {});
void igSetNextWindowSize(ImVec2 size, int32_t cond = 0);
// Bounds of the next window's size while it is resized; no callback.
void igSetNextWindowSizeConstraints(ImVec2 size_min, ImVec2 size_max);
void igSetNextWindowScroll(ImVec2 scroll);  // -1 on an axis leaves it
float igGetWindowWidth();
float igGetWindowHeight();
ImVec2 igGetWindowSize();
ImVec2 igGetWindowPos();  // screen position of the current window's top-left corner
ImDrawList* igGetWindowDrawList();
GuiViewport igGetMainViewport();
ImDrawList* igGetForegroundDrawList_ViewportPtr(const GuiViewport& viewport);
ImDrawList* igGetBackgroundDrawList_ViewportPtr(const GuiViewport& viewport);
// True while the active item is the current window's own background (a press on its empty area).
bool igIsWindowBgActive();
bool igIsWindowHovered(int32_t flags = 0);  // hovered flags of gui_flags
bool igIsWindowFocused(int32_t flags = 0);  // focused flags of gui_flags
bool igIsAnyItemActive();

// Layout and cursor.
void igSameLine(float offset_from_start_x = 0.0f, float spacing = -1.0f);
void igNewLine();
void igSeparator();
void igDummy(ImVec2 size);
void igIndent(float indent_w = 0.0f);
void igUnindent(float indent_w = 0.0f);
ImVec2 igGetCursorPos();
float igGetCursorPosX();
float igGetCursorPosY();
void igSetCursorPos(ImVec2 local_pos);
void igSetCursorPosX(float local_x);
void igSetCursorPosY(float local_y);
ImVec2 igGetCursorScreenPos();
ImVec2 igGetContentRegionAvail();
float igGetTextLineHeight();
float igGetTextLineHeightWithSpacing();
float igGetFrameHeight();
float igGetFrameHeightWithSpacing();
void igSetNextItemWidth(float item_width);
// Text wraps at this window x (0: the content region's right end) until popped.
void igPushTextWrapPos(float wrap_local_pos_x = 0.0f);
void igPopTextWrapPos();
float igGetScrollY();
float igGetScrollMaxX();
void igSetScrollX_Float(float scroll_x);
void igSetScrollY_Float(float scroll_y);
void igSetScrollHereY(float center_y_ratio = 0.5f);
float igGetColumnWidth(int32_t column_index = -1);

// Style, ids and fonts. A style variable or colour slot the library lacks is pushed as a no-op, so pops
// still pair.
void igPushStyleVar_Float(int32_t idx, float value);
void igPushStyleVar_Vec2(int32_t idx, ImVec2 value);
void igPopStyleVar(int32_t count = 1);
void igPushStyleColor_Vec4(int32_t idx, ImVec4 color);
void igPopStyleColor(int32_t count = 1);
void igPushID_Int(int32_t int_id);
void igPushID_Str(const char* str_id);
void igPopID();
void igPushFont(ImFont* font);
void igPopFont();
// The current window's text scale, not multiplied by the scale of the window it is nested in.
void igSetWindowFontScale(float scale);
uint32_t igGetFontAtlasTexID();

// Text. The text calls take a printf format: callers double every "%" of plain text.
void igText(const char* fmt, ...);
void igTextColored(ImVec4 color, const char* fmt, ...);
void igTextWrapped(const char* fmt, ...);
void igTextUnformatted(const char* text, const char* text_end = nullptr);  // shown as written, any length
bool igTextLink(const char* label);
ImVec2 igCalcTextSize(const char* text, const char* text_end = nullptr, bool hide_text_after_double_hash = false,
                      float wrap_width = -1.0f);

// Widgets.
bool igButton(const char* label, ImVec2 size = {});
bool igInvisibleButton(const char* str_id, ImVec2 size, int32_t flags = 0);
void igImage(uint32_t texture, ImVec2 size, ImVec2 uv0 = {0, 0}, ImVec2 uv1 = {1, 1}, ImVec4 tint = {1, 1, 1, 1},
             ImVec4 border = {});
bool igSelectable_Bool(const char* label, bool selected = false, int32_t flags = 0, ImVec2 size = {});
bool igSelectable(const char* label, bool selected = false, int32_t flags = 0, ImVec2 size = {});
bool igCheckbox(const char* label, bool* value);
bool igRadioButton_Bool(const char* label, bool active);  // true in the frame of a click
bool igSliderInt(const char* label, int* value, int v_min, int v_max, const char* format = "%d", int32_t flags = 0);
bool igInputTextEx(const char* label, const char* hint, char* buf, int32_t buf_size, ImVec2 size, int32_t flags,
                   GuiInputTextCallback callback = nullptr, void* user_data = nullptr);
bool igInputTextMultiline(const char* label, char* buf, size_t buf_size, ImVec2 size = {}, int32_t flags = 0,
                          GuiInputTextCallback callback = nullptr, void* user_data = nullptr);
// A multi-line field over a text that grows as the player types (the library's resize callback); no cap.
bool igInputTextMultilineString(const char* label, std::string& text, ImVec2 size = {}, int32_t flags = 0);
bool igBeginCombo(const char* label, const char* preview_value, int32_t flags = 0);
void igEndCombo();
bool igBeginTabBar(const char* str_id, int32_t flags = 0);
void igEndTabBar();
bool igBeginTabItem(const char* label, bool* p_open = nullptr, int32_t flags = 0);
void igEndTabItem();
bool igBeginTable(const char* str_id, int32_t column, int32_t flags = 0, ImVec2 outer_size = {},
                  float inner_width = 0.0f);
void igEndTable();
void igTableNextRow(int32_t row_flags = 0, float min_row_height = 0.0f);
bool igTableNextColumn();
void igTableSetupColumn(const char* label, int32_t flags = 0, float init_width_or_weight = 0.0f, uint32_t user_id = 0);
void igBeginDisabled(bool disabled = true);
void igEndDisabled();

// Drag and drop.
bool igBeginDragDropSource(int32_t flags = 0);
bool igSetDragDropPayload(const char* type, const void* data, size_t size, int32_t cond = 0);
void igEndDragDropSource();
bool igBeginDragDropTarget();
const GuiPayload* igAcceptDragDropPayload(const char* type, int32_t flags = 0);  // null: none
void igEndDragDropTarget();
const GuiPayload* igGetDragDropPayload();

// Items, mouse and keys. Owner ImGuiKeyOwner_Any answers as the library does; another owner (an item id, or
// ImGuiKeyOwner_NoOwner) answers only while no other item is active.
bool igIsItemHovered(int32_t flags = 0);
bool igIsItemActive();
bool igIsItemClicked(int32_t mouse_button = 0);
ImVec2 igGetItemRectMin();  // the last item's rectangle, screen coordinates
ImVec2 igGetItemRectMax();
void igSetKeyboardFocusHere(int32_t offset = 0);
bool igIsMouseDown_ID(int32_t button, uint32_t owner_id = ImGuiKeyOwner_Any);
bool igIsMouseClicked_InputFlags(int32_t button, int32_t flags = 0, uint32_t owner_id = ImGuiKeyOwner_Any);
bool igIsMouseDoubleClicked_ID(int32_t button, uint32_t owner_id = ImGuiKeyOwner_Any);
bool igIsMouseReleased_ID(int32_t button, uint32_t owner_id = ImGuiKeyOwner_Any);
bool igIsMouseDragging(int32_t button, float lock_threshold = -1.0f);
ImVec2 igGetMousePos();
void igSetMouseCursor(int32_t cursor);
// Named keys 512 to 666 and the modifier flags 4096 to 32768 (several flags: all of them held).
bool igIsKeyDown_Nil(ImGuiKey key);
GuiIo igGetIO();

// Draw lists (colours packed, red in the low byte; flags of ImDrawFlags_).
void ImDrawList_AddRectFilled(ImDrawList* list, ImVec2 p_min, ImVec2 p_max, uint32_t color, float rounding = 0.0f,
                              int32_t flags = 0);
void ImDrawList_AddRect(ImDrawList* list, ImVec2 p_min, ImVec2 p_max, uint32_t color, float rounding = 0.0f,
                        int32_t flags = 0, float thickness = 1.0f);
void ImDrawList_AddCircleFilled(ImDrawList* list, ImVec2 center, float radius, uint32_t color);
void ImDrawList_AddTriangleFilled(ImDrawList* list, ImVec2 p1, ImVec2 p2, ImVec2 p3, uint32_t color);
void ImDrawList_AddImage(ImDrawList* list, uint32_t texture, ImVec2 p_min, ImVec2 p_max, ImVec2 uv_min = {0, 0},
                         ImVec2 uv_max = {1, 1}, uint32_t color = 0xFFFFFFFFu);

// The window layer queues the keyboard's events as they come: each key change (our named key, None for a key
// without a name, and the key's slot in the library's own key array) and each typed character. After the back
// end's new-frame step the frame takes its step of them (key_queue): the held keys move on, so a key tapped
// within one frame is down for a frame, and the events since the last frame become the typed events.
void gui_queue_key(ImGuiKey key, int32_t library_slot, bool down);
void gui_queue_character(uint32_t code_point);
void gui_take_key_step();
// The key changes and characters that came since the frame before, in the order typed: what the editors read.
const std::vector<KeyEvent>& gui_typed_events();
void gui_clear_keys();

// The window layer queues the mouse's moves and buttons as they come; after the back end's new-frame step,
// the frame takes its step of them (mouse_queue), so a press, drag and release between two slow frames are
// each seen where they happened.
void gui_queue_mouse_move(ImVec2 position);
void gui_queue_mouse_button(int32_t button, bool down);
void gui_take_mouse_step();
void gui_clear_mouse();

}  // namespace korvella
