/*
 * Lets explorer rows be dragged, dropped on and renamed, and draws their buttons and pictures. A
 * drag payload names only a kind and the explorer that offered it; the dragged path waits in that
 * explorer's state, so a payload from another owner is ignored. While a valid drag hovers a
 * target, the target only claims the hover; on delivery a selection on the moved item follows it
 * and the move is reported. begin_row_drag and draw_drag_preview form a pair: the first opens the
 * drag source, the second closes it.
 */
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"

#include <cstring>

#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr float RENAME_MARGIN = 70.0f;  // right of a rename field
constexpr int32_t RENAME_INPUT_FLAGS = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
constexpr uint32_t RENAME_FIELD_COLOR = COLOR_HEADER_NORMAL;
constexpr float TOOLTIP_ROUNDING = 10.0f;
constexpr ImVec2 TOOLTIP_PADDING{10.0f, 5.0f};
// The payload is wanted before the mouse button is released, so that a target can light up and a
// folder can open; the library's own frame is left out, as the claimed hover marks the row.
constexpr int32_t DROP_ACCEPT_FLAGS =
    ImGuiDragDropFlags_AcceptBeforeDelivery | ImGuiDragDropFlags_AcceptNoDrawDefaultRect;

// The kind of a payload that the explorer of `owner` offered; none for another explorer's or a foreign one.
std::optional<int64_t> owned_kind(const GuiPayload* payload, uintptr_t owner) {
    // The size is checked before the bytes are copied into the struct; a payload of another size
    // cannot be a RowDragPayload.
    if (payload == nullptr || payload->Data == nullptr || payload->DataSize != int32_t(sizeof(RowDragPayload))) {
        return std::nullopt;
    }
    RowDragPayload value{};
    std::memcpy(&value, payload->Data, sizeof value);
    if (value.owner != owner) return std::nullopt;
    return value.kind;
}

// Must come before igBeginTooltip, which reads both values when the window opens. Callers pop
// exactly two style variables.
void push_tooltip_style(double scale) {
    const float s = float(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, TOOLTIP_ROUNDING * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, TOOLTIP_PADDING * s);
}

void draw_button_tooltip(const TranslatableText& tooltip, double scale) {
    push_tooltip_style(scale);
    ScopeExit pop_style{[] { igPopStyleVar(2); }};
    igBeginTooltip();
    ScopeExit end_tooltip{[] { igEndTooltip(); }};
    igPushFont(font_regular);
    ScopeExit pop_font{[] { igPopFont(); }};
    auto font_scale = scoped_row_font_scale(scale);
    igText("%s", translate(tooltip).c_str());
}

template <SanitizedPath LeafPath>
void follow_selection(FileBrowserState<LeafPath>& state, const std::string& old_text, const std::string& new_text) {
    if (state.selected_path == old_text) set_selected_path(state, new_text);
}

// A file is not dropped into the folder that holds it.
template <SanitizedPath LeafPath>
bool drop_leaf(const SanitizedFolder& target, bool delivered, FileBrowserState<LeafPath>& state,
               std::optional<ExistedFileChange<LeafPath>>& result) {
    const LeafPath old_path = state.action_leaf;
    // Example: "a/x" onto "b" gives "b/x"; onto "a" it gives "a/x" again and is refused.
    const LeafPath new_path = target / LeafPath{file_name(old_path)};
    if (new_path == old_path) return false;
    state.next_drop_target = target.value;
    if (!delivered) return true;
    follow_selection(state, to_string(old_path), to_string(new_path));
    result = move_leaf_change(old_path, new_path);
    return true;
}

// Nor a folder where it lies, onto itself or into its own subtree (in any letter case).
template <SanitizedPath LeafPath>
bool drop_folder(const SanitizedFolder& target, bool delivered, FileBrowserState<LeafPath>& state,
                 std::optional<ExistedFileChange<LeafPath>>& result) {
    const SanitizedFolder old_folder = state.action_folder;
    const SanitizedFolder new_folder = target / SanitizedFolder{file_name(old_folder)};
    // Dragging "a" onto itself gives "a/a" and onto "a/b" gives "a/b/a"; both lie below "a", so
    // the folder would have to move into itself.
    if (new_folder == old_folder || is_parent_or_above(old_folder, new_folder)) return false;
    state.next_drop_target = target.value;
    if (!delivered) return true;
    follow_selection(state, old_folder.value, new_folder.value);
    result = move_folder_change<LeafPath>(old_folder, new_folder);
    return true;
}

}  // namespace

std::string without_separators(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c != '/' && c != '\\') kept.push_back(c);
    }
    return kept;
}

// The scale the font already carries is divided out, so it is not applied twice: 2 over a
// premultiplied 2 pushes 1.
void push_row_font_scale(double scale) { igPushFontScale(scale / igGetFontPremultipliedScale(font_regular)); }

