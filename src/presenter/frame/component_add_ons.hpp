// component_add_ons: the twelve meshes beside the component factories that the update passes hand down to
// the redraw and texture-buffer routines, as one record of references into the board's or the preview
// images' mesh collection. The memory-view meshes come first (the texture-buffer routines use them), then the
// value, button, display and probe meshes (the redraw routines).
#pragma once

#include "presenter/frame/startup/collections.hpp"

namespace korvella {

struct ComponentAddOns {
    ByteBufferMesh* byte_buffer_mesh = nullptr;
    ByteAddressMesh* byte_address_mesh = nullptr;
    ByteScrollBarMesh* byte_scroll_bar_mesh = nullptr;
    ByteScrollGrabMesh* byte_scroll_grab_mesh = nullptr;
    ByteCursorMesh* byte_cursor_mesh = nullptr;
    BytePortColorMesh* byte_port_color_mesh = nullptr;
    StaticValueMesh* static_value_mesh = nullptr;
    StaticValueBgMesh* static_value_bg_mesh = nullptr;
    ComponentButtonMesh* component_button_mesh = nullptr;
    SegmentDisplayMesh* segment_display_mesh = nullptr;
    BitWatcheeMesh* bit_watchee_mesh = nullptr;
    WordWatcheeMesh* word_watchee_mesh = nullptr;
};

ComponentAddOns component_add_ons(MeshCollection& meshes);
ComponentAddOns component_add_ons(SnapshotMeshCollection& meshes);

}  // namespace korvella
