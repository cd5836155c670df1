/*
 * Creates the texture buffers, board meshes and preview meshes that renderer_initialize puts into
 * its Renderer. Two templates fill the fields that both mesh collections share by name, so a mesh
 * added to a template must be a field of both structs. Fields that only the board has are filled
 * outside the templates. The order of creation is the order of the statements here, and the first
 * object that fails ends the sequence through an exception, so a caller gets a full collection or
 * none.
 */
#include "collections.hpp"

#include "model/core/simulator_types.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

namespace {

// Shaders read the whole simulation state through one texture buffer; a GPU whose texture buffers show
// fewer texels would show zeros past its limit.
void check_sim_state_fits(const Tbo& sim_state) {
    // The division turns the state's size in bytes into texels of the buffer's own format. At one
    // byte per texel 1000 bytes need 1000 texels, at four bytes 250. It is done in 64 bits, so the
    // count is not cut before it meets the 32-bit limit.
    uint64_t texels = static_cast<uint64_t>(SIMULATION_STATE_SIZE) / texel_bytes(sim_state.internal_format);
    uint32_t limit = game_engine().tbo_get_max_texel_count();
    // A state that needs exactly the limit still fits.
    if (texels <= limit) return;
    std::string line = "Failed to fit " + sim_state.name + ": the GPU's texture buffers show at most " +
                       std::to_string(limit) + " texels, the simulation state needs " + std::to_string(texels);
    log(line);
    throw StartupError(line);
}

// The memory views and the port marks of both collections, in their rows' order.
template <typename Collection>
void create_memory_view_meshes(Collection& meshes, bool snapshot_mode) {
    // The flag reaches each create call unchanged: false from initMeshCollection, true from
    // initSnapshotMeshCollection.
    meshes.byte_address_mesh =
        unwrap_or_stop(byte_address_mesh::create(snapshot_mode, 1), "Failed to create byte address mesh");
    meshes.byte_scroll_bar_mesh =
        unwrap_or_stop(byte_scroll_bar_mesh::create(snapshot_mode, 1), "Failed to create byte scroll bar mesh");
    meshes.byte_scroll_grab_mesh =
        unwrap_or_stop(byte_scroll_grab_mesh::create(snapshot_mode, 1), "Failed to create byte scroll grab mesh");
    meshes.byte_cursor_mesh =
        unwrap_or_stop(byte_cursor_mesh::create(snapshot_mode, 1), "Failed to create byte cursor mesh");
    meshes.byte_port_color_mesh =
        unwrap_or_stop(byte_port_color_mesh::create(snapshot_mode, 1), "Failed to create byte port color mesh");
    meshes.byte_buffer_mesh =
        unwrap_or_stop(byte_buffer_mesh::create(snapshot_mode, 1), "Failed to create byte buffer mesh");
}

// The widths, buttons, segment displays and probes of both collections, in their rows' order.
template <typename Collection>
void create_value_meshes(Collection& meshes, bool snapshot_mode) {
    meshes.static_value_bg_mesh =
        unwrap_or_stop(static_value_bg_mesh::create(snapshot_mode, 1), "Failed to create static value BG mesh");
    meshes.static_value_mesh =
        unwrap_or_stop(static_value_mesh::create(snapshot_mode, 1), "Failed to create static value mesh");
    meshes.component_button_mesh =
        unwrap_or_stop(component_button_mesh::create(snapshot_mode, 1), "Failed to create component button mesh");
    meshes.segment_display_mesh =
        unwrap_or_stop(segment_display_mesh::create(snapshot_mode, 1), "Failed to create segment display mesh");
    meshes.bit_watchee_mesh =
        unwrap_or_stop(bit_watchee_mesh::create(snapshot_mode, 1), "Failed to create bit watchee mesh");
    meshes.word_watchee_mesh =
        unwrap_or_stop(word_watchee_mesh::create(snapshot_mode, 1), "Failed to create word watchee mesh");
}

// The board's hints, selection, probe link and backgrounds.
void create_overlay_meshes(MeshCollection& meshes) {
    // These fields exist in MeshCollection alone, so the snapshot flag is a fixed false and no
    // template is needed.
    meshes.component_hint_bg_mesh =
        unwrap_or_stop(fading_rounded_rect_mesh::create(false, 1), "Failed to create component hint BG mesh");
    meshes.component_label_mesh =
        unwrap_or_stop(fading_label_mesh::create(false, 1), "Failed to create component label mesh");
    meshes.selection_mesh = unwrap_or_stop(selection_mesh::create(false, 1), "Failed to create selection mesh");
    meshes.link_drone_mesh = unwrap_or_stop(link_drone_mesh::create(false), "Failed to create link drone mesh");
    meshes.bg_tile_mesh = unwrap_or_stop(bg_tile_mesh::create(false), "Failed to create bg tile mesh");
    // This factory comes back as a plain value rather than an optional, so there is nothing to
    // unwrap.
    meshes.bg_image_mesh_factory = initBgImageMeshFactory(false, 1);
}

}  // namespace

