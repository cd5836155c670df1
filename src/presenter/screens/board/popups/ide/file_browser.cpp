/*
 * Carries out what the file explorer reports. In a frame, build draws the explorer, passes its
 * event through apply_change and then draws the two confirmation popups. Moves, new files and
 * clones reach the disk at once, while a deletion takes two steps: apply_change stores the target
 * in action_leaf or action_folder and opens a popup, and a later "Yes" runs the matching confirm
 * function on that stored target. The disk work goes through contained, so a FileError or
 * system_error becomes a plain false.
 */
#include "presenter/screens/board/popups/ide/file_browser.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "model/board/component_cells.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/file_ops.hpp"
#include "presenter/flows/programs/program_linking.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/schematic_browser/browser_style.hpp"

namespace korvella::file_browser {

namespace {

// Opaque dark grey, written as 0xRRGGBBAA for igColor.
constexpr uint32_t CONFIRMATION_BACKGROUND = 0x303036FF;
constexpr double CONFIRMATION_TEXT_SCALE = 1.2;

// Folders pass unfiltered; a file becomes a leaf only when is_sanitized accepts its name.
// count_entries uses the same test, so what is listed here as a program is also counted as one
// before a folder is deleted.
void list_program_folder(const SanitizedFolder&, const FolderListing& listing,
                         FilteredListing<AsmRelativePath>& shown) {
    shown.folders = listing.folders;
    for (const std::string& file : listing.files) {
        if (is_sanitized(file)) shown.leaves.push_back(sanitize<AsmRelativePath>(file));
    }
}

// The top of the save folder holds the shared folder and one folder per level; only the loaded level's is
// offered, and files lying there belong to no level.
void list_shared_folder(const SanitizedFolder& folder, const FolderListing& listing,
                        FilteredListing<AsmRelativePath>& shown) {
    // An empty folder value is the root itself; anything below it is listed like an ordinary
    // program folder.
    if (!folder.value.empty()) {
        list_program_folder(folder, listing, shown);
        return;
    }
    const SanitizedFolder shared = as_sanitized_folder_name(SHARED_FOLDER, false);
    const SanitizedFolder level = as_sanitized_folder_name(loaded_level, false);
    // Both names are added without consulting the listing, so they are offered even when the disk
    // has no such folder yet.
    shown.folders.push_back(shared);
    // A level name that comes out empty or equal to the shared folder would add a blank or a
    // second entry: with a level folder "asm" the list holds "asm" once.
    if (!level.value.empty() && level != shared) shown.folders.push_back(level);
}

void play(Sound sound) { explorer_services.play_sound(sound); }

// A file operation of this frame: a failure is logged and counts as refused, so the frame goes on.
template <typename Operation>
bool contained(const std::string& what, Operation&& operation) {
    // False has two sources: the operation itself returned false, which is not logged, or it threw
    // one of the two types below, which is. The errors of std::filesystem derive from
    // std::system_error and are caught too; other exceptions pass through.
    try {
        return operation();
    } catch (const FileError& error) {
        log("Failed to " + what + ":", error.what());
    } catch (const std::system_error& error) {
        log("Failed to " + what + ":", error.what());
    }
    return false;
}

// The empty value stands for the root. A target "a.asm" has the empty parent and is refused, while
// "asm/a.asm" has the parent "asm" and may go ahead.
bool has_parent(const SanitizedFolder& folder) { return !folder.value.empty(); }

// Nothing goes into the top level of root: a path there has no parent folder.
bool move_leaf(ProgramFileBrowser& browser, const ProgramChange& change) {
    if (!has_parent(parent(change.new_path))) return false;
    return contained("move " + change.old_path.value, [&] {
        if (rename_file(change.old_path, change.new_path, browser.root) != rename_done) return false;
        // Reached only after the rename succeeded: the listing of the folder the program left no
        // longer matches the disk and has to be read again.
        invalidate_dir_list(parent(change.old_path), browser);
        return true;
    });
}

// Follows move_leaf step by step, but the rule about the top level is applied to the folder's new
// place, so a folder cannot be moved directly under the root either.
bool move_folder(ProgramFileBrowser& browser, const ProgramChange& change) {
    if (!has_parent(parent(change.new_folder))) return false;
    return contained("move " + change.old_folder.value, [&] {
        if (rename_folder(change.old_folder, change.new_folder, browser.root) != rename_done) return false;
        invalidate_dir_list(parent(change.old_folder), browser);
        return true;
    });
}

// The window renames its tabs after a move: a move that did not happen is not handed on.
std::optional<ProgramChange> hand_on_move(bool moved, const ProgramChange& change) {
    play(moved ? snd_new : snd_no_instruction);
    if (!moved) return std::nullopt;
    return change;
}

// Adds to the counts it is given and calls itself for subfolders; the folder it starts from is not
// counted. A folder holding "sub", which holds one program, gives folders 1 and programs 1.
void count_entries(const std::filesystem::path& folder, ProgramFolderCounts& counts) {
    std::error_code error{};
    std::filesystem::directory_iterator entries(folder, error);
    if (error) throw FileError("Failed to list folder " + folder.string() + ": " + error.message());
    // A failed increment turns the iterator into the end iterator, so the loop stops as if
    // finished; only the check after the loop tells the two apart.
    for (std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        // The status is the link's own, so a link to a folder is neither a directory nor a regular
        // file here and lands in others. The recursion therefore stays inside the folder and
        // cannot circle through links.
        const std::filesystem::file_status status = entries->symlink_status(error);
        if (error) break;
        const std::string name = entries->path().filename().string();
        if (std::filesystem::is_directory(status)) {
            counts.folders += 1;
            count_entries(entries->path(), counts);
        } else if (std::filesystem::is_regular_file(status) && is_sanitized(name)) {
            counts.programs += 1;
        } else {
            counts.others += 1;
        }
    }
    // Throwing instead of returning keeps a partial count from being shown to the player as the
    // full one.
    if (error) throw FileError("Failed to list folder " + folder.string() + ": " + error.message());
}

// Counted once, as the question opens: everything the removal would delete. A folder that cannot be counted
// is not offered for removal.
void ask_folder_delete(IdeState& state, const SanitizedFolder& folder) {
    ProgramFolderCounts counts{};
    // The lambda returns true merely to say that counting did not throw; the result itself travels
    // through counts.
    if (!contained("count " + folder.value, [&] {
            counts = get_folder_info(folder, state.program_browser.root);
            return true;
        })) {
        play(snd_no_instruction);
        return;
    }
    // Target and counts are kept in the state because the answer comes in a later frame; the
    // message is then built from the stored counts without walking the folder again.
    state.program_browser.action_folder = folder;
    state.delete_folder_counts = counts;
    // ImGui resolves a popup name against the current ID stack, so this call has to run at the
    // same ID level as the igBeginPopupModal that draws it. build ensures this by calling
    // apply_change and build_confirmations one after the other.
    igOpenPopup_Str(DELETE_FOLDER_POPUP);
}

// Picks the sentence that leaves out a zero count: folders 2 and programs 0 give "It contains 2
// folder(s)." Other files are not considered here, so the caller has to deal with them before
// "empty" is a true answer.
std::string count_line(const ProgramFolderCounts& counts) {
    const std::string folders = std::to_string(counts.folders);
    const std::string programs = std::to_string(counts.programs);
    if (counts.folders > 0 && counts.programs > 0)
        return translate(TEXT_FOLDERS_AND_PROGRAMS, {{"folders", folders}, {"asm", programs}});
    if (counts.folders > 0) return translate(TEXT_FOLDERS_ONLY, {{"folders", folders}});
    if (counts.programs > 0) return translate(TEXT_PROGRAMS_ONLY, {{"asm", programs}});
    return translate(TEXT_EMPTY_FOLDER);
}

// One confirmation, centred on the screen; what its "Yes" carried out.
template <typename Confirm>
std::optional<ProgramChange> build_confirmation(const char* id, const std::string& message, ImVec2 screen_size,
                                                float scale, Confirm&& confirm) {
    // The pivot of one half puts the window's centre, not its corner, on the middle of the screen.
    igSetNextWindowPos(screen_size * 0.5f, ImGuiCond_Always, {0.5f, 0.5f});
    // A height of 0 lets ImGui fit the window to its message; the width is fixed at a third of the
    // screen.
    igSetNextWindowSize({screen_size.x / 3.0f, 0.0f}, ImGuiCond_Always);
    if (!igBeginPopupModal(id, nullptr, MODAL_WINDOW_FLAGS)) return std::nullopt;
    // Registered only after the popup has begun, because igEndPopup must not be called when
    // igBeginPopupModal returned false.
    ScopeExit end_popup{[] { igEndPopup(); }};
    // The font scale is the confirmation window's own, so it is set inside it.
    auto font = scoped_font(font_regular, CONFIRMATION_TEXT_SCALE, scale);
    const float width = igGetWindowWidth();
    // Position 0 wraps at the right edge of the window's content, so a long file name does not run
    // out of the popup.
    igPushTextWrapPos(0.0f);
    igTextUnformatted(message.c_str());
    igPopTextWrapPos();
    // A quarter of the window less 20 and half of 10, the padding and item spacing pushed by
    // build_confirmations. On a screen 1920 wide at scale 1 the window is 640 wide and a button
    // 160 - 20 - 5 = 135.
    const float button_width = width / 4.0f - 20.0f * scale - 10.0f * scale / 2.0f;
    switch (
        schematic_browser::build_answer_buttons(translate(TEXT_YES), translate(TEXT_NO), true, width, button_width)) {
    case schematic_browser::DialogAnswer::none: return std::nullopt;
    // The popup closes whether or not the removal then succeeds; a failed one comes back as an
    // empty result.
    case schematic_browser::DialogAnswer::confirm: igCloseCurrentPopup(); return confirm();
    case schematic_browser::DialogAnswer::cancel:
        play(snd_button);
        igCloseCurrentPopup();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ProgramChange> build_confirmations(IdeState& state, ImVec2 screen_size, float scale) {
    ProgramFileBrowser& browser = state.program_browser;
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, 10.0f * scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{20.0f, 20.0f} * scale);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, ImVec2{10.0f, 20.0f} * scale);
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, igColor(CONFIRMATION_BACKGROUND));
    // The numbers must equal the three style variables and one colour pushed above, or ImGui's
    // style stacks go out of balance for whatever is drawn next.
    auto pop_vars = popping_style_vars(3);
    auto pop_colors = popping_style_colors(1);
    std::optional<ProgramChange> file = build_confirmation(DELETE_FILE_POPUP, file_delete_message(browser), screen_size,
                                                           scale, [&] { return confirm_file_delete(browser); });
    std::optional<ProgramChange> folder =
        build_confirmation(DELETE_FOLDER_POPUP, folder_delete_message(browser, state.delete_folder_counts), screen_size,
                           scale, [&] { return confirm_folder_delete(browser); });
    // A popup that is not open yields nothing, so normally at most one of the two has a value; the
    // folder's would win.
    return folder ? folder : file;
}

}  // namespace

