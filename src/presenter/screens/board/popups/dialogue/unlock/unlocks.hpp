// unlocks: what a completed level unlocks, on the level-complete page: an "Unlocks" heading over centred rows
// of tiles (component previews, then manual entries, then special features), as many rows as the column's
// width needs. A tile lights up one frame after the mouse reaches it and shows a tooltip at once; a
// manual-entry tile opens the manual there, over the dialogue. Keeps the hovered tile between frames. Main
// thread, inside the dialogue window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/translations.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::unlocks {

struct SpecialUnlock {
    const char* key = "";
    const char* icon = "";  // UTF-8
    FontFile font = font_icon;
    TranslatableText tooltip{};
};
extern const std::array<SpecialUnlock, 6> SPECIAL_UNLOCKS;
const SpecialUnlock* find_special_unlock(const std::string& key);

// The tile highlighted in this frame (found under the mouse in the last drawn one) and the one found in
// this frame; -1 for none. It outlives the page.
struct HoverState {
    int64_t shown = -1;
    int64_t found = -1;
};
inline HoverState idx_hovered{};

// Nothing at all when the three lists are empty. `width` is the column's. The manual's tree is read when the
// manual holds none yet.
void build_unlocks(const std::vector<ComponentKind>& components, const std::vector<std::string>& pages,
                   const std::vector<std::string>& specials, float width, PresenterContext& presenter_ctx,
                   double scale);

// The title of the entry a page path leads to when that entry is unlocked, otherwise of the deepest folder
// reached (the root's is ""). Names compare exactly.
std::string find_manual_node_name(const ManualNode& node, const std::vector<std::string>& parts, size_t index);

}  // namespace korvella::unlocks