Tbo create_tbo(const std::string& name, InternalFormat format, BufferUsage usage) {
    // The joined failure line is a temporary that lives until the whole expression ends;
    // unwrap_or_stop copies it into the exception, so it may take it as a view.
    return unwrap_or_stop(tbo_create(name, format, usage), "Failed to create " + name);
}

TboCollection initTboCollection() {
    TboCollection tbos;
    // Each row names its target through a member pointer: the first one stores "u_sim_state" in
    // tbos.sim_state. A new buffer needs both a field and a row, and the array's size must equal
    // the number of rows, since a spare row would hold a null member pointer.
    for (const TboRow& row : TBO_ROWS) tbos.*row.field = create_tbo(row.name, row.format, row.usage);
    // This has to follow the loop, because the check reads the name and format of the buffer
    // created there.
    check_sim_state_fits(tbos.sim_state);
    return tbos;
}

MeshCollection initMeshCollection() {
    MeshCollection meshes;
    meshes.wire_segment_mesh =
        unwrap_or_stop(wire_segment_mesh::create(false, 1), "Failed to create wire segment mesh");
    meshes.wire_head_mesh = unwrap_or_stop(wire_head_mesh::create(false, 1), "Failed to create wire head mesh");
    meshes.wire_head_bg_mesh =
        unwrap_or_stop(wire_head_bg_mesh::create(false, 1), "Failed to create wire head BG mesh");
    meshes.wire_comment_mesh = unwrap_or_stop(label_mesh::create(13, false, 1), "Failed to create wire comment mesh");
    meshes.wire_drone_mesh = unwrap_or_stop(wire_drone_mesh::create(false, 1), "Failed to create wire drone mesh");
    // The modes double as array indexes, so these three must keep the values 0 to 2. The snapshot
    // mode has its factory in the other collection.
    for (MeshFactoryMode mode : {MeshFactoryBoard, MeshFactoryGhost, MeshFactoryClipboard}) {
        meshes.component_mesh_factories[mode] = initComponentMeshFactory(mode, 1);
    }
    create_memory_view_meshes(meshes, false);
    create_value_meshes(meshes, false);
    create_overlay_meshes(meshes);
    meshes.bg_comment_mesh = unwrap_or_stop(label_mesh::create(2, false, 1), "Failed to create bg comment mesh");
    // board_density_mesh is still empty at this point, so code that uses it has to test it first.
    return meshes;
}

SnapshotMeshCollection initSnapshotMeshCollection() {
    SnapshotMeshCollection meshes;
    // One factory is enough here, as previews have no ghost or clipboard variant of their own.
    meshes.component_mesh_factory = initComponentMeshFactory(MeshFactorySnapshot, 1);
    create_memory_view_meshes(meshes, true);
    create_value_meshes(meshes, true);
    return meshes;
}

}  // namespace korvella
