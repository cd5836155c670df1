/*
 * Loads the numbered pictures once and shows at most one of them on a single quad. create leaves
 * the choice of picture to set_mode, which binds it, turns the instance on and writes its size;
 * set_transform2d places the quad independently of that choice.
 */
#include "bg_tile_mesh.hpp"

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint BG_TILE_MESH = {
    "Created BgTileMesh with ", {{}, {}, BG_TILE_MESH_INSTANCE_ATTRIBUTES, {}}, {}, STATIC_BUFFER};

// The tiles in number order, up to the first that does not load; a missing one is not an error.
std::vector<Texture> load_tiles() {
    std::vector<Texture> tiles;
    // The count so far is also the next number to try: with pictures 0, 1 and 3 present, loading
    // stops at 2 and returns two tiles.
    while (tiles.size() < MAX_TILE_PICTURES) {
        std::optional<Texture> tile = create_texture(image_getter(tiles.size()), FILTER_LINEAR, WRAP_REPEAT);
        if (!tile) break;
        tiles.push_back(*tile);
    }
    return tiles;
}

}  // namespace

std::string image_getter(uint64_t number) { return "backgrounds/" + std::to_string(number) + ".png"; }

std::optional<BgTileMesh> bg_tile_mesh::create(bool snapshot_mode) {
    std::optional<Shader> shader = create_mesh_shader("shader/tile.vert", "shader/tile.frag");
    if (!shader) return std::nullopt;
    BgTileMesh record;
    record.shader = *shader;
    record.textures = load_tiles();
    // Having no pictures is logged but does not fail creation, unlike a missing shader.
    if (record.textures.empty()) log("Failed to create texture");
    if (!create_mesh(record, BG_TILE_MESH, BG_TILE_MESH_LAYER, 1, snapshot_mode)) return std::nullopt;
    return record;
}

void set_mode(BgTileMesh& mesh, uint64_t mode) {
    // With two tiles, modes 0 and 1 select one and mode 2 hides the quad.
    if (mode >= mesh.textures.size()) {
        set_instance_count(mesh, 0);
        return;
    }
    const Texture& tile = mesh.textures[mode];
    if (bind_texture(mesh.mesh, tile.id, "u_texture") != SUCCESS) {
        log("Failed to bind texture");
        // Hiding the quad keeps the previously selected tile from showing under the new mode.
        set_instance_count(mesh, 0);
        return;
    }
    set_instance_count(mesh, 1);
    // Tiles may differ in size, so the size is rewritten on each successful selection.
    set_instance_attribute(mesh.vbo_static, BG_TILE_MESH.layout, 2, 0, toPackedVector2(tile.size));
}

void set_transform2d(const BgTileMesh& mesh, const PackedTransform2DNoRotation& transform) {
    set_instance_attribute(mesh.vbo_static, BG_TILE_MESH.layout, 0, 0, transform);
}

void set_instance_count(BgTileMesh& mesh, uint32_t count) {
    // A refused count leaves instance_count at the last accepted value, so the record stays in
    // step with the mesh.
    if (set_count(mesh.mesh, count) == SUCCESS) mesh.instance_count = count;
}

}  // namespace korvella
