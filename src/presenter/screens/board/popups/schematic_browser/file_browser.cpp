/*
 * Draws the schematic browser's folder column and carries out what the player does in it. In a
 * frame, build_file_browser draws the explorer, passes a reported change to apply_change and then
 * draws the delete dialogs. Creating, cloning and moving happen at once; a delete request just
 * opens a dialog, whose Yes runs the deletion. The target travels from request to dialog in the
 * browser state, which also holds the selection, the highlight and the cached schematic infos.
 * These have to follow what happens on disk, and a deleted schematic that was loaded has to be
 * replaced by another.
 */
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"

#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/isa_spec/description_text.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/levels/hub_preview.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"
#include "presenter/flows/schematics/schematic_creation.hpp"
#include "presenter/flows/schematics/schematic_info.hpp"
#include "presenter/flows/schematics/schematic_moves.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/screens/board/file_explorer/folder_info.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/schematic_browser/browser_style.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"

namespace korvella {

namespace {

// Sub-folders keep their listed order in both lists; files are never shown.
void split_schematic_folders(const SanitizedFolder& folder, const FolderListing& listing,
                             FilteredListing<SanitizedFolder>& shown) {
    const std::string parent = to_absolute_path(get_schematic_save_root() / folder);
    shown.folders.reserve(listing.folders.size());
    shown.leaves.reserve(listing.folders.size());
    for (const SanitizedFolder& name : listing.folders) {
        // A schematic is itself a folder on disk, so the listing mixes both kinds and the disk has
        // to be asked. If cpu is a schematic folder and drafts is not, cpu becomes a leaf and
        // drafts a folder that can be opened.
        if (is_schematic_folder(parent + "/" + name.value)) {
            shown.leaves.push_back(name);
        } else {
            shown.folders.push_back(name);
        }
    }
}

}  // namespace

// The explorer, the selection on opening and the count in the folder dialog share this one filter,
// so they agree on what is a schematic and what is a plain folder.
const ListingFilter<SanitizedFolder> filter = split_schematic_folders;

namespace schematic_browser {

namespace {

constexpr uint32_t FILE_BROWSER_BORDER = 0x000000FF;
constexpr uint32_t FILE_BROWSER_BACKGROUND = 0x383841FF;
constexpr float FILE_BROWSER_TOP = 44.0f;  // below the title bar
constexpr float HEADER_TEXT_OFFSET = 5.0f;
constexpr double DELETE_TEXT_SCALE = 1.2;
constexpr float DELETE_TEXT_OFFSET = 15.0f;

void play_browser_sound(Sound sound) { schematic_browser_services.play_sound(sound); }

void reload_menu(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    reload_component_menu(model_ctx, presenter_ctx, true);
}

// A path that named the moved folder, or lay below it, follows it.
template <SanitizedPath P>
P moved_with(const SanitizedFolder& old_folder, const SanitizedFolder& new_folder, const P& path) {
    // The folder's own path is matched here, and paths below it go to the helper. Moving lab to
    // old turns lab into old and lab/alu into old/alu.
    if (path.value == old_folder.value) return P{new_folder.value};
    return try_replace_parent_or_above(old_folder, new_folder, path);
}

// After a schematic moved: its old folder lists again; the selection and the highlight follow it.
void follow_leaf_move(SchematicFileBrowser& state, const SanitizedFolder& old_path, const SanitizedFolder& new_path) {
    invalidate_dir_list(parent(old_path), state);
    if (selected_path(state) == to_string(old_path)) set_selected_path(state, to_string(new_path));
    // The cache is keyed by path, so an entry stored under the old path would no longer belong to
    // the schematic found there.
    state.info_cache.clear();
    if (state.highlighted == old_path) state.highlighted = new_path;
}

// After a folder moved: likewise for everything at or below it. The parent row's selection ("..") is no
// path and stays.
void follow_folder_move(SchematicFileBrowser& state, const SanitizedFolder& old_folder,
                        const SanitizedFolder& new_folder) {
    invalidate_dir_list(parent(old_folder), state);
    const std::string selected = selected_path(state);
    if (selected.starts_with("..")) {
        state.info_cache.clear();
    } else {
        set_selected_path(state,
                          to_string(moved_with(old_folder, new_folder, as_sanitized_folder_name(selected, false))));
    }
    state.highlighted = moved_with(old_folder, new_folder, state.highlighted);
}

bool is_folder_or_below(const SanitizedFolder& folder, const std::string& path) {
    return path == folder.value || is_parent_or_above_text(folder.value, path);
}

// The deleted schematic was on the board: its folder is gone, and a save would make it again.
void load_replacement(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    // Callers delete first and then come here, so the search cannot find the folder that has just
    // gone. With no schematic left at all, the default one is loaded.
    const SanitizedFolder next = first_saved_schematic().value_or(SanitizedFolder{DEFAULT_SCHEMATIC});
    schematic_browser_services.load_schematic(model_ctx, presenter_ctx, next);
}

// Searches depth first, in the order of the listing, and tests a folder before going into it. If a
// is a plain folder holding the schematic a/x and b is a schematic, the result is a/x, because a
// is searched to the bottom before b is looked at. The path is relative to root.
std::optional<SanitizedFolder> first_schematic_below(const std::string& root, const SanitizedFolder& folder) {
    for (const std::string& name : list_real_sub_folders(root + "/" + folder.value)) {
        const SanitizedFolder path = folder / SanitizedFolder{name};
        if (is_schematic_folder(root + "/" + path.value)) return path;
        if (std::optional<SanitizedFolder> found = first_schematic_below(root, path)) return found;
    }
    return std::nullopt;
}

std::string joined_names(const std::vector<std::string>& names) {
    std::string joined{};
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ", ";
        joined += escape_markup(name);
    }
    return joined;
}

std::string delete_question(const std::string& name) {
    // The message is drawn as markup, so the player's name is escaped: square brackets in it would
    // otherwise be read as tags.
    std::string message = translate(TEXT_DELETE_QUESTION, {{"file_name", escape_markup(name)}});
    if (is_architecture_level_loaded()) message += "\n\n" + translate(TEXT_ARCHITECTURE_NOTE);
    return message;
}

void build_header(const SanitizedFolder& current_folder, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    auto pop_padding = popping_style_vars(1);
    const MarkupText header = to_markup_text(folder_header(current_folder));
    MarkupStyle style{};
    style.margin = ImVec2{HEADER_TEXT_OFFSET, HEADER_TEXT_OFFSET} * s;
    // The header is measured first because the child window is created at exactly the size of the
    // text, margins being part of the style used for both passes.
    const MarkupSize size = get_markup_size(igGetWindowWidth(), header, s, style);
    igBeginChild_Str("##Toggle", size.size, ImGuiChildFlags_AlwaysUseWindowPadding, TITLE_CHILD_FLAGS);
    // EndChild is due whatever BeginChild returned, unlike EndPopup, so the result is not checked.
    ScopeExit end_child{[] { igEndChild(); }};
    build_markup(header, s, style, igGetWindowWidth());
}

// One delete dialog; what its "Yes" answered.
template <typename Message, typename Confirm>
std::optional<SchematicChange> build_delete_popup(const char* id, ImVec2 display_size, double scale, Message&& message,
                                                  Confirm&& confirm) {
    // message and confirm are passed as callables so that they run just when needed: the text
    // while the dialog is open, the deletion on Yes. A closed dialog costs neither.
    const auto s = static_cast<float>(scale);
    igSetNextWindowPos(display_size * 0.5f, ImGuiCond_Always, {0.5f, 0.5f});
    igSetNextWindowSize({display_size.x / 3.0f, 0.0f}, ImGuiCond_Always);
    if (!igBeginPopupModal(id, nullptr, MODAL_WINDOW_FLAGS)) return std::nullopt;
    ScopeExit end_popup{[] { igEndPopup(); }};
    // The font scale is the window's own, so it is set inside the dialog.
    auto font = scoped_font(font_regular, DELETE_TEXT_SCALE, scale);
    const float width = igGetWindowWidth();
    MarkupStyle style{};
    style.margin = ImVec2{DELETE_TEXT_OFFSET * s, 0.0f};
    build_markup(to_markup_text(message()), DELETE_TEXT_SCALE * scale, style, width);
    igSetCursorPosY(igGetCursorPosY() + 10.0f * s);
    // Comes to the same as dialog_button_width in the other dialogs: for a width of 640 at scale
    // 1, 160 - 20 - 5 = 135.
    const float button_width = width / 4.0f - DIALOG_PADDING * s - DIALOG_ITEM_SPACING_X * s / 2.0f;

    switch (build_answer_buttons(translate(TEXT_YES), translate(TEXT_NO), true, width, button_width)) {
    case DialogAnswer::none: return std::nullopt;
    // The popup is closed before confirm runs, as confirm may load another schematic and so
    // replace the browser's state. The button sound belongs to No alone, since a completed
    // deletion plays its own.
    case DialogAnswer::confirm: igCloseCurrentPopup(); return confirm();
    case DialogAnswer::cancel:
        play_browser_sound(snd_button);
        igCloseCurrentPopup();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SchematicChange> build_delete_popups(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                   SchematicFileBrowser& state, ImVec2 display_size, double scale) {
    const auto s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, DIALOG_ROUNDING * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{DIALOG_PADDING, DIALOG_PADDING} * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{DIALOG_ITEM_SPACING_X, DIALOG_ITEM_SPACING_Y} * s);
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, igColor(DIALOG_BACKGROUND));
    auto pop_vars = popping_style_vars(3);
    auto pop_colors = popping_style_colors(1);
    // The file dialog may load another schematic, which gives the browser a fresh state: the folder dialog
    // then finds none open.
    std::optional<SchematicChange> file = build_delete_popup(
        DELETE_FILE_POPUP, display_size, scale, [&] { return file_delete_message(state); },
        [&] { return confirm_file_delete(model_ctx, presenter_ctx, state); });
    std::optional<SchematicChange> folder = build_delete_popup(
        DELETE_FOLDER_POPUP, display_size, scale, [&] { return folder_delete_message(state); },
        [&] { return confirm_folder_delete(model_ctx, presenter_ctx, state); });
    return folder ? folder : file;
}

}  // namespace

void file_browser_on_open(SchematicFileBrowser& state) {
    const SanitizedFolder current = get_current_schematic_name();
    // Opens the explorer in the folder that holds the current schematic, not inside the
    // schematic's own folder.
    open_explorer(state, get_schematic_save_root(), parent(current), to_string(current), true);
    // The level's record, which falls back to its first schematic when the recorded one is gone.
    select(get_selected_schematic(), state, filter);
}

std::string folder_header(const SanitizedFolder& current_folder) {
    return "[b]/" + escape_markup(current_folder.value) + "[/b]";
}

std::optional<SchematicChange> build_file_browser(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                  SchematicFileBrowser& state, ImVec2 window_padding,
                                                  ImVec2 display_size, double scale) {
    const auto s = static_cast<float>(scale);
    std::optional<SchematicChange> change{};
    {
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
        igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 2.0f * s);
        igPushStyleColor_Vec4(ImGuiCol_Border, igColor(FILE_BROWSER_BORDER));
        igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(FILE_BROWSER_BACKGROUND));
        auto pop_vars = popping_style_vars(3);
        auto pop_colors = popping_style_colors(2);
        igSetCursorPosY(FILE_BROWSER_TOP * s);
        build_header(state.current_folder, s);
        // A negative value leaves that axis alone, so the column is pinned to the left edge while
        // its vertical scroll position is kept.
        igSetNextWindowScroll({0.0f, -1.0f});
        igBeginChild_Str("##FileBrowser", {0.6f * igGetWindowWidth() - window_padding.x, 0.0f}, ImGuiChildFlags_Borders,
                         0);
        ScopeExit end_child{[] { igEndChild(); }};
        igSetScrollX_Float(0.0f);
        change = build_explorer(state, filter, scale);
    }
    // Runs after the child window has ended on purpose. ImGui derives a popup's id from the
    // current window, so the OpenPopup calls in apply_change have to be made from the same window
    // as the BeginPopupModal calls below; from inside the child the ids would differ and the
    // dialogs would not appear.
    if (change) change = apply_change(model_ctx, presenter_ctx, state, SchematicChange{*change});
    if (std::optional<SchematicChange> deleted =
            build_delete_popups(model_ctx, presenter_ctx, state, display_size, scale)) {
        // A deletion confirmed in this frame takes the place of a change from the explorer.
        change = deleted;
    }
    return change;
}

