// The engine's mesh buffers against GL itself, under an X server (scripts/test starts Xvfb): what reaches the
// GPU after writes, copies, clears and texture-buffer renewals, and which calls are refused.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {
namespace {

using Bytes = std::vector<uint8_t>;

// What GL holds for a buffer of the engine, after the pending uploads.
Bytes gpu_bytes(uint32_t id) {
    // Engine writes can still be pending on the CPU side, so they are sent first; otherwise GL
    // would return older bytes.
    engine::upload_vertex_buffers();
    const engine::EngineBuffer* buffer = engine::find_buffer(id);
    // An unknown id gives an empty vector, which fails a comparison with expected bytes instead of
    // crashing the test.
    if (buffer == nullptr) return {};
    Bytes bytes(buffer->size);
    // The copy-read target serves for reading back so that the vertex and texture buffer bindings
    // stay as the engine left them.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer->gl_buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

// The engine and its GL context are started once for the suite, while each test gets a new mesh.
struct MeshBufferTest : testing::Test {
    static inline uint32_t program = 0;

    static void SetUpTestSuite() {
        // Without a display nothing is started here; SetUp then skips the tests, and
        // TearDownTestSuite makes the same check so that it does not shut down an engine that
        // never ran.
        if (std::getenv("DISPLAY") == nullptr) return;
        std::string icon = std::string(KORVELLA_EXECUTABLE_FOLDER) + "/asset/window/korvella.png";
        ASSERT_EQ(engine::game_engine_initialize_platform(), SUCCESS);
        ASSERT_EQ(engine::game_engine_initialize(icon.c_str(), 0, 0, 0, 200, 150, 20.0f, 0, nullptr, nullptr), SUCCESS);
        // Needs the GL context made by the initialization above. No shader is attached to the
        // program and it is not linked here; it just gives the meshes a valid program name.
        program = glCreateProgram();
    }
    static void TearDownTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) return;
        // The program must go while its context still exists, hence before the platform is
        // destroyed.
        glDeleteProgram(program);
        engine::game_engine_destroy_platform();
    }

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
        mesh = engine::multi_mesh_2d_create(3, program, 0);
        ASSERT_NE(mesh, 0u);
        ASSERT_EQ(engine::multi_mesh_2d_set_primitive_mode(mesh, GL_TRIANGLE_STRIP, 4), SUCCESS);
    }
    void TearDown() override {
        // The id is 0 when the test was skipped, when creation failed, or when the test destroyed
        // the mesh itself.
        if (mesh != 0) engine::multi_mesh_2d_destroy(mesh);
    }

    uint32_t mesh = 0;
};

