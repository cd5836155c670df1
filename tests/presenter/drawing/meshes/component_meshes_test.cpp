// The component plane's meshes over the fake engine: where the sprite, on/off and custom-component meshes
// write each instance value, the sprite's corners, the custom designs across growth, the pin records and the
// screen's setting words and pixel regions.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "presenter/drawing/meshes/component_custom_mesh.hpp"
#include "presenter/drawing/meshes/component_mesh.hpp"
#include "presenter/drawing/meshes/component_on_off_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/pin_mesh.hpp"
#include "presenter/drawing/meshes/screen_mesh.hpp"

namespace korvella {
namespace {

// The bytes of the values as consecutive 16-bit floats, two per value, which is how the meshes
// store positions and corners.
std::vector<uint8_t> halves(std::initializer_list<float> values) {
    std::vector<uint8_t> bytes;
    for (float v : values) {
        std::array<uint8_t, 2> half = to_bytes(toFloat16(v));
        bytes.insert(bytes.end(), half.begin(), half.end());
    }
    return bytes;
}

// Appends single bytes such as a rotation or a colour to packed floats. The first argument is
// taken by value, so the caller's vector is not changed.
std::vector<uint8_t> joined(std::vector<uint8_t> first, std::initializer_list<uint8_t> rest) {
    first.insert(first.end(), rest);
    return first;
}

// Counts up from the first value and wraps after 255, so neighbouring bytes differ and a write
// that lands a few bytes off is noticed. Shifts by a multiple of 256 would look the same.
std::vector<uint8_t> counting_bytes(size_t count, uint8_t first) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The com_not_bit picture is twice as wide as high, so a swap of width and height shows in the
// corner test. The simulation state buffer has to exist before a pin mesh is made, which attaches
// it.
struct ComponentMeshesTest : MeshTypeTest {
    ComponentMeshesTest() {
        add_fake_picture("component_sprites/com_not_bit.png", 40, 20);
        add_fake_picture("component_sprites/com_on.png", 40, 40);
        add_fake_picture("component_sprites/com_off.png", 40, 40);
        add_fake_picture("component_addon/console_font.png", 256, 320);
        tbo_create("u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw);
    }
};

TEST_F(ComponentMeshesTest, TheSpriteIsCentredOnThePositionAtItsOwnSize) {
    // At 40 by 20 pixels the sprite covers 2 by 1 board units, or 20 pixels a unit, and its
    // corners lie half of that to each side of the centre.
    std::optional<ComponentMesh> mesh = component_mesh::create(9, com_not_bit, false, 1);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(calls_named("texture_2d_create").front(),
              "texture_2d_create(" + get_asset_path("component_sprites/com_not_bit.png") + ", 9729, 9729, 33069, 33069)");
    // After the shared-colour byte: (-1, -0.5), (1, -0.5), (-1, 0.5), (1, 0.5) in board units.
    EXPECT_EQ(bytes_of(mesh->vbo_static, 1, 16), halves({-1.0f, -0.5f, 1.0f, -0.5f, -1.0f, 0.5f, 1.0f, 0.5f}));
    // One instance of 7 bytes, plus 17 shared bytes in front: the colour byte and four corners of
    // two 16-bit floats.
    EXPECT_EQ(fake_buffer_bytes(mesh->vbo_static).size(), 7u + 17u);
}

// Instance records start at byte 17. A kind's record has 7 bytes (position 4, rotation, group,
// colour override), so instance 3 begins at 17 + 3 * 7 = 38. The on/off record has no group and
// takes 6, so its instance 3 begins at 17 + 3 * 6 = 35.
TEST_F(ComponentMeshesTest, EachInstanceValueLandsAtItsBytes) {
    ComponentMesh kinds = component_mesh::create(9, com_not_bit, false, 4).value();
    ComponentOnOffMesh on = component_on_off_mesh::create(9, true, false, 4).value();
    const PackedVector2 position = toPackedVector2({3.0f, -2.0f});
    const std::vector<uint8_t> position_bytes = raw_bytes(position);

    set_translation(kinds, position, 3);
    set_rotation(kinds, 12, 3);
    set_component_group(kinds, 2, 3);
    set_color_override(kinds, 4, 3);
    set_color_shared(kinds, 1);
    EXPECT_EQ(bytes_of(kinds.vbo_static, 38, 4), position_bytes);
    EXPECT_EQ(bytes_of(kinds.vbo_static, 42, 3), (std::vector<uint8_t>{12, 2, 4}));
    EXPECT_EQ(bytes_of(kinds.vbo_static, 0, 1), std::vector<uint8_t>{1});
    // The whole record in one write gives the same bytes, and changes nothing beside them.
    const std::vector<uint8_t> written = fake_buffer_bytes(kinds.vbo_static);
    // Instance 2 gets the same values so that its 7 bytes at 31 can be compared with those of
    // instance 3 at 38. The shared bytes and instances 0 and 1, which fill bytes 0 to 30, must
    // stay as they were.
    set_instance(kinds, {position, 12, 2, 4}, 2);
    set_instance(kinds, {position, 12, 2, 4}, 3);
    EXPECT_EQ(bytes_of(kinds.vbo_static, 31, 7), bytes_of(kinds.vbo_static, 38, 7));
    EXPECT_EQ(bytes_of(kinds.vbo_static, 38, 7), std::vector<uint8_t>(written.begin() + 38, written.begin() + 45));
    EXPECT_EQ(bytes_of(kinds.vbo_static, 0, 31), std::vector<uint8_t>(written.begin(), written.begin() + 31));

    set_translation(on, position, 3);
    set_rotation(on, 12, 3);
    set_color_override(on, 4, 3);
    EXPECT_EQ(bytes_of(on.vbo_static, 35, 4), position_bytes);
    EXPECT_EQ(bytes_of(on.vbo_static, 39, 2), (std::vector<uint8_t>{12, 4}));
    // The shared colour byte was set on the other mesh only, so here it is still 0.
    EXPECT_EQ(bytes_of(on.vbo_static, 0, 1), std::vector<uint8_t>{0});
    EXPECT_EQ(fake_buffer_bytes(on.vbo_static).size(), 4u * 6u + 17u);
}

TEST_F(ComponentMeshesTest, OnAndOffDrawTheirOwnSprites) {
    component_on_off_mesh::create(9, true, false, 1);
    component_on_off_mesh::create(9, false, false, 1);
    std::vector<std::string> loads = calls_named("texture_2d_create");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NE(loads[0].find("component_sprites/com_on.png"), std::string::npos);
    EXPECT_NE(loads[1].find("component_sprites/com_off.png"), std::string::npos);
}

TEST_F(ComponentMeshesTest, ACustomComponentKeepsItsDesignAcrossGrowth) {
    ComponentCustomMesh mesh = component_custom_mesh::create(9, false, 2).value();
    // One shared byte, then 6 per instance: a transform of 5 (two 16-bit floats and the rotation)
    // and the colour override.
    EXPECT_EQ(fake_buffer_bytes(mesh.vbo_static).size(), 2u * 6u + 1u);
    const std::vector<uint8_t> design = counting_bytes(CUSTOM_DESIGN_BYTES, 7);
    increment_instance_count(mesh, 2);
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(4, {5.0f, 6.0f})), 1);
    // Instance 2 would start at byte 13, just past the 13 bytes there are. The test writes it
    // again once the mesh has grown.
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(8, {1.0f, 2.0f})), 2);  // beyond the capacity
    set_color_override(mesh, 3, 1);
    set_design_values(mesh, std::span<const uint8_t, CUSTOM_DESIGN_BYTES>(design), 1);

    fake_platform().calls.clear();
    // The third instance exceeds the capacity of 2, so the mesh doubles to 4.
    increment_instance_count(mesh, 1);
    EXPECT_EQ(mesh.mesh.max_instance_count, 4u);
    // Room for 4 designs of 1,024 bytes, of which the first 2,048 bytes are carried over from the
    // 2 old ones.
    EXPECT_NE(calls_named("multi_mesh_2d_allocate_tbo").front().find("4096, 35044, 2048)"), std::string::npos);
    // The same for the instance buffer: 4 * 6 + 1 = 25 bytes in all, with the old 13 kept.
    EXPECT_NE(calls_named("multi_mesh_2d_allocate_vbo").front().find(", 25, 35044, "), std::string::npos);
    EXPECT_NE(calls_named("multi_mesh_2d_allocate_vbo").front().find(", 13)"), std::string::npos);

    // Instance 2 now fits: transform at 13 to 17, colour override at 18, design at 2,048 to 3,071.
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(8, {1.0f, 2.0f})), 2);
    set_color_override(mesh, 2, 2);
    set_design_values(mesh, std::span<const uint8_t, CUSTOM_DESIGN_BYTES>(design), 2);
    // Read after the growth, which allocates a new design buffer; an id taken earlier would not
    // name it.
    const uint32_t designs = static_cast<uint32_t>(mesh.tbo_static.buffer_id);
    EXPECT_EQ(bytes_of(mesh.vbo_static, 13, 5), joined(halves({1.0f, 2.0f}), {8}));
    EXPECT_EQ(bytes_of(mesh.vbo_static, 18, 1), std::vector<uint8_t>{2});
    EXPECT_EQ(bytes_of(designs, 2048, 1024), design);
    // Instance 1's values came through the growth.
    EXPECT_EQ(bytes_of(mesh.vbo_static, 7, 6), joined(halves({5.0f, 6.0f}), {4, 3}));
    EXPECT_EQ(bytes_of(designs, 1024, 1024), design);
}

