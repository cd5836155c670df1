// The engine's meshes under an X server (scripts/test starts Xvfb) with Mesa's llvmpipe: mesh types built on
// the frame draw their quads where their attributes say, through growth, into the frame or into a preview
// framebuffer. Screenshots are left in the build folder.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/color.hpp"
#include "presenter/values/transform_2d.hpp"
#include "support/scratch_folder.hpp"
#include "support/window_session.hpp"

namespace korvella {

// A quad per instance from all three blocks of vbo_static; see shaders/quad.vert.
struct QuadMesh {
    MultiMesh mesh{};
    uint32_t vbo_static = 0;
    Shader shader{};
    std::vector<Texture> textures{};
    uint32_t instance_count = 0;
};

inline constexpr auto QUAD_SCALAR_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {0, 1, AttributeType::UnsignedByte},
    {1, 2, AttributeType::Float},
}));
inline constexpr auto QUAD_VERTEX_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {2, 2, AttributeType::HalfFloat},
}));
inline constexpr auto QUAD_INSTANCE_ATTRIBUTES = compute_offset(std::to_array<AttributeDeclaration>({
    {3, 2, AttributeType::HalfFloat},
    {4, 4, AttributeType::UnsignedByteNormalized},
    {5, 1, AttributeType::Int},
    {6, 1, AttributeType::Byte},
    {7, 1, AttributeType::Float},
}));
static_assert(QUAD_INSTANCE_ATTRIBUTES[3].offset == 13);

inline constexpr std::array<uint8_t, 9> QUAD_SCALAR_DATA{};
inline constexpr std::array<MeshBuffer, 1> QUAD_BUFFERS = {{{mbs_vbo_static}}};
inline constexpr MeshBlueprint QUAD_MESH = {
    "Created QuadMesh with ",
    {QUAD_SCALAR_ATTRIBUTES, QUAD_VERTEX_ATTRIBUTES, QUAD_INSTANCE_ATTRIBUTES, {}},
    QUAD_SCALAR_DATA,
    QUAD_BUFFERS,
};

bool expand(QuadMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, QUAD_MESH, capacity); }

// No vertex buffer: a shared named buffer holds the colours; see shaders/tbo.vert.
struct TboQuadMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Shader shader{};
    uint32_t instance_count = 0;
};

