/*
 * Lists the add-on meshes of either mesh collection through one template, so both overloads hand
 * out the same set.
 */
#include "presenter/frame/component_add_ons.hpp"

namespace korvella {

namespace {

template <typename Collection>
ComponentAddOns add_ons_of(Collection& meshes) {
    // Filled by position, so the order must match the members of ComponentAddOns; the pointers are
    // valid only while the meshes live.
    return {&meshes.byte_buffer_mesh,      &meshes.byte_address_mesh,     &meshes.byte_scroll_bar_mesh,
            &meshes.byte_scroll_grab_mesh, &meshes.byte_cursor_mesh,      &meshes.byte_port_color_mesh,
            &meshes.static_value_mesh,     &meshes.static_value_bg_mesh,  &meshes.component_button_mesh,
            &meshes.segment_display_mesh,  &meshes.bit_watchee_mesh,      &meshes.word_watchee_mesh};
}

}  // namespace

ComponentAddOns component_add_ons(MeshCollection& meshes) { return add_ons_of(meshes); }
ComponentAddOns component_add_ons(SnapshotMeshCollection& meshes) { return add_ons_of(meshes); }

}  // namespace korvella