const ListingFilter<AsmRelativePath> filter_shared_folder = list_shared_folder;
const ListingFilter<AsmRelativePath> filter_immutable_folder = list_program_folder;

// Worked out afresh from root_editable at each call. The reference names one of the two
// namespace-scope objects above, so it stays valid after the call.
const ListingFilter<AsmRelativePath>& listing_filter(const ProgramFileBrowser& browser) {
    return browser.root_editable ? filter_immutable_folder : filter_shared_folder;
}

void on_open(const ModelContext& model_ctx, IdeState& state, const SanitizedFolder& start_folder) {
    const bool level_folder = is_immutable_data(get_component(model_ctx.schematic, state.component_id));
    // The same flag picks the root here and is passed to the explorer below, so the two cannot
    // disagree.
    const SanitizedFolder root = level_folder ? get_asm_immutable_root() : get_asm_save_root();
    open_explorer(state.program_browser, root, start_folder, "", level_folder);
}

void select(const AsmRelativePath& path, ProgramFileBrowser& browser) {
    // Uses the filter that build draws with, so folders opened on the way to the program show the
    // same entries as in the next frame.
    korvella::select(path, browser, listing_filter(browser));
}

std::optional<ProgramChange> build(IdeState& state, ImVec2 screen_size, float scale) {
    std::optional<ProgramChange> change =
        build_explorer(state.program_browser, listing_filter(state.program_browser), scale);
    // The answer replaces the explorer's event: a refused move or a deletion still waiting for its
    // "Yes" becomes empty and does not reach the window's tabs.
    if (change) change = apply_change(state, *change);
    // Comes after apply_change, so a confirmation opened there can already be drawn in this frame.
    // A deletion carried out here takes the place of another event of the same frame.
    if (std::optional<ProgramChange> deleted = build_confirmations(state, screen_size, scale)) change = deleted;
    return change;
}

