/*
 * Checks the byte records of static values and of the plates behind them, two meshes that are
 * filled in parallel but grow and clear independently. A value record takes 7 bytes, a 5-byte
 * placement and a 2-byte code; a plate record takes 11, with a 4-byte colour between the two. Each
 * test writes by instance index and reads back at index times record size.
 */
#include <gtest/gtest.h>

#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/static_value_bg_mesh.hpp"
#include "presenter/drawing/meshes/static_value_mesh.hpp"

namespace korvella {
namespace {

struct StaticValueMeshesTest : MeshTypeTest {
    StaticValueMesh values = *static_value_mesh::create(false, 1);
    StaticValueBgMesh plates = *static_value_bg_mesh::create(false, 1);

    // Three instances in a mesh created for one force a growth to 1 + max(1, 3) = 4 before any
    // test body runs.
    StaticValueMeshesTest() {
        increment_instance_count(values, 3);
        increment_instance_count(plates, 3);
    }
};

struct ValueCodeCase {
    int64_t number;
    bool flag;
    std::vector<uint8_t> bytes;
};

TEST_F(StaticValueMeshesTest, TheValueCodeIsTheNumberTimesTwoWithTheFlagCutTo16Bits) {
    // The code is stored low byte first: 8 flagged gives 17, or 0x11. 32768 doubles to 65536 and
    // wraps to 0, and -1 gives -2, or 0xFFFE.
    const ValueCodeCase cases[] = {
        {8, false, {0x10, 0x00}},  {8, true, {0x11, 0x00}},  {32768, false, {0x00, 0x00}},
        {32767, true, {0xFF, 0xFF}}, {64, false, {0x80, 0x00}}, {-1, false, {0xFE, 0xFF}},
    };
    for (const ValueCodeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + (c.flag ? " flagged" : ""));
        set_value(values, c.number, c.flag, 1);
        set_value(plates, c.number, c.flag, 1);
        EXPECT_EQ(bytes_of(values.vbo_static, 7 + 5, 2), c.bytes);
        EXPECT_EQ(bytes_of(plates.vbo_static, 11 + 9, 2), c.bytes);
    }
}

TEST_F(StaticValueMeshesTest, PlacementAndColourLandInTheirInstancesRecord) {
    PackedTransform2DNoScale transform = toPackedTransform2DNoScale(initTransform2D(4, {3.0f, 4.0f}));
    set_transform2d(values, transform, 2);
    set_transform2d(plates, transform, 2);
    set_color(plates, PackedColor{26, 82, 130, 255}, 2);
    // Coordinates are half floats, low byte first: 3.0 is 0x4200 and 4.0 is 0x4400, then the
    // rotation byte 4.
    const std::vector<uint8_t> placement = {0x00, 0x42, 0x00, 0x44, 4};
    EXPECT_EQ(bytes_of(values.vbo_static, 14, 5), placement);
    EXPECT_EQ(bytes_of(plates.vbo_static, 22, 5), placement);
    EXPECT_EQ(bytes_of(plates.vbo_static, 27, 4), (std::vector<uint8_t>{26, 82, 130, 255}));
    EXPECT_EQ(bytes_of(plates.vbo_static, 0, 22), std::vector<uint8_t>(22, 0));  // the other records
}

TEST_F(StaticValueMeshesTest, GrowthKeepsTheRecordsAndClearingOneLeavesTheOther) {
    // Index 2 is the last record in use, so a copy that stopped short during growth would lose
    // these bytes.
    set_value(values, 16, false, 2);
    set_color(plates, PackedColor{0, 0, 0, 86}, 2);
    std::vector<uint8_t> value_bytes = fake_buffer_bytes(values.vbo_static);
    std::vector<uint8_t> plate_bytes = fake_buffer_bytes(plates.vbo_static);
    increment_instance_count(values, 5);
    increment_instance_count(plates, 5);
    EXPECT_EQ(values.mesh.max_instance_count, 9u);  // 4 + max(4, 5)
    EXPECT_EQ(bytes_of(values.vbo_static, 0, 21), std::vector<uint8_t>(value_bytes.begin(), value_bytes.begin() + 21));
    EXPECT_EQ(bytes_of(plates.vbo_static, 0, 33), std::vector<uint8_t>(plate_bytes.begin(), plate_bytes.begin() + 33));

    clear_all_instance(values);
    EXPECT_EQ(get_instance_count(values), 0u);
    EXPECT_EQ(get_instance_count(plates), 8u);
    EXPECT_EQ(fake_mesh(plates.mesh.id)->instance_count, 8u);
}

}  // namespace
}  // namespace korvella
