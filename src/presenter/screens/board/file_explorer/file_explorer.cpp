/*
 * Runs the explorer's frame: it settles the selection and colours, opens the child window,
 * refreshes the shown folder's node and draws the rows from it. The drawing functions share one
 * optional result by reference, and a later event overwrites an earlier one. Hovering works one
 * frame late: rows write their claim to `next_drop_target`, which becomes `drop_target` at the end
 * of the frame and steers the colours of the next one.
 */
#include "presenter/screens/board/file_explorer/file_explorer.hpp"

#include <vector>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/file_rows.hpp"
#include "presenter/screens/board/file_explorer/folder_rows.hpp"
#include "presenter/screens/board/file_explorer/new_item_rows.hpp"
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"

namespace korvella {

namespace {

constexpr const char* PARENT_ROW_PICTURE = "file_explorer/dir_up.png";
constexpr float PARENT_ROW_ICON = 30.0f;
// AllowDoubleClick makes the Selectable report the second press too; `draw_parent_row` looks for
// the double click only inside that report.
constexpr int32_t PARENT_ROW_FLAGS = ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick;

// Four pushes, matched by the pop of 4 in `build_explorer`; change both together. ChildBg has to
// be set before the child window begins, because its background is drawn then.
void push_explorer_colors(bool drop_hovered) {
    igPushStyleColor_Vec4(ImGuiCol_Header, igColor(COLOR_HEADER_NORMAL));
    igPushStyleColor_Vec4(ImGuiCol_HeaderHovered, igColor(COLOR_HEADER_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_HeaderActive, igColor(COLOR_HEADER_ACTIVE));
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(drop_hovered ? EXPLORER_BACKGROUND_DROP : EXPLORER_BACKGROUND));
}

// The parent folder becomes the shown one, listed at once, with its default selection.
template <SanitizedPath LeafPath>
void go_up(FileBrowserState<LeafPath>& state, const ListingFilter<LeafPath>& filter) {
    // The folder changes first because the listing and the default selection are both worked out
    // from it. The old node is replaced, not altered; `draw_explorer_contents` still holds its own
    // reference to it.
    state.current_folder = parent(state.current_folder);
    state.tree = std::make_shared<FolderNode<LeafPath>>();
    refresh_dir_list(state.tree, state.current_folder, state.root, filter);
    set_selected_path(state, get_first_item_name_in_folder(state.current_folder, *state.tree));
    explorer_services.play_sound(snd_button);
}

// True when a double click went up: the frame then draws no more rows.
template <SanitizedPath LeafPath>
bool draw_parent_row(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state,
                     const ListingFilter<LeafPath>& filter, double scale,
                     std::optional<ExistedFileChange<LeafPath>>& result) {
    const float s = float(scale);
    const float x0 = igGetCursorPosX();
    // The label goes first, one icon column to the right; the picture is put to its left
    // afterwards on the same line.
    igSetCursorPosX(x0 + ICON_COLUMN * s);
    {
        auto font_scale = scoped_row_font_scale(scale);
        const SanitizedFolder up = parent(folder);
        const bool selected = up.value == state.drop_target || state.selected_path == PARENT_ROW_LABEL;
        if (igSelectable_Bool(PARENT_ROW_LABEL, selected, PARENT_ROW_FLAGS, {0.0f, 0.0f})) {
            // The first click of a pair only selects the row; the second goes up. Returning here
            // also skips the drop target, whose folder was worked out for the old position.
            if (igIsMouseDoubleClicked_ID(0, ImGuiKeyOwner_Any)) {
                go_up(state, filter);
                return true;
            }
            set_selected_path(state, PARENT_ROW_LABEL);
        }
        // Has to follow the Selectable directly, as ImGui ties a drop target to the last item
        // submitted.
        row_drop_target(up, state, result);
    }
    igSameLine(0.0f, -1.0f);
    igSetCursorPosX(x0 + (ICON_COLUMN - PARENT_ROW_ICON) * s / 2.0f);
    draw_row_picture(PARENT_ROW_PICTURE, {PARENT_ROW_ICON * s, PARENT_ROW_ICON * s}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The next row reads its left edge from the cursor, so the column is put back.
    igSetCursorPosX(x0);
    return false;
}

// Folders, the new-folder field, files, the new-file field; an event of a folder row or the new-folder field
// also makes the shown folder list again.
template <SanitizedPath LeafPath>
void draw_rows(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder, bool editable,
               FileBrowserState<LeafPath>& state, const ListingFilter<LeafPath>& filter, double scale,
               std::optional<ExistedFileChange<LeafPath>>& result) {
    // Copies, so that the walk never runs over a list that changes under it.
    const std::vector<FolderNodeRef<LeafPath>> children = node->children;
    const std::vector<LeafPath> leaves = node->leaves;
    auto take_folder_event = [&](std::optional<ExistedFileChange<LeafPath>> change) {
        if (!change) return;
        // Zero is the start of Unix time, far more than 3 seconds ago, so the next refresh lists
        // again. This marks the node being drawn, which need not be `state.tree` any more if a row
        // has changed the state.
        node->last_refresh = 0.0;
        result = change;
    };
    for (const FolderNodeRef<LeafPath>& child : children) {
        // The child's own name is joined to the shown folder, since events and comparisons use
        // paths from root.
        take_folder_event(build_folder(child, folder / child->path, false, state, filter, scale, editable));
    }
    if (editable) take_folder_event(build_folder_new(state, scale));
    for (const LeafPath& leaf : leaves) {
        // Assigned only when there is an event, so a quiet row doesn't wipe out what an earlier
        // row reported.
        if (auto change = build_leaf(leaf, folder / leaf, false, state, scale)) result = change;
    }
    if (editable) {
        if (auto change = build_leaf_new(state, scale)) result = change;
    }
}

// The rest of the window below the rows takes drops into the shown folder; rows that fill it leave none.
template <SanitizedPath LeafPath>
void draw_blank_area(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state,
                     std::optional<ExistedFileChange<LeafPath>>& result) {
    const float width = igGetWindowWidth();
    // The cursor position counts from the window's top: at 370 in a window 400 high, 30 are left
    // for drops; at 420 the result is -20 and no area is made. ImGui doesn't accept a zero size
    // for an invisible button.
    const float height = igGetWindowHeight() - igGetCursorPosY();
    if (height <= 0.0f || width <= 0.0f) return;
    igInvisibleButton("##Dummy", {width, height}, 0);
    row_drop_target(folder, state, result);
}

template <SanitizedPath LeafPath>
void draw_explorer_contents(FileBrowserState<LeafPath>& state, const ListingFilter<LeafPath>& filter, double scale,
                            std::optional<ExistedFileChange<LeafPath>>& result) {
    igSetScrollX_Float(0.0f);
    refresh_dir_list(state.tree, state.current_folder, state.root, filter);
    // This frame's folder and node, whatever the rows do to the state.
    const FolderNodeRef<LeafPath> node = state.tree;
    const SanitizedFolder folder = state.current_folder;
    const bool at_root = folder.value.empty();
    // False only at root with `root_editable` off; below root the folder is always editable.
    const bool editable = !at_root || state.root_editable;
    // After going up, the node and folder copied above belong to the folder just left, so drawing
    // them would mix two folders in one frame.
    if (!at_root && draw_parent_row(folder, state, filter, scale, result)) return;
    draw_rows(node, folder, editable, state, filter, scale, result);
    draw_blank_area(folder, state, result);
}

}  // namespace

// The owner must have set `state.tree` before the call, as it is dereferenced without a test.
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_explorer(FileBrowserState<LeafPath>& state,
                                                          const ListingFilter<LeafPath>& filter, double scale) {
    std::optional<ExistedFileChange<LeafPath>> result;
    // This uses the lists cached so far, ahead of the frame's refresh. If they yield no name, the
    // selection stays empty and is tried again in the next frame.
    if (state.selected_path.empty()) {
        set_selected_path(state, get_first_item_name_in_folder(state.current_folder, *state.tree));
    }
    // A negative value leaves that axis alone, so the vertical scroll position is kept while the
    // horizontal one is reset.
    igSetNextWindowScroll({0.0f, -1.0f});
    push_explorer_colors(state.current_folder.value == state.drop_target);
    {
        ScopeExit pop_colors{[] { igPopStyleColor(4); }};
        const bool open = igBeginChild_Str("##FileBrowser", {0.0f, 0.0f}, ImGuiChildFlags_None, 0);
        // EndChild is due even when BeginChild returns false, so it is not tied to `open`.
        // Declared after the colour guard, it runs before the colours are popped.
        ScopeExit end_child{[] { igEndChild(); }};
        if (open) draw_explorer_contents(state, filter, scale, result);
    }
    state.drop_target = state.next_drop_target;
    // A placeholder for no claim. An empty string would not do: it equals root's path and would
    // show root as hovered.
    state.next_drop_target = "?";
    // Read again from the state, because the rows may have put another node there.
    if (result) state.tree->last_refresh = 0.0;
    return result;
}

template std::optional<ExistedFileChange<AsmRelativePath>> build_explorer(FileBrowserState<AsmRelativePath>&,
                                                                          const ListingFilter<AsmRelativePath>&,
                                                                          double);
template std::optional<ExistedFileChange<SanitizedFolder>> build_explorer(FileBrowserState<SanitizedFolder>&,
                                                                          const ListingFilter<SanitizedFolder>&,
                                                                          double);

}  // namespace korvella
