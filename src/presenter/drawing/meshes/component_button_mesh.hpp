// component_button_mesh: the buttons on components (watcher, address jump, buffer edit, byte order, DRAM,
// push button, keyboard record) and the marks over short circuits, each instance one cell of
// "component_addon/buttons.png" under a full placement. The placement lives in the static buffer, the code
// byte (cell x 16 + look) alone in the stream buffer, which the stream pass rewrites every frame. The static
// pass marks its buttons as the static prefix; the stream pass returns to it and adds the short-circuit marks.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t COMPONENT_BUTTON_MESH_LAYER = 11;

// Cells of buttons.png (docs/meshes.md shows the picture); looks 0 and 3 are a button's two states, 1 and 2
// its highlights.
enum ButtonCell : uint8_t {
    bc_watcher_base = 0,
    bc_address_jump_base = 1,
    bc_buffer_edit_base = 2,
    bc_short_circuit = 3,
    bc_byte_order = 4,
    bc_address_jump_icon = 5,
    bc_buffer_edit_icon = 6,
    bc_record_base = 7,
    bc_record_icon = 8,
    bc_watcher_icon = 9,
    bc_dram = 10,
    bc_push_button = 11,
};

struct ComponentButtonMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    uint32_t vbo_stream = 0;
    Shader shader{};
    Texture texture{};
    uint32_t instance_count = 0;
    uint32_t static_instance_count = 0;
    bool operator==(const ComponentButtonMesh&) const = default;
};

// The cell in the high four bits, the look in the low four; a look above 15 keeps only its low bits.
uint8_t button_code(uint8_t cell, uint8_t look);

namespace component_button_mesh {
std::optional<ComponentButtonMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace component_button_mesh

bool expand(ComponentButtonMesh& mesh, uint32_t capacity);
// Moves instances inside the mesh, as move_mesh_instances does.
void move_instances(ComponentButtonMesh& mesh, uint32_t to, uint32_t from, uint32_t count);

void set_transform2d(const ComponentButtonMesh& mesh, const PackedTransform2D& transform, uint32_t index);
void set_color(const ComponentButtonMesh& mesh, uint8_t cell, uint8_t look, uint32_t index);

// What the stream pass adds after the static prefix each frame: a mark over a short circuit's rectangle.
void add_short_circuit_mark(ComponentButtonMesh& mesh, VectorRect place);

}  // namespace korvella
