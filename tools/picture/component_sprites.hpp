// component_sprites: the pictures of the component meshes. "component_sprites/<kind>.png" for every kind the
// catalogue gives a shape (custom components draw their design instead), "placeholder.png" for kinds
// without a sprite, and the console font of the screens, "component_addon/console_font.png".
//
// A sprite is 20 pixels per cell and centred on the component's origin, which the mesh places on the
// component's position: on each axis its half size is the largest distance from the origin to a cell edge
// of the shape, and cells outside the shape stay transparent. The body follows the shape's cells with round
// corners, an outline band and the kind's short symbol (above the middle where a probe mesh shows a live value
// there), all in the greys the component shader recolours
// (details 0.16, body 0.30, outline 0.62, symbol 0.92). com_on and com_off keep their own colours.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "font_raster.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "canvas.hpp"

namespace picture {

inline constexpr int SPRITE_PIXELS_PER_CELL = 20;
inline constexpr float SPRITE_BODY_GREY = 0.30f;
inline constexpr float SPRITE_OUTLINE_GREY = 0.62f;
inline constexpr float SPRITE_SYMBOL_GREY = 0.92f;

// The canvas of a shape, in cells from the origin to its edge on each axis.
struct SpriteFrame {
    float half_width = 0.0f;
    float half_height = 0.0f;
};

SpriteFrame sprite_frame(const std::vector<korvella::Rect>& shape);
// What the sprite of a kind says: a short symbol, or "" where another mesh draws the face.
std::string sprite_symbol(korvella::ComponentKind kind);
bool has_sprite(korvella::ComponentKind kind);

Picture draw_component_sprite(korvella::ComponentKind kind, const Font& bold);

// Every sprite and the placeholder, with the bold text font; the console font with the monospaced one.
std::vector<NamedPicture> draw_component_sprites(const Font& bold);
Picture draw_console_font(const Font& mono);

// All of them, paths relative to the asset folder, with the fonts of `font_folder`. Ends the program when a
// font cannot be read.
std::vector<NamedPicture> draw_component_pictures(const std::filesystem::path& font_folder);

}  // namespace picture
