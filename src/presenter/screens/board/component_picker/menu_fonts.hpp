// menu_fonts: the GUI fonts for the picker and the level-map bar, pushed at a factor of the UI scale. A door of
// its own because the GUI's font names clash with the model's in one translation unit.
#pragma once

#include <cstdint>

namespace korvella {

enum MenuFont : uint8_t { mf_icon, mf_bold, mf_regular };

// The window font scale factor × scale ÷ the font's premultiplied scale; with the font itself or alone.
void push_menu_font(MenuFont font, double factor, double scale);
void push_menu_font_scale(MenuFont font, double factor, double scale);
void pop_menu_font();  // the font scale, then the font
void pop_menu_font_scale();

}  // namespace korvella
