/*
 * Draws a folder row and recurses into the folder while it is open. build_folder fixes the row's
 * start, fade and texts in one ExplorerRow; the label or the rename field comes first, then the
 * icon on the same line, then the contents. Hover is read from state.drop_target and claimed in
 * state.next_drop_target, so a claim made here does not change rows drawn later in the pass.
 * Selection, renaming and expansion change directly in the shared state, while deletes and moves
 * go up through `result`, where a later event replaces an earlier one.
 */
#include "presenter/screens/board/file_explorer/folder_rows.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/file_rows.hpp"
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr float FOLDER_BUTTON_SLOT = 30.0f;
constexpr const char* FOLDER_RENAME_HINT = "Folder name";
constexpr const char* FOLDER_OPEN_PICTURE = "file_explorer/folder_expanded.png";
constexpr const char* FOLDER_CLOSED_PICTURE = "file_explorer/folder_unexpanded.png";

// The open or closed folder on the current line; pressing it opens or closes the folder.
template <SanitizedPath LeafPath>
void draw_folder_icon(FolderNode<LeafPath>& node, float base_x, float alpha, double scale) {
    const float s = float(scale);
    const ImVec2 size{ROW_ICON * s, ROW_ICON * s};
    const char* picture = node.expanded ? FOLDER_OPEN_PICTURE : FOLDER_CLOSED_PICTURE;
    igSameLine(0.0f, -1.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ICON_ROUNDING * s);
    ScopeExit pop_style{[] { igPopStyleVar(2); }};
    const float x = base_x + (ICON_COLUMN - ROW_ICON) * s / 2.0f;
    igSetCursorPosX(x);
    // The invisible button comes before the picture, because the tint depends on its hover and
    // press state; the picture is then set at the same x over it.
    if (igInvisibleButton("##Image", size, 0)) node.expanded = !node.expanded;
    const bool hovered = igIsItemHovered(0);
    const bool held = igIsItemActive();
    const ImVec4 tint = hovered && held ? COLOR_TEXT_PRESSED : hovered ? COLOR_TEXT_HOVERED : COLOR_TEXT_NORMAL;
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(x);
    draw_row_picture(picture, size, tint * alpha);
}

// The shown folder becomes this one, with the parent row selected; its listing is taken again.
template <SanitizedPath LeafPath>
void enter_folder(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder_path,
                  FileBrowserState<LeafPath>& state) {
    set_selected_path(state, get_first_item_name_in_folder(folder_path, *node));
    node->last_refresh = 0.0;
    state.tree = node;
    state.current_folder = folder_path;
    explorer_services.play_sound(snd_button);
}

// The label with its clicks, hover claim, drag source and drop target.
template <SanitizedPath LeafPath>
void draw_folder_label(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder_path, const ExplorerRow& row,
                       FileBrowserState<LeafPath>& state, std::optional<ExistedFileChange<LeafPath>>& result) {
    // Compares the whole path below root, not the name, so that folders of the same name elsewhere
    // do not light up too.
    const bool hovered_before = state.drop_target == row.path_text;
    igSetCursorPosX(row.row_x + ICON_COLUMN * float(row.scale));
    igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_TEXT_NORMAL * row.alpha);
    ScopeExit pop_color{[] { igPopStyleColor(1); }};
    auto font_scale = scoped_row_font_scale(row.scale);
    const bool selected = hovered_before || state.selected_path == row.path_text;
    if (igSelectable_Bool(row.name_text.c_str(), selected, ROW_SELECTABLE_FLAGS, {0.0f, 0.0f})) {
        if (igIsMouseDoubleClicked_ID(0, ImGuiKeyOwner_Any)) {
            enter_folder(node, folder_path, state);
        } else {
            set_selected_path(state, row.path_text);
        }
    }
    // This and the drag calls below ask about the last item drawn, so they must directly follow
    // the selectable; an icon or button in between would take its place.
    if (igIsItemHovered(0)) state.next_drop_target = row.path_text;
    if (begin_row_drag(LOAD_FOLDER, drag_owner(state))) {
        // The drag payload holds only the kind and the owner; drop_folder takes the path from
        // here. Once begin_row_drag has returned true, draw_drag_preview must run, since it also
        // ends the drag source.
        state.action_folder = folder_path;
        draw_drag_preview(row.name_text, row.scale, [&](float x) { draw_folder_icon(*node, x, 1.0f, row.scale); });
    }
    // A valid drag opens the folder, so that the player can drop deeper.
    if (row_drop_target(folder_path, state, result)) node->expanded = true;
}

