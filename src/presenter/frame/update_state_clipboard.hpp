// update_state_clipboard: the clipboard update pass, which draws what the player is about to put on the
// board: the paste preview while the clipboard is shown, or else the component being placed from the menu,
// in the clipboard factory (cleared and refilled on every move) in the fit or overlap colour. It adds the
// preview's wire comments above the static prefix of the wire-comment mesh, packs the wire buffers with the
// preview's wires and fills the clipboard factory's pins. The clipboard, the placed component and the
// schematic are left as they were. Runs after every static pass and on every move of the preview. Main
// thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/meshes/pin_mesh.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/state/clipboard.hpp"

namespace korvella {

// Colour overrides of a preview component; its component group is GROUP_IMMUTABLE for level gates and fixed
// components, GROUP_ONE_BIT for the one-bit kinds, else GROUP_DEFAULT (com_on, com_off and com_custom take
// none).
inline constexpr uint8_t PREVIEW_FITS = 3;
inline constexpr uint8_t PREVIEW_OVERLAPS = 4;

void update_state_clipboard(UpdateError& error, const ClipboardCache& clipboard, const ModelContext& model_ctx,
                            const Component& placing_component, UpdateTargets& targets);

// One component where its own position and rotation say, appended to the factory's meshes.
void redraw_clipboard_component(UpdateError& error, const ModelContext& model_ctx, const ClipboardCache& clipboard,
                                ComponentMeshFactory& factory, const Component& component);
void redraw_clipboard_wire_comments(LabelMesh& mesh, const ClipboardCache& preview);
// The preview components' pins with the placeholder port; a hidden record leaves no pin.
void update_tbo_component_pin_clipboard(UpdateError& error, PinMesh& mesh, const ClipboardCache& preview);

uint8_t get_preview_group(const Component& component);
// A clipboard component as drawn and pasted: turned by the clipboard's rotation about its centre, then
// placed at its offset.
Component place_clipboard_component(const ClipboardCache& clipboard, const Component& component);

}  // namespace korvella
