/*
 * Lays the text labels of the board's wires and decides when they can stay as they are. With a
 * PackedWires record, a digest of the labels' inputs is compared with the stored one: a match
 * drops just the instances above the static prefix, anything else clears the mesh and lays every
 * label again. UpdateError runs through the steps, and its raised flag decides whether the new
 * digest counts as valid.
 */
#include "presenter/frame/wire_comments.hpp"

#include "presenter/frame/digest.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

void redraw_wires(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                  const ModelContext& model_ctx, const ClipboardCache& clipboard, PackedWires* packed) {
    redraw_board_wire_comments(error, *bundle.comments, model_ctx, packed);
    update_tbo_wires(error, buffers, bundle, model_ctx, clipboard, packed);
}

// Covers what the labels are made from and skips the wires that get none, so editing an
// uncommented wire keeps the labels.
uint64_t wire_comments_digest(const ModelContext& model_ctx) {
    Digest digest;
    for (const Wire& wire : model_ctx.schematic.wires) {
        if (wire.comment.empty() || !has_segments(wire)) continue;
        digest.add(wire.comment);
        // The cast to 16 bits before widening keeps a negative x out of y's bits: -1 becomes
        // 0xFFFF, not a run of ones up to bit 63.
        digest.add(uint64_t{static_cast<uint16_t>(wire.path.start.x)} |
                   uint64_t{static_cast<uint16_t>(wire.path.start.y)} << 16);
        digest.add(wire.path.segments.size());
        for (const Segment& segment : wire.path.segments) {
            digest.add(uint64_t{segment.direction} | uint64_t{segment.length} << 8);
        }
    }
    return digest.value;
}

void redraw_board_wire_comments(UpdateError& error, LabelMesh& mesh, const ModelContext& model_ctx,
                                PackedWires* packed) {
    if (error.raised) return;
    if (packed != nullptr) {
        const uint64_t digest = wire_comments_digest(model_ctx);
        if (packed->comments_valid && packed->comments_digest == digest) {
            clear_non_static_instance(mesh);
            return;
        }
        // Leaving packed out makes this call take the full redraw below, so it cannot recurse
        // again.
        redraw_board_wire_comments(error, mesh, model_ctx);
        // After a failed redraw the digest must not match, or the next call would keep a half-laid
        // mesh.
        packed->comments_valid = !error.raised;
        packed->comments_digest = digest;
        return;
    }
    run_update_step(error, "redraw the wire comments", [&] {
        clear_all_instance(mesh);
        for (const Wire& wire : model_ctx.schematic.wires) {
            if (has_segments(wire)) redraw_wire_comment(mesh, wire.comment, wire.path);
        }
        // Must follow the loop: the count taken here is what a later digest match keeps.
        mark_static_instance_count(mesh);
    });
}

void redraw_wire_comment(LabelMesh& mesh, std::string_view comment, const Path& path) {
    if (comment.empty()) return;
    set_text(mesh, comment, get_wire_comment_transform(path), WIRE_COMMENT_PIVOT, LIGHT_LETTERS,
             get_instance_count(mesh));
}

Transform2D get_wire_comment_transform(const Path& path) {
    const auto [doubled_middle, direction] = midpoint(path);
    const Vector2 middle = vec2(doubled_middle) / 2.0f;
    // Directions four apart give the same turn: 1 gives 6 - 4 = 2, and 5 gives 14 % 8 - 4 = 2.
    // Direction 2 gives -4.
    const int rotation = ((2 * direction + 4) % 8) - 4;
    return initTransform2D(rotation, middle + Vector2{0.0f, -WIRE_COMMENT_LIFT},
                           {WIRE_COMMENT_SCALE, WIRE_COMMENT_SCALE});
}

}  // namespace korvella
