// imgui_bridge: for the platform layer's own files only: our vectors to and from the GUI library's, and
// texture handles to and from its texture ids. Includes the library's header.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "platform/gui/gui_values.hpp"

namespace korvella {

inline ::ImVec2 to_imgui(ImVec2 v) { return {v.x, v.y}; }
inline ::ImVec4 to_imgui(ImVec4 v) { return {v.x, v.y, v.z, v.w}; }
inline ImVec2 from_imgui(::ImVec2 v) { return {v.x, v.y}; }
inline ImVec4 from_imgui(::ImVec4 v) { return {v.x, v.y, v.z, v.w}; }

inline ImTextureID to_texture_id(uint32_t texture) {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture));
}
inline uint32_t from_texture_id(ImTextureID id) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id)); }

}  // namespace korvella
