// ide/file_browser: the program editor's browser of ".asm" program files, a file explorer rooted at the
// player's program save folder (the level's own folder when the level supplies the memory's program). It
// lists the folders and program files the memory may use, carries out on disk what the explorer reports,
// asks before anything is deleted, and hands each carried-out event to the program editor window, which
// keeps its tabs in step. A move is handed on only once it happened; a file operation that fails is logged,
// plays the refusal sound and changes nothing. Main thread, inside the program editor window.
#pragma once

#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella::file_browser {

using ProgramChange = ExistedFileChange<AsmRelativePath>;

inline constexpr const char* DELETE_FILE_POPUP = "##DeleteFileWarning";
inline constexpr const char* DELETE_FOLDER_POPUP = "##DeleteFolderWarning";
inline constexpr const char* SHARED_FOLDER = "asm";

inline const TranslatableText TEXT_DELETE_QUESTION{3133766392158413243,
                                                   "Are you sure you want to delete \"{file_name}\"?"};
inline const TranslatableText TEXT_FOLDERS_AND_PROGRAMS{3133766107456188362,
                                                        "It contains {folders} folder(s) and {asm} .asm file(s)."};
inline const TranslatableText TEXT_FOLDERS_ONLY{3133763693638857058, "It contains {folders} folder(s)."};
inline const TranslatableText TEXT_PROGRAMS_ONLY{3133793027749509988, "It contains {asm} .asm file(s)."};
inline const TranslatableText TEXT_EMPTY_FOLDER{3133786093358515620, "It is an empty folder."};
inline const TranslatableText TEXT_YES{3133776747661573536, "Yes"};
inline const TranslatableText TEXT_NO{3133789354977462546, "No"};

// The two listing filters. The shared one shows, at the top of the save folder, exactly "asm" and the loaded
// level's folder; below it (and everywhere in a level's own folder) every folder and every program file.
extern const ListingFilter<AsmRelativePath> filter_shared_folder;
extern const ListingFilter<AsmRelativePath> filter_immutable_folder;
const ListingFilter<AsmRelativePath>& listing_filter(const ProgramFileBrowser& browser);

// The opening for state.component_id: a fresh tree at the memory's program root, showing `start_folder`.
// IndexError for an id outside the board.
void on_open(const ModelContext& model_ctx, IdeState& state, const SanitizedFolder& start_folder);
// Highlights a loaded program and opens the folders on its way.
void select(const AsmRelativePath& path, ProgramFileBrowser& browser);

// One frame of the explorer and of the two delete confirmations; the event carried out this frame.
std::optional<ProgramChange> build(IdeState& state, ImVec2 screen_size, float scale);

// Carrying out one explorer event (no GUI but the opening of a delete confirmation); what the frame answers.
std::optional<ProgramChange> apply_change(IdeState& state, const ProgramChange& change);
// "Yes" of a confirmation: the removal; nothing when it failed.
std::optional<ProgramChange> confirm_file_delete(ProgramFileBrowser& browser);
std::optional<ProgramChange> confirm_folder_delete(ProgramFileBrowser& browser);

// What removing the folder (below root) deletes, at every depth; links are counted, never followed.
// FileError when a folder cannot be listed.
ProgramFolderCounts get_folder_info(const SanitizedFolder& folder, const SanitizedFolder& root);
// The confirmations' texts.
std::string file_delete_message(const ProgramFileBrowser& browser);
std::string folder_delete_message(const ProgramFileBrowser& browser, const ProgramFolderCounts& counts);

}  // namespace korvella::file_browser