// A selection is passed back for the caller to act on. A delete request yields nothing yet: the
// change is reported once the dialog is confirmed. The other kinds are carried out here and
// returned whether or not they succeeded, and the browser state follows a move just when it took
// place.
std::optional<SchematicChange> apply_change(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                            SchematicFileBrowser& state, const SchematicChange& change) {
    using enum ExistedFileChangeKind;
    bool carried_out = false;
    switch (change.kind) {
    case SelectLeafNode: return change;
    case DeleteLeafNode:
        igOpenPopup_Str(DELETE_FILE_POPUP);
        // The dialog reads its target from here for as long as it is open, long after this change
        // object is gone.
        state.action_leaf = change.path;
        return std::nullopt;
    case DeleteFolder:
        igOpenPopup_Str(DELETE_FOLDER_POPUP);
        state.action_folder = change.folder;
        state.info_cache.clear();
        return std::nullopt;
    case CreateLeafNode: carried_out = create_new_schematic(presenter_ctx, change.path); break;
    // clone_schematic answers with a path, and an empty one means that nothing was cloned.
    case CloneLeafNode: carried_out = !clone_schematic(presenter_ctx, change.path).value.empty(); break;
    case MoveLeafNode:
        carried_out = rename_schematic_or_dir(change.old_path, change.new_path);
        if (carried_out) follow_leaf_move(state, change.old_path, change.new_path);
        break;
    case MoveFolder:
        carried_out = rename_schematic_or_dir(change.old_folder, change.new_folder);
        if (carried_out) follow_folder_move(state, change.old_folder, change.new_folder);
        break;
    }
    // A failed operation is told by its own sound, and the component menu is not reloaded, as
    // there is nothing new to show.
    if (!carried_out) {
        play_browser_sound(snd_no_instruction);
        return change;
    }
    reload_menu(model_ctx, presenter_ctx);
    play_browser_sound(snd_new);
    return change;
}

