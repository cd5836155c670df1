// Wire comments: where a comment's label lies and how it turns, and redraw_wires, which lays the board's
// labels down as the label mesh's static prefix before it packs the wire buffers.
#include "presenter/frame/wire_comments.hpp"

#include <gtest/gtest.h>

#include "presenter/drawing/meshes/texture_buffer_mesh_fixture.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

using WireCommentsTest = UpdatePassTestBase;

// A path, given as its start and segments, with the place and turn its label should get.
struct TransformCase {
    const char* name;
    Point start;
    std::vector<Segment> segments;
    Vector2 translation;
    int8_t rotation;
};

// Halfway along the path, then 0.1 off y whatever the turn: up from (0, 4) by 2 has its middle at
// (0, 3), so the label is at 2.9. Opposite directions share a turn, so text never runs the other
// way round: 1 and 5 both give 2, and 2 and 6 both give -4.
const TransformCase TRANSFORM_CASES[] = {
    {"even length", {0, 0}, {{0, 4}}, {2.0f, -0.1f}, 0},
    {"odd length: a half-cell middle", {0, 0}, {{0, 3}}, {1.5f, -0.1f}, 0},
    {"down", {0, 0}, {{2, 2}}, {0.0f, 0.9f}, -4},
    {"up: the same line, the same turn", {0, 4}, {{6, 2}}, {0.0f, 2.9f}, -4},
    {"a corner middle belongs to the segment ending there", {0, 0}, {{0, 2}, {2, 2}}, {2.0f, -0.1f}, 0},
    {"up-left diagonal", {4, 4}, {{5, 4}}, {2.0f, 1.9f}, 2},
    {"down-right diagonal", {0, 0}, {{1, 2}}, {1.0f, 0.9f}, 2},
    {"down-left diagonal", {0, 0}, {{3, 2}}, {-1.0f, 0.9f}, -2},
};

TEST_F(WireCommentsTest, TheLabelLiesAtThePathsMiddleLiftedATenthAndTurnsWithItsLine) {
    for (const TransformCase& c : TRANSFORM_CASES) {
        SCOPED_TRACE(c.name);
        Transform2D t = get_wire_comment_transform(new_path(c.start, c.segments));
        // Compares with a small tolerance, since taking 0.1f off a middle can differ from the
        // literal in the last bit.
        EXPECT_FLOAT_EQ(t.translation.x, c.translation.x);
        EXPECT_FLOAT_EQ(t.translation.y, c.translation.y);
        EXPECT_EQ(t.rotation, c.rotation);
        EXPECT_EQ(t.scale, (Vector2{1.1f, 1.1f}));
    }
}

TEST_F(WireCommentsTest, RedrawWiresLaysTheBoardsLabelsDownAsTheStaticPrefixThenPacksTheBuffers) {
    ModelContext model;
    Wire named = wire_along({0, 0}, {{0, 4}});
    named.comment = "clk";
    Wire silent = wire_along({0, 2}, {{0, 4}});
    Wire dead;
    // This wire has a comment but no segments, so its four letters must not appear in the counts
    // below.
    dead.comment = "gone";
    dead.path = empty_path({1, 1});
    Wire second = wire_along({0, 4}, {{2, 4}});
    second.comment = "a b";
    model.schematic.wires = {named, silent, dead, second};
    // Five glyphs left from before. If redraw_wires did not clear the mesh first, the count would
    // be 10 and not 5.
    set_text(comments, "stale", {}, {0.5f, 0.5f}, 0, 0);

    redraw_wires(error, buffers, bundle, model, {});
    // "clk" and "ab": blanks lay out no glyph.
    EXPECT_EQ(comments.instance_count, 5u);
    // All five belong to the prefix, so a later clear of the non-static labels keeps them.
    EXPECT_EQ(comments.static_instance_count, 5u);
    EXPECT_EQ(shape(segments).count, 3u);
    // Three wires with segments, two heads each: the silent wire is packed like the named ones,
    // and the dead one is left out.
    EXPECT_EQ(tbo_bytes(tbos.wire_heads).size(), 3 * 2 * WIRE_HEAD_RECORD_BYTES);

    // The clipboard pass's labels above the prefix go with clear_non_static_instance.
    redraw_wire_comment(comments, "tmp", new_path({0, 0}, {{0, 2}}));
    // The three glyphs of "tmp" come on top of the prefix without becoming part of it.
    EXPECT_EQ(comments.instance_count, 8u);
    clear_non_static_instance(comments);
    EXPECT_EQ(comments.instance_count, 5u);
}

TEST_F(WireCommentsTest, AGlyphOfAWireCommentCarriesTheCommentTransform) {
    // A second label mesh given the same glyph by hand. Each mesh holds just that one, so the
    // buffers can be compared whole, transform included.
    LabelMesh direct = *label_mesh::create(13, false, 1);
    Path path = new_path({0, 0}, {{2, 4}});
    set_text(direct, "x", get_wire_comment_transform(path), {0.5f, 0.5f}, 0, 0);
    redraw_wire_comment(comments, "x", path);
    EXPECT_EQ(fake_buffer_bytes(comments.vbo_static), fake_buffer_bytes(direct.vbo_static));
}

}  // namespace
}  // namespace korvella
