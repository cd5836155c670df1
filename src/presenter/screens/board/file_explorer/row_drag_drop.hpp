// row_drag_drop: what the explorer's rows share: the drag of a file or folder (its payload, the dragged path
// kept in the state, the preview beside the mouse), the drop step every drop target runs, the glyph buttons at
// a row's right end, the rows' font scale and the rows' pictures. A target is lit (through drop_target, in the
// next frame) only where releasing would really move something; the event exists only in the frame of the
// release. Main thread, inside the explorer's child window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/translations.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/scope_exit.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella {

// Design pixels, times the UI scale.
inline constexpr float ICON_COLUMN = 35.0f;  // at the left of every row, and each nesting step
inline constexpr float ROW_ICON = 25.0f;
inline constexpr float ICON_ROUNDING = 5.0f;

inline constexpr int32_t ROW_SELECTABLE_FLAGS =
    ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick | ImGuiSelectableFlags_AllowOverlap;

// The glyphs of the row buttons, as the icon font has them.
inline constexpr const char* EXPLORER_GLYPH_DELETE = "\xEF\x87\xB8";  // U+F1F8
inline constexpr const char* EXPLORER_GLYPH_RENAME = "\xEE\xB3\xBB";  // U+ECFB
inline constexpr const char* EXPLORER_GLYPH_CLONE = "\xEF\x89\x8D";   // U+F24D
inline constexpr const char* EXPLORER_GLYPH_LOAD = "\xEE\xA0\xAE";    // U+E82E
inline const TranslatableText TEXT_EXPLORER_DELETE{3133791861509153454, "Delete"};
inline const TranslatableText TEXT_EXPLORER_RENAME{3133756429258960561, "Rename"};
inline const TranslatableText TEXT_EXPLORER_CLONE{3133769090690657232, "Clone"};
inline const TranslatableText TEXT_EXPLORER_LOAD{3133770369485875359, "Load"};

// What the steps of one file or folder row share.
struct ExplorerRow {
    std::string name_text{};  // the label, and the row's identifier
    std::string path_text{};  // below root
    float row_x = 0.0f;       // where the row starts
    float alpha = 1.0f;       // 0.5 for a faded row
    double scale = 1.0;
};

// Whether the row of that path shows its rename field in its label's place.
template <SanitizedPath LeafPath>
bool is_renaming_row(const FileBrowserState<LeafPath>& state, const std::string& path_text) {
    return state.renaming.has_value() && *state.renaming == path_text;
}

// The window font scale of the rows' text: scale / the fonts' premultiplied scale, popped when the scope ends.
void push_row_font_scale(double scale);
inline auto scoped_row_font_scale(double scale) {
    push_row_font_scale(scale);
    return ScopeExit{[] { igPopFontScale(); }};
}

// A typed name loses every slash and backslash, so that it never reaches into another folder.
std::string without_separators(std::string_view text);

// The rename field in a row's place, from the row's start x, with the whole name selected; `opened` (the
// frame Rename was clicked) gives it the keyboard. True when Enter commits the name, never in that frame.
bool draw_rename_field(const char* hint, float row_x, bool opened, TextBuffer<EXPLORER_NAME_CAPACITY>& name,
                       double scale);

// The explorer a drag belongs to, by the address of its state. Each explorer keeps the dragged path in its own
// state, and the schematic browser's and the program editor's can be open together: each takes only its own
// drags.
template <SanitizedPath LeafPath>
uintptr_t drag_owner(const FileBrowserState<LeafPath>& state) {
    return reinterpret_cast<uintptr_t>(&state);
}

// The kind of the drag in flight (LOAD_LEAF, LOAD_FOLDER or another value) when that explorer offered it; none
// without a drag or for another's.
std::optional<int64_t> dragged_kind(uintptr_t owner);

// While the GUI drags the last item (a row), from the frame the drag starts until the release: offers the
// payload of that kind and owner and answers true; the caller keeps the dragged path and draws the preview.
bool begin_row_drag(int64_t kind, uintptr_t owner);
// The preview beside the mouse, which ends the drag source: the name in the bold font after the icon column,
// and the row's icon drawn by `draw_icon` from the preview's start x.
void draw_drag_preview(const std::string& name, double scale, const std::function<void(float start_x)>& draw_icon);

// The drop step, right after the item that takes drops: true while a drag that would move something is over
// it; on release, the move event in `result` and the selection following the moved path.
template <SanitizedPath LeafPath>
bool row_drop_target(const SanitizedFolder& target, FileBrowserState<LeafPath>& state,
                     std::optional<ExistedFileChange<LeafPath>>& result);

// One glyph button on the current row, in a slot `slot_width` wide whose right edge is `right_edge`, which
// then moves one slot left. Hovering it keeps the row hovered. True when clicked. The icon font is pushed.
bool row_action_button(const char* glyph, const TranslatableText& tooltip, const std::string& row_path,
                       float slot_width, float& right_edge, double scale, std::string& next_drop_target);

// A row picture (linear, clamp to border) at the cursor; a missing file keeps its space blank and is logged once.
void draw_row_picture(std::string_view asset_path, ImVec2 size, ImVec4 tint);

}  // namespace korvella