TEST_F(MeshBufferTest, VertexBufferWritesCopiesAndClears) {
    uint32_t vbo = engine::multi_mesh_2d_allocate_vbo(mesh, 8, GL_STATIC_DRAW, 0, 0);
    ASSERT_NE(vbo, 0u);
    EXPECT_EQ(gpu_bytes(vbo), Bytes(8, 0));
    const std::array<uint8_t, 4> value = {1, 2, 3, 4};
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 4, value.data(), 4), SUCCESS);
    // Bytes 5 to 8 would be written, one past the end of an 8-byte buffer.
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 5, value.data(), 4), FAIL);
    // In 32 bits UINT32_MAX + 4 wraps round to 3, which would look like a valid end; the range
    // check has to hold against that.
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, UINT32_MAX, value.data(), 4), FAIL);
    // Repeats the two bytes {1, 2} twice from offset 0, filling bytes 0 to 3.
    EXPECT_EQ(engine::multi_mesh_2d_fill_buffer(vbo, 0, value.data(), 2, 2), SUCCESS);
    // Four repeats of two bytes from offset 2 would end at 10, past the 8 bytes, so nothing is
    // written.
    EXPECT_EQ(engine::multi_mesh_2d_fill_buffer(vbo, 2, value.data(), 2, 4), FAIL);
    EXPECT_EQ(gpu_bytes(vbo), (Bytes{1, 2, 1, 2, 1, 2, 3, 4}));
    // Writing the bytes already there marks nothing (the quad lists are laid out again by version).
    const uint64_t version = engine::find_buffer(vbo)->version;
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 4, value.data(), 4), SUCCESS);
    EXPECT_EQ(engine::find_buffer(vbo)->version, version);
    // The read-back above already flushed the pending uploads, so the list stays empty only if the
    // identical write queued nothing.
    EXPECT_TRUE(engine::engine_state().dirty_buffers.empty());
    // The same four values one byte earlier do change the contents: bytes 3 to 6 become 1, 2, 3, 4
    // and the old 4 remains at byte 7.
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 3, value.data(), 4), SUCCESS);
    EXPECT_NE(engine::find_buffer(vbo)->version, version);
    EXPECT_EQ(gpu_bytes(vbo), (Bytes{1, 2, 1, 1, 2, 3, 4, 4}));
    // These two writes bring back {1, 2, 1, 2, 1, 2, 3, 4}, the starting point for the moves
    // below.
    EXPECT_EQ(engine::multi_mesh_2d_fill_buffer(vbo, 0, value.data(), 2, 2), SUCCESS);
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 4, value.data(), 4), SUCCESS);

    // Moves keep the bytes of overlapping ranges and must fit at both ends.
    EXPECT_EQ(engine::multi_mesh_2d_move_buffer(vbo, 2, 0, 6), SUCCESS);
    EXPECT_EQ(gpu_bytes(vbo), (Bytes{1, 2, 1, 2, 1, 2, 1, 2}));
    // The destination comes before the source: reading 6 bytes from offset 3 would end at 9,
    // though the destination range 0 to 5 fits.
    EXPECT_EQ(engine::multi_mesh_2d_move_buffer(vbo, 0, 3, 6), FAIL);
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 4, value.data(), 4), SUCCESS);
    EXPECT_EQ(engine::multi_mesh_2d_move_buffer(vbo, 0, 4, 4), SUCCESS);
    EXPECT_EQ(gpu_bytes(vbo), (Bytes{1, 2, 3, 4, 1, 2, 3, 4}));
    EXPECT_EQ(engine::multi_mesh_2d_fill_buffer(vbo, 0, value.data(), 2, 2), SUCCESS);

    // Copies stop at the end of the source and of the new buffer; the rest is zero.
    uint32_t longer = engine::multi_mesh_2d_allocate_vbo(mesh, 12, GL_STATIC_DRAW, vbo, 100);
    // Three limits apply, and the smallest wins: 6 bytes asked for, 8 in the source, 4 in the new
    // buffer, so 4 are copied.
    uint32_t shorter = engine::multi_mesh_2d_allocate_vbo(mesh, 4, GL_STATIC_DRAW, vbo, 6);
    EXPECT_EQ(gpu_bytes(longer), (Bytes{1, 2, 1, 2, 1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(gpu_bytes(shorter), (Bytes{1, 2, 1, 2}));

    EXPECT_EQ(engine::multi_mesh_2d_orphan_buffer(vbo, GL_STREAM_DRAW), SUCCESS);
    // GL leaves the contents of orphaned storage undefined, so the bytes are compared only after
    // this clear.
    EXPECT_EQ(engine::multi_mesh_2d_clear_buffer(vbo), SUCCESS);
    EXPECT_EQ(gpu_bytes(vbo), Bytes(8, 0));
    EXPECT_EQ(engine::multi_mesh_2d_allocate_vbo(mesh, 8, 12345, 0, 0), 0u);  // no usage hint

    // Destroying the mesh releases its buffers.
    EXPECT_EQ(engine::multi_mesh_2d_destroy(mesh), SUCCESS);
    // Keeps TearDown from destroying the same mesh a second time.
    mesh = 0;
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(vbo, 0, value.data(), 4), FAIL);
}

TEST_F(MeshBufferTest, TextureBufferStorageIsRenewedKeepingItsFirstBytesOrOnlyAttached) {
    uint32_t tbo = engine::tbo_create("u_test_values", GL_RGBA8UI);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, data.data(), 8, GL_DYNAMIC_DRAW), SUCCESS);
    // A texel count of 0 attaches the storage the texture buffer already has, so the 8 bytes set
    // above are still there.
    uint32_t storage = engine::multi_mesh_2d_allocate_tbo(mesh, tbo, 0, GL_DYNAMIC_DRAW, 0);
    ASSERT_NE(storage, 0u);
    EXPECT_EQ(gpu_bytes(storage), data);

    // The storage is renewed at 16 bytes under the same id; the first 6 bytes are carried over and
    // the other 10 are zero.
    EXPECT_EQ(engine::multi_mesh_2d_allocate_tbo(mesh, tbo, 4, GL_STATIC_DRAW, 6), storage);  // 4 texels of 4 bytes
    EXPECT_EQ(gpu_bytes(storage), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Ends exactly at byte 16 and is accepted; the next write, one byte later, would end at 17.
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(storage, 12, data.data(), 4), SUCCESS);
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(storage, 13, data.data(), 4), FAIL);
    EXPECT_EQ(gpu_bytes(storage), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));

    // Source and destination overlap by five bytes. Copying forward byte by byte would spread the
    // leading 1 over the whole range, instead of giving 1, 1, 2, 3, 4, 5, 6.
    EXPECT_EQ(engine::multi_mesh_2d_move_buffer(storage, 1, 0, 6), SUCCESS);  // read back, then written
    EXPECT_EQ(gpu_bytes(storage), (Bytes{1, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
    // The source range 11 to 15 fits, but the destination would end at 17, so the destination's
    // end is what gets this refused.
    EXPECT_EQ(engine::multi_mesh_2d_move_buffer(storage, 12, 11, 5), FAIL);

    uint32_t limit = engine::tbo_get_max_texel_count();
    EXPECT_GE(limit, 10'240'000u);
    // One texel over the limit returns 0, and the refused request leaves the 16-byte storage in
    // place.
    EXPECT_EQ(engine::multi_mesh_2d_allocate_tbo(mesh, tbo, limit + 1, GL_STATIC_DRAW, 0), 0u);
    EXPECT_EQ(gpu_bytes(storage).size(), 16u);
}

// A whole-buffer upload of the same size sends only the stretch that changed, and nothing for the same bytes;
// the GPU holds the new bytes either way, also after another kind of write in between.
TEST_F(MeshBufferTest, WholeTextureBufferUploadsOfTheSameSizeKeepTheirStorage) {
    uint32_t tbo = engine::tbo_create("u_test_state", GL_R8UI);
    // 12293 bytes, five more than a multiple of 4096, so the last byte lies in a short tail.
    Bytes data(3 * 4096 + 5, 7);
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, data.data(), static_cast<uint32_t>(data.size()), GL_STREAM_DRAW),
              SUCCESS);
    const uint32_t storage = engine::find_tbo(tbo)->buffer_id;
    // The GL name is remembered to show that the next upload of this size reuses the buffer
    // object.
    const uint32_t gl_buffer = engine::find_buffer(storage)->gl_buffer;
    EXPECT_EQ(gpu_bytes(storage), data);
    // Changes the first byte, one in the middle and the last, so an upload that cuts the changed
    // stretch short at either end would show.
    for (size_t at : {size_t{0}, size_t{5000}, data.size() - 1}) data[at] = 9;
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, data.data(), static_cast<uint32_t>(data.size()), GL_STREAM_DRAW),
              SUCCESS);
    EXPECT_EQ(engine::find_buffer(storage)->gl_buffer, gl_buffer);
    EXPECT_EQ(gpu_bytes(storage), data);
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, data.data(), static_cast<uint32_t>(data.size()), GL_STREAM_DRAW),
              SUCCESS);
    EXPECT_EQ(gpu_bytes(storage), data);
    const std::array<uint8_t, 2> other = {1, 2};
    // Changes bytes 100 and 101 by another route. Comparing the next upload only with the data
    // last passed to tbo_clear_and_set_data would find no difference and leave 1, 2 in place.
    EXPECT_EQ(engine::multi_mesh_2d_set_buffer(storage, 100, other.data(), 2), SUCCESS);
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, data.data(), static_cast<uint32_t>(data.size()), GL_STREAM_DRAW),
              SUCCESS);
    EXPECT_EQ(gpu_bytes(storage), data);  // the write in between is undone
    const Bytes shorter(10, 3);
    // A different size is accepted under the same buffer id, and the read-back is then 10 bytes
    // long, with nothing left of the old contents.
    ASSERT_EQ(engine::tbo_clear_and_set_data(tbo, shorter.data(), 10, GL_STREAM_DRAW), SUCCESS);
    EXPECT_EQ(gpu_bytes(storage), shorter);
}

