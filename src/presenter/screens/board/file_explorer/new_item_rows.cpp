/*
 * Builds two rows of the same shape: a bare name field, a drop target on that field, and a picture
 * or mark in the icon column to its left. Enter runs a commit callback while the field is being
 * drawn; the folder one touches the disk, the leaf one fills in the returned event. The typed
 * names live in the shared state and are emptied once the field lets go of the keyboard, so a
 * commit has to read its name during the call.
 */
#include "presenter/screens/board/file_explorer/new_item_rows.hpp"

#include <functional>

#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/file_ops.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/row_drag_drop.hpp"

namespace korvella {

namespace {

constexpr const char* NEW_FOLDER_PICTURE = "file_explorer/folder_new.png";
constexpr const char* NEW_FILE_MARK = "+";

// The field, without padding or background, from the icon column to past the window's right edge (the
// explorer never scrolls sideways). Enter commits; the name is emptied whenever the field lacks the keyboard.
void draw_new_item_field(const char* label, const TranslatableText& hint, TextBuffer<EXPLORER_NAME_CAPACITY>& name,
                         float x0, double scale, const std::function<void()>& commit) {
    igSetCursorPosX(x0 + ICON_COLUMN * float(scale));
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, {0.0f, 0.0f, 0.0f, 0.0f});
    ScopeExit pop_style{[] {
        igPopStyleVar(1);
        igPopStyleColor(1);
    }};
    auto font_scale = scoped_row_font_scale(scale);
    const bool entered = igInputTextEx(label, translate(hint).c_str(), name.data(), int32_t(name.capacity()),
                                       {igGetWindowWidth(), 0.0f}, ImGuiInputTextFlags_EnterReturnsTrue);
    // The commit must come before the check below: Enter takes the keyboard from the field, and
    // the name would already be gone. It must draw no item either, or igIsItemActive would ask
    // about that one.
    if (entered) commit();
    if (!igIsItemActive()) name = {};
}

// Drops on the field move into the shown folder.
template <SanitizedPath LeafPath>
void take_drops(FileBrowserState<LeafPath>& state, std::optional<ExistedFileChange<LeafPath>>& result) {
    // The drop target attaches to the last item, so this has to run right after the field;
    // igSameLine only keeps the picture or mark that follows on the same line.
    igSameLine(0.0f, -1.0f);
    row_drop_target(state.current_folder, state, result);
}

// A name that cannot reach elsewhere, in the shown folder. Nothing when it is taken (or empty: the shown folder
// itself); the shown folder lists again at once when the folder was made.
template <SanitizedPath LeafPath>
void commit_new_folder(FileBrowserState<LeafPath>& state) {
    const SanitizedFolder name = as_sanitized_folder_name(without_separators(text_of(state.new_folder_name)), false);
    // The root is part of this path, because it goes to the disk; the events reported from here
    // carry paths below root.
    const SanitizedFolder path = (state.root / state.current_folder) / name;
    try {
        if (!create_folder(path)) return;
    } catch (const FileError& error) {
        log(error.what());
        explorer_services.play_sound(snd_no_instruction);
        return;
    }
    state.tree->last_refresh = 0.0;
    state.new_folder_name = {};
}

void draw_new_file_mark(float x0, double scale) {
    const float s = float(scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, ICON_ROUNDING * s);
    ScopeExit pop_style{[] { igPopStyleVar(2); }};
    igPushFont(font_bold);
    ScopeExit pop_font{[] { igPopFont(); }};
    auto font_scale = scoped_row_font_scale(scale);
    // Measured only after the font and its scale are pushed, since both change the width. A 30
    // wide column and a 12 wide mark would leave (30 - 12) / 2 = 9 on the left.
    const float width = igCalcTextSize(NEW_FILE_MARK, nullptr, false, -1.0f).x;
    igSetCursorPosX(x0 + (ICON_COLUMN * s - width) / 2.0f);
    igText("%s", NEW_FILE_MARK);
}

}  // namespace

template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_folder_new(FileBrowserState<LeafPath>& state, double scale) {
    std::optional<ExistedFileChange<LeafPath>> result;
    const float s = float(scale);
    const float x0 = igGetCursorPosX();
    ScopeExit restore_x{[x0] { igSetCursorPosX(x0); }};
    draw_new_item_field("##New folder", TEXT_EXPLORER_NEW_FOLDER, state.new_folder_name, x0, scale,
                        [&state] { commit_new_folder(state); });
    take_drops(state, result);
    igSetCursorPosX(x0 + (ICON_COLUMN - ROW_ICON) * s / 2.0f);
    draw_row_picture(NEW_FOLDER_PICTURE, {ROW_ICON * s, ROW_ICON * s}, {1.0f, 1.0f, 1.0f, 1.0f});
    return result;
}

template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_leaf_new(FileBrowserState<LeafPath>& state, double scale) {
    std::optional<ExistedFileChange<LeafPath>> result;
    const float x0 = igGetCursorPosX();
    ScopeExit restore_x{[x0] { igSetCursorPosX(x0); }};
    // The callback runs only inside this call, so it can capture the locals by reference.
    draw_new_item_field("##New file", TEXT_EXPLORER_NEW_FILE, state.new_file_name, x0, scale, [&] {
        const LeafPath name = sanitize<LeafPath>(without_separators(text_of(state.new_file_name)));
        result = leaf_change(ExistedFileChangeKind::CreateLeafNode, state.current_folder / name);
        state.new_file_name = {};
    });
    take_drops(state, result);
    draw_new_file_mark(x0, scale);
    return result;
}

// The definitions are visible only in this source file, so both rows need an instance for both
// leaf kinds.
template std::optional<ExistedFileChange<AsmRelativePath>> build_folder_new(FileBrowserState<AsmRelativePath>&, double);
template std::optional<ExistedFileChange<SanitizedFolder>> build_folder_new(FileBrowserState<SanitizedFolder>&, double);
template std::optional<ExistedFileChange<AsmRelativePath>> build_leaf_new(FileBrowserState<AsmRelativePath>&, double);
template std::optional<ExistedFileChange<SanitizedFolder>> build_leaf_new(FileBrowserState<SanitizedFolder>&, double);

}  // namespace korvella
