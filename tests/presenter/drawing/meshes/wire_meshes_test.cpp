// The wire meshes (segments, heads, head backgrounds) and the wire drones against the fake engine: creation,
// counting and growth as the wire update pass drives them, and the failure lines.
#include <gtest/gtest.h>

#include "model/core/errors.hpp"
#include "presenter/drawing/meshes/texture_buffer_mesh_fixture.hpp"
#include "presenter/drawing/meshes/texture_buffer_packing.hpp"
#include "presenter/drawing/meshes/wire_drone_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_bg_mesh.hpp"
#include "presenter/drawing/meshes/wire_head_mesh.hpp"
#include "presenter/drawing/meshes/wire_segment_mesh.hpp"

namespace korvella {
namespace {

// Segments and drones are counted per wire segment, heads and their backgrounds per wire.
// create_wire_meshes fills the members by position, so their order here must match the order of
// its braces.
struct WireMeshes {
    WireSegmentMesh segments{};
    WireHeadMesh heads{};
    WireHeadBgMesh head_backgrounds{};
    WireDroneMesh drones{};
};

// The makers' results are dereferenced unchecked, so this serves only tests in which creation
// succeeds. A test that wants the engine to refuse a step must call refuse after this, as the
// failed growth test does.
WireMeshes create_wire_meshes() {
    return {*wire_segment_mesh::create(false, 1), *wire_head_mesh::create(false, 1),
            *wire_head_bg_mesh::create(false, 1), *wire_drone_mesh::create(false, 1)};
}

// What the wire update pass does with the meshes once it has uploaded the buffers.
void count_wires(WireMeshes& meshes, uint32_t wires, uint32_t segments) {
    // The increments below add to the present count, so the clearing has to come first. Without it
    // a rebuild from 3 to 4 segments would ask for 7.
    clear_all_instance(meshes.segments);
    clear_all_instance(meshes.heads);
    clear_all_instance(meshes.head_backgrounds);
    clear_all_instance(meshes.drones);
    // Heads and backgrounds are given the number of wires, not of instances: with two instances
    // per item, one wire raises their counts by 2. Drones take the segment number, one instance
    // for one segment.
    increment_instance_count(meshes.heads, wires);
    increment_instance_count(meshes.head_backgrounds, wires);
    increment_instance_count(meshes.segments, segments);
    increment_instance_count(meshes.drones, segments);
}

using WireMeshTest = TextureBufferMeshTest;

struct CreationCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. They
    // turn the makers' differing result types into a bool, so that one table can hold all four
    // meshes.
    bool (*create)();
    std::vector<std::string> calls;  // from the first lookup of a named buffer on
};

// Shaders take handle 109; the named buffers are 100 (u_sim_state) to 108, in start-up order. The small marks
// (heads, their backings, drones) are left out of far views; the segments never. Segments draw one triangle
// each (mode 4, three vertices), which their shaders make cover the segment's quad.
const CreationCase CREATION_CASES[] = {
    {"segments",
     [] { return wire_segment_mesh::create(false, 1).has_value(); },
     {"tbo_find(u_wire_segments)", "tbo_find(u_wire_short_circuits)", "tbo_find(u_sim_state)",
      "multi_mesh_2d_create(3, 109, 0)", "multi_mesh_2d_set_primitive_mode(1, 4, 3)",
      "multi_mesh_2d_allocate_tbo(1, 102, 0, 35048, 0)", "multi_mesh_2d_allocate_tbo(1, 104, 0, 35040, 0)",
      "multi_mesh_2d_allocate_tbo(1, 100, 0, 35040, 0)"}},
    {"heads",
     [] { return wire_head_mesh::create(false, 1).has_value(); },
     {"tbo_find(u_wire_heads)", "tbo_find(u_wire_segments)", "tbo_find(u_wire_short_circuits)", "tbo_find(u_sim_state)",
      "multi_mesh_2d_create(8, 109, 0)", "multi_mesh_2d_set_min_view_scale(1, 0.01)",
      "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_tbo(1, 101, 0, 35044, 0)",
      "multi_mesh_2d_allocate_tbo(1, 102, 0, 35048, 0)", "multi_mesh_2d_allocate_tbo(1, 104, 0, 35040, 0)",
      "multi_mesh_2d_allocate_tbo(1, 100, 0, 35040, 0)"}},
    {"head backgrounds",
     [] { return wire_head_bg_mesh::create(false, 1).has_value(); },
     {"tbo_find(u_wire_heads)", "multi_mesh_2d_create(5, 109, 0)", "multi_mesh_2d_set_min_view_scale(1, 0.01)",
      "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_tbo(1, 101, 0, 35044, 0)"}},
    // The textures load before the lookups (110 and 111), and are bound before the primitive.
    {"drones",
     [] { return wire_drone_mesh::create(false, 1).has_value(); },
     {"tbo_find(u_wire_flows)", "tbo_find(u_wire_segments)", "tbo_find(u_wire_short_circuits)", "tbo_find(u_sim_state)",
      "multi_mesh_2d_create(4, 109, 0)", "multi_mesh_2d_set_min_view_scale(1, 0.01)",
      "multi_mesh_2d_bind_texture(1, 110, u_texture_0)", "multi_mesh_2d_bind_texture(1, 111, u_texture_1)",
      "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_tbo(1, 103, 0, 35044, 0)",
      "multi_mesh_2d_allocate_tbo(1, 102, 0, 35048, 0)", "multi_mesh_2d_allocate_tbo(1, 104, 0, 35040, 0)",
      "multi_mesh_2d_allocate_tbo(1, 100, 0, 35040, 0)"}},
};

// The expected lists are compared whole, so an extra, missing or reordered engine call fails the
// case. The named buffers of the fixture stay registered throughout; only what a maker itself
// creates is reset between cases.
TEST_F(WireMeshTest, CreationFindsTheNamedBuffersAndAttachesThemWithoutStorageInFieldOrder) {
    for (const CreationCase& c : CREATION_CASES) {
        SCOPED_TRACE(c.name);
        // A shader still in the cache would take no new handle, and the numbers behind it would
        // shift: the drones' textures are expected at 110 and 111 because their shader has just
        // taken 109.
        shader_cache().clear();
        // A new engine numbers its meshes from 1 again, which is why the expected calls of all
        // four cases speak of mesh 1.
        fake_mesh_engine() = {};
        fake_platform().calls.clear();
        fake_platform().next_handle = 109;
        // Pictures left in the store would not be loaded again and would keep the handles of an
        // earlier load.
        texture_store() = {};
        EXPECT_EQ(logged([&] { EXPECT_TRUE(c.create()); }), "");  // the summary is not written
        // Cutting the log at the first lookup leaves out the shader and texture loads, whose paths
        // depend on the asset folder.
        EXPECT_EQ(calls_from("tbo_find"), c.calls);
    }
}

TEST_F(WireMeshTest, RecordsKeepTheEnginesAttachmentsAndTheirFixedParts) {
    WireMeshes meshes = create_wire_meshes();
    EXPECT_EQ(meshes.segments.tbo_dynamic.id, tbos.wire_segments.id);
    EXPECT_GT(meshes.segments.tbo_dynamic.buffer_id, 0);  // the engine's answer replaces the -1 of the lookup
    EXPECT_EQ(meshes.segments.tbo_streams[0].name, "u_wire_short_circuits");
    EXPECT_EQ(meshes.segments.tbo_streams[0].usage, BufferUsage::StreamDraw);  // its own word, not the maker's
    EXPECT_EQ(meshes.drones.tbo_static.internal_format, InternalFormat::R_32_Ui);
    EXPECT_EQ(meshes.drones.tbo_static.usage, BufferUsage::StaticDraw);
    // With two instances per item, one wire gives a count of 2 in both meshes, as the growth tests
    // below expect.
    EXPECT_EQ(meshes.heads.instances_per_item, 2u);
    EXPECT_EQ(meshes.head_backgrounds.instances_per_item, 2u);
    EXPECT_EQ(meshes.drones.mesh.draw_layer, 4);
    // The comparison includes the handle, so it holds only if this second request is answered from
    // the store; a second load would bring a new handle.
    EXPECT_EQ(meshes.drones.textures[1],
              *create_texture("state_text.png", FILTER_NEAREST_LINEAR, WRAP_REPEAT_HORIZONTAL));
    // Taking the first load also fixes the order of the pictures: the drone picture comes before
    // state_text.png.
    EXPECT_EQ(calls_from("texture_2d_create").front(),
              "texture_2d_create(" + get_asset_path("wire/bit_drone.png") + ", 9729, 9729, 10497, 33069)");
}

// A Shape is the capacity, then the count. Three segments leave a mesh with room for 4, and the
// two heads of one wire leave one with room for 3.
TEST_F(WireMeshTest, OneWireOfThreeSegmentsGrowsFreshMeshesAndTheDronesCountLikeTheSegments) {
    WireMeshes meshes = create_wire_meshes();
    count_wires(meshes, 1, 3);
    EXPECT_EQ(shape(meshes.segments), (Shape{4, 3}));
    EXPECT_EQ(shape(meshes.drones), (Shape{4, 3}));
    EXPECT_EQ(shape(meshes.heads), (Shape{3, 2}));
    EXPECT_EQ(shape(meshes.head_backgrounds), (Shape{3, 2}));
    // Growth makes a new engine mesh and gives up the old one. More than 4 meshes here would mean
    // that a replaced mesh was left behind in the engine.
    EXPECT_EQ(fake_mesh_engine().meshes.size(), 4u);  // the grown ones replaced the first
}

// Clearing resets the count but not the capacity: the segment mesh keeps its room for 4 while the
// count goes from 3 to 0, 4 and 2. Growth starts only when a count exceeds the capacity, not when
// it equals it.
TEST_F(WireMeshTest, LaterRebuildsSetTheCountsAnewWithinTheCapacities) {
    WireMeshes meshes = create_wire_meshes();
    count_wires(meshes, 1, 3);
    // The first rebuild does grow the meshes. Its calls are dropped so that the check for zero
    // creations at the end covers the later rebuilds alone.
    fake_platform().calls.clear();
    count_wires(meshes, 0, 0);  // no wires
    EXPECT_EQ(shape(meshes.segments), (Shape{4, 0}));
    EXPECT_EQ(shape(meshes.heads), (Shape{3, 0}));
    count_wires(meshes, 1, 4);  // exactly the capacity
    EXPECT_EQ(shape(meshes.segments), (Shape{4, 4}));
    EXPECT_EQ(shape(meshes.drones), (Shape{4, 4}));
    count_wires(meshes, 1, 2);  // fewer
    EXPECT_EQ(shape(meshes.segments), (Shape{4, 2}));
    EXPECT_EQ(shape(meshes.head_backgrounds), (Shape{3, 2}));
    EXPECT_EQ(count_calls("multi_mesh_2d_create"), 0u);
}

TEST_F(WireMeshTest, GrowthAttachesTheSameBuffersAgainAndLeavesTheirBytesAsUploaded) {
    // The pass uploads before it raises the counts: the growth must not touch what it uploaded.
    const std::vector<uint8_t> segments(120, 0x5A);
    // The test only compares these bytes after the growth. The counts come from the arguments of
    // count_wires and are not derived from the records.
    const std::vector<uint8_t> heads = {0, 0, 0, 0, 1, 0, 2, 0};
    const std::vector<uint8_t> flows = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    WireMeshes meshes = create_wire_meshes();
    upload(tbos.wire_segments, segments);
    upload(tbos.wire_heads, heads);
    upload(tbos.wire_flows, flows);
    // This copy holds the state before the growth. Its mesh must be gone from the engine
    // afterwards, while its textures and the id of its dynamic buffer must reappear in the grown
    // record.
    WireDroneMesh before = meshes.drones;
    // The creation also allocated attachments; without this the loop below would check those calls
    // together with the ones of the growth.
    fake_platform().calls.clear();
    count_wires(meshes, 1, 3);

    EXPECT_EQ(named_buffer_bytes(tbos.wire_segments), segments);
    EXPECT_EQ(named_buffer_bytes(tbos.wire_heads), heads);
    EXPECT_EQ(named_buffer_bytes(tbos.wire_flows), flows);
    for (const std::string& call : fake_platform().calls) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The prefix stops before "_tbo" on purpose: it also catches allocations of other
        // kinds, which the first check in the loop then rejects.
        if (call.rfind("multi_mesh_2d_allocate", 0) != 0) continue;
        SCOPED_TRACE(call);
        EXPECT_EQ(call.rfind("multi_mesh_2d_allocate_tbo(", 0), 0u);  // no vertex buffer anywhere
        // In a call such as "(1, 102, 0, 35048, 0)" the texel count stands right before the usage,
        // and the usage words in play begin with 35, so this text matches only a count of 0
        // followed by a usage.
        EXPECT_NE(call.find(", 0, 35"), std::string::npos);           // 0 texels
        EXPECT_EQ(call.substr(call.size() - 4), ", 0)");              // nothing kept
    }
    const FakeEngineMesh& drones = *fake_mesh(meshes.drones.mesh.id);
    EXPECT_EQ(drones.textures, (std::vector<std::pair<std::string, uint32_t>>{{"u_texture_0", before.textures[0].id},
                                                                              {"u_texture_1", before.textures[1].id}}));
    // The attachments come in the order static, dynamic, then the streams, the same as at
    // creation. The ids are those of the shared named buffers, so the new mesh reads what was
    // uploaded before it existed.
    EXPECT_EQ(drones.tbos, (std::vector<uint32_t>{tbos.wire_flows.id, tbos.wire_segments.id,
                                                  tbos.wire_short_circuits.id, tbos.sim_state.id}));
    EXPECT_FALSE(fake_mesh(before.mesh.id));
    EXPECT_EQ(meshes.drones.textures, before.textures);
    EXPECT_EQ(meshes.drones.tbo_dynamic.id, before.tbo_dynamic.id);
}