std::string file_delete_message(SchematicFileBrowser& state) {
    const SanitizedFolder& path = state.action_leaf;
    std::string message = delete_question(file_name(path));
    // The text is built again in each frame the dialog is open, so the info is looked up once and
    // then taken from the cache. That is why the cache has to be cleared when schematics move or
    // are deleted.
    auto cached = state.info_cache.find(to_string(path));
    if (cached == state.info_cache.end()) {
        cached = state.info_cache.emplace(to_string(path), get_schematic_info(path)).first;
    }
    const SchematicInfo& info = cached->second;
    // The usage part is left out when nothing uses the schematic; otherwise the two lists appear
    // independently, an empty one without a line of its own.
    if (info.used_in_architectures.empty() && info.used_in_components.empty()) return message;
    message += "\n" + translate(TEXT_USED_IN);
    if (!info.used_in_architectures.empty()) {
        message += "\n" + translate(TEXT_USED_IN_ARCHITECTURES, {{"list", joined_names(info.used_in_architectures)}});
    }
    if (!info.used_in_components.empty()) {
        message += "\n" + translate(TEXT_USED_IN_COMPONENTS, {{"list", joined_names(info.used_in_components)}});
    }
    return message;
}

std::string folder_delete_message(const SchematicFileBrowser& state) {
    std::string message = delete_question(file_name(state.action_folder));
    const FolderInfo info = get_folder_info(state.action_folder, state.root, filter);
    message += " ";
    message += info.schematic_count < 1 ? translate(TEXT_FOLDER_EMPTY)
                                        : translate(TEXT_FOLDER_COUNT, {{"nr", std::to_string(info.schematic_count)}});
    return message;
}