inline constexpr std::array<MeshBuffer, 1> TBO_QUAD_BUFFERS = {
    {{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_test_colors", InternalFormat::Rgba_8_Ui, true}}};
inline constexpr MeshBlueprint TBO_QUAD_MESH = {"Created TboQuadMesh with ", {}, {}, TBO_QUAD_BUFFERS};

bool expand(TboQuadMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, TBO_QUAD_MESH, capacity); }

// One triangle per instance that the fragment stage cuts to a square; see shaders/triangle.vert.
struct TboTriangleMesh {
    MultiMesh mesh{};
    Tbo tbo_dynamic{};
    Shader shader{};
    uint32_t instance_count = 0;
};

inline constexpr std::array<MeshBuffer, 1> TBO_TRIANGLE_BUFFERS = {
    {{mbs_tbo_dynamic, BufferUsage::DynamicDraw, "u_test_triangle_colors", InternalFormat::Rgba_8_Ui, true}}};
inline constexpr MeshBlueprint TBO_TRIANGLE_MESH = {
    .summary = "Created TboTriangleMesh with ", .buffers = TBO_TRIANGLE_BUFFERS, .one_triangle = true};

bool expand(TboTriangleMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, TBO_TRIANGLE_MESH, capacity); }

namespace {

const Rgb VIEWPORT_RGB = {51, 76, 102};
constexpr Vector2 SHIFT = {100.0f, 50.0f};

struct Quad {
    Vector2 position{};
    PackedColor color{};
    int32_t size = 40;
    int8_t flag = 0;
    float stretch = 1.5f;
};

void set_quad(const QuadMesh& mesh, const Quad& quad, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, QUAD_MESH.layout, 0, index, toPackedVector2(quad.position));
    set_instance_attribute(mesh.vbo_static, QUAD_MESH.layout, 1, index, quad.color);
    set_instance_attribute(mesh.vbo_static, QUAD_MESH.layout, 2, index, quad.size);
    set_instance_attribute(mesh.vbo_static, QUAD_MESH.layout, 3, index, quad.flag);
    set_instance_attribute(mesh.vbo_static, QUAD_MESH.layout, 4, index, quad.stretch);
}

void set_scalars(const QuadMesh& mesh, uint8_t mode, Vector2 shift) {
    set_scalar_attribute(mesh.vbo_static, QUAD_MESH.layout, 0, mode);
    set_scalar_attribute(mesh.vbo_static, QUAD_MESH.layout, 1, std::array<float, 2>{shift.x, shift.y});
}

Shader shader_of(const char* vertex, const char* fragment) {
    std::string folder = KORVELLA_TEST_SHADER_FOLDER;
    uint32_t program = game_engine().shader_create((folder + "/" + vertex).c_str(), (folder + "/" + fragment).c_str());
    EXPECT_NE(program, 0u);
    return Shader{program};
}

QuadMesh quad_mesh(bool snapshot_mode, int32_t draw_layer = 9, std::vector<Texture> textures = {},
                   const char* fragment = "quad.frag") {
    QuadMesh mesh;
    mesh.shader = shader_of("quad.vert", fragment);
    mesh.textures = std::move(textures);
    std::array<uint8_t, 16> corners = quad_corners({0.5f, 0.5f});
    EXPECT_TRUE(create_mesh(mesh, QUAD_MESH, draw_layer, 1, snapshot_mode, corners));
    return mesh;
}

// The meshes of one test leave the engine with it.
struct DestroyAtEnd {
    const MultiMesh& mesh;
    ~DestroyAtEnd() { destroy(mesh); }
};

// Quad k of a test row: red on even k, green from the flag on every third, blue from the scalar mode.
Quad row_quad(uint32_t k) {
    return {{80.0f * static_cast<float>(k % 5), 100.0f * static_cast<float>(k / 5)},
            {static_cast<uint8_t>(k % 2 == 0 ? 255 : 0), 0, 0, 255},
            40,
            static_cast<int8_t>(k % 3 == 0 ? -1 : 0),
            1.5f};
}

Rgb row_color(uint32_t k) { return {k % 2 == 0 ? 255 : 0, k % 3 == 0 ? 255 : 0, 255}; }

struct MeshWindowTest : testing::Test {
    static void SetUpTestSuite() { open_window_session({false, 40, 30, 800, 600}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
    }

    static Pixels screenshot(const std::string& name) { return window_screenshot(KORVELLA_SCREENSHOT_FOLDER, name); }

    // Quad k of a row: 60 by 40 pixels around its centre, the background just outside.
    static void expect_row_quad(const Pixels& picture, uint32_t k) {
        SCOPED_TRACE("quad " + std::to_string(k));
        int x = 100 + 80 * int(k % 5);
        int y = 50 + 100 * int(k / 5);
        for (auto [dx, dy] : {std::pair{0, 0}, {-28, 0}, {28, 0}, {0, -18}, {0, 18}}) {
            EXPECT_EQ(rgb(picture, x + dx, y + dy), row_color(k));
        }
        for (auto [dx, dy] : {std::pair{-33, 0}, {33, 0}, {0, -23}, {0, 23}}) {
            EXPECT_EQ(rgb(picture, x + dx, y + dy), VIEWPORT_RGB);
        }
    }
};

TEST_F(MeshWindowTest, QuadsLandWhereTheirAttributesSayThroughGrowth) {
    QuadMesh mesh = quad_mesh(false);
    DestroyAtEnd end{mesh.mesh};
    set_scalars(mesh, 1, SHIFT);
    for (uint32_t k = 0; k < 3; ++k) {
        increment_instance_count(mesh, 1);
        set_quad(mesh, row_quad(k), k);
    }
    EXPECT_EQ(mesh.mesh.max_instance_count, 4u);
    Pixels three = screenshot("meshes_three_quads");
    ASSERT_EQ(three.width, 800);
    for (uint32_t k = 0; k < 3; ++k) expect_row_quad(three, k);
    EXPECT_EQ(rgb(three, 100 + 80 * 3, 50), VIEWPORT_RGB);

    increment_instance_count(mesh, 6);  // 4 + max(4, 6)
    EXPECT_EQ(mesh.mesh.max_instance_count, 10u);
    for (uint32_t k = 3; k < 9; ++k) set_quad(mesh, row_quad(k), k);
    Pixels nine = screenshot("meshes_nine_quads");
    for (uint32_t k = 0; k < 9; ++k) expect_row_quad(nine, k);
    EXPECT_EQ(rgb(nine, 100 + 80 * 4, 150), VIEWPORT_RGB);  // the tenth place is empty

    // A write alone, with the count unchanged, reaches the next frame: quad 0 loses its red, keeps its flag.
    Quad recoloured = row_quad(0);
    recoloured.color = row_quad(1).color;
    set_quad(mesh, recoloured, 0);
    EXPECT_EQ(rgb(screenshot("meshes_nine_quads_recoloured"), 100, 50), (Rgb{0, 255, 255}));
}

TEST_F(MeshWindowTest, AnAttachOnlyTextureBufferKeepsItsDataThroughGrowth) {
    Tbo colors = *tbo_create("u_test_colors", InternalFormat::Rgba_8_Ui, BufferUsage::DynamicDraw);
    const std::array<uint8_t, 12> data = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 255};
    ASSERT_EQ(tbo_clear_and_set_data(colors, data.data(), data.size()), SUCCESS);
    TboQuadMesh mesh;
    mesh.shader = shader_of("tbo.vert", "tbo.frag");
    ASSERT_TRUE(create_mesh(mesh, TBO_QUAD_MESH, 9, 1, false));
    DestroyAtEnd end{mesh.mesh};
    increment_instance_count(mesh, 1);
    increment_instance_count(mesh, 2);  // grows and attaches the buffer again
    EXPECT_EQ(mesh.mesh.max_instance_count, 3u);
    Pixels picture = screenshot("meshes_texture_buffer");
    EXPECT_EQ(rgb(picture, 100, 500), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgb(picture, 180, 500), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(picture, 260, 500), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgb(picture, 340, 500), VIEWPORT_RGB);
}

// Such a mesh draws as one list of quads, whose shared index buffer grows with the count; below its smallest
// view scale it is left out, and drawn again once the view is near enough.
TEST_F(MeshWindowTest, AMeshWithoutVertexDataDrawsEveryQuadAndNoneWhenTheViewIsTooFar) {
    // The buffer of that name, whichever test made it first.
    std::optional<Tbo> found = tbo_find("u_test_colors", InternalFormat::Rgba_8_Ui, BufferUsage::DynamicDraw);
    Tbo colors = found ? *found : *tbo_create("u_test_colors", InternalFormat::Rgba_8_Ui, BufferUsage::DynamicDraw);
    std::array<uint8_t, 24> data{};
    for (size_t k = 0; k < 6; ++k) {
        data[4 * k] = static_cast<uint8_t>(40 * k);
        data[4 * k + 1] = 255;
        data[4 * k + 2] = static_cast<uint8_t>(255 - 40 * k);
        data[4 * k + 3] = 255;
    }
    ASSERT_EQ(tbo_clear_and_set_data(colors, data.data(), static_cast<uint32_t>(data.size())), SUCCESS);
    TboQuadMesh mesh;
    mesh.shader = shader_of("tbo.vert", "tbo.frag");
    ASSERT_TRUE(create_mesh(mesh, TBO_QUAD_MESH, 9, 1, false));
    DestroyAtEnd end{mesh.mesh};
    auto expect_quads = [](const Pixels& picture, int drawn) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE("quad " + std::to_string(k));
            Rgb expected = k < drawn ? Rgb{40 * k, 255, 255 - 40 * k} : VIEWPORT_RGB;
            EXPECT_EQ(rgb(picture, 100 + 80 * k, 500), expected);
        }
    };
    increment_instance_count(mesh, 2);
    expect_quads(screenshot("meshes_quad_list_two"), 2);
    increment_instance_count(mesh, 4);
    expect_quads(screenshot("meshes_quad_list_six"), 6);

    ViewModel& view_model = ubo_view_model();
    const ViewModelContext before = current_context(view_model);
    ASSERT_EQ(set_min_view_scale(mesh.mesh, 0.01f), SUCCESS);
    current_context(view_model).scale = {-0.009f, 0.009f};  // the sign is the axis's direction, not its size
    upload_context(view_model, "test");
    expect_quads(screenshot("meshes_quad_list_too_far"), 0);
    current_context(view_model).scale = {0.011f, -0.011f};
    upload_context(view_model, "test");
    expect_quads(screenshot("meshes_quad_list_near_enough"), 6);
    current_context(view_model) = before;
    upload_context(view_model, "test");
}