// Delete, then Rename to its left, on a hovered row. True when Rename was clicked.
template <SanitizedPath LeafPath>
bool draw_folder_buttons(const FolderNode<LeafPath>& node, const SanitizedFolder& folder_path, const ExplorerRow& row,
                         FileBrowserState<LeafPath>& state, std::optional<ExistedFileChange<LeafPath>>& result) {
    if (state.drop_target != row.path_text) return false;
    const float slot = FOLDER_BUTTON_SLOT * float(row.scale);
    // Each button call moves right_edge one slot left, so the call order sets the places: from an
    // edge of 300 at scale 1, Delete is centred at 285 and Rename at 255.
    float right_edge = igGetContentRegionAvail().x;
    igPushFont(font_icon);
    ScopeExit pop_font{[] { igPopFont(); }};
    auto font_scale = scoped_row_font_scale(row.scale);
    if (row_action_button(EXPLORER_GLYPH_DELETE, TEXT_EXPLORER_DELETE, row.path_text, slot, right_edge, row.scale,
                          state.next_drop_target)) {
        if (state.selected_path == row.path_text)
            set_selected_path(state, get_first_item_name_in_folder(folder_path, node));
        result = delete_folder_change<LeafPath>(folder_path);
    }
    if (!row_action_button(EXPLORER_GLYPH_RENAME, TEXT_EXPLORER_RENAME, row.path_text, slot, right_edge, row.scale,
                           state.next_drop_target)) {
        return false;
    }
    // build_folder tests is_renaming_row again after this, so the field is already drawn in this
    // frame, and the returned true gives it the keyboard.
    state.renaming = row.path_text;
    set_text(state.rename_text, row.name_text);
    return true;
}

// The name field in the label's place; the committed name stays in the folder's parent.
template <SanitizedPath LeafPath>
void draw_folder_rename(const SanitizedFolder& folder_path, const ExplorerRow& row, bool rename_started,
                        FileBrowserState<LeafPath>& state, std::optional<ExistedFileChange<LeafPath>>& result) {
    if (!draw_rename_field(FOLDER_RENAME_HINT, row.row_x, rename_started, state.rename_text, row.scale)) return;
    state.renaming.reset();
    // Separators go first, so a typed name cannot become a path: "old/new" is read as "oldnew".
    // Renaming "a/b" to "c" then gives "a/c".
    const SanitizedFolder name = as_sanitized_folder_name(without_separators(text_of(state.rename_text)), false);
    const SanitizedFolder new_folder = parent(folder_path) / name;
    // The selection is a path text, so it must follow the new name or it would no longer match
    // this row.
    if (state.selected_path == row.path_text) set_selected_path(state, new_folder.value);
    result = move_folder_change<LeafPath>(folder_path, new_folder);
}