TEST_F(MeshBufferTest, AttributeListsThatDoNotDescribeWholeComponentsAreRefused) {
    uint32_t vbo = engine::multi_mesh_2d_allocate_vbo(mesh, 64, GL_STATIC_DRAW, 0, 0);
    // Each attribute is three numbers: type, location and the byte where it ends. Here one byte
    // fills 0 to 1, and the floats run from 1 to 9, which is 8 bytes or two whole floats.
    const std::array<uint32_t, 6> good = {GL_UNSIGNED_BYTE, 0, 1, GL_FLOAT, 1, 9};  // a float at byte 1
    const std::array<uint32_t, 3> half_a_float = {GL_FLOAT, 0, 2};
    // Five components, while a GL vertex attribute holds at most four.
    const std::array<uint32_t, 3> five_bytes = {GL_UNSIGNED_BYTE, 0, 5};
    const std::array<uint32_t, 3> unknown_type = {1234, 0, 4};
    const std::array<uint32_t, 3> far_location = {GL_FLOAT, 4096, 4};
    EXPECT_EQ(engine::multi_mesh_2d_define_vbo_scalar(mesh, vbo, 0, nullptr, good.data(), 2), SUCCESS);
    // The layout takes 9 bytes, so from offset 56 it would end at 65, one byte beyond the 64 in
    // the buffer.
    EXPECT_EQ(engine::multi_mesh_2d_define_vbo_scalar(mesh, vbo, 56, nullptr, good.data(), 2), FAIL);  // past the end
    for (const auto* list : {&half_a_float, &five_bytes, &unknown_type, &far_location}) {
        EXPECT_EQ(engine::multi_mesh_2d_define_vbo_instanced(mesh, vbo, 0, list->data(), 1), FAIL);
    }
    EXPECT_EQ(engine::multi_mesh_2d_bind_texture(mesh, 0, "u_texture"), FAIL);
}

}  // namespace
}  // namespace korvella
