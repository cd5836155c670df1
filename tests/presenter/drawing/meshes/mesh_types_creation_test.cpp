// Creation of the value, probe, overlay and background mesh types: the engine calls each makes (layer,
// textures, buffer sizes and usages, attribute blocks), the sampling of their pictures, and the line each
// failing step logs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "presenter/drawing/meshes/bg_image_mesh.hpp"
#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/bit_watchee_mesh.hpp"
#include "presenter/drawing/meshes/byte_port_color_mesh.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/meshes/fading_label_mesh.hpp"
#include "presenter/drawing/meshes/fading_rounded_rect_mesh.hpp"
#include "presenter/drawing/meshes/link_drone_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/segment_display_mesh.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"
#include "presenter/drawing/meshes/static_value_bg_mesh.hpp"
#include "presenter/drawing/meshes/static_value_mesh.hpp"
#include "presenter/drawing/meshes/word_watchee_mesh.hpp"

namespace korvella {
namespace {

// One row of the table both tests walk. `create` reports only whether a mesh came back; what the
// creation did is read from the fake engine's recorded calls and the captured output.
struct CreationCase {
    const char* type = "";
    std::function<bool(bool snapshot_mode)> create{};
    // The first argument of each call after the creation is the mesh's id, 1 because every run
    // starts on an emptied engine.
    std::vector<std::string> mesh_calls{};  // with the snapshot flag off; the shader is 100, the picture 101
    std::string picture_load{};             // texture_2d_create(path, filters, wraps); empty: none
    // Each entry doubles as the expected log line and as the key by which the failure test picks
    // what to break, so the wording must match in both places.
    std::vector<std::string> failures{};    // in step order
};

// Turns a `create` function into the table's common form; `Mesh` is deduced from the function's
// address. Types whose `create` takes other arguments, such as LinkDroneMesh and BgImageMesh, use
// a lambda instead.
template <typename Mesh>
std::function<bool(bool)> creator(std::optional<Mesh> (*create)(bool, uint32_t)) {
    // The second argument is fixed at 1, and the buffer sizes in the table hold for that value.
    // The returned handle is dropped at once, yet the tests still look the mesh up in the fake
    // engine afterwards.
    return [create](bool snapshot_mode) { return create(snapshot_mode, 1).has_value(); };
}

// For types that load a picture and fill one buffer. The texture has two entries, since loading it
// and binding it to the mesh fail separately, one before the mesh exists and one after.
const std::vector<std::string> TEXTURED_ONE_BUFFER = {"Failed to create shader",      "Failed to create texture",
                                                      "Failed to create mesh",        "Failed to bind texture",
                                                      "Failed to set primitive mode", "Failed to allocate vbo static"};
// The same steps with a second allocation at the end.
const std::vector<std::string> TEXTURED_TWO_BUFFERS = {"Failed to create shader",      "Failed to create texture",
                                                       "Failed to create mesh",        "Failed to bind texture",
                                                       "Failed to set primitive mode", "Failed to allocate vbo static",
                                                       "Failed to allocate vbo stream"};
// For types without a picture, so neither texture line can occur. LinkDroneMesh belongs here too:
// its single buffer has another usage value, but its failure is still logged as the static one.
const std::vector<std::string> PLAIN_ONE_BUFFER = {"Failed to create shader", "Failed to create mesh",
                                                   "Failed to set primitive mode", "Failed to allocate vbo static"};
const std::vector<std::string> PLAIN_TWO_BUFFERS = {"Failed to create shader", "Failed to create mesh",
                                                    "Failed to set primitive mode", "Failed to allocate vbo static",
                                                    "Failed to allocate vbo stream"};

// The path goes through `get_asset_path`, as it does when the fake pictures are registered, so the
// expectation follows wherever assets are looked up. `sampling` is pasted in as it stands and must
// match the recorded text down to the spaces.
std::string picture_load(const std::string& path, const char* sampling) {
    return "texture_2d_create(" + get_asset_path(path) + ", " + sampling + ")";
}

// A function rather than a constant, so the asset paths are resolved while a test runs and not
// during static initialisation.
std::vector<CreationCase> creation_cases() {
    // In the `define_vbo` calls the second argument is the buffer and the third the byte where the
    // block starts. SegmentDisplayMesh shows both blocks in one buffer: its scalar block starts at
    // 0, its instance block at 1, and of the 6 bytes allocated 5 are left for the instance.
    return {
        {"StaticValueBgMesh",
         creator(&static_value_bg_mesh::create),
         {"multi_mesh_2d_create(11, 100, 0)", "multi_mesh_2d_set_min_view_scale(1, 0.01)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 11, 35044, 0, 0)",
          "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 4)"},
         "",
         PLAIN_ONE_BUFFER},
        {"StaticValueMesh",
         creator(&static_value_mesh::create),
         {"multi_mesh_2d_create(12, 100, 0)", "multi_mesh_2d_set_min_view_scale(1, 0.01)",
          "multi_mesh_2d_bind_texture(1, 101, u_texture)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
          "multi_mesh_2d_allocate_vbo(1, 7, 35044, 0, 0)", "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 3)"},
         picture_load("state_text.png", "9728, 9729, 10497, 33069"),
         TEXTURED_ONE_BUFFER},
        {"ComponentButtonMesh",
         creator(&component_button_mesh::create),
         {"multi_mesh_2d_create(11, 100, 0)", "multi_mesh_2d_bind_texture(1, 101, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 9, 35044, 0, 0)",
          "multi_mesh_2d_allocate_vbo(1, 1, 35040, 0, 0)", "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 3)",
          "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 1)"},
         picture_load("component_addon/buttons.png", "9728, 9729, 33069, 33069"),
         TEXTURED_TWO_BUFFERS},
        {"SegmentDisplayMesh",
         creator(&segment_display_mesh::create),
         {"multi_mesh_2d_create(12, 100, 0)", "multi_mesh_2d_bind_texture(1, 101, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 6, 35044, 0, 0)",
          "multi_mesh_2d_allocate_vbo(1, 1, 35040, 0, 0)", "multi_mesh_2d_define_vbo_scalar(1, 1, 0, null, 1)",
          "multi_mesh_2d_define_vbo_instanced(1, 1, 1, 2)", "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 1)"},
         picture_load("component_addon/segment_display.png", "9729, 9729, 33069, 33069"),
         TEXTURED_TWO_BUFFERS},
        {"BitWatcheeMesh",
         creator(&bit_watchee_mesh::create),
         {"multi_mesh_2d_create(15, 100, 0)", "multi_mesh_2d_bind_texture(1, 101, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 7, 35044, 0, 0)",
          "multi_mesh_2d_allocate_vbo(1, 1, 35040, 0, 0)", "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 3)",
          "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 1)"},
         picture_load("io_state/io_state.png", "9729, 9729, 10497, 33069"),
         TEXTURED_TWO_BUFFERS},
        {"WordWatcheeMesh",
         creator(&word_watchee_mesh::create),
         {"multi_mesh_2d_create(15, 100, 0)", "multi_mesh_2d_bind_texture(1, 101, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 8, 35044, 0, 0)",
          "multi_mesh_2d_allocate_vbo(1, 9, 35040, 0, 0)", "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 4)",
          "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 2)"},
         picture_load("state_text.png", "9728, 9729, 10497, 33069"),
         TEXTURED_TWO_BUFFERS},
        {"BytePortColorMesh",
         creator(&byte_port_color_mesh::create),
         {"multi_mesh_2d_create(10, 100, 0)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
          "multi_mesh_2d_allocate_vbo(1, 6, 35044, 0, 0)", "multi_mesh_2d_allocate_vbo(1, 1, 35040, 0, 0)",
          "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 3)", "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 1)"},
         "",
         PLAIN_TWO_BUFFERS},
        {"SelectionMesh",
         creator(&selection_mesh::create),
         {"multi_mesh_2d_create(6, 100, 0)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
          "multi_mesh_2d_allocate_vbo(1, 6, 35044, 0, 0)", "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 2)"},
         "",
         PLAIN_ONE_BUFFER},
        {"LinkDroneMesh",
         [](bool snapshot_mode) { return link_drone_mesh::create(snapshot_mode).has_value(); },
         {"multi_mesh_2d_create(24, 100, 0)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
          "multi_mesh_2d_allocate_vbo(1, 25, 35048, 0, 0)", "multi_mesh_2d_define_vbo_scalar(1, 1, 0, null, 4)"},
         "",
         PLAIN_ONE_BUFFER},
        {"FadingRoundedRectMesh",
         creator(&fading_rounded_rect_mesh::create),
         {"multi_mesh_2d_create(25, 100, 0)", "multi_mesh_2d_set_primitive_mode(1, 5, 4)",
          "multi_mesh_2d_allocate_vbo(1, 4, 35044, 0, 0)", "multi_mesh_2d_allocate_vbo(1, 9, 35040, 0, 0)",
          "multi_mesh_2d_define_vbo_scalar(1, 1, 0, data, 1)", "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 3)"},
         "",
         PLAIN_TWO_BUFFERS},
        // The GUI's font atlas (7 in the fake), which is always there.
        {"FadingLabelMesh",
         creator(&fading_label_mesh::create),
         {"multi_mesh_2d_create(26, 100, 0)", "multi_mesh_2d_bind_texture(1, 7, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 4, 35044, 0, 0)",
          "multi_mesh_2d_allocate_vbo(1, 33, 35040, 0, 0)", "multi_mesh_2d_define_vbo_scalar(1, 1, 0, data, 1)",
          "multi_mesh_2d_define_vbo_instanced(1, 2, 0, 5)"},
         "",
         {"Failed to create shader", "Failed to create mesh", "Failed to bind texture", "Failed to set primitive mode",
          "Failed to allocate vbo static", "Failed to allocate vbo stream"}},
        {"BgImageMesh",
         [](bool snapshot_mode) {
             // This picture is registered by `restart` and not by `add_mesh_pictures`, so the case
             // depends on `restart` having run.
             return bg_image_mesh::create("level_tree/circle.png", snapshot_mode, 1).has_value();
         },
         {"multi_mesh_2d_create(1, 100, 0)", "multi_mesh_2d_bind_texture(1, 101, u_texture)",
          "multi_mesh_2d_set_primitive_mode(1, 5, 4)", "multi_mesh_2d_allocate_vbo(1, 9, 35044, 0, 0)",
          "multi_mesh_2d_define_vbo_instanced(1, 1, 0, 3)"},
         picture_load("level_tree/circle.png", "9729, 9729, 33071, 33071"),
         TEXTURED_ONE_BUFFER},
    };
}

// Each case on a fresh engine and fresh caches, with every picture there.
struct MeshTypeCreationTest : MeshTypeTest {
    // The fixture's constructor runs once per test, but each test loops over many cases, so the
    // state has to be put back by hand before every run.
    static void restart() {
        fake_mesh_engine() = {};
        fake_platform().calls.clear();
        // Handles are given out from here: the shader takes 100 and a loaded picture 101, the
        // numbers the table expects.
        fake_platform().next_handle = 100;
        fake_platform().shader_files_fail = false;
        // A shader or picture kept from an earlier run could be served again without asking the
        // platform. StaticValueMesh and WordWatcheeMesh share state_text.png, for example, and the
        // second would then record no load.
        shader_cache().clear();
        texture_store() = {};
        // Needed after the failure test has emptied the pictures to make a load fail.
        add_mesh_pictures();
        add_fake_picture("level_tree/circle.png", 40, 40);
    }
};

TEST_F(MeshTypeCreationTest, EachTypeMakesItsLayerPictureBuffersAndBlocks) {
    for (const CreationCase& c : creation_cases()) {
        SCOPED_TRACE(c.type);
        restart();
        EXPECT_EQ(logged([&] { EXPECT_TRUE(c.create(false)); }), "");  // the summary is not written
        // The list runs from the first mesh call to the end of the record, so order counts and any
        // further call fails the comparison. Shader and picture must therefore be ready before the
        // mesh is created.
        EXPECT_EQ(calls_from("multi_mesh_2d"), c.mesh_calls);
        // This list also runs on into the later mesh calls, which is why only its first entry is
        // compared below.
        std::vector<std::string> loads = calls_from("texture_2d_create");
        if (c.picture_load.empty()) {
            // FadingLabelMesh passes here although it binds a texture, because it uses one that
            // exists already and loads none.
            EXPECT_TRUE(loads.empty());
        } else {
            // Stops the test before `front()` would read an empty list; the remaining cases are
            // then not run.
            ASSERT_FALSE(loads.empty());
            EXPECT_EQ(loads.front(), c.picture_load);
        }
        // Starts over so that the snapshot mesh gets id 1 as well. Only its flag is checked, as
        // the table's calls are for the flag off.
        restart();
        EXPECT_TRUE(c.create(true));
        EXPECT_TRUE(fake_mesh(1)->snapshot);
    }
}

// Breaks one step per run and leaves the others working. ComponentButtonMesh, with seven lines, is
// created seven times.
TEST_F(MeshTypeCreationTest, EachFailingStepLogsItsLineAndLeavesNoMesh) {
    for (const CreationCase& c : creation_cases()) {
        for (size_t step = 0; step < c.failures.size(); ++step) {
            const std::string& line = c.failures[step];
            SCOPED_TRACE(std::string(c.type) + ": " + line);
            // Must come before the failure is set up, since it would undo it: it resets the shader
            // flag and registers the pictures again.
            restart();
            // At most one of these conditions holds. A line that matches none breaks nothing, so
            // the creation succeeds and the expectation below reports it.
            if (line == "Failed to create shader") fake_platform().shader_files_fail = true;
            if (line == "Failed to create texture") fake_platform().images.clear();
            if (line == "Failed to create mesh") refuse("multi_mesh_2d_create");
            if (line == "Failed to bind texture") refuse("multi_mesh_2d_bind_texture");
            if (line == "Failed to set primitive mode") refuse("multi_mesh_2d_set_primitive_mode");
            if (line == "Failed to allocate vbo static") refuse("multi_mesh_2d_allocate_vbo");
            // The static buffer is allocated by the same function first, so the 1 lets that call
            // through and refuses the next.
            if (line == "Failed to allocate vbo stream") refuse("multi_mesh_2d_allocate_vbo", 1);
            // The whole output must be this one line, so creation has to stop at the first failure
            // and log nothing more.
            EXPECT_EQ(logged([&] { EXPECT_FALSE(c.create(false)); }), line + "\n");
            // Matters most for the steps after `multi_mesh_2d_create`: when a bind or an
            // allocation fails, the mesh already made must be removed from the engine again.
            EXPECT_TRUE(fake_mesh_engine().meshes.empty());
        }
    }
}

}  // namespace
}  // namespace korvella
