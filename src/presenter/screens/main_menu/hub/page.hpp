// page: the main menu's community hub page: a rounded panel in the middle of
// the window with the filter column (sort order and type) at the left and the
// list column (description) at the right. The page keeps no state of its own:
// the hub fields of the presenter context live for the whole run. Main thread,
// inside the "Main menu" window.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr ImVec2 HUB_PANEL_FRACTION{0.8f, 0.9f};   // of the display
inline constexpr float HUB_FILTER_WIDTH_FRACTION = 0.2f;  // of the display's width
inline const ImVec4 HUB_COLUMN_COLOR = igColor(0x383840FF);

inline const TranslatableText TEXT_HUB_ORDER_BY{3133783319579232915, "Order by"};
inline const TranslatableText TEXT_HUB_POPULAR{3133743488408276984, "Popular"};
inline const TranslatableText TEXT_HUB_NEWLY_ADDED{3133770134513915163, "Newly added"};
inline const TranslatableText TEXT_HUB_MY_UPLOADS{3133787115430626073, "My uploads"};
inline const TranslatableText TEXT_HUB_TYPE{3133723829497228009, "Type"};
inline const TranslatableText TEXT_HUB_ARCHITECTURES{3133756045953383535, "Architectures"};
inline const TranslatableText TEXT_HUB_COMPONENTS{3133725536941657464, "Components"};

void build_hub_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale);
// The filter column; a click on an option not selected yet changes the order or type, clears the uploader
// and filters again.
void build_hub_filter(HubState& hub, Vector2 display, double scale);

}  // namespace korvella
