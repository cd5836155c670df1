// selection_mesh: the marks of the current selection, one per selected component and one per marked end of a
// selected wire, each placed by a centre and one scale. The selection redraw clears it and adds the marks
// anew. No texture. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/core/geometry.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr int32_t SELECTION_MESH_LAYER = 6;
inline constexpr float COMPONENT_MARK_SCALE = 1.5f;  // times the selection size the selection keeps
inline constexpr float WIRE_END_MARK_SCALE = 1.3f;

struct SelectionMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    uint32_t instance_count = 0;
    bool operator==(const SelectionMesh&) const = default;
};

namespace selection_mesh {
std::optional<SelectionMesh> create(bool snapshot_mode, uint32_t capacity);
}  // namespace selection_mesh

bool expand(SelectionMesh& mesh, uint32_t capacity);

void set_transform2d(const SelectionMesh& mesh, const PackedTransform2DSameScaleNoRotation& transform, uint32_t index);

// The marks the selection redraw adds, each as a new last instance: a selected component's from the centre that
// the selection keeps in quarter cells and its size; a selected wire end's at the end.
void add_component_mark(SelectionMesh& mesh, Point centre_in_quarters, double size);
void add_wire_end_mark(SelectionMesh& mesh, Point end);

}  // namespace korvella
