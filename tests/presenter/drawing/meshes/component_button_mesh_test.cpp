/*
 * Checks how the button mesh stores its instances: 9 bytes of packed transform each in the static
 * buffer and one code byte each in the stream buffer. The tests write through the mesh's setters,
 * then read raw bytes and counts back from the fake engine. The mesh starts with capacity 1, so
 * raising the count is what makes room for the writes.
 */
#include "presenter/drawing/meshes/component_button_mesh.hpp"

#include <gtest/gtest.h>

#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

struct ComponentButtonMeshTest : MeshTypeTest {
    ComponentButtonMesh buttons = *component_button_mesh::create(false, 1);
};

struct CodeCase {
    uint8_t cell;
    uint8_t look;
    uint8_t code;
};

TEST_F(ComponentButtonMeshTest, TheCodeIsTheCellAboveTheLookMaskedToFourBits) {
    increment_instance_count(buttons, 4);
    // The last case has a look wider than four bits: 0x13 keeps only its low 3, so cell 2 gives
    // 0x23 and the cell's half stays intact.
    const CodeCase cases[] = {{9, 3, 0x93}, {3, 0, 0x30}, {11, 2, 0xB2}, {2, 0x13, 0x23}};
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " " + std::to_string(c.look));
        EXPECT_EQ(button_code(c.cell, c.look), c.code);
        set_color(buttons, c.cell, c.look, 3);
        EXPECT_EQ(bytes_of(buttons.vbo_stream, 0, 4), (std::vector<uint8_t>{0, 0, 0, c.code}));
    }
}

TEST_F(ComponentButtonMeshTest, ShortCircuitMarksFollowTheStaticPrefixForOneFrame) {
    increment_instance_count(buttons, 20);
    // Fixes the 20 instances as the prefix that each frame's clearing goes back to. A full clear
    // drops the prefix too, which the last lines check.
    mark_static_instance_count(buttons);
    clear_non_static_instance(buttons);
    add_short_circuit_mark(buttons, {{1.0f, 2.0f}, {4.0f, 3.0f}});
    add_short_circuit_mark(buttons, {{-2.0f, -2.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(get_instance_count(buttons), 22u);
    EXPECT_EQ(fake_mesh(buttons.mesh.id)->instance_count, 22u);
    // Centre (2.5, 2.5), size (3, 1), no rotation; cell 3, look 0.
    EXPECT_EQ(bytes_of(buttons.vbo_static, 20 * 9, 9),
              (std::vector<uint8_t>{0x00, 0x41, 0x00, 0x41, 0x00, 0x42, 0x00, 0x3C, 0}));
    EXPECT_EQ(bytes_of(buttons.vbo_stream, 20, 2), (std::vector<uint8_t>{0x30, 0x30}));

    clear_non_static_instance(buttons);  // the next frame, without short circuits
    EXPECT_EQ(get_instance_count(buttons), 20u);
    EXPECT_EQ(fake_mesh(buttons.mesh.id)->instance_count, 20u);
    clear_all_instance(buttons);
    clear_non_static_instance(buttons);
    EXPECT_EQ(get_instance_count(buttons), 0u);
}

TEST_F(ComponentButtonMeshTest, GrowthKeepsPlacementsAndCodes) {
    increment_instance_count(buttons, 2);
    PackedTransform2D transform = toPackedTransform2D(initTransform2D(4, {3.0f, 4.0f}, {2.0f, 1.0f}));
    set_transform2d(buttons, transform, 1);
    set_color(buttons, bc_buffer_edit_base, 3, 1);
    increment_instance_count(buttons, 2);
    // Six fits a growth by the larger of the capacity and the instances asked for: 1 + 2 = 3, then
    // 3 + 3 = 6.
    EXPECT_EQ(buttons.mesh.max_instance_count, 6u);
    EXPECT_EQ(bytes_of(buttons.vbo_static, 9, 9), std::vector<uint8_t>(transform.bytes.begin(), transform.bytes.end()));
    EXPECT_EQ(bytes_of(buttons.vbo_stream, 1, 1), (std::vector<uint8_t>{0x23}));
}

}  // namespace
}  // namespace korvella
