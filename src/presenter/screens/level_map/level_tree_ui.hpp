// level_tree_ui: the level map scene. Its GUI, built every frame while the map is shown: the board screen's
// full-screen root window holding the level-map bar, the hint box, the component menu and the bottom panel,
// then the board popups. And the map's decoration: pictures (the colour legend, the pan keys, arrows and
// section lines) and labels (section titles, legend entries, the pan keys' names) placed in map coordinates so
// they move and zoom with the map, rebuilt only when the scene changed (an entry into the map, a new font atlas)
// and kept in their meshes in between. Main thread, inside the frame loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/drawing/meshes/bg_image_mesh_factory.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/screens/board/board_ui.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/settings/setting_save_load.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// A picture of the decoration: drawn at its texture size (pixels / 20) times `scale`, centred on `position`.
struct BgImage {
    std::string_view path{};  // below the asset folder; empty for slot 0, which is never drawn
    Vector2 position{};
    float scale = 1.0f;
};

// A label of the decoration. `offset` is in units of its picture's texture size (without the picture's scale),
// from the picture's position; with `image` 0 it is a map position. `anchor` is the point of the text block
// placed there, as fractions of its width and height.
struct BgText {
    TranslatableText text{};
    float glyph_scale = 1.0f;
    Vector2 anchor{};
    uint8_t image = 0;  // the BG_IMAGES slot it hangs on
    Vector2 offset{};
    uint8_t style = 0;                         // 1: dark letters on a key cap
    const KeyComboSetting* pan_key = nullptr;  // shows this setting's keys in place of `text`
};

extern const std::array<BgImage, 12> BG_IMAGES;
extern const std::array<BgText, 19> BG_TEXTS;

// The scene's GUI of this frame: `board_focused` is the map's input_free (no GUI item but the root's background
// active and no popup focused), `board_hovered` the root window hovered while no GUI item holds the press.
// `camera` is the map's: the search's glides start from it, the component menu drops onto it.
BoardUiFocus build_level_tree_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera);

// Rebuilds the pictures and labels when `scene_changed` is raised, and lowers it; otherwise leaves the meshes as
// they are.
void build_background_on_level_tree(PresenterContext& presenter_ctx, BgImageMeshFactory& images, LabelMesh& labels);

// A label's text as drawn now: its translation, or the current keys of its pan setting.
std::string bg_text_of(const BgText& label);

}  // namespace korvella
