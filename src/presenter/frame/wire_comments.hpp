// wire_comments: the comments players attach to wires, each drawn as a label lying along its wire at the
// path's middle, turned with the line the middle lies on; and `redraw_wires`, the one redraw of the board's
// wires: its comment labels (the label mesh's static prefix, above which the clipboard pass adds the
// preview's) and then the wire buffers and mesh counts. Main thread only.
#pragma once

#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/path.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/frame/wire_buffers.hpp"
#include "presenter/state/clipboard.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

inline constexpr float WIRE_COMMENT_SCALE = 1.1f;
inline constexpr float WIRE_COMMENT_LIFT = 0.1f;  // grid units above the wire
inline constexpr Vector2 WIRE_COMMENT_PIVOT{0.5f, 0.5f};

// Comment labels of the board's wires, then update_tbo_wires with the clipboard record (and `packed`).
void redraw_wires(UpdateError& error, const TextureBufferGroup& buffers, WireBundle& bundle,
                  const ModelContext& model_ctx, const ClipboardCache& clipboard, PackedWires* packed = nullptr);
// The first step of redraw_wires alone: the board's labels as the label mesh's static prefix. With `packed`,
// labels of the comments and paths they were last laid from stay, and only what lies above them goes.
void redraw_board_wire_comments(UpdateError& error, LabelMesh& mesh, const ModelContext& model_ctx,
                                PackedWires* packed = nullptr);
// Every comment of a wire with segments, with its path.
uint64_t wire_comments_digest(const ModelContext& model_ctx);
// Appends the comment's glyphs after the mesh's instances; an empty comment adds none.
void redraw_wire_comment(LabelMesh& mesh, std::string_view comment, const Path& path);
// The path must have segments. Opposite directions of one line turn the label alike.
Transform2D get_wire_comment_transform(const Path& path);

}  // namespace korvella
