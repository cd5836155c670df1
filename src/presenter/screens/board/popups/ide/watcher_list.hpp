// ide/watcher_list: the program editor's "Registers" list of a memory's register watchers. Locked, it shows
// each resolved watcher's name and the simulation's current value, right-aligned; unlocked, each watcher gets
// a name field, a delete icon and a link icon, and "Add register" asks the board for a new link. Links are
// made by the board's link action once `pending_link` is set. Main thread, inside the program editor window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::watcher_list {

inline constexpr const char* LIST_ID = "##WatcherList";
inline constexpr uint32_t COLOR_LIST_BG = 0x383840FF;
inline constexpr uint32_t COLOR_ADD_REGISTER = 0x8AFF70FF;
inline constexpr const char* DELETE_GLYPH = "\xEF\x87\xB8";  // U+F1F8
inline constexpr const char* LINK_GLYPH = "\xEE\xA3\x8D";    // U+E8CD
inline const TranslatableText TEXT_ADD_REGISTER{3133712944436882589, "Add register"};

// What an editing row reports.
enum WatcherEdit : uint8_t {
    we_none = 0,
    we_delete = 1,
    we_rename = 2,
};

// Editing: the name buffers filled from the watchers; locked: nothing.
void on_open(const ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state);
// Asks for a static redraw, so the board's watcher labels follow the names.
void on_close(PresenterContext& presenter_ctx);
void build_common_watchers(ModelContext& model_ctx, PresenterContext& presenter_ctx, IdeState& state, double scale);

// Locked rows: watcher i's label ("reg i" without a name) and value.
void build_read_only_watcher(int64_t i, int64_t component_id, const ModelContext& model_ctx, double scale,
                             float available_width);
WatcherEdit build_watcher_edit(int64_t i, int64_t component_id, TextBuffer<WATCHER_NAME_CAPACITY>& name,
                               const ModelContext& model_ctx, PresenterContext& presenter_ctx, double scale,
                               float available_width);

// The label of a locked row.
std::string watcher_label(const std::string& name, int64_t i);
// Watcher i of the memory removed; the later ones move up. IndexError outside the list.
void delete_linked_index(ModelContext& model_ctx, int64_t component_id, int64_t i);
// Asks the board to link watcher `slot` of the memory: the link starts from the memory's position.
void request_link(const Component& memory, int64_t component_id, int64_t slot, PresenterContext& presenter_ctx);

}  // namespace korvella::watcher_list
