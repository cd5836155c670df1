/*
 * Draws a leaf's row and turns clicks, drops and renames on it into a change for the owner.
 * `build_leaf` collects the row's texts, position and opacity in one record, then draws either the
 * label with its buttons or the name field, and the icon last. The label claims the hover for the
 * next frame, and the buttons appear once that claim has become `drop_target`. Bare names are
 * shown; comparisons and events use the full path.
 */
#include "presenter/screens/board/file_explorer/file_rows.hpp"

#include <concepts>

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr float LEAF_BUTTON_SLOT = 40.0f;
constexpr const char* LEAF_RENAME_HINT = "Item name";

// The chosen leaf's row is drawn in its own colour, a little lighter under the mouse and when pressed.
void push_leaf_header_colors(bool highlighted) {
    // Both branches push three colours. With the text colour pushed by `draw_leaf_label` that
    // makes the four it pops.
    if (highlighted) {
        const ImVec4 color = igColor(COLOR_HEADER_HIGHLIGHT);
        igPushStyleColor_Vec4(ImGuiCol_Header, color * 1.0f);
        igPushStyleColor_Vec4(ImGuiCol_HeaderHovered, color * 1.1f);
        igPushStyleColor_Vec4(ImGuiCol_HeaderActive, color * 1.2f);
        return;
    }
    igPushStyleColor_Vec4(ImGuiCol_Header, igColor(COLOR_HEADER_NORMAL));
    igPushStyleColor_Vec4(ImGuiCol_HeaderHovered, igColor(COLOR_HEADER_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_HeaderActive, igColor(COLOR_HEADER_ACTIVE));
}

// The label with its click, hover claim, drag source and drop target.
template <SanitizedPath LeafPath>
void draw_leaf_label(const LeafPath& path, const ExplorerRow& row, FileBrowserState<LeafPath>& state,
                     std::optional<ExistedFileChange<LeafPath>>& result) {
    // The claim made in the last frame. It keeps the row lit while the mouse is on one of its
    // buttons, not only on the label.
    const bool hovered_before = state.drop_target == row.path_text;
    const bool highlighted = is_highlighted(path, state);
    igSetCursorPosX(row.row_x + ICON_COLUMN * float(row.scale));
    igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_TEXT_NORMAL * row.alpha);
    push_leaf_header_colors(highlighted);
    ScopeExit pop_colors{[] { igPopStyleColor(4); }};
    auto font_scale = scoped_row_font_scale(row.scale);
    const bool selected = hovered_before || state.selected_path == row.path_text || highlighted;
    if (igSelectable_Bool(row.name_text.c_str(), selected, ROW_SELECTABLE_FLAGS, {0.0f, 0.0f})) {
        set_selected_path(state, row.path_text);
        // The first click selects, the second loads. A leaf that is already highlighted yields no
        // event, so it isn't loaded twice.
        if (igIsMouseDoubleClicked_ID(0, ImGuiKeyOwner_Any) && !highlighted) {
            highlight(path, state);
            result = leaf_change(ExistedFileChangeKind::SelectLeafNode, path);
        }
    }
    // Asks about the last item, so it must stay right behind the Selectable.
    if (igIsItemHovered(0)) state.next_drop_target = row.path_text;
    if (begin_row_drag(LOAD_LEAF, drag_owner(state))) {
        // The drag payload holds only a kind and an owner, so the path travels in the state.
        // `build_leaf` reads it as well, to fade the row being dragged.
        state.action_leaf = path;
        draw_drag_preview(row.name_text, row.scale, [&row](float x) { draw_leaf_icon<LeafPath>(x, 1.0f, row.scale); });
    }
    // A leaf can't contain anything, so a drop on its row goes to the folder it lies in: on "a/b"
    // the target is "a".
    row_drop_target(parent(path), state, result);
}

// The buttons of a hovered row, from the right: Delete, Rename, Clone, Load; the chosen file has neither Delete
// nor Load. True when Rename was clicked.
template <SanitizedPath LeafPath>
bool draw_leaf_buttons(const LeafPath& path, const ExplorerRow& row, FileBrowserState<LeafPath>& state,
                       std::optional<ExistedFileChange<LeafPath>>& result) {
    if (state.drop_target != row.path_text) return false;
    const bool highlighted = is_highlighted(path, state);
    const float slot = LEAF_BUTTON_SLOT * float(row.scale);
    float right_edge = igGetContentRegionAvail().x;
    igPushFont(font_icon);
    ScopeExit pop_font{[] { igPopFont(); }};
    auto font_scale = scoped_row_font_scale(row.scale);
    // The buttons share `right_edge`, so the order of the calls below is also their order on
    // screen.
    auto button = [&](const char* glyph, const TranslatableText& tooltip) {
        return row_action_button(glyph, tooltip, row.path_text, slot, right_edge, row.scale, state.next_drop_target);
    };
    // `highlighted` is tested first so that the call itself is skipped: an unwanted button is not
    // drawn at all, rather than drawn and ignored.
    if (!highlighted && button(EXPLORER_GLYPH_DELETE, TEXT_EXPLORER_DELETE)) {
        result = leaf_change(ExistedFileChangeKind::DeleteLeafNode, path);
    }
    // Kept in a variable because the remaining buttons must still be drawn before the click is
    // returned.
    const bool rename = button(EXPLORER_GLYPH_RENAME, TEXT_EXPLORER_RENAME);
    if (rename) {
        // The full path identifies the row, since rows in different folders can share a name. The
        // field starts with the bare name only, because the folder can't be changed there.
        state.renaming = row.path_text;
        set_text(state.rename_text, row.name_text);
    }
    if (button(EXPLORER_GLYPH_CLONE, TEXT_EXPLORER_CLONE))
        result = leaf_change(ExistedFileChangeKind::CloneLeafNode, path);
    if (!highlighted && button(EXPLORER_GLYPH_LOAD, TEXT_EXPLORER_LOAD)) {
        highlight(path, state);
        result = leaf_change(ExistedFileChangeKind::SelectLeafNode, path);
    }
    return rename;
}

