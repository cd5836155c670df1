/*
 * Rebuilds the preview from nothing on each run and reduces both sources, clipboard and placed
 * component, to one ClipboardCache record that the wire and pin steps read. The component meshes
 * receive components already turned and moved, while the wire comment and pin steps take stored
 * coordinates and apply the record's rotation and offset themselves. New instances are appended at
 * the current count of their mesh, so the clearing has to come first.
 */
#include "presenter/frame/update_state_clipboard.hpp"

#include <memory>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/pin_buffers.hpp"
#include "presenter/frame/wire_comments.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {
namespace {

// The stored point is turned before the offset is added; the other way round the offset would turn
// as well and the preview would swing away from its place.
Point placed_position(const ClipboardCache& clipboard, Point stored) {
    return clipboard.offset + rotate(stored, clipboard.rotation);
}

// Rotations are quarter turns from 0 to 3, so the sum wraps: 3 + 2 gives 1.
uint8_t placed_rotation(const ClipboardCache& clipboard, uint8_t stored) {
    return static_cast<uint8_t>((stored + clipboard.rotation) % 4);
}

}  // namespace

void update_state_clipboard(UpdateError& error, const ClipboardCache& clipboard, const ModelContext& model_ctx,
                            const Component& placing_component, UpdateTargets& targets) {
    // Tested before anything is cleared, so after an earlier failure the last preview stays as it
    // was.
    if (error.raised) return;
    ComponentMeshFactory& factory = *targets.clipboard;
    clear_all_instance(factory);
    // The board's own comments form the static part of this mesh and must survive; the last
    // preview's comments lie above them.
    clear_non_static_instance(*targets.wires.comments);
    // What the buffer steps draw: the clipboard itself while shown (not copied: its cell cache may be large),
    // else a record of the component being placed, else nothing.
    ClipboardCache placing;
    const ClipboardCache* preview = &placing;
    if (is_clipboard_visible(clipboard)) {
        for (const Component& stored : clipboard.components) {
            // Once one component fails, the steps for the remaining ones return at once.
            run_update_step(error, "place the clipboard", [&] {
                redraw_clipboard_component(error, model_ctx, clipboard, factory,
                                           place_clipboard_component(clipboard, stored));
            });
        }
        run_update_step(error, "draw the clipboard's wire comments",
                        [&] { redraw_clipboard_wire_comments(*targets.wires.comments, clipboard); });
        preview = &clipboard;
    } else if (placing_component.kind != com_none) {
        // The placed component already has its board position and rotation, so it is drawn without
        // place_clipboard_component, and the record below leaves its offset and rotation at their
        // defaults.
        redraw_clipboard_component(error, model_ctx, clipboard, factory, placing_component);
        placing.components = {placing_component};
        // The pin step packs nothing for a hidden record, so this one must be shown for the
        // component to get pins.
        show_clipboard(placing);
    }
    // Runs even when there is nothing to preview, so that the wires and pins of the last preview
    // go away.
    update_tbo_wires(error, targets.buffers, targets.wires, model_ctx, *preview, &targets.packed_wires);
    update_tbo_component_pin_clipboard(error, get_mesh_pin(factory), *preview);
}

Component place_clipboard_component(const ClipboardCache& clipboard, const Component& component) {
    Component placed = component;
    placed.position = placed_position(clipboard, component.position);
    placed.rotation = placed_rotation(clipboard, component.rotation);
    return placed;
}

// The immutable test comes first, so a fixed one-bit component is GROUP_IMMUTABLE. The range check
// guards the table lookup; kinds beyond the table get the default group.
uint8_t get_preview_group(const Component& component) {
    if (is_level_gate(component.kind) || component.is_immutable) {
        return GROUP_IMMUTABLE;
    }
    if (component.kind < COMPONENT_KIND_COUNT && PROTOTYPES[component.kind].size_kind == sk_bit) return GROUP_ONE_BIT;
    return GROUP_DEFAULT;
}

void redraw_clipboard_component(UpdateError& error, const ModelContext& model_ctx, const ClipboardCache& clipboard,
                                ComponentMeshFactory& factory, const Component& component) {
    run_update_step(error, "draw the clipboard", [&] {
        // The shared pointer keeps the prototype alive until the drawing below is done.
        const std::shared_ptr<const Prototype> prototype = share_prototype(component);
        if (prototype->size_kind == sk_none) return;
        const Vector2 position = vec2(component.position);
        // An overlap changes only the colour; the component is drawn either way.
        const uint8_t color_override =
            is_overlapping(model_ctx, clipboard.occupied_cells, component) ? PREVIEW_OVERLAPS : PREVIEW_FITS;
        if (component.kind == com_on || component.kind == com_off) {
            ComponentOnOffMesh& mesh = get_mesh_com_on_off(factory, component.kind == com_on);
            redraw_common_component(error, mesh, position, component.rotation, color_override, GROUP_DEFAULT,
                                    get_instance_count(mesh));
        } else if (component.kind == com_custom) {
            // A custom component draws into two meshes, body and comments, and each has its own
            // count to append at.
            ComponentCustomMesh& mesh = get_mesh_custom(factory);
            LabelMesh& comments = get_mesh_comment(factory);
            redraw_custom_component(error, mesh, comments, *prototype, position, component.rotation, color_override,
                                    get_instance_count(mesh), get_instance_count(comments), false);
        } else {
            ComponentMesh& mesh = get_mesh(factory, component.kind);
            redraw_common_component(error, mesh, position, component.rotation, color_override,
                                    get_preview_group(component), get_instance_count(mesh));
        }
    });
}

void redraw_clipboard_wire_comments(LabelMesh& mesh, const ClipboardCache& preview) {
    for (const Wire& wire : preview.wires) {
        // Deleted wires remain in the list as tombstones and must not leave a comment behind.
        if (is_tombstone(wire) || wire.comment.empty()) continue;
        redraw_wire_comment(mesh, wire.comment, rotate_then_translate(wire.path, preview.rotation, preview.offset));
    }
}

void update_tbo_component_pin_clipboard(UpdateError& error, PinMesh& mesh, const ClipboardCache& preview) {
    // Records are gathered here first and the mesh is touched only after all of them are packed,
    // so a failure halfway leaves its data alone.
    ByteString bytes;
    run_update_step(error, "pack the clipboard's pins", [&] {
        if (!is_clipboard_visible(preview)) return;
        const ValueStructure placeholder{};  // state index 1, 256 bytes, may be Z: nothing the pins can show
        for (const Component& component : preview.components) {
            const std::shared_ptr<const Prototype> prototype = share_prototype(component);
            // The drawing step skips these kinds too, so no pins appear without a body.
            if (prototype->size_kind == sk_none) continue;
            const Point position = placed_position(preview, component.position);
            const uint8_t rotation = placed_rotation(preview, component.rotation);
            for (const std::vector<Pin>* pins :
                 {&prototype->early_input_pins, &prototype->late_input_pins, &prototype->output_pins}) {
                for (const Pin& pin : *pins) push_tbo_component_pin(bytes, pin, placeholder, position, rotation, 0);
            }
        }
    });
    if (error.raised) return;
    clear_all_instance(mesh);
    // The count follows from the bytes, so three packed records give three instances; it must
    // agree with the data set next.
    increment_instance_count(mesh, static_cast<uint32_t>(bytes.size() / PIN_RECORD_BYTES));
    set_pin_data(mesh, bytes);
}

}  // namespace korvella