// A mesh of single triangles draws as one list of them; a long one is flushed every 10,000 primitives on the
// way, which must neither drop nor repeat any. 2-pixel squares at a 3-pixel pitch, 266 to a row.
TEST_F(MeshWindowTest, AMeshOfSingleTrianglesDrawsEverySquareAcrossFlushes) {
    constexpr uint32_t SQUARES = 25'000;
    auto color_of = [](uint32_t k) { return Rgb{static_cast<int>(k % 251), static_cast<int>(k / 251 % 251), 200}; };
    Tbo colors = *tbo_create("u_test_triangle_colors", InternalFormat::Rgba_8_Ui, BufferUsage::DynamicDraw);
    std::vector<uint8_t> data(4 * SQUARES);
    for (uint32_t k = 0; k < SQUARES; ++k) {
        const Rgb c = color_of(k);
        for (size_t channel = 0; channel < 3; ++channel) data[4 * k + channel] = static_cast<uint8_t>(c[channel]);
        data[4 * k + 3] = 255;
    }
    ASSERT_EQ(tbo_clear_and_set_data(colors, data.data(), static_cast<uint32_t>(data.size())), SUCCESS);
    TboTriangleMesh mesh;
    mesh.shader = shader_of("triangle.vert", "triangle.frag");
    ASSERT_TRUE(create_mesh(mesh, TBO_TRIANGLE_MESH, 9, SQUARES, false));
    DestroyAtEnd end{mesh.mesh};
    increment_instance_count(mesh, SQUARES);
    Pixels picture = screenshot("meshes_triangle_list");
    for (uint32_t k : {0u, 1u, 9'999u, 10'000u, 10'001u, 12'345u, 19'999u, 20'000u, 20'001u, 24'999u}) {
        SCOPED_TRACE("square " + std::to_string(k));
        const int x = 3 * static_cast<int>(k % 266);
        const int y = 3 * static_cast<int>(k / 266);
        EXPECT_EQ(rgb(picture, x, y), color_of(k));
        EXPECT_EQ(rgb(picture, x + 1, y + 1), color_of(k));
        // The rest of its triangle, cut away; the next square starts a pixel further.
        EXPECT_EQ(rgb(picture, x + 2, y), VIEWPORT_RGB);
        EXPECT_EQ(rgb(picture, x, y + 2), VIEWPORT_RGB);
    }
    EXPECT_EQ(rgb(picture, 3 * (25'000 % 266), 3 * (25'000 / 266)), VIEWPORT_RGB);  // one past the last
}