struct FailureCase {
    const char* name;
    bool (*create)();
    const char* call;
    // The number of such calls that still succeed before the refused one: 0 refuses the first, 2
    // the third.
    int after;
    // The whole expected output without its line end, which the test adds.
    const char* line;
};

// The same number hits different attachments, depending on what a mesh has. Segments have no
// static buffer, so letting 1 allocation pass refuses their stream 0; heads attach static, then
// dynamic, so the same 1 refuses their dynamic buffer.
const FailureCase FAILURE_CASES[] = {
    {"segment mesh", [] { return wire_segment_mesh::create(false, 1).has_value(); }, "multi_mesh_2d_create", 0,
     "Failed to create mesh"},
    {"segments' short circuits", [] { return wire_segment_mesh::create(false, 1).has_value(); },
     "multi_mesh_2d_allocate_tbo", 1, "Failed to allocate tbo stream 0"},
    {"segments' state", [] { return wire_segment_mesh::create(false, 1).has_value(); }, "multi_mesh_2d_allocate_tbo", 2,
     "Failed to allocate tbo stream 1"},
    {"heads' head records", [] { return wire_head_mesh::create(false, 1).has_value(); }, "multi_mesh_2d_allocate_tbo",
     0, "Failed to allocate tbo static"},
    {"heads' segment records", [] { return wire_head_mesh::create(false, 1).has_value(); },
     "multi_mesh_2d_allocate_tbo", 1, "Failed to allocate tbo dynamic"},
    {"head backgrounds' primitive", [] { return wire_head_bg_mesh::create(false, 1).has_value(); },
     "multi_mesh_2d_set_primitive_mode", 0, "Failed to set primitive mode"},
    {"drones' second texture", [] { return wire_drone_mesh::create(false, 1).has_value(); },
     "multi_mesh_2d_bind_texture", 1, "Failed to bind texture 1"},
    {"drones' flows", [] { return wire_drone_mesh::create(false, 1).has_value(); }, "multi_mesh_2d_allocate_tbo", 0,
     "Failed to allocate tbo static"},
};