// The engine's 0 for the design buffer fails the growth: the mesh keeps its engine mesh and capacity.
TEST_F(ComponentMeshesTest, ACustomGrowthWithoutItsDesignBufferChangesNothing) {
    ComponentCustomMesh mesh = component_custom_mesh::create(9, false, 1).value();
    increment_instance_count(mesh, 1);
    // A copy to compare with, since the mesh is changed in place when a growth succeeds.
    const ComponentCustomMesh before = mesh;
    refuse("multi_mesh_2d_allocate_tbo");
    EXPECT_EQ(logged([&] { increment_instance_count(mesh, 1); }), "Failed to allocate tbo static\n");
    // A growth may replace the engine mesh only once all its buffers exist. Until then the old one
    // stays in use, and the count stays at 1 so that no instance without room is drawn.
    EXPECT_EQ(mesh.mesh, before.mesh);
    EXPECT_EQ(mesh.instance_count, 1u);
    EXPECT_EQ(fake_mesh_engine().meshes.size(), 1u);  // the new engine mesh is gone again
}

TEST_F(ComponentMeshesTest, FortyPinsGrowTheMeshOnceAndArriveInOneWrite) {
    PinMesh mesh = pin_mesh::create(7, false, 1).value();
    // Each record has 13 bytes, so 40 pins make 520.
    const std::vector<uint8_t> records = counting_bytes(40 * PIN_RECORD_BYTES, 0);
    fake_platform().calls.clear();
    // The order matters: clearing first makes the new count replace the old one rather than add to
    // it, and the count must be raised before the write so that the records have room.
    clear_all_instance(mesh);
    increment_instance_count(mesh, static_cast<uint32_t>(records.size() / PIN_RECORD_BYTES));
    set_pin_data(mesh, records);

    // The 40 new pins are added to the capacity of 1, in one step rather than by repeated
    // doubling. The record buffer is then 41 * 13 = 533 bytes.
    EXPECT_EQ(mesh.mesh.max_instance_count, 41u);
    EXPECT_EQ(mesh.instance_count, 40u);
    const std::vector<std::string> tbos = calls_named("multi_mesh_2d_allocate_tbo");
    ASSERT_EQ(tbos.size(), 2u);
    EXPECT_NE(tbos[0].find(", 533, 35048, 0)"), std::string::npos);  // the records, none kept
    EXPECT_NE(tbos[1].find(", 0, 35040, 0)"), std::string::npos);    // u_sim_state, attached again
    // A single write from offset 0 carries all 520 bytes, not one write per pin.
    EXPECT_EQ(calls_named("multi_mesh_2d_set_buffer"),
              std::vector<std::string>{"multi_mesh_2d_set_buffer(" + std::to_string(mesh.tbo_dynamic.buffer_id) +
                                       ", 0, 520)"});
    EXPECT_EQ(bytes_of(static_cast<uint32_t>(mesh.tbo_dynamic.buffer_id), 0, 520), records);
    // The grown engine mesh is left out of far views like the first.
    EXPECT_EQ(fake_mesh_engine().meshes.at(mesh.mesh.id).min_view_scale, PIN_VIEW_SCALE);
}

