// common_rows: what follows every kind's body in the component description: the developer check boxes
// "Immutable" and "Mutable data", the "Label" row, one icon button in the top-right corner (into the custom
// component's foundry, or to the level that unlocks the kind) and the component's cost: a fixed text, a
// list of cost variants, or for a memory the choice of SRAM or DRAM. Rows stand at fixed heights, so a
// missing row leaves a gap. Conditions read the frame copy; edits go to the board. Main thread, inside the
// panel's window.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Icon-font glyphs, UTF-8.
inline constexpr const char* GLYPH_FOUNDRY = "\xEF\x8B\x9B";    // U+F2DB
inline constexpr const char* GLYPH_LEVEL_MAP = "\xEF\x83\xA8";  // U+F0E8
inline constexpr const char* GLYPH_MIN_GATES = "\xEF\x80\x82";  // U+F002
inline constexpr const char* GLYPH_MIN_DELAY = "\xEF\x89\x93";  // U+F253

inline const TranslatableText TEXT_LABEL{3133784542005958715, "Label"};
inline const TranslatableText TEXT_FOUNDRY{3133748920514303805, "Foundry"};
inline const TranslatableText TEXT_MEMORY_COST{3133714913356525578, "Cost"};
inline const TranslatableText TEXT_VARIANT_COST{3133726116781897961, "Cost"};
inline const TranslatableText TEXT_MIN_UNIT{3133723494294864855, "Min {unit}"};

// Who gets the rows: the developer check boxes (in developer mode), the label row, and the list of cost
// variants in place of a fixed cost text.
bool has_developer_checkboxes(ComponentKind kind);
bool has_label_row(ComponentKind kind, bool immutable);
bool has_cost_variants(ComponentKind kind);

// The cost-variant list's entry of a variant: 0 and 1 for the minimum kinds, 2 + the explicit cost's place
// among the kind's stored costs, 0 for a stored cost no longer among them.
int64_t cost_variant_index(const CostVariant& variant, const std::vector<Cost>& stored);

// The rows for one frame; board_replaced once the icon button opened another level.
PanelFlow build_common_rows(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                            const PanelFrame& frame, std::string& next_hover_text);

}  // namespace korvella
