/*
 * Draws the wires' comments as text labels, then updates the wire buffers; each label sits near
 * the middle of its wire's path.
 */
#include "presenter/update/wire_comments.hpp"

#include "presenter/context/coordinates.hpp"

namespace korvella {

void redraw_wires(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                  const ModelContext& model_ctx, const ClipboardCache& clipboard) {
    redraw_board_wire_comments(error, *bundle.comments, model_ctx);
    update_tbo_wires(error, buffers, bundle, model_ctx, clipboard);
}

// Labels are rebuilt from nothing, and the static count is marked last so that it includes them
// all.
void redraw_board_wire_comments(UpdateError& error, LabelMesh& mesh, const ModelContext& model_ctx) {
    run_update_step(error, "redraw the wire comments", [&] {
        clear_all_instance(mesh);
        for (const Wire& wire : model_ctx.schematic.wires) {
            if (has_segments(wire)) redraw_wire_comment(mesh, wire.comment, wire.path);
        }
        mark_static_instance_count(mesh);
    });
}

void redraw_wire_comment(LabelMesh& mesh, std::string_view comment, const Path& path) {
    if (comment.empty()) return;
    // The current count as index appends the label after the existing ones.
    set_text(mesh, comment, get_wire_comment_transform(path), WIRE_COMMENT_PIVOT, LIGHT_LETTERS,
             get_instance_count(mesh));
}

Transform2D get_wire_comment_transform(const Path& path) {
    const auto [doubled_middle, direction] = midpoint(path);
    // The middle comes doubled, so halves survive: 3 becomes 1.5.
    const Vector2 middle = vec2(doubled_middle) / 2.0f;
    // Directions four apart share a rotation: 1 and 5 both give 2, 2 and 6 both give -4.
    const int rotation = ((2 * direction + 4) % 8) - 4;
    return initTransform2D(rotation, middle + Vector2{0.0f, -WIRE_COMMENT_LIFT},
                           {WIRE_COMMENT_SCALE, WIRE_COMMENT_SCALE});
}

}  // namespace korvella