std::optional<ProgramChange> apply_change(IdeState& state, const ProgramChange& change) {
    using enum ExistedFileChangeKind;
    ProgramFileBrowser& browser = state.program_browser;
    const SanitizedFolder root = browser.root;
    bool done = false;
    switch (change.kind) {
    // A selection touches nothing on disk and is passed straight on.
    case SelectLeafNode: return change;
    case DeleteLeafNode:
        // The target must be stored before the popup is drawn, since both the question and the
        // later removal read action_leaf.
        browser.action_leaf = change.path;
        igOpenPopup_Str(DELETE_FILE_POPUP);
        return std::nullopt;
    case DeleteFolder: ask_folder_delete(state, change.folder); return std::nullopt;
    case CreateLeafNode:
        done = contained("create " + change.path.value, [&] { return create_file(root / change.path, ""); });
        break;
    case CloneLeafNode:
        done = contained("clone " + change.path.value, [&] { return clone_file(root / change.path).has_value(); });
        break;
    case MoveLeafNode: return hand_on_move(move_leaf(browser, change), change);
    case MoveFolder: return hand_on_move(move_folder(browser, change), change);
    }
    play(done ? snd_new : snd_no_instruction);
    return change;
}

std::optional<ProgramChange> confirm_file_delete(ProgramFileBrowser& browser) {
    // A copy, because delete_leaf below works on the browser that holds action_leaf, and the path
    // is still needed for the returned event.
    const AsmRelativePath path = browser.action_leaf;
    // The disk comes first: when the removal fails, the explorer's tree is left alone and goes on
    // showing the file that still exists.
    if (!contained("delete " + path.value, [&] { return remove_file(path, browser.root); })) return std::nullopt;
    play(snd_delete);
    delete_leaf(path, browser);
    return leaf_change(ExistedFileChangeKind::DeleteLeafNode, path);
}