// The engine culls pins by runs of CULL_RUN_QUADS: the box of each run's cells, grown by half a cell.
TEST_F(ComponentMeshesTest, PinRecordsHandTheBoxesOfTheirRunsToTheEngine) {
    PinMesh mesh = pin_mesh::create(7, false, 1).value();
    std::vector<uint8_t> records(130 * PIN_RECORD_BYTES);
    // Pins 0 to 127 run diagonally from cell (-5, 0) to (122, -127). The last two lie far off at
    // (123, 300) and (124, 300), so a box that mixed the two runs would be plainly too large.
    for (int16_t k = 0; k < 130; ++k) {
        const int16_t cell[2] = {static_cast<int16_t>(k - 5), static_cast<int16_t>(k < 128 ? -k : 300)};
        // The cell is two 16-bit integers at byte 6 of the record. With 13-byte records that
        // address is odd for every second pin, so the bytes are copied rather than written through
        // an integer pointer.
        std::memcpy(records.data() + static_cast<size_t>(k) * PIN_RECORD_BYTES + 6, cell, sizeof(cell));
    }
    increment_instance_count(mesh, 130);
    // Expected as minimum x and y, then maximum x and y for each run. The first covers x from -5
    // to 122 and y from -127 to 0, the second x from 123 to 124 at y 300, each widened by 0.5.
    set_pin_data(mesh, records);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->cull_boxes,
              (std::vector<float>{-5.5f, -127.5f, 122.5f, 0.5f, 122.5f, 299.5f, 124.5f, 300.5f}));

    // Records past the capacity are not written: nothing to cull by.
    records.resize(400 * PIN_RECORD_BYTES);
    // The old boxes must go as well: left in place, they would describe records that no longer
    // match the data handed over.
    set_pin_data(mesh, records);
    EXPECT_TRUE(fake_mesh(mesh.mesh.id)->cull_boxes.empty());
}

