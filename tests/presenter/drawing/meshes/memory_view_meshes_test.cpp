// The five memory-view meshes (byte cells, row addresses, scroll bar, scroll handle, port cursors) against the
// fake engine: creation, counting by views and cursor bytes as the update passes drive them, growth, failures.
#include <gtest/gtest.h>

#include "presenter/drawing/meshes/byte_address_mesh.hpp"
#include "presenter/drawing/meshes/byte_buffer_mesh.hpp"
#include "presenter/drawing/meshes/byte_cursor_mesh.hpp"
#include "presenter/drawing/meshes/byte_scroll_bar_mesh.hpp"
#include "presenter/drawing/meshes/byte_scroll_grab_mesh.hpp"
#include "presenter/drawing/meshes/texture_buffer_mesh_fixture.hpp"

namespace korvella {
namespace {

// One of each mesh a memory view is drawn with. A view counts as one item in the first four and
// becomes 256 cells, 16 row addresses, one bar and one handle; cursors are counted one by one, a
// byte of a port each.
struct MemoryViewMeshes {
    ByteBufferMesh cells{};
    ByteAddressMesh addresses{};
    ByteScrollBarMesh bars{};
    ByteScrollGrabMesh grabs{};
    ByteCursorMesh cursors{};
};

// Capacity starts at 1 in each mesh. The optionals are unwrapped at once, so a test that wants a
// step refused calls refuse after this, or creates the mesh by itself.
MemoryViewMeshes create_memory_view_meshes(bool snapshot_mode) {
    return {*byte_buffer_mesh::create(snapshot_mode, 1), *byte_address_mesh::create(snapshot_mode, 1),
            *byte_scroll_bar_mesh::create(snapshot_mode, 1), *byte_scroll_grab_mesh::create(snapshot_mode, 1),
            *byte_cursor_mesh::create(snapshot_mode, 1)};
}

// What the static and dynamic updates do with the meshes: views and cursor bytes, counted anew.
void count_views(MemoryViewMeshes& meshes, uint32_t views, uint32_t cursors) {
    // Clearing drops the counts but keeps the capacities, so counting the same numbers again
    // creates no mesh.
    clear_all_instance(meshes.cells);
    clear_all_instance(meshes.addresses);
    clear_all_instance(meshes.bars);
    clear_all_instance(meshes.grabs);
    clear_all_instance(meshes.cursors);
    increment_instance_count(meshes.cells, views);
    increment_instance_count(meshes.addresses, views);
    increment_instance_count(meshes.bars, views);
    increment_instance_count(meshes.grabs, views);
    increment_instance_count(meshes.cursors, cursors);
}

using MemoryViewMeshTest = TextureBufferMeshTest;

// A mesh's creation and the engine calls it should make, in order. The meshes have different
// types, so create reduces each to whether it succeeded; a lambda without captures converts to the
// plain function pointer.
struct MemoryViewCreationCase {
    const char* name;
    bool (*create)();
    std::vector<std::string> calls;  // from the shader on
};

// The shader takes handle 109 and the picture 110; the named buffers are 100 to 108 in start-up order
// ("u_byte_buffers" 105, its values 106, the address values 107, the cursors 108).
const MemoryViewCreationCase MEMORY_VIEW_CREATION_CASES[] = {
    {"byte cells",
     [] { return byte_buffer_mesh::create(true, 1).has_value(); },
     {"shader_create(" + get_asset_path("shader/byte_buffer.vert") + ", " + get_asset_path("shader/byte_buffer.frag") +
          ")",
      "texture_2d_create(" + get_asset_path("state_text.png") + ", 9728, 9729, 10497, 33069)",
      "tbo_find(u_byte_buffers)", "tbo_find(u_byte_buffer_values)", "multi_mesh_2d_create(15, 109, 1)",
      "multi_mesh_2d_bind_texture(1, 110, u_texture)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
      "multi_mesh_2d_allocate_tbo(1, 105, 0, 35048, 0)", "multi_mesh_2d_allocate_tbo(1, 106, 0, 35040, 0)"}},
    {"row addresses",
     [] { return byte_address_mesh::create(true, 1).has_value(); },
     {"shader_create(" + get_asset_path("shader/byte_address.vert") + ", " +
          get_asset_path("shader/byte_address.frag") + ")",
      "texture_2d_create(" + get_asset_path("state_text.png") + ", 9728, 9729, 10497, 33069)",
      "tbo_find(u_byte_buffers)", "tbo_find(u_byte_address_values)", "multi_mesh_2d_create(15, 109, 1)",
      "multi_mesh_2d_bind_texture(1, 110, u_texture)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
      "multi_mesh_2d_allocate_tbo(1, 105, 0, 35048, 0)", "multi_mesh_2d_allocate_tbo(1, 107, 0, 35040, 0)"}},
    {"scroll bars",
     [] { return byte_scroll_bar_mesh::create(true, 1).has_value(); },
     {"shader_create(" + get_asset_path("shader/byte_scroll_bar.vert") + ", " +
          get_asset_path("shader/byte_scroll_bar.frag") + ")",
      "tbo_find(u_byte_buffers)", "multi_mesh_2d_create(11, 109, 1)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
      "multi_mesh_2d_allocate_tbo(1, 105, 0, 35048, 0)"}},
    {"scroll handles",
     [] { return byte_scroll_grab_mesh::create(true, 1).has_value(); },
     {"shader_create(" + get_asset_path("shader/byte_scroll_grab.vert") + ", " +
          get_asset_path("shader/byte_scroll_grab.frag") + ")",
      "tbo_find(u_byte_buffers)", "tbo_find(u_byte_address_values)", "multi_mesh_2d_create(12, 109, 1)",
      "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_tbo(1, 105, 0, 35048, 0)",
      "multi_mesh_2d_allocate_tbo(1, 107, 0, 35040, 0)"}},
    {"cursors",
     [] { return byte_cursor_mesh::create(true, 1).has_value(); },
     {"shader_create(" + get_asset_path("shader/byte_cursor.vert") + ", " + get_asset_path("shader/color.frag") + ")",
      "tbo_find(u_byte_buffers)", "tbo_find(u_byte_cursors)", "multi_mesh_2d_create(10, 109, 1)",
      "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_tbo(1, 105, 0, 35048, 0)",
      "multi_mesh_2d_allocate_tbo(1, 108, 0, 35040, 0)"}},
};

TEST_F(MemoryViewMeshTest, CreationLoadsFindsAndAttachesInTheTypesOrder) {
    for (const MemoryViewCreationCase& c : MEMORY_VIEW_CREATION_CASES) {
        SCOPED_TRACE(c.name);
        // Cached shaders and pictures would be reused without a call, and handles would run on
        // from case to case. Emptying the stores and setting the next handle to 109 gives each
        // case the same start, while the named buffers keep their 100 to 108.
        shader_cache().clear();
        texture_store() = {};
        fake_mesh_engine() = {};
        fake_platform().calls.clear();
        fake_platform().next_handle = 109;
        EXPECT_EQ(logged([&] { EXPECT_TRUE(c.create()); }), "");
        std::vector<std::string> calls = calls_from("shader_create");
        // The table does not list the shader_bind calls, so they are taken out; what remains keeps
        // its order.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.rfind("shader_bind", 0) == 0; }),
                    calls.end());
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(MemoryViewMeshTest, TheFirstViewGrowsTheCellsAndAddressesAndASecondGrowsTheCellsAgain) {
    MemoryViewMeshes meshes = create_memory_view_meshes(false);
    count_views(meshes, 0, 0);  // no memory on the board
    EXPECT_EQ(shape(meshes.cells), (Shape{1, 0}));
    EXPECT_EQ(shape(meshes.cursors), (Shape{1, 0}));

    fake_platform().calls.clear();
    count_views(meshes, 1, 0);
    // Growth adds the greater of the old capacity and the instances needed: 1 + max(1, 256) = 257
    // cells and 1 + max(1, 16) = 17 addresses. One bar and one handle fit in 1, so just two meshes
    // are created.
    EXPECT_EQ(shape(meshes.cells), (Shape{257, 256}));
    EXPECT_EQ(shape(meshes.addresses), (Shape{17, 16}));
    EXPECT_EQ(shape(meshes.bars), (Shape{1, 1}));
    EXPECT_EQ(shape(meshes.grabs), (Shape{1, 1}));
    EXPECT_EQ(count_calls("multi_mesh_2d_create"), 2u);

    count_views(meshes, 2, 0);
    // 257 + max(257, 512) = 769 cells; the bars, at 1 and needing 2, go to 1 + 2 = 3. The count is
    // 512 and not 768, as count_views cleared it first.
    EXPECT_EQ(shape(meshes.cells), (Shape{769, 512}));
    EXPECT_EQ(shape(meshes.addresses), (Shape{49, 32}));  // 17 + max(17, 32)
    EXPECT_EQ(shape(meshes.bars), (Shape{3, 2}));
}

TEST_F(MemoryViewMeshTest, CursorsCountTheWholeBytesOfEachPort) {
    // Bits are divided by 8 and rounded down, and never give less than 0: 12 bits make one cursor
    // and 4 bits none. A negative width has to give 0 too, since the count passed on is unsigned.
    EXPECT_EQ(byte_cursor_count(Bits{32}), 4u);
    EXPECT_EQ(byte_cursor_count(Bits{12}), 1u);
    EXPECT_EQ(byte_cursor_count(Bits{4}), 0u);
    EXPECT_EQ(byte_cursor_count(Bits{64}), 8u);
    EXPECT_EQ(byte_cursor_count(Bits{-8}), 0u);

    MemoryViewMeshes meshes = create_memory_view_meshes(false);
    // A memory joined to a 32-bit load port and an 8-bit store port.
    count_views(meshes, 1, byte_cursor_count(Bits{32}) + byte_cursor_count(Bits{8}));
    // 4 + 1 = 5 cursors, and a capacity of 1 + max(1, 5) = 6.
    EXPECT_EQ(shape(meshes.cursors), (Shape{6, 5}));
    MultiMesh before = meshes.cursors.mesh;
    fake_platform().calls.clear();
    // Adding 0 still sends the count to the engine but must not create a mesh.
    increment_instance_count(meshes.cursors, 0);
    EXPECT_EQ(shape(meshes.cursors), (Shape{6, 5}));
    EXPECT_EQ(meshes.cursors.mesh, before);
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"multi_mesh_2d_set_instance_count(" + std::to_string(before.id) + ", 5)"}));
}

