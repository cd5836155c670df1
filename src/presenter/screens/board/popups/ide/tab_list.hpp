// ide/tab_list: the program editor's two tab bars and the list of open program tabs. The main bar holds the
// instruction-set tab and one tab per open program; the secondary bar switches between the file browser and
// the register watchers and carries the watchers' lock. The list keeps in step with files the browser moved
// or deleted, and links the selected tab's program to the memory whenever the selection changes.
// Invariant once the main bar was drawn: open_tabs is not empty and selected_tab indexes it, and no path is
// open twice. Main thread, inside the program editor window's frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/popups.hpp"

namespace korvella::tab_list {

inline constexpr uint32_t COLOR_TAB_NORMAL = 0x1F1F1FFF;
inline constexpr uint32_t COLOR_TAB_SELECTED = 0x454545FF;
inline constexpr uint32_t COLOR_TAB_HOVERED = 0x5F5F5FFF;
inline constexpr const char* MAIN_BAR_ID = "##Tabs";
inline constexpr const char* SECONDARY_BAR_ID = "##SecondaryTabs";
inline constexpr const char* LOCKED_GLYPH = "\xEE\xA0\x97";    // U+E817
inline constexpr const char* UNLOCKED_GLYPH = "\xEE\xA0\x96";  // U+E816
inline const AsmRelativePath FIRST_PROGRAM{"asm/new_program.asm"};
inline const TranslatableText TEXT_FILES{3133784832818424728, "Files"};
inline const TranslatableText TEXT_REGISTERS{3133788520918982355, "Registers"};

void on_open(IdeState& state);
// The index of the first tab of the path, or -1.
int64_t find(const std::vector<AsmRelativePath>& tabs, const AsmRelativePath& path);
// Selects the path's tab, opening it first in the list when new, and links it.
void add_new_tab(ModelContext& model_ctx, IdeState& state, const AsmRelativePath& path);
// Links the selected tab's program to the memory (a FileError of the linking goes to the caller).
void relink_asm_file(ModelContext& model_ctx, IdeState& state);

// The instruction-set tab; a click asks for it from the next frame on.
void build_isa_tab(IdeState& state, double scale);
// One program tab, with a close button while `open` is given; true when the player switched to it.
bool build_asm_tab(const AsmRelativePath& path, bool* open, bool selected, IdeState& state);
// The main bar; the program to load when the player switched tabs or closed the selected one.
std::optional<AsmRelativePath> build_isa_asm_tab_list(ModelContext& model_ctx, IdeState& state, double scale);
// The secondary bar (a lone "Registers" heading for a level's own program outside developer mode); true when
// the lock closed a list with changes, which then asks for a new ordering.
bool build_secondary_tab_list(ModelContext& model_ctx, IdeState& state, double scale);

// Follow-ups of the file browser's events. The last tab closed gives way to the default path.
void delete_tab(ModelContext& model_ctx, IdeState& state, const AsmRelativePath& path,
                const AsmRelativePath& default_path);
// True when the renamed tab is the selected one: the window then loads the new path, which links it. A rename
// onto a path that is open already leaves one tab for it.
bool rename_tab(IdeState& state, const AsmRelativePath& old_path, const AsmRelativePath& new_path);
// The program to load when the selected tab was below the folder.
std::optional<AsmRelativePath> delete_tabs_with_parent(ModelContext& model_ctx, IdeState& state,
                                                       const SanitizedFolder& folder,
                                                       const AsmRelativePath& default_path);
std::optional<AsmRelativePath> rename_tabs_with_parent(ModelContext& model_ctx, IdeState& state,
                                                       const SanitizedFolder& old_folder,
                                                       const SanitizedFolder& new_folder);

// Unlocking: one name buffer per watcher, each filled with its watcher's name.
void fill_watcher_name_buffers(const ModelContext& model_ctx, IdeState& state);
// A click on the lock: locked unlocks (filling the buffers), editing locks; true when it locked a list with
// changes.
bool toggle_watcher_lock(const ModelContext& model_ctx, IdeState& state);

}  // namespace korvella::tab_list