// An open folder's subfolders and files, one icon column further right. A closed folder shows them too while a
// rename field in it is open.
template <SanitizedPath LeafPath>
void draw_folder_contents(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder_path, bool faded,
                          const ExplorerRow& row, FileBrowserState<LeafPath>& state,
                          const ListingFilter<LeafPath>& filter, std::optional<ExistedFileChange<LeafPath>>& result) {
    igSetCursorPosX(row.row_x + ICON_COLUMN * float(row.scale));
    const bool renaming_inside = state.renaming.has_value() && state.renaming->starts_with(row.path_text);
    if (!node->expanded && !renaming_inside) return;
    refresh_dir_list(node, folder_path, state.root, filter);
    // Copies, so that the walk never runs over a list that changes under it.
    const std::vector<FolderNodeRef<LeafPath>> children = node->children;
    const std::vector<LeafPath> leaves = node->leaves;
    // Folders come before files. `faded` already includes this row's own fade, and the subfolders
    // are editable even if this row is not.
    for (const FolderNodeRef<LeafPath>& child : children) {
        if (auto change = build_folder(child, folder_path / child->path, faded, state, filter, row.scale, true)) {
            result = change;
        }
    }
    for (const LeafPath& leaf : leaves) {
        if (auto change = build_leaf(leaf, folder_path / leaf, faded, state, row.scale)) result = change;
    }
}

}  // namespace

template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_folder(const FolderNodeRef<LeafPath>& node,
                                                        const SanitizedFolder& folder_path, bool faded,
                                                        FileBrowserState<LeafPath>& state,
                                                        const ListingFilter<LeafPath>& filter, double scale,
                                                        bool editable) {
    std::optional<ExistedFileChange<LeafPath>> result;
    ExplorerRow row{node->path.value, folder_path.value, 0.0f, 1.0f, scale};
    // Labels such as "##Image" and "##Rename" repeat from row to row; the folder's name on the ID
    // stack tells them apart. Rows inside are built within this scope, so their IDs nest like
    // their paths.
    igPushID_Str(row.name_text.c_str());
    ScopeExit pop_id{[] { igPopID(); }};
    row.row_x = igGetCursorPosX();
    ScopeExit restore_x{[x = row.row_x] { igSetCursorPosX(x); }};
    // state.action_folder is not cleared here after a drag, so the kind of the running drag must
    // be checked as well. The fade is passed down as a flag, not multiplied: a folder three levels
    // deeper is still drawn at 0.5.
    const bool row_faded =
        faded || (dragged_kind(drag_owner(state)) == LOAD_FOLDER && state.action_folder == folder_path);
    row.alpha = row_faded ? 0.5f : 1.0f;
    bool rename_started = false;
    if (!is_renaming_row(state, row.path_text)) {
        draw_folder_label(node, folder_path, row, state, result);
        if (editable) rename_started = draw_folder_buttons(*node, folder_path, row, state, result);
    }
    if (is_renaming_row(state, row.path_text)) draw_folder_rename(folder_path, row, rename_started, state, result);
    // draw_folder_icon starts with igSameLine, so it must follow the label, buttons or field at
    // once; after the contents it would land on the line of the last row inside.
    draw_folder_icon(*node, row.row_x, row.alpha, scale);
    draw_folder_contents(node, folder_path, row_faded, row, state, filter, result);
    // Each enclosing folder does the same as the event goes up: a change in "a/b" makes both b and
    // a list again.
    if (result) node->last_refresh = 0.0;
    return result;
}

// The template bodies live in this source file, so each leaf kind used elsewhere needs its
// instance here, or it fails to link.
template std::optional<ExistedFileChange<AsmRelativePath>> build_folder(const FolderNodeRef<AsmRelativePath>&,
                                                                        const SanitizedFolder&, bool,
                                                                        FileBrowserState<AsmRelativePath>&,
                                                                        const ListingFilter<AsmRelativePath>&, double,
                                                                        bool);
template std::optional<ExistedFileChange<SanitizedFolder>> build_folder(const FolderNodeRef<SanitizedFolder>&,
                                                                        const SanitizedFolder&, bool,
                                                                        FileBrowserState<SanitizedFolder>&,
                                                                        const ListingFilter<SanitizedFolder>&, double,
                                                                        bool);

}  // namespace korvella