TEST_F(MeshWindowTest, ManySamplerNamesOnAProgramThatUsesTwoDrawWithTheRightTextures) {
    ScratchFolder folder;
    auto solid = [&](const char* name, std::array<unsigned char, 4> rgba) {
        std::vector<unsigned char> pixels;
        for (int k = 0; k < 16; ++k) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        std::string path = folder.path() + "/" + name;
        EXPECT_NE(stbi_write_png(path.c_str(), 4, 4, 4, pixels.data(), 16), 0);
        return *create_texture_unsafe(path, FILTER_NEAREST, WRAP_CLAMP_TO_EDGE);
    };
    Texture red = solid("red.png", {255, 0, 0, 255});
    Texture blue = solid("blue.png", {0, 0, 255, 255});
    std::vector<Texture> textures(128, red);
    textures[100] = blue;
    QuadMesh mesh = quad_mesh(false, 9, textures, "sampled.frag");
    DestroyAtEnd end{mesh.mesh};
    increment_instance_count(mesh, 1);
    set_quad(mesh, {{400.0f, 300.0f}, {0, 0, 0, 255}, 40, 0, 1.0f}, 0);
    Pixels picture = screenshot("meshes_sampler_names");
    EXPECT_EQ(rgb(picture, 400, 300), (Rgb{255, 0, 255}));
    EXPECT_EQ(rgb(picture, 400, 330), VIEWPORT_RGB);
}

