/*
 * Creation is written out by hand here because the mesh needs two textures: the shader comes
 * first, then both textures, then the buffers, and any failure returns nothing. Growth uses the
 * same blueprint as creation, so the buffer declarations stay the same for the mesh's whole life.
 */
#include "wire_drone_mesh.hpp"

#include "model/core/globals.hpp"
#include "presenter/drawing/meshes/texture_buffer_mesh.hpp"

namespace korvella {

namespace wire_drone_mesh {

struct DroneTexture {
    const char* path = "";
    FilterMode filter{};
};

// Both repeat across and end at the picture's bottom.
constexpr std::array<DroneTexture, 2> TEXTURES = {{
    {"wire/bit_drone.png", FILTER_LINEAR},
    {STATE_TEXT_PICTURE, FILTER_NEAREST_LINEAR},
}};
// Two of these are stream buffers, short circuits under mbs_tbo_stream_0 and simulation state
// under mbs_tbo_stream_1, which is why the mesh type holds an array of two stream buffers.
constexpr std::array<MeshBuffer, 4> BUFFERS = {WIRE_FLOWS_STATIC, WIRE_SEGMENTS_DYNAMIC, WIRE_SHORT_CIRCUITS_STREAM,
                                               SIM_STATE_STREAM};
constexpr MeshBlueprint BLUEPRINT = {"Created WireDroneMesh with ", {}, {}, BUFFERS, SMALL_MARK_VIEW_SCALE};
constexpr int32_t DRAW_LAYER = 4;

}  // namespace wire_drone_mesh

std::optional<std::array<Texture, 2>> wire_drone_mesh::texture_getter() {
    std::array<Texture, 2> textures{};
    for (size_t k = 0; k < TEXTURES.size(); ++k) {
        // A texture's place in the result is its place in TEXTURES, so the drone picture is 0 and
        // the digit sheet is 1; swapping the entries swaps the pictures in the record. The first
        // failure ends the loop.
        std::optional<Texture> texture = create_texture(TEXTURES[k].path, TEXTURES[k].filter, WRAP_REPEAT_HORIZONTAL);
        if (!texture) return std::nullopt;
        textures[k] = *texture;
    }
    return textures;
}

std::optional<WireDroneMesh> wire_drone_mesh::create(bool snapshot_mode, uint32_t capacity) {
    WireDroneMesh record;
    std::optional<Shader> shader = create_mesh_shader("shader/wire_drone.vert", "shader/wire_drone.frag");
    if (!shader) return std::nullopt;
    record.shader = *shader;
    std::optional<std::array<Texture, 2>> textures = texture_getter();
    if (!textures) {
        log("Failed to create texture");
        return std::nullopt;
    }
    record.textures = *textures;
    // The record already holds its shader and textures when create_mesh gets it.
    if (!create_mesh(record, BLUEPRINT, DRAW_LAYER, capacity, snapshot_mode)) return std::nullopt;
    return record;
}

bool expand(WireDroneMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, wire_drone_mesh::BLUEPRINT, capacity); }

}  // namespace korvella
