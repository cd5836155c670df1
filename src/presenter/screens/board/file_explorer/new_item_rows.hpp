// new_item_rows: the two name fields that end the shown folder's folders and files where new items are
// allowed. Enter in the new-folder field makes the folder at once (the only disk change the explorer makes
// itself); Enter in the new-file field reports the new leaf for the owner to make. A name lives only while its
// field has the keyboard. Both fields take drops into the shown folder. Main thread, inside the explorer's
// child window.
#pragma once

#include <optional>

#include "model/core/translations.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella {

inline const TranslatableText TEXT_EXPLORER_NEW_FOLDER{3133718871898542185, "New folder"};
inline const TranslatableText TEXT_EXPLORER_NEW_FILE{3133784870575118100, "New file"};

// None, or the move of a drop delivered on the row. A folder that cannot be made is logged with the
// `no_instruction` sound; a name already taken makes nothing.
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_folder_new(FileBrowserState<LeafPath>& state, double scale);

// The CreateLeafNode of a confirmed name (made valid for the owner's leaf kind), the move of a drop, or none.
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_leaf_new(FileBrowserState<LeafPath>& state, double scale);

}  // namespace korvella