// Three overlapping squares: a higher layer covers a lower one, made earlier or not; within a layer the mesh
// made later covers.
TEST_F(MeshWindowTest, MeshesDrawByLayerThenByCreation) {
    QuadMesh top = quad_mesh(false, 12);
    DestroyAtEnd top_end{top.mesh};
    QuadMesh bottom = quad_mesh(false, 3);
    DestroyAtEnd bottom_end{bottom.mesh};
    QuadMesh middle = quad_mesh(false, 3);
    DestroyAtEnd middle_end{middle.mesh};
    const std::pair<QuadMesh*, PackedColor> squares[] = {
        {&top, {255, 0, 0, 255}}, {&bottom, {0, 255, 0, 255}}, {&middle, {0, 0, 255, 255}}};
    float x = 380.0f;
    for (const auto& [mesh, color] : squares) {
        increment_instance_count(*mesh, 1);
        set_quad(*mesh, {{x, 300.0f}, color, 40, 0, 1.0f}, 0);
        x += 30.0f;
    }
    Pixels picture = screenshot("meshes_layers");
    EXPECT_EQ(rgb(picture, 395, 300), (Rgb{255, 0, 0}));  // the higher layer, though made first
    EXPECT_EQ(rgb(picture, 410, 300), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(picture, 425, 300), (Rgb{0, 0, 255}));  // same layer, made later
}

TEST_F(MeshWindowTest, ASnapshotMeshDrawsOnlyIntoTheFramebuffer) {
    QuadMesh board = quad_mesh(false);
    DestroyAtEnd board_end{board.mesh};
    QuadMesh preview = quad_mesh(true);
    DestroyAtEnd preview_end{preview.mesh};
    set_scalars(board, 1, SHIFT);
    set_scalars(preview, 1, SHIFT);
    increment_instance_count(board, 2);
    increment_instance_count(preview, 1);
    set_quad(board, row_quad(1), 1);
    set_quad(preview, row_quad(0), 0);

    Pixels window = screenshot("meshes_snapshot_window");
    EXPECT_EQ(rgb(window, 100, 50), VIEWPORT_RGB);  // the preview quad's place
    expect_row_quad(window, 1);

    uint32_t texture = 0;
    uint32_t framebuffer = create_framebuffer("/asset/?snapshot/test_quad.png", texture, 800, 600);
    ASSERT_NE(framebuffer, 0u);
    EXPECT_EQ(render_framebuffer(800, 600), SUCCESS);
    destroy_framebuffer(framebuffer);
    std::string png = encode_texture_as_png(texture);
    Pixels rendered = decode_png(png);
    ASSERT_EQ(rendered.width, 800);
    // This camera does not flip y: the texture's first row is the bottom of clip space.
    EXPECT_EQ(rgb(rendered, 100, 599 - 50), row_color(0));
    EXPECT_EQ(rendered.at(100, 599 - 50)[3], 255);
    EXPECT_EQ(rendered.at(180, 599 - 50)[3], 0);  // the board quad is not in the preview
}

}  // namespace
}  // namespace korvella
