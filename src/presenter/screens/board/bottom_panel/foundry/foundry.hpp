// foundry: the bottom panel body of the level "foundry", where the board holds the schematic of a custom
// component. Preview mode shows the component's name and picture with its pin names; edit mode shows a
// colour picker and the editor that paints the cells of the component's design grid: a rectangle dragged out
// with the mouse takes the picked colour when the button is let go, and the board is rebuilt. A back button
// returns to the level the player came from. The edit flag and the painting gesture live in the presenter
// context, the picked colour in the level flow's foundry state. Main thread, inside the panel's child window.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_FOUNDRY_BACK{3133798930461722118, "Back"};
inline constexpr const char* GLYPH_FOUNDRY_EDIT = "\xEE\xA5\xAB";   // U+E96B
inline constexpr const char* GLYPH_DEFAULT_COLOR = "\xEE\xA0\xB5";  // U+E835
inline constexpr const char* GLYPH_FOUNDRY_BACK = "\xEE\xA7\x9D";   // U+E9DD
// The picker's own button: no colour.
inline constexpr uint8_t DEFAULT_CUSTOM_COLOR = 255;
// Unpainted cells as the editor shows them.
inline constexpr uint32_t UNPAINTED_CELL_COLOR = 0x2E2B3CFF;

// The colour code a design cell's high half takes from the picked colour: 1 to 9, or 0 for the default.
uint8_t working_color_code(uint8_t selected_color);
ImVec4 color_of_code(uint8_t code);

// The body and its widgets.
void build_foundry_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed, bool& foundry, double H,
                         ImVec2 D, double s);
void build_edit_button(bool& foundry, double s, double y);
void build_color_picker(double H, double s);
void build_back_button(ModelContext& model_ctx, PresenterContext& presenter, ImVec2 D, double s);

// The editor of the design grid's colours, in edit mode. Draws and writes nothing for a board without a custom
// component of its own.
void build_editor(ModelContext& model_ctx, PresenterContext& presenter, ImVec2 D, double s);
// Writes the colour of the finished gesture into the high halves of its rectangle's cells, stores the
// prototype and asks for a Preorder update; false, with nothing written, when the component has no prototype.
bool paint_design_rect(PresenterContext& presenter, const FoundryDragRect& rect);

}  // namespace korvella
