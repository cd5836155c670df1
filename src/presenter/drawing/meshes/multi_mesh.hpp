// multi_mesh: the handle of one instanced 2-D mesh of the platform library. It remembers what the mesh was
// made with and wraps each engine mesh call in one operation; the engine keeps the mesh and draws it (see
// game_engine.hpp). Every mesh type holds one handle in its field `mesh` and reaches it through the frame of
// `common`. A handle is a plain value: copying it does not copy the engine mesh. Nothing here logs; every
// failure is in the result. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/shaders/shader.hpp"
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"
#include "presenter/values/c_ffi.hpp"

namespace korvella {

struct MultiMesh {
    uint32_t id = 0;  // the engine's handle; never 0 in a created mesh
    Shader shader{};
    uint32_t max_instance_count = 0;  // the capacity, enforced by set_count alone
    bool snapshot_mode = false;       // drawn only into preview framebuffers
    int32_t draw_layer = 0;
    bool operator==(const MultiMesh&) const = default;
};

// Every mesh type has a `create` of its own, with the same arguments as some other's: each lives in its
// module's namespace.
namespace multi_mesh {
// Nothing when the engine refuses the mesh.
std::optional<MultiMesh> create(int32_t draw_layer, Shader shader, uint32_t capacity, bool snapshot_mode);
}  // namespace multi_mesh

int32_t set_primitive_mode(const MultiMesh& mesh, uint32_t mode, uint32_t vertices);
// The status; SUCCESS when the sampler name is one the program does not use.
int32_t bind_texture(const MultiMesh& mesh, uint32_t texture_id, const std::string& sampler);
void destroy(const MultiMesh& mesh);

// Buffers. `buffer_id` gets the engine's answer, 0 when it refuses; the first `copy` bytes of `source` (when
// not 0) move over inside the engine.
void allocate_vbo(const MultiMesh& mesh, uint32_t& buffer_id, uint32_t size, BufferUsage usage, uint32_t source,
                  uint32_t copy);
// Storage for `size` bytes rounded up to whole texels, keeping its first `keep` bytes; size 0 only attaches
// the buffer to the mesh's shader. A non-zero answer becomes the Tbo's buffer_id, 0 leaves it.
void allocate_tbo(const MultiMesh& mesh, Tbo& tbo, uint32_t size, BufferUsage usage, uint32_t keep);
uint32_t texel_count(InternalFormat format, uint32_t size);

// Attribute blocks of one buffer. Initial bytes (empty: none) hold the block's records: one for the scalar
// block, one per vertex of the primitive for the vertex block.
int32_t define_vbo_scalar(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> initial,
                          std::span<const VertexAttribute> attributes);
int32_t define_vbo(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> initial,
                   std::span<const VertexAttribute> attributes);
int32_t define_vbo_instanced(const MultiMesh& mesh, uint32_t buffer_id, uint32_t offset,
                             std::span<const VertexAttribute> attributes);

// Left out of the draws while the view's scale (clip units per board unit across) is below `scale`.
int32_t set_min_view_scale(const MultiMesh& mesh, float scale);
// Culling of a quad list by the board position of each instance (an instanced attribute of two half floats)
// and the corners about it (a vertex attribute of two half floats): the engine draws only the runs of
// instances that may reach the view. Instances written close together on the board cull best.
struct MeshCulling {
    uint32_t position_location = 0;
    uint32_t corner_location = 0;
};
int32_t set_culling(const MultiMesh& mesh, const MeshCulling& culling);
// For a mesh without vertex data: the board box (x0, y0, x1, y1) of every run of CULL_RUN_QUADS instances, as
// the caller placed them.
int32_t set_cull_boxes(const MultiMesh& mesh, std::span<const float> boxes);
// Those boxes for `count` instances, each run's the union of `box_of(k)` (x0, y0, x1, y1) over its instances.
template <typename BoxOf>
std::vector<float> cull_run_boxes(size_t count, BoxOf box_of) {
    std::vector<float> boxes;
    boxes.reserve((count + CULL_RUN_QUADS - 1) / CULL_RUN_QUADS * 4);
    for (size_t first = 0; first < count; first += CULL_RUN_QUADS) {
        std::array<float, 4> run = box_of(first);
        for (size_t k = first + 1; k < std::min(count, first + CULL_RUN_QUADS); ++k) {
            const std::array<float, 4> box = box_of(k);
            run = {std::min(run[0], box[0]), std::min(run[1], box[1]), std::max(run[2], box[2]),
                   std::max(run[3], box[3])};
        }
        boxes.insert(boxes.end(), run.begin(), run.end());
    }
    return boxes;
}

// FAIL without asking the engine above the capacity; a count equal to it is passed on.
int32_t set_count(const MultiMesh& mesh, uint32_t count);

// Writes by buffer id alone; a write that does not fit inside the buffer changes nothing.
void set_buffer(uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> bytes);
void fill_buffer(uint32_t buffer_id, uint32_t offset, std::span<const uint8_t> value, uint32_t repeat);
// Moves bytes inside one buffer, the ranges overlapping or not; a range outside the buffer moves nothing.
void move_buffer(uint32_t buffer_id, uint32_t to, uint32_t from, uint32_t count);
// Fresh storage of the same size: the old contents need not stay.
void orphan_buffer(uint32_t buffer_id, BufferUsage usage);
void clear_buffer(uint32_t buffer_id);

}  // namespace korvella
