// file_browser: the schematic browser's left column, the tree of the loaded level's saved schematics and
// folders: a header naming the shown folder and the file explorer below it. The explorer's events are carried
// out here through the schematic file operations, keeping the selection, the highlight and the cached
// listing and summaries in step with the disk, and the component menu too; a delete is asked first in one of
// two confirmation dialogs. The filter through which the tree lists a folder and the folder delete warning
// counts one: a sub-folder that directly holds "circuit.data" (that exact name) is a schematic, any other a
// plain folder. Main thread, inside the schematic browser's window.
#pragma once

#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Set once before the frame loop starts; it captures nothing.
extern const ListingFilter<SanitizedFolder> filter;

namespace schematic_browser {

using SchematicChange = ExistedFileChange<SanitizedFolder>;

inline const TranslatableText TEXT_DELETE_QUESTION{3133766392158413243,
                                                   "Are you sure you want to delete \"{file_name}\"?"};
inline const TranslatableText TEXT_ARCHITECTURE_NOTE{
    3133768586106474430, "Note: all architecture levels share saves, so this will be deleted for all levels!"};
inline const TranslatableText TEXT_USED_IN{3133751791491383290, "The custom component is used in"};
inline const TranslatableText TEXT_USED_IN_ARCHITECTURES{3133714436541903929, "Architectures: {list}"};
inline const TranslatableText TEXT_USED_IN_COMPONENTS{3133757790786178566, "Custom components: {list}"};
inline const TranslatableText TEXT_FOLDER_EMPTY{3133738011567415872, "The folder is empty."};
inline const TranslatableText TEXT_FOLDER_COUNT{3133717985924005596, "It contains {nr} schematic(s)."};
inline const TranslatableText TEXT_YES{3133776747661573536, "Yes"};
inline const TranslatableText TEXT_NO{3133789354977462546, "No"};

inline constexpr const char* DELETE_FILE_POPUP = "##DeleteFileWarning";
inline constexpr const char* DELETE_FOLDER_POPUP = "##DeleteFolderWarning";

// The opening: the tree at the level's folder of schematics, showing the folder of the schematic on the
// board, which is selected; the level's recorded schematic (its first one when the recorded one is gone) is
// highlighted.
void file_browser_on_open(SchematicFileBrowser& state);

// One frame of the column at the cursor; the change the owner acts on: a chosen schematic as the explorer
// reported it, or a confirmed deletion. A delete request itself answers nothing.
std::optional<SchematicChange> build_file_browser(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                  SchematicFileBrowser& state, ImVec2 window_padding,
                                                  ImVec2 display_size, double scale);

// The header's markup: the shown folder after a slash, bold.
std::string folder_header(const SanitizedFolder& current_folder);

// Carrying out one explorer event (no GUI but the opening of a delete dialog); what the frame answers.
std::optional<SchematicChange> apply_change(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                            SchematicFileBrowser& state, const SchematicChange& change);

// The delete dialogs' questions, markup.
std::string file_delete_message(SchematicFileBrowser& state);
std::string folder_delete_message(const SchematicFileBrowser& state);

// "Yes" in a delete dialog: the deletion and what follows it; nothing when the deletion was refused.
std::optional<SchematicChange> confirm_file_delete(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                   SchematicFileBrowser& state);
std::optional<SchematicChange> confirm_folder_delete(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                                     SchematicFileBrowser& state);

// Architecture levels share one folder of schematics.
bool is_architecture_level_loaded();

// The level's first schematic, depth first in byte order below the folder of schematics; none when there is
// none.
std::optional<SanitizedFolder> first_saved_schematic();

}  // namespace schematic_browser

}  // namespace korvella