std::optional<SchematicChange> confirm_file_delete(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                   SchematicFileBrowser& state) {
    // A copy, not a reference: loading a replacement at the end may give the browser a fresh
    // state, and the path is still needed for the returned change.
    const SanitizedFolder path = state.action_leaf;
    const bool was_loaded = get_current_schematic_name() == path;
    // On failure the selection, highlight and cache stay as they are, and the caller is told of no
    // change.
    if (!delete_schematic_or_dir(model_ctx, path)) return std::nullopt;
    state.info_cache.clear();
    delete_leaf(path, state);
    if (selected_path(state) == to_string(path)) set_selected_path(state, "");
    if (state.highlighted == path) state.highlighted = {};
    reload_menu(model_ctx, presenter_ctx);
    play_browser_sound(snd_delete);
    // Comes last, after the updates to the state and the menu, because loading may replace that
    // state.
    if (was_loaded) load_replacement(model_ctx, presenter_ctx);
    return leaf_change(ExistedFileChangeKind::DeleteLeafNode, path);
}

std::optional<SchematicChange> confirm_folder_delete(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                     SchematicFileBrowser& state) {
    // Follows the steps of confirm_file_delete, but for a whole subtree: deleting lab also clears
    // a selection or highlight on lab/alu, and loads a replacement when the loaded schematic lay
    // below lab.
    const SanitizedFolder folder = state.action_folder;
    const bool held_loaded = is_parent_or_above(folder, get_current_schematic_name());
    if (!delete_schematic_or_dir(model_ctx, folder)) return std::nullopt;
    delete_internal_node(folder, state);
    if (is_folder_or_below(folder, selected_path(state))) set_selected_path(state, "");
    if (is_folder_or_below(folder, state.highlighted.value)) state.highlighted = {};
    reload_menu(model_ctx, presenter_ctx);
    play_browser_sound(snd_delete);
    if (held_loaded) load_replacement(model_ctx, presenter_ctx);
    return delete_folder_change<SanitizedFolder>(folder);
}

bool is_architecture_level_loaded() {
    // Looked up with find, so a level the campaign does not know is not added to the map and
    // counts as no architecture level.
    const auto level = campaign.levels.find(loaded_level);
    return level != campaign.levels.end() && level->second.kind == LevelKind::architecture;
}

std::optional<SanitizedFolder> first_saved_schematic() {
    // The search starts from an empty folder, the save root itself, so the result is relative to
    // that root, as load_schematic is given it.
    return first_schematic_below(to_absolute_path(get_schematic_save_root()), SanitizedFolder{});
}

}  // namespace schematic_browser

}  // namespace korvella