bool draw_rename_field(const char* hint, float row_x, bool opened, TextBuffer<EXPLORER_NAME_CAPACITY>& name,
                       double scale) {
    const float s = float(scale);
    // The focus request is for the next item, so it has to precede the field.
    if (opened) igSetKeyboardFocusHere(0);
    igSetCursorPosX(row_x + ICON_COLUMN * s);
    // row_x is subtracted because the field also starts further right by it: the right end is the
    // same at every depth. With a window of 400, scale 1 and row_x 20 the width is 310.
    igSetNextItemWidth(igGetWindowWidth() - RENAME_MARGIN * s - row_x);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(RENAME_FIELD_COLOR));
    ScopeExit pop_color{[] { igPopStyleColor(1); }};
    auto font_scale = scoped_row_font_scale(scale);
    const bool entered =
        igInputTextEx("##Rename", hint, name.data(), int32_t(name.capacity()), {0.0f, 0.0f}, RENAME_INPUT_FLAGS);
    // A one-line field lets go of the keyboard in the frame Enter is pressed.
    return entered && !opened && !igIsItemActive();
}

std::optional<int64_t> dragged_kind(uintptr_t owner) { return owned_kind(igGetDragDropPayload(), owner); }

bool begin_row_drag(int64_t kind, uintptr_t owner) {
    if (!igBeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) return false;
    const RowDragPayload payload{kind, owner};
    // The library copies the payload, so a local is enough.
    igSetDragDropPayload(DRAG_DROP_TYPE, &payload, sizeof payload, ImGuiCond_None);
    return true;
}

void draw_drag_preview(const std::string& name, double scale, const std::function<void(float start_x)>& draw_icon) {
    // Declared first so that it runs last: font, color, tooltip and styles are closed before the
    // drag source.
    ScopeExit end_source{[] { igEndDragDropSource(); }};
    push_tooltip_style(scale);
    ScopeExit pop_style{[] { igPopStyleVar(2); }};
    igBeginTooltip();
    ScopeExit end_tooltip{[] { igEndTooltip(); }};
    igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_TEXT_NORMAL);
    ScopeExit pop_color{[] { igPopStyleColor(1); }};
    igPushFont(font_bold);
    ScopeExit pop_font{[] { igPopFont(); }};
    auto font_scale = scoped_row_font_scale(scale);
    const float start_x = igGetCursorPosX();
    igSetCursorPosX(start_x + ICON_COLUMN * float(scale));
    igText("%s", name.c_str());
    draw_icon(start_x);
}

template <SanitizedPath LeafPath>
bool row_drop_target(const SanitizedFolder& target, FileBrowserState<LeafPath>& state,
                     std::optional<ExistedFileChange<LeafPath>>& result) {
    if (!igBeginDragDropTarget()) return false;
    ScopeExit end_target{[] { igEndDragDropTarget(); }};
    const GuiPayload* payload = igAcceptDragDropPayload(DRAG_DROP_TYPE, DROP_ACCEPT_FLAGS);
    // A kind is present only if the payload is not null, so payload->Delivery is read below only
    // when there is one.
    const std::optional<int64_t> kind = owned_kind(payload, drag_owner(state));
    if (kind == LOAD_LEAF) return drop_leaf(target, payload->Delivery, state, result);
    if (kind == LOAD_FOLDER) return drop_folder(target, payload->Delivery, state, result);
    return false;
}

bool row_action_button(const char* glyph, const TranslatableText& tooltip, const std::string& row_path,
                       float slot_width, float& right_edge, double scale, std::string& next_drop_target) {
    igSameLine(0.0f, -1.0f);
    const ImVec2 glyph_size = igCalcTextSize(glyph, nullptr, false, -1.0f);
    // Centres the glyph in the slot that ends at right_edge: edge 300, slot 30 and a 20 wide glyph
    // give 300 - 25 = 275, which leaves 5 free on each side.
    const float x = right_edge - (glyph_size.x + slot_width) / 2.0f;
    igSetCursorPosX(x);
    const bool clicked = igInvisibleButton(glyph, glyph_size, 0);
    const bool hovered = igIsItemHovered(0);
    const bool held = igIsItemActive();
    if (hovered) {
        // Without this claim the row would lose its hover, and with it its buttons, as soon as the
        // pointer is on one.
        next_drop_target = row_path;
        draw_button_tooltip(tooltip, scale);
    }
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(x);
    const ImVec4 color = hovered && held ? COLOR_TEXT_PRESSED : hovered ? COLOR_TEXT_HOVERED : COLOR_TEXT_NORMAL;
    igTextColored(color, "%s", glyph);
    right_edge -= slot_width;
    return clicked;
}

void draw_row_picture(std::string_view asset_path, ImVec2 size, ImVec4 tint) {
    draw_board_picture(board_picture(asset_path), size, {0.0f, 0.0f}, {1.0f, 1.0f}, tint, 0x00000000);
}

// The one template here that is not local to this source file; its body is not in the header, so
// both leaf kinds are instanced here.
template bool row_drop_target(const SanitizedFolder&, FileBrowserState<AsmRelativePath>&,
                              std::optional<ExistedFileChange<AsmRelativePath>>&);
template bool row_drop_target(const SanitizedFolder&, FileBrowserState<SanitizedFolder>&,
                              std::optional<ExistedFileChange<SanitizedFolder>>&);

}  // namespace korvella
