/*
 * Checks draw_port_marks, which writes one mark per port from a start index and may add a program
 * mark beside the first loading port. It returns the index after the last mark written, so calls
 * can be chained, and it grows the mesh when the marks do not fit. Position, colour and breakpoint
 * sit in the static buffer and the enabled flag in the stream buffer, so growth must carry both
 * over.
 */
#include "presenter/drawing/meshes/byte_port_color_mesh.hpp"

#include <gtest/gtest.h>

#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

struct BytePortColorMeshTest : MeshTypeTest {
    // Made with room for one mark, so the growth sums below start from 1.
    BytePortColorMesh marks = *byte_port_color_mesh::create(false, 1);

    std::vector<uint8_t> mark(uint32_t index) const { return bytes_of(marks.vbo_static, 6 * index, 6); }
    std::vector<uint8_t> enabled() const { return fake_buffer_bytes(marks.vbo_stream); }
};

std::vector<uint8_t> mark_bytes(Vector2 translation, uint8_t color, uint8_t breakpoint) {
    PackedVector2 packed = toPackedVector2(translation);
    return {packed.bytes[0], packed.bytes[1], packed.bytes[2], packed.bytes[3], color, breakpoint};
}

TEST_F(BytePortColorMeshTest, ThreePortsGrowTheMeshToFourAndTheProgramMarkTakesTheLast) {
    // Each entry gives position, quarter turns, colour and whether the port loads.
    const PortMarkSource ports[] = {
        {{20.0f, 4.0f}, 0, 0, false},
        {{20.0f, 8.0f}, 1, 1, true},
        {{20.0f, 12.0f}, 0, 2, true},
    };
    EXPECT_EQ(draw_port_marks(marks, 0, ports, true), 4u);
    EXPECT_EQ(marks.mesh.max_instance_count, 4u);  // 1 + max(1, 3), then room for the program mark
    EXPECT_EQ(get_instance_count(marks), 4u);
    // An unturned port shifts its mark by (-12.6, -1.02); a quarter turn maps (x, y) to (-y, x),
    // which gives (1.02, -12.6) for the next port.
    EXPECT_EQ(mark(0), mark_bytes({20.0f - 12.6f, 4.0f - 1.02f}, 0, 0));
    EXPECT_EQ(mark(1), mark_bytes({20.0f + 1.02f, 8.0f - 12.6f}, 1, 0));  // a quarter turn
    EXPECT_EQ(mark(2), mark_bytes({20.0f - 12.6f, 12.0f - 1.02f}, 2, 0));
    // Beside the first loading port: colour -1, breakpoint 1, enabled 1.
    EXPECT_EQ(mark(3), mark_bytes({20.0f + 1.0f, 8.0f - 11.5f}, 255, 1));
    EXPECT_EQ(enabled(), (std::vector<uint8_t>{0, 0, 0, 1}));
}

TEST_F(BytePortColorMeshTest, NoProgramMarkWithoutAssembledCodeOrALoadingPortAndNoGrowthWithoutPorts) {
    const PortMarkSource loading[] = {{{0.0f, 0.0f}, 0, 0, true}};
    const PortMarkSource storing[] = {{{0.0f, 0.0f}, 0, 0, false}};
    EXPECT_EQ(draw_port_marks(marks, 0, loading, false), 1u);
    EXPECT_EQ(draw_port_marks(marks, 1, storing, true), 2u);
    EXPECT_EQ(get_instance_count(marks), 2u);
    // An empty list returns the start index itself.
    EXPECT_EQ(draw_port_marks(marks, 2, {}, true), 2u);
    EXPECT_EQ(get_instance_count(marks), 2u);
    EXPECT_EQ(marks.mesh.max_instance_count, 2u);
}

TEST_F(BytePortColorMeshTest, ARedrawInPlaceKeepsTheCountAndTheStreamBytesFollowTheirMarksThroughGrowth) {
    const PortMarkSource ports[] = {{{1.0f, 1.0f}, 0, 0, false}, {{2.0f, 2.0f}, 0, 1, false}};
    draw_port_marks(marks, 0, ports, false);
    set_enabled(marks, true, 1);
    const PortMarkSource moved[] = {{{5.0f, 5.0f}, 2, 0, false}, {{6.0f, 6.0f}, 0, 1, false}};
    EXPECT_EQ(draw_port_marks(marks, 0, moved, false), 2u);
    EXPECT_EQ(get_instance_count(marks), 2u);
    EXPECT_EQ(mark(0), mark_bytes({5.0f + 12.6f, 5.0f + 1.02f}, 0, 0));  // half a turn
    // Set again after the redraw, so the check on growth does not depend on what a redraw does to
    // the flag.
    set_enabled(marks, true, 1);
    // The first draw grew the mesh to 1 + max(1, 2) = 3. Four marks do not fit, so it becomes 3 +
    // max(3, 2) = 6.
    increment_instance_count(marks, 2);
    EXPECT_EQ(marks.mesh.max_instance_count, 6u);
    EXPECT_EQ(mark(1), mark_bytes({6.0f - 12.6f, 6.0f - 1.02f}, 1, 0));
    EXPECT_EQ(bytes_of(marks.vbo_stream, 0, 2), (std::vector<uint8_t>{0, 1}));
}

TEST_F(BytePortColorMeshTest, OnlyTheLowByteOfAColourIsStored) {
    increment_instance_count(marks, 1);
    // 300 is 0x12C, whose low byte 0x2C is 44.
    const std::pair<int64_t, uint8_t> colors[] = {{-1, 255}, {300, 44}, {-128, 128}, {127, 127}};
    for (auto [color, stored] : colors) {
        SCOPED_TRACE(color);
        set_color(marks, color, 0);
        EXPECT_EQ(bytes_of(marks.vbo_static, 4, 1), (std::vector<uint8_t>{stored}));
    }
}

}  // namespace
}  // namespace korvella