TEST_F(ComponentMeshesTest, APlaneWithoutPinsWritesNothingAndKeepsItsCapacity) {
    PinMesh mesh = pin_mesh::create(7, false, 1).value();
    clear_all_instance(mesh);
    // Adding no pins is valid and must not trigger a growth, nor may the empty span that follows.
    increment_instance_count(mesh, 0);
    set_pin_data(mesh, {});
    EXPECT_EQ(mesh.mesh.max_instance_count, 1u);
    EXPECT_EQ(fake_mesh(mesh.mesh.id)->instance_count, 0u);
}

// A screen's setting and the two 32-bit words it must be packed into; the name shows up in a
// failure's trace.
struct SettingCase {
    const char* name = "";
    ScreenSetting setting{};
    std::array<uint32_t, 2> words{};
};

// Word 0 holds the first field in bits 0 to 2, the third in bits 3 and 4, the flags in bits 6 and
// 7 and the fourth field from bit 8. Word 1 holds the second field in its low byte and the fifth
// from bit 8. The first case thus gives 1792 + 128 + 8 + 2 = 1930 and 66816 + 5 = 66821.
const SettingCase SETTING_CASES[] = {
    {"the worked example", {2, 5, 1, 7, 261, true, true}, {7 * 256 + 128 + 8 + 2, 261 * 256 + 5}},
    {"unlinked: bit 6 set, bit 7 clear", {0, 0, 0, 0, 0, true, false}, {64, 0}},
    {"big endian", {3, 0, 0, 0, 0, false, true}, {3, 0}},
    // Bits beyond each field's width stay out of its neighbours.
    {"wide values are masked", {0xFF, 0x1FF, 0xF, 0x1FFFFFF, 0x1FFFFFF, true, true},
     {7 | 3 << 3 | 128 | 0xFFFFFFu << 8, 0xFF | 0xFFFFFFu << 8}},
};

TEST_F(ComponentMeshesTest, ScreenSettingWordsPackEachFieldInItsBits) {
    ScreenMesh mesh = screen_mesh::create(10, false, 4).value();
    for (const SettingCase& c : SETTING_CASES) {
        SCOPED_TRACE(c.name);
        // Each screen has 8 bytes of setting, so instance 3 starts at byte 24. The count is never
        // raised here: the setter needs capacity, not a drawn instance.
        set_screen_setting(mesh, c.setting, 3);
        EXPECT_EQ(bytes_of(mesh.vbo_stream, 24, 8), raw_bytes(c.words));
    }
}

TEST_F(ComponentMeshesTest, ScreenPixelsGoToTheInstancesRegion) {
    ScreenMesh mesh = screen_mesh::create(10, false, 2).value();
    // The first stream buffer holds the 8-bit pixels and the second the 32-bit ones, each with one
    // region of fixed size per screen.
    const uint32_t pixel_8 = static_cast<uint32_t>(mesh.tbo_streams[0].buffer_id);
    const uint32_t pixel_32 = static_cast<uint32_t>(mesh.tbo_streams[1].buffer_id);
    EXPECT_EQ(fake_buffer_bytes(pixel_8).size(), 2u * SCREEN_PIXEL_8_BYTES);
    EXPECT_EQ(fake_buffer_bytes(pixel_32).size(), 2u * SCREEN_PIXEL_32_BYTES);

    // Mode 3 at resolution 0: 12 pixels of 4 bytes.
    const std::vector<uint8_t> picture = counting_bytes(48, 1);
    // Offset 0 in screen 1 is one whole region into the buffer: a write goes to instance * region
    // size + offset.
    set_32_bit_pixels(mesh, picture, 0, 1);
    EXPECT_EQ(bytes_of(pixel_32, SCREEN_PIXEL_32_BYTES, 48), picture);
    // A big-endian memory's 3,840 console bytes end at the region's end.
    const std::vector<uint8_t> console = counting_bytes(3840, 9);
    set_8_bit_pixels(mesh, console, SCREEN_PIXEL_8_BYTES - 3840, 0);
    EXPECT_EQ(bytes_of(pixel_8, SCREEN_PIXEL_8_BYTES - 3840, 3840), console);

    fake_platform().calls.clear();
    set_8_bit_pixels(mesh, {}, 0, 0);
    // One byte too many for the region. The write is dropped as a whole, not cut short, although
    // the buffer itself has room for it in screen 1's region.
    set_8_bit_pixels(mesh, console, SCREEN_PIXEL_8_BYTES - 3839, 0);  // would reach into the next screen
    EXPECT_TRUE(calls_named("multi_mesh_2d_set_buffer").empty());
}

