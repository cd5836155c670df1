// texture_buffer_mesh: the renderer's named texture buffers as the mesh types without vertex data (the wire
// meshes, the wire drones and the memory views) declare them. Their instances hold no bytes of their own:
// the shaders find everything from the instance and vertex numbers in these buffers and in the type's
// pictures. The buffers are attached with 0 texels, so creation and growth never copy instance data and leave
// the buffers exactly as their writers (the view update passes) uploaded them. The byte layouts the shaders
// read are in docs/texture-buffer-layouts.md.
#pragma once

#include "presenter/drawing/meshes/common.hpp"

namespace korvella {

// The digit and letter sheet of the value meshes: sharp when magnified, smooth when shrunk.
inline constexpr const char* STATE_TEXT_PICTURE = "state_text.png";

// The renderer's named buffers, each with the field, format and usage its readers declare (the usage is
// their word, not the one the renderer made the buffer with).
inline constexpr MeshBuffer SIM_STATE_STREAM{mbs_tbo_stream_1, BufferUsage::StreamDraw, "u_sim_state",
                                             InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer WIRE_HEADS_STATIC{mbs_tbo_static, BufferUsage::StaticDraw, "u_wire_heads",
                                              InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer WIRE_SEGMENTS_DYNAMIC{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_wire_segments",
                                                  InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer WIRE_FLOWS_STATIC{mbs_tbo_static, BufferUsage::StaticDraw, "u_wire_flows",
                                              InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer WIRE_SHORT_CIRCUITS_STREAM{mbs_tbo_stream_0, BufferUsage::StreamDraw,
                                                       "u_wire_short_circuits", InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_BUFFERS_DYNAMIC{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_byte_buffers",
                                                 InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_BUFFER_VALUES_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw, "u_byte_buffer_values",
                                                      InternalFormat::R_8_Ui, true};
inline constexpr MeshBuffer BYTE_ADDRESS_VALUES_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw, "u_byte_address_values",
                                                       InternalFormat::R_32_Ui, true};
inline constexpr MeshBuffer BYTE_CURSORS_STREAM{mbs_tbo_stream, BufferUsage::StreamDraw, "u_byte_cursors",
                                                InternalFormat::R_8_Ui, true};

}  // namespace korvella