TEST_F(MemoryViewMeshTest, GrowthKeepsInstancesPerItemAndBindsThePictureAgainWithoutTouchingTheBuffers) {
    // One view's record and 256 values, as many as one view has cells. Both are uploaded before
    // the meshes exist, so an attachment or growth that wrote to the buffers would show.
    const std::vector<uint8_t> view = {10, 0, 250, 255, 4, 16, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const std::vector<uint8_t> values(256, 0x3F);
    upload(tbos.byte_buffers, view);
    upload(tbos.byte_buffer_values, values);
    MemoryViewMeshes meshes = create_memory_view_meshes(false);
    fake_platform().calls.clear();
    count_views(meshes, 1, 0);
    // Growth attaches the buffers again to the new mesh. Each such call has to be a tbo attachment
    // of size 0, which leaves the contents alone; a vbo allocation or another size would fail
    // here.
    for (const std::string& call : fake_platform().calls) {
        if (call.rfind("multi_mesh_2d_allocate", 0) != 0) continue;
        SCOPED_TRACE(call);
        EXPECT_EQ(call.rfind("multi_mesh_2d_allocate_tbo(", 0), 0u);
        EXPECT_NE(call.find(", 0, 35"), std::string::npos);
        EXPECT_EQ(call.substr(call.size() - 4), ", 0)");
    }
    EXPECT_EQ(named_buffer_bytes(tbos.byte_buffers), view);
    EXPECT_EQ(named_buffer_bytes(tbos.byte_buffer_values), values);
    // Growth has to carry over the instances per item, or the next view would be counted wrongly.
    EXPECT_EQ(meshes.cells.instances_per_item, 256u);
    EXPECT_EQ(meshes.addresses.instances_per_item, 16u);
    // The picture has to be bound again to each new mesh. Cells and addresses load the same one,
    // so the cells' texture id serves for both.
    for (const auto* mesh : {&meshes.cells.mesh, &meshes.addresses.mesh}) {
        EXPECT_EQ(fake_mesh(mesh->id)->textures,
                  (std::vector<std::pair<std::string, uint32_t>>{{"u_texture", meshes.cells.texture.id}}));
    }
    EXPECT_EQ(fake_mesh(meshes.cells.mesh.id)->tbos,
              (std::vector<uint32_t>{tbos.byte_buffers.id, tbos.byte_buffer_values.id}));
}

TEST_F(MemoryViewMeshTest, PreviewCopiesCarryTheSnapshotFlagAndReadTheSameBuffers) {
    MemoryViewMeshes board = create_memory_view_meshes(false);
    MemoryViewMeshes preview = create_memory_view_meshes(true);
    count_views(preview, 1, 1);
    EXPECT_TRUE(preview.cells.mesh.snapshot_mode);
    EXPECT_TRUE(fake_mesh(preview.cursors.mesh.id)->snapshot);
    EXPECT_FALSE(board.cells.mesh.snapshot_mode);
    // Handles and addresses both read u_byte_address_values, whichever copy they belong to, so a
    // preview needs no buffers of its own.
    EXPECT_EQ(preview.grabs.tbo_stream.id, board.addresses.tbo_stream.id);
    EXPECT_EQ(preview.cells.texture, board.cells.texture);  // one cached picture
}

// An attachment the engine answers with 0 fails, though the lookup's -1 would pass a test of the buffer id;
// a failed stream attachment names the buffer.
TEST_F(MemoryViewMeshTest, AFailedStepLogsItsLineAndLeavesNoMesh) {
    // The 1 lets the first attachment, u_byte_buffers, succeed, so the refusal falls on the stream
    // buffer. By then the mesh exists, and the empty list at the end shows that a failed creation
    // removes it.
    refuse("multi_mesh_2d_allocate_tbo", 1);
    EXPECT_EQ(logged([] { EXPECT_FALSE(byte_cursor_mesh::create(false, 1)); }),
              "Failed to allocate tbo stream (texture_id: 108, buffer_id: -1, uniform_name: \"u_byte_cursors\", "
              "format: R_8_Ui, usage_hint: StreamDraw)\n");
    refuse("multi_mesh_2d_allocate_tbo");
    EXPECT_EQ(logged([] { EXPECT_FALSE(byte_scroll_bar_mesh::create(false, 1)); }), "Failed to allocate tbo dynamic\n");
    refuse("multi_mesh_2d_bind_texture");
    EXPECT_EQ(logged([] { EXPECT_FALSE(byte_address_mesh::create(false, 1)); }), "Failed to bind texture\n");
    // The address mesh just loaded the same picture, so the store is emptied along with the
    // images; a cached picture would let this creation succeed.
    fake_platform().images.clear();
    texture_store() = {};
    EXPECT_EQ(logged([] { EXPECT_FALSE(byte_buffer_mesh::create(false, 1)); }), "Failed to create texture\n");
    EXPECT_TRUE(fake_mesh_engine().meshes.empty());
}

TEST_F(MemoryViewMeshTest, AFailedGrowthKeepsTheOldMeshAndItsCount) {
    MemoryViewMeshes meshes = create_memory_view_meshes(false);
    ByteBufferMesh before = meshes.cells;
    refuse("multi_mesh_2d_create");
    // One view needs 256 cells. Unlike labels, which write what fits, a refused growth here leaves
    // the count at 0, not at the 1 that the old capacity allows.
    EXPECT_EQ(logged([&] { increment_instance_count(meshes.cells, 1); }), "Failed to create mesh\n");
    EXPECT_EQ(meshes.cells.mesh, before.mesh);
    EXPECT_EQ(shape(meshes.cells), (Shape{1, 0}));
}

}  // namespace
}  // namespace korvella
