// label_mesh: text on the board and on the level map, one instance per glyph sampling its letter from the GUI
// font atlas. The platform library lays a text out; `set_text` turns the layout into 34-byte glyph records
// that carry the text's transform, and grows the mesh by doubling as texts arrive. A static prefix keeps the
// texts that change only with the circuit while per-frame texts are appended after it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/glyph_text.hpp"
#include "presenter/values/mesh_layouts.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

struct LabelMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    Texture texture{};  // the font atlas
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
};

// A glyph record (glyph_text) and the style byte.
inline constexpr uint32_t LABEL_GLYPH_BYTES = GLYPH_RECORD_BYTES + 1;

inline constexpr MeshBlueprint LABEL_MESH = {
    "Created LabelMesh with ",
    {{}, {}, LABEL_MESH_INSTANCE_ATTRIBUTES, {}},
    {},
    STATIC_BUFFER,
};

namespace label_mesh {
// `capacity` is at least 1: set_text grows by doubling.
std::optional<LabelMesh> create(int32_t draw_layer, bool snapshot_mode, uint32_t capacity);
}  // namespace label_mesh

// Called by set_text only.
bool expand(LabelMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(LabelMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

// Writes one glyph record per glyph from instance `start_index` on; the count only grows. Callers append with
// start_index = get_instance_count. When the mesh cannot grow, the glyphs that fit are written and counted.
// `style` 1 draws dark letters (on the level map's key picture), any other value light ones.
inline constexpr uint8_t LIGHT_LETTERS = 0;
// The alignment that centres a text on its transform's position.
inline constexpr Vector2 CENTRED_ALIGNMENT{0.5f, 0.5f};
TextExtent set_text(LabelMesh& mesh, std::string_view text, const Transform2D& transform, const Vector2& alignment,
                    uint8_t style, uint32_t start_index);

}  // namespace korvella
