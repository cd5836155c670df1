// common: the small widgets that the bottom panel and its bodies share (the collapse toggle, the "Manual"
// button, the five page buttons of the solution pages), the geometry of pin arrows and pin labels on
// component pictures, and the custom component preview that uses it. Stateless: the collapsed flag belongs
// to the caller, the manual popup to the presenter context. Main thread, inside the current GUI window;
// positions are window-relative and every length is a design number times the UI scale s.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/core/geometry.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Icon-font glyphs, UTF-8.
inline constexpr const char* GLYPH_PANEL_COLLAPSED = "\xEE\xA1\x91";  // U+E851
inline constexpr const char* GLYPH_PANEL_EXPANDED = "\xEE\xA1\x94";   // U+E854
inline constexpr const char* GLYPH_MANUAL = " \xEE\xAE\xA5";          // a blank, then U+EBA5
inline constexpr const char* GLYPH_PREV_PAGE = "\xEE\xA8\xAC";        // U+EA2C
inline constexpr const char* GLYPH_NEXT_PAGE = "\xEE\xA8\xAE";        // U+EA2E
inline constexpr const char* GLYPH_ADD_PAGE = "\xEE\xA0\xA0";         // U+E820
inline constexpr const char* GLYPH_DELETE_PAGE = "\xEE\xA0\xB5";      // U+E835

inline const TranslatableText TEXT_MANUAL{3133781974422302188, "Manual"};

// The look of the panels' rounded buttons: no padding, rounded, the face colour, hovered and pressed colours
// of the palette; popped with pop_round_button_style.
void push_round_button_style(double s, ImVec4 face);
void pop_round_button_style();

// Buttons: the collapse toggle at (10 s, y) flips `collapsed` in the frame of the click; the manual button at
// (80 s, y) opens the manual popup at the page.
void build_toggle_button(bool& collapsed, double s, double y);
// The toggle's look for another switch: a 60 s x 30 s glyph button on `face` in the rounded child `child_id`
// at window position `at`; true in the frame of the click.
bool build_glyph_toggle(const char* child_id, ImVec2 at, const char* glyph, ImVec4 face, double s);
void build_manual_button(PresenterContext& presenter, const std::string& page, double s, double y);
// A 30 s square icon-font button on the top bar's colour at window position `at`, its glyph at 0.9 s; true in the
// frame of a click (igIsItemHovered asks about it afterwards).
bool build_square_icon_button(const char* label, ImVec2 at, double s);

// The guidance panels' gold buttons: pushes the button, hovered and active colours (pop three).
void push_guide_button_colors();
// The text in the current font at window y, centred across the width w.
void draw_centred_text(const std::string& text, float w, float y);

// The page buttons of a panel of height h; true in the frame of the click.
bool build_prev_button(double s, double h);
bool build_next_button(double s, double h);
bool build_add_prev_button(double s, double h);
bool build_add_next_button(double s, double h);
bool build_del_this_button(double s, double h);

// Pin geometry. Sides: 0 right, 1 down, 2 left, 3 up; any other value counts as 3. The arrow is unscaled
// (min x, min y, max x, max y) relative to the pin's anchor; all zero for a pin on the bottom row 16 facing
// down or the top row -15 facing up. The label offset runs from the anchor to the label's top-left corner.
using ArrowRect = std::array<float, 4>;
ArrowRect get_arrow_rect(uint8_t side, Point pin);
ImVec2 get_label_offset(uint8_t side, Point pin, ImVec2 label_size, double s);

// The captured picture of a custom component fitted into a panel of height H, centred across D.x, with a
// bar and the name of every pin; nothing when no picture was captured.
void build_custom_component_preview(int64_t custom_id, double H, ImVec2 D, double s);
// The bars and names of a custom component's pins around its picture, drawn `size` large at window position
// `at` (screen position `screen_at`), in the current font.
void draw_pin_labels(int64_t custom_id, ImVec2 at, ImVec2 screen_at, ImVec2 size, double s);

}  // namespace korvella