// The name field in the label's place; the committed name stays in the file's folder.
template <SanitizedPath LeafPath>
void draw_leaf_rename(const LeafPath& path, const ExplorerRow& row, bool rename_started,
                      FileBrowserState<LeafPath>& state, std::optional<ExistedFileChange<LeafPath>>& result) {
    // Until the name is committed the field stays open and no event is made.
    if (!draw_rename_field(LEAF_RENAME_HINT, row.row_x, rename_started, state.rename_text, row.scale)) return;
    state.renaming.reset();
    // Separators are taken out of the typed text before the old parent is put in front, so typing
    // one can't send the file to another folder.
    const LeafPath new_path = parent(path) / sanitize<LeafPath>(without_separators(text_of(state.rename_text)));
    // The selection is kept by path, so without this it would go on naming a row that no longer
    // exists after the move.
    if (state.selected_path == row.path_text) set_selected_path(state, to_string(new_path));
    result = move_leaf_change(path, new_path);
}

}  // namespace

// Program files have a fixed picture. For schematics it depends on the loaded level alone, so all
// rows show the same one; the architecture test comes first and wins over the "foundry" name.
template <SanitizedPath LeafPath>
std::string leaf_icon_path() {
    if constexpr (std::same_as<LeafPath, AsmRelativePath>) {
        return "file_explorer/asm_file.png";
    } else {
        // A level that is not in the campaign is no error: it goes on to the name test and
        // otherwise gets the wire picture.
        auto level = campaign.levels.find(loaded_level);
        if (level != campaign.levels.end() && level->second.kind == LevelKind::architecture) {
            return "file_explorer/architecture.png";
        }
        if (loaded_level == "foundry") return "file_explorer/component.png";
        return "file_explorer/wire.png";
    }
}

template <SanitizedPath LeafPath>
void draw_leaf_icon(float base_x, float opacity, double scale) {
    const float s = float(scale);
    // Goes back to the line of the item just drawn, so a label or field must come before this
    // call.
    igSameLine(0.0f, -1.0f);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ICON_ROUNDING * s);
    ScopeExit pop_style{[] { igPopStyleVar(2); }};
    igPushFont(font_bold);
    ScopeExit pop_font{[] { igPopFont(); }};
    // Half of the spare width goes to the left of the icon, which centres it in its column at any
    // scale.
    igSetCursorPosX(base_x + (ICON_COLUMN - ROW_ICON) * s / 2.0f);
    draw_row_picture(leaf_icon_path<LeafPath>(), {ROW_ICON * s, ROW_ICON * s}, COLOR_TEXT_NORMAL * opacity);
}

// `name` is what the row shows, `path` the same leaf seen from root. They differ in every folder
// below root.
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_leaf(const LeafPath& name, const LeafPath& path, bool faded,
                                                      FileBrowserState<LeafPath>& state, double scale) {
    std::optional<ExistedFileChange<LeafPath>> result;
    ExplorerRow row{to_string(name), to_string(path), 0.0f, 1.0f, scale};
    igPushID_Str(row.name_text.c_str());
    ScopeExit pop_id{[] { igPopID(); }};
    row.row_x = igGetCursorPosX();
    // The label, field and icon each move the cursor, so the starting column is restored on
    // leaving, and the next row lines up with this one.
    ScopeExit restore_x{[x = row.row_x] { igSetCursorPosX(x); }};
    // The path alone is not enough: a folder drag, or one from another explorer, must not fade
    // this row.
    const bool dragged = dragged_kind(drag_owner(state)) == LOAD_LEAF && state.action_leaf == path;
    row.alpha = faded || dragged ? 0.5f : 1.0f;
    bool rename_started = false;
    if (!is_renaming_row(state, row.path_text)) {
        draw_leaf_label(path, row, state, result);
        rename_started = draw_leaf_buttons(path, row, state, result);
    }
    // Tested a second time on purpose. A click on Rename above sets `renaming`, so the field opens
    // in the same frame with `rename_started` true; in later frames the first test skips the label
    // and it is false.
    if (is_renaming_row(state, row.path_text)) draw_leaf_rename(path, row, rename_started, state, result);
    draw_leaf_icon<LeafPath>(row.row_x, row.alpha, scale);
    return result;
}

// `leaf_icon_path` and `draw_leaf_icon` have no argument that reveals the leaf kind, so callers
// and these lines must name it.
template std::string leaf_icon_path<AsmRelativePath>();
template std::string leaf_icon_path<SanitizedFolder>();
template void draw_leaf_icon<AsmRelativePath>(float, float, double);
template void draw_leaf_icon<SanitizedFolder>(float, float, double);
template std::optional<ExistedFileChange<AsmRelativePath>> build_leaf(const AsmRelativePath&, const AsmRelativePath&,
                                                                      bool, FileBrowserState<AsmRelativePath>&, double);
template std::optional<ExistedFileChange<SanitizedFolder>> build_leaf(const SanitizedFolder&, const SanitizedFolder&,
                                                                      bool, FileBrowserState<SanitizedFolder>&, double);

}  // namespace korvella