// Takes the same order as confirm_file_delete: copy the target, remove it from disk, and only then
// drop the node from the tree and report it.
std::optional<ProgramChange> confirm_folder_delete(ProgramFileBrowser& browser) {
    const SanitizedFolder folder = browser.action_folder;
    if (!contained("delete " + folder.value, [&] { return remove_folder(folder, browser.root); })) return std::nullopt;
    play(snd_delete);
    delete_internal_node(folder, browser);
    return delete_folder_change<AsmRelativePath>(folder);
}

ProgramFolderCounts get_folder_info(const SanitizedFolder& folder, const SanitizedFolder& root) {
    ProgramFolderCounts counts{};
    const std::string absolute = to_absolute_path(root / folder);
    std::error_code error{};
    // A missing path, a plain file or a link to a folder is not a directory here and gives zero
    // counts without an exception. The error argument selects the overload that does not throw.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(absolute, error))) return counts;
    count_entries(absolute, counts);
    return counts;
}

std::string file_delete_message(const ProgramFileBrowser& browser) {
    return translate(TEXT_DELETE_QUESTION, {{"file_name", file_name(browser.action_leaf)}});
}

std::string folder_delete_message(const ProgramFileBrowser& browser, const ProgramFolderCounts& counts) {
    std::string message = translate(TEXT_DELETE_QUESTION, {{"file_name", file_name(browser.action_folder)}}) + "\n";
    const std::string others = std::to_string(counts.others);
    // Without this case count_line would call a folder empty although it holds other files. With
    // others 3 and the rest 0 the message names just those 3; with folders 1 and others 3 it gets
    // the folder line and then a line for the others.
    if (counts.folders == 0 && counts.programs == 0 && counts.others > 0)
        return message + translate(TEXT_OTHER_FILES_ONLY, {{"other", others}});
    message += count_line(counts);
    if (counts.others > 0) message += "\n" + translate(TEXT_ALSO_OTHER_FILES, {{"other", others}});
    return message;
}

}  // namespace korvella::file_browser