// An attachment the engine answers with 0 fails, though the lookup's -1 would pass a test of the buffer id.
TEST_F(WireMeshTest, AFailedStepLogsItsLineAndLeavesNoMesh) {
    for (const FailureCase& c : FAILURE_CASES) {
        SCOPED_TRACE(c.name);
        fake_mesh_engine() = {};
        refuse(c.call, c.after);
        EXPECT_EQ(logged([&] { EXPECT_FALSE(c.create()); }), std::string(c.line) + "\n");
        // Except in the first case, the engine mesh already exists when the step is refused, so
        // the maker has to destroy it before it returns nothing.
        EXPECT_TRUE(fake_mesh_engine().meshes.empty());
    }
}

TEST_F(WireMeshTest, AMissingPictureOrShaderFailsTheCreationBeforeAnyMesh) {
    // Only the drones' second picture is taken away; the first can still be loaded, so the failure
    // comes from the second step of the texture loading.
    fake_platform().images.erase(get_asset_path("state_text.png"));
    EXPECT_EQ(logged([] { EXPECT_FALSE(wire_drone_mesh::create(false, 1)); }), "Failed to create texture\n");
    EXPECT_FALSE(wire_drone_mesh::texture_getter());
    // This must wait until the drones are done. They make their shader before their textures, so
    // with the flag set earlier they would stop at the shader and not reach the absent picture.
    fake_platform().shader_files_fail = true;
    EXPECT_EQ(logged([] { EXPECT_FALSE(wire_segment_mesh::create(false, 1)); }), "Failed to create shader\n");
    EXPECT_EQ(count_calls("multi_mesh_2d_create"), 0u);
}

