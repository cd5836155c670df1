/*
 * Maps the picker's own font names to the GUI's fonts and pushes them with a window font scale. A
 * push of font and scale needs the full pop, a push of the scale alone the scale pop.
 */
#include "presenter/screens/board/component_picker/menu_fonts.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"

namespace korvella {

namespace {
FontFile font_file(MenuFont font) {
    switch (font) {
    case mf_icon: return font_icon;
    case mf_bold: return font_bold;
    case mf_regular: return font_regular;
    }
    return font_regular;
}
}  // namespace

void push_menu_font(MenuFont font, double factor, double scale) {
    igPushFont(font_file(font));
    push_menu_font_scale(font, factor, scale);
}

void push_menu_font_scale(MenuFont font, double factor, double scale) {
    // Dividing cancels the scale already built into the font: factor 1.2 at scale 1.5 with a
    // premultiplied scale of 2 pushes 0.9.
    igPushFontScale(factor * scale / igGetFontPremultipliedScale(font_file(font)));
}

void pop_menu_font() {
    igPopFontScale();
    igPopFont();
}

void pop_menu_font_scale() { igPopFontScale(); }

}  // namespace korvella
