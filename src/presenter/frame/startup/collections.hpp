// collections: the GPU objects the board view keeps for the whole run, created once at renderer start-up in
// a fixed order: the nine named texture buffers, then the board's meshes and the preview meshes. The
// collections hold handles only; renderer_destroy takes the objects down together. An object that cannot be
// created stops start-up: its line is logged and StartupError reaches the top level, which ends the process
// with exit code 1. The mesh types add their rows to the two mesh collections.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/core/globals.hpp"
#include "presenter/drawing/meshes/bg_image_mesh_factory.hpp"
#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/bit_watchee_mesh.hpp"
#include "presenter/drawing/meshes/board_density_mesh.hpp"
#include "presenter/drawing/meshes/byte_address_mesh.hpp"
#include "presenter/drawing/meshes/byte_buffer_mesh.hpp"
#include "presenter/drawing/meshes/byte_cursor_mesh.hpp"
#include "presenter/drawing/meshes/byte_port_color_mesh.hpp"
#include "presenter/drawing/meshes/byte_scroll_bar_mesh.hpp"
#include "presenter/drawing/meshes/byte_scroll_grab_mesh.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/meshes/component_mesh_factory.hpp"
#include "presenter/drawing/meshes/fading_label_mesh.hpp"
#include "presenter/drawing/meshes/fading_rounded_rect_mesh.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/meshes/link_drone_mesh.hpp"
#include "presenter/drawing/meshes/segment_display_mesh.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"
#include "presenter/drawing/meshes/static_value_bg_mesh.hpp"
#include "presenter/drawing/meshes/static_value_mesh.hpp"
#include "presenter/drawing/meshes/wire_drone_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_bg_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_mesh.hpp"
#include "presenter/drawing/meshes/wire_segment_mesh.hpp"
#include "presenter/drawing/meshes/word_watchee_mesh.hpp"
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"

namespace korvella {

// Start-up cannot go on; the top level reports it and exits with code 1.
struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The collections' failure rule: an empty result logs its line and stops start-up.
template <typename T>
T unwrap_or_stop(std::optional<T> value, std::string_view failure_line) {
    if (value) return std::move(*value);
    log(failure_line);
    throw StartupError(std::string(failure_line));
}

// The shaders find their buffers by these names.
struct TboCollection {
    Tbo sim_state{};
    Tbo wire_heads{};
    Tbo wire_segments{};
    Tbo wire_flows{};
    Tbo wire_short_circuits{};
    Tbo byte_buffers{};
    Tbo byte_buffer_values{};
    Tbo byte_address_values{};
    Tbo byte_cursors{};
    bool operator==(const TboCollection&) const = default;
};

struct TboRow {
    const char* name = "";
    InternalFormat format = InternalFormat::R_8_Ui;
    BufferUsage usage = BufferUsage::StreamDraw;
    Tbo TboCollection::*field = nullptr;
};

inline constexpr std::array<TboRow, 9> TBO_ROWS = {{
    {"u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw, &TboCollection::sim_state},
    {"u_wire_heads", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw, &TboCollection::wire_heads},
    {"u_wire_segments", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw, &TboCollection::wire_segments},
    {"u_wire_flows", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw, &TboCollection::wire_flows},
    {"u_wire_short_circuits", InternalFormat::R_8_Ui, BufferUsage::DynamicDraw, &TboCollection::wire_short_circuits},
    {"u_byte_buffers", InternalFormat::R_8_Ui, BufferUsage::DynamicDraw, &TboCollection::byte_buffers},
    {"u_byte_buffer_values", InternalFormat::R_8_Ui, BufferUsage::StreamDraw, &TboCollection::byte_buffer_values},
    {"u_byte_address_values", InternalFormat::R_32_Ui, BufferUsage::StreamDraw, &TboCollection::byte_address_values},
    {"u_byte_cursors", InternalFormat::R_8_Ui, BufferUsage::StreamDraw, &TboCollection::byte_cursors},
}};

// The board's meshes and the preview meshes, in creation order; the mesh types add their fields.
struct MeshCollection {
    WireSegmentMesh wire_segment_mesh{};
    WireHeadMesh wire_head_mesh{};
    WireHeadBgMesh wire_head_bg_mesh{};
    LabelMesh wire_comment_mesh{};
    WireDroneMesh wire_drone_mesh{};
    std::array<ComponentMeshFactory, 3> component_mesh_factories{};  // MeshFactoryBoard, Ghost, Clipboard
    ByteAddressMesh byte_address_mesh{};
    ByteScrollBarMesh byte_scroll_bar_mesh{};
    ByteScrollGrabMesh byte_scroll_grab_mesh{};
    ByteCursorMesh byte_cursor_mesh{};
    BytePortColorMesh byte_port_color_mesh{};
    ByteBufferMesh byte_buffer_mesh{};
    StaticValueBgMesh static_value_bg_mesh{};
    StaticValueMesh static_value_mesh{};
    ComponentButtonMesh component_button_mesh{};
    SegmentDisplayMesh segment_display_mesh{};
    BitWatcheeMesh bit_watchee_mesh{};
    WordWatcheeMesh word_watchee_mesh{};
    FadingRoundedRectMesh component_hint_bg_mesh{};
    FadingLabelMesh component_label_mesh{};
    SelectionMesh selection_mesh{};
    LinkDroneMesh link_drone_mesh{};
    BgTileMesh bg_tile_mesh{};
    BgImageMeshFactory bg_image_mesh_factory{};
    LabelMesh bg_comment_mesh{};
    // Made with its buffer "u_board_density" in the first frame that shows it (stream_pass: show_far_board).
    std::optional<BoardDensityMesh> board_density_mesh{};
};

struct SnapshotMeshCollection {
    ComponentMeshFactory component_mesh_factory{};  // MeshFactorySnapshot
    ByteAddressMesh byte_address_mesh{};
    ByteScrollBarMesh byte_scroll_bar_mesh{};
    ByteScrollGrabMesh byte_scroll_grab_mesh{};
    ByteCursorMesh byte_cursor_mesh{};
    BytePortColorMesh byte_port_color_mesh{};
    ByteBufferMesh byte_buffer_mesh{};
    StaticValueBgMesh static_value_bg_mesh{};
    StaticValueMesh static_value_mesh{};
    ComponentButtonMesh component_button_mesh{};
    SegmentDisplayMesh segment_display_mesh{};
    BitWatcheeMesh bit_watchee_mesh{};
    WordWatcheeMesh word_watchee_mesh{};
};

// A named buffer, or "Failed to create <name>" and StartupError.
Tbo create_tbo(const std::string& name, InternalFormat format, BufferUsage usage);
// Also StartupError ("Failed to fit u_sim_state: …") when the GPU's texture buffers cannot show the whole
// simulation state.
TboCollection initTboCollection();
MeshCollection initMeshCollection();
SnapshotMeshCollection initSnapshotMeshCollection();

}  // namespace korvella