TEST_F(WireMeshTest, AFailedGrowthKeepsTheOldMeshAndItsCount) {
    WireMeshes meshes = create_wire_meshes();
    // One wire leaves the head mesh with 2 of 3 places used, so the next wire needs 4 and forces a
    // growth.
    count_wires(meshes, 1, 1);
    WireHeadMesh before = meshes.heads;
    // Heads attach their static and dynamic buffers first, so the third allocation is stream 0. By
    // then the new mesh is half built, and the old one must still be intact.
    refuse("multi_mesh_2d_allocate_tbo", 2);
    EXPECT_EQ(logged([&] { increment_instance_count(meshes.heads, 1); }), "Failed to allocate tbo stream 0\n");
    EXPECT_EQ(meshes.heads.mesh, before.mesh);
    EXPECT_EQ(meshes.heads.tbo_static, before.tbo_static);
    // The raise is given up as a whole: the count stays 2 and is not filled up to the capacity of
    // 3.
    EXPECT_EQ(shape(meshes.heads), (Shape{3, 2}));
}

TEST_F(WireMeshTest, AnUnregisteredNamedBufferIsOurOwnMistakeAndLogsNothing) {
    // The entry has to be present, since erasing the end iterator is undefined behaviour. The test
    // thus relies on the fixture having registered this name.
    fake_platform().tbos.erase(std::find_if(fake_platform().tbos.begin(), fake_platform().tbos.end(),
                                            [](const auto& entry) { return entry.first == "u_wire_heads"; }));
    // An absent named buffer throws, unlike a step refused by the engine, which gives an empty
    // result and a log line. The throw is expected inside the lambda so that the captured output
    // can still be returned.
    std::string output = logged([] { EXPECT_THROW(wire_head_bg_mesh::create(false, 1), InternalError); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(count_calls("multi_mesh_2d_create"), 0u);
}

// A run's box holds each of its segments from start cell to end cell, and each head at its cell, with the reach
// the shaders give them (a cell, half a cell); a new run starts every CULL_RUN_QUADS records.
TEST(WireMeshRuns, SegmentsAndHeadsAreBoxedFromTheirRecordsInRunsOfFixedLength) {
    WireBuffers buffers;
    push_wire(buffers, {0, 0, {{0, 3}, {3, 2}}});  // right to (3, 0), down-left to (1, 2)
    push_wire(buffers, {100, -50, {{6, 30000}}});  // up to (100, -30050)
    // A box is min x, min y, max x, max y. The cells touched span x from 0 to 100 and y from
    // -30050 to 2; a reach of one cell on each side gives -1, -30051, 101 and 3.
    EXPECT_EQ(wire_segment_run_boxes(buffers.segments.bytes), (std::vector<float>{-1.0f, -30051.0f, 101.0f, 3.0f}));
    // The corner at (3, 0) has no head, but the outermost cells are all wire ends, so the span is
    // the same and only the reach of half a cell differs.
    EXPECT_EQ(wire_head_run_boxes(buffers.heads.bytes), (std::vector<float>{-0.5f, -30050.5f, 100.5f, 2.5f}));
    EXPECT_TRUE(wire_segment_run_boxes({}).empty());

    WireBuffers many;
    // These one-segment wires fill the first segment run exactly, so the wire pushed next must
    // open a second run with a box of its own.
    for (uint32_t k = 0; k < CULL_RUN_QUADS; ++k) push_wire(many, {0, 0, {{0, 1}}});
    push_wire(many, {10, 20, {{2, 1}}});  // the second run
    EXPECT_EQ(wire_segment_run_boxes(many.segments.bytes),
              (std::vector<float>{-1.0f, -1.0f, 2.0f, 1.0f, 9.0f, 19.0f, 11.0f, 22.0f}));
    // Heads fill their runs twice as fast as these segments: 258 heads make two full runs of 128
    // and a third of 2, at four floats a box.
    EXPECT_EQ(wire_head_run_boxes(many.heads.bytes).size(), 3u * 4);  // 2 * 129 heads
}

}  // namespace
}  // namespace korvella
