// component_mesh_factory: every mesh that draws the components of one plane (the board, its ghosts, the
// clipboard, or preview images): a sprite mesh per component kind and the on/off and custom-component
// meshes, made on first use, and the pin, screen and comment meshes, made with the factory. The plane's mode
// fixes each mesh's draw layer and whether it draws into previews. Main thread only.
//
// A mesh that a getter cannot make (a retired or unknown kind from a file, a missing sprite) is logged once,
// "Failed to create component mesh <kind>", and a placeholder takes its place for good: the kind's mesh
// drawing the placeholder sprite, or, when even that cannot be made, a mesh that draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/component_custom_mesh.hpp"
#include "presenter/drawing/meshes/component_mesh.hpp"
#include "presenter/drawing/meshes/component_on_off_mesh.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/meshes/pin_mesh.hpp"
#include "presenter/drawing/meshes/screen_mesh.hpp"

namespace korvella {

enum MeshFactoryMode : uint8_t {
    MeshFactoryBoard = 0,      // the circuit's components that are not ghosts
    MeshFactoryGhost = 1,      // overlap and out-of-budget ghosts
    MeshFactoryClipboard = 2,  // what is being placed, moved or pasted
    MeshFactorySnapshot = 3,   // preview images
};

struct ComponentMeshFactory {
    std::map<ComponentKind, ComponentMesh> meshes{};  // references stay valid as kinds are added
    std::optional<ComponentOnOffMesh> mesh_com_on{};
    std::optional<ComponentOnOffMesh> mesh_com_off{};
    std::optional<ComponentCustomMesh> mesh_custom{};
    PinMesh mesh_pin{};
    ScreenMesh mesh_screen{};
    LabelMesh mesh_comment{};
    int32_t capacity = 0;
    MeshFactoryMode mode = MeshFactoryBoard;
};

// Draw layers by mode: each plane's pins lie under its components, its screens and comments over them, and
// every layer of a later plane over the earlier planes. Previews have the board's layers.
int32_t get_component_layer(MeshFactoryMode mode);
int32_t get_pin_layer(MeshFactoryMode mode);
int32_t get_highlight_layer(MeshFactoryMode mode);
int32_t get_comment_layer(MeshFactoryMode mode);

// The pin, screen and comment meshes; one that cannot be made fails its check (InternalError), which stops
// renderer start-up.
ComponentMeshFactory initComponentMeshFactory(MeshFactoryMode mode, int32_t capacity);

// Callers pick by kind: get_mesh_custom for com_custom, get_mesh_com_on_off for com_on (true) and com_off
// (false), get_mesh for every other kind.
ComponentMesh& get_mesh(ComponentMeshFactory& factory, ComponentKind kind);
ComponentOnOffMesh& get_mesh_com_on_off(ComponentMeshFactory& factory, bool on);
ComponentCustomMesh& get_mesh_custom(ComponentMeshFactory& factory);
PinMesh& get_mesh_pin(ComponentMeshFactory& factory);
ScreenMesh& get_mesh_screen(ComponentMeshFactory& factory);
LabelMesh& get_mesh_comment(ComponentMeshFactory& factory);

// Every mesh: the kind meshes, the on/off and custom meshes that exist, then pins, screens, comments.
void clear_all_instance(ComponentMeshFactory& factory);
// The comment mesh's static prefix only.
void mark_static_instance_count(ComponentMeshFactory& factory);
void clear_non_static_instance(ComponentMeshFactory& factory);

}  // namespace korvella