TEST_F(ComponentMeshesTest, TheSecondScreenGrowsTheMeshAndKeepsTheFirst) {
    ScreenMesh mesh = screen_mesh::create(10, false, 1).value();
    increment_instance_count(mesh, 1);
    set_transform2d(mesh, toPackedTransform2DNoScale(initTransform2D(4, {2.0f, 3.0f})), 0);
    set_screen_setting(mesh, {1, 0, 0, 0, 0, true, true}, 0);
    const std::vector<uint8_t> picture = counting_bytes(16, 1);
    set_32_bit_pixels(mesh, picture, 0, 0);

    // All three kinds of data have to survive this growth, the stream buffers included, because
    // the first screen's setting and pixels are not written again afterwards.
    increment_instance_count(mesh, 1);
    EXPECT_EQ(mesh.mesh.max_instance_count, 2u);
    EXPECT_EQ(bytes_of(mesh.vbo_static, 1, 5), joined(halves({2.0f, 3.0f}), {4}));
    // The first field's 1 and bit 7, set when both flags are true.
    EXPECT_EQ(bytes_of(mesh.vbo_stream, 0, 8), raw_bytes(std::array<uint32_t, 2>{1 | 128, 0}));
    EXPECT_EQ(bytes_of(static_cast<uint32_t>(mesh.tbo_streams[1].buffer_id), 0, 16), picture);
}

TEST_F(ComponentMeshesTest, AScreenPlaneStopsGrowingAtTheGpusLimit) {
    // Lowers the fake GPU's limit to what two screens need.
    fake_platform().max_tbo_texels = 2 * SCREEN_PIXEL_32_BYTES;
    ScreenMesh mesh = screen_mesh::create(10, false, 1).value();
    // Growth from 1 by 2 would ask for 3, but the limit cuts it to 2, which is still enough for
    // both screens.
    increment_instance_count(mesh, 2);  // grows to the limit of 2
    EXPECT_EQ(mesh.mesh.max_instance_count, 2u);
    EXPECT_EQ(mesh.instance_count, 2u);
    const uint32_t engine_mesh = mesh.mesh.id;
    // Doubling the capacity of 2 gives the 4 in the message, though only one more screen was
    // wanted. The growth is refused with one line, and the mesh goes on with its two screens.
    EXPECT_EQ(logged([&] { increment_instance_count(mesh, 1); }),
              "Failed to grow the screen mesh to 4 screens: the GPU's texture buffers hold 2\n");
    EXPECT_EQ(mesh.mesh.id, engine_mesh);
    EXPECT_EQ(mesh.instance_count, 2u);
}

TEST_F(ComponentMeshesTest, OrphaningAndClearingTouchTheThreeStreamBuffers) {
    ScreenMesh mesh = screen_mesh::create(10, false, 1).value();
    fake_platform().calls.clear();
    // Orphaning covers both pixel buffers and the settings, while clearing touches the pixels
    // only. The settings therefore have to be written anew after an orphaning, as nothing here
    // fills them.
    orphan_vbo_streams(mesh);
    clear_pixels(mesh);
    const std::string p8 = std::to_string(mesh.tbo_streams[0].buffer_id);
    const std::string p32 = std::to_string(mesh.tbo_streams[1].buffer_id);
    EXPECT_EQ(calls_from("multi_mesh_2d"),
              (std::vector<std::string>{"multi_mesh_2d_orphan_buffer(" + p8 + ", 35040)",
                                        "multi_mesh_2d_orphan_buffer(" + p32 + ", 35040)",
                                        "multi_mesh_2d_orphan_buffer(" + std::to_string(mesh.vbo_stream) + ", 35040)",
                                        "multi_mesh_2d_clear_buffer(" + p8 + ")",
                                        "multi_mesh_2d_clear_buffer(" + p32 + ")"}));
}

}  // namespace
}  // namespace korvella
