/*
 * Runs the renderer's start-up and shutdown against a fake platform and compares the calls it
 * logs, the lines printed and the exceptions thrown. The tests follow the order start-up needs:
 * engine and fonts, then texture buffers, then the meshes that draw from those buffers. A test
 * that touches the platform first opens a scope that sets up the fake, and the helpers pick calls
 * out of its log by prefix. The failure tests make one step fail and check how start-up ends
 * there. The last test covers the packed form of the window's place and size.
 */
#include "presenter/frame/startup/renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/core/errors.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_mesh_engine.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

bool called(const std::string& prefix) {
    const auto& calls = fake_platform().calls;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test; a
    // short prefix also matches longer function names that begin with it.
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

std::vector<std::string> calls_starting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& c : fake_platform().calls) {
        if (c.rfind(prefix, 0) == 0) found.push_back(c);
    }
    return found;
}

const WindowSettings WINDOW{false, 10, 20, 800, 600};

// The fake platform with meshes, the pictures the meshes load, and empty shader and texture caches.
struct MeshStartScope {
    FakeMeshEngineScope engine{};

    MeshStartScope() {
        // Both caches are global and outlive the fake engine. An entry left by an earlier test
        // would carry an id from an engine that is gone and could hide a missing picture, so they
        // are emptied here and again in the destructor.
        shader_cache().clear();
        texture_store() = {};
        for (const char* picture : {"state_text.png", "wire/bit_drone.png", "component_addon/buttons.png",
                                    "component_addon/segment_display.png", "io_state/io_state.png",
                                    "backgrounds/0.png", "backgrounds/1.png"}) {
            fake_platform().images[get_asset_path(picture)] = {64, 64};
        }
        fake_platform().images[get_asset_path("component_addon/console_font.png")] = {256, 320};
    }
    ~MeshStartScope() {
        shader_cache().clear();
        texture_store() = {};
    }
};

// The draw layer and snapshot flag of each engine mesh made, in order.
std::vector<std::string> mesh_layers() {
    std::vector<std::string> layers;
    for (const std::string& call : calls_starting("multi_mesh_2d_create(")) {
        // 21 is the length of "multi_mesh_2d_create(", so the first piece is the whole first
        // argument. The second is a single character of the last argument, enough for a flag of 0
        // or 1. A first argument of 10 and a last one of 0 give "10/0".
        size_t first = call.find(", ");
        layers.push_back(call.substr(21, first - 21) + "/" + call.substr(call.rfind(", ") + 2, 1));
    }
    return layers;
}

TEST(RendererInitialize, JapaneseHandsOverFourBoldFilesAndMergesTheRest) {
    MeshStartScope platform;
    Renderer renderer = renderer_initialize(WINDOW, "Japanese", true, "https://scores.test/api");
    EXPECT_EQ(fake_platform().initialize_fonts,
              (std::vector<std::string>{
                  get_asset_path("font/ZavuzadIrid_Bold.ttf"), get_asset_path("font/Icon_Korvella.ttf"),
                  get_asset_path("font/NotoSansJP_Bold.ttf"), get_asset_path("font/NotoSansSC_Bold.ttf")}));
    EXPECT_EQ(fake_platform().initialize_endpoint, "https://scores.test/api");
    // The 0 ahead of the place is fullscreen turned off, and the 4 after the font size matches the
    // four font files handed over above.
    EXPECT_EQ(calls_starting("game_engine_initialize")[0],
              "game_engine_initialize(" + get_asset_path("window/korvella.png") +
                  ", 0, 10, 20, 800, 600, 45, 4, https://scores.test/api)");
    // The icon font is loaded alone, with null for the files to merge and a count of 0. Bold and
    // regular each start from their own base file and merge three others, in the order of the font
    // lists.
    std::vector<std::string> loads = calls_starting("igLoadFont");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0], "igLoadFont(" + get_asset_path("font/Icon_Korvella.ttf") + ", null, 0, 45)");
    EXPECT_EQ(loads[1], "igLoadFont(" + get_asset_path("font/ZavuzadIrid_Bold.ttf") + ", " +
                            get_asset_path("font/Icon_Korvella.ttf") + " " +
                            get_asset_path("font/NotoSansJP_Bold.ttf") + " " +
                            get_asset_path("font/NotoSansSC_Bold.ttf") + ", 3, 45)");
    EXPECT_EQ(loads[2], "igLoadFont(" + get_asset_path("font/ZavuzadIrid_Regular.ttf") + ", " +
                            get_asset_path("font/Icon_Korvella.ttf") + " " +
                            get_asset_path("font/NotoSansJP_Regular.ttf") + " " +
                            get_asset_path("font/NotoSansSC_Regular.ttf") + ", 3, 45)");
    EXPECT_EQ(renderer.tbos.byte_cursors.name, "u_byte_cursors");
    EXPECT_EQ(font_size_stack(), (std::vector<double>{1.0}));
}

TEST(RendererInitialize, AStoredTokenMeansNoEndpoint) {
    MeshStartScope platform;
    renderer_initialize(WINDOW, "English", false, "https://scores.test/api");
    EXPECT_TRUE(fake_platform().initialize_endpoint_null);
    EXPECT_EQ(fake_platform().initialize_fonts.size(), 3u);
}

TEST(RendererInitialize, AFailedEngineStartStopsBeforeFontsBlocksAndBuffers) {
    FakePlatformScope platform;
    fake_platform().initialize_status = FAIL;
    testing::internal::CaptureStdout();
    EXPECT_THROW(renderer_initialize(WINDOW, "English", true, ""), StartupError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to initialize game engine 1\n");
    EXPECT_FALSE(called("igLoadFont"));
    EXPECT_FALSE(called("shader_allocate_ubo"));
    EXPECT_FALSE(called("tbo_create"));
}

TEST(PlatformInitialize, AFailedStartStopsWithItsMessage) {
    FakePlatformScope platform;
    fake_platform().platform_status = FAIL;
    testing::internal::CaptureStdout();
    EXPECT_THROW(platform_initialize(), StartupError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to initialize platform\n");
}

TEST(Collections, TheNineBuffersComeInTableOrder) {
    FakePlatformScope platform;
    TboCollection tbos = initTboCollection();
    std::vector<std::string> created = calls_starting("tbo_create");
    EXPECT_EQ(created, (std::vector<std::string>{
                           "tbo_create(u_sim_state, 33330)", "tbo_create(u_wire_heads, 33334)",
                           "tbo_create(u_wire_segments, 33334)", "tbo_create(u_wire_flows, 33334)",
                           "tbo_create(u_wire_short_circuits, 33330)", "tbo_create(u_byte_buffers, 33330)",
                           "tbo_create(u_byte_buffer_values, 33330)", "tbo_create(u_byte_address_values, 33334)",
                           "tbo_create(u_byte_cursors, 33330)"}));
    // The number 33334 in this buffer's create call above is the R_32_Ui format checked here.
    EXPECT_EQ(tbos.wire_flows, (Tbo{103, 0, "u_wire_flows", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw}));
    EXPECT_EQ(tbos.sim_state.usage, BufferUsage::StreamDraw);
}

TEST(Collections, TheFirstBufferThatFailsStopsStartUp) {
    FakePlatformScope platform;
    fake_platform().failing_tbos = {"u_wire_heads"};
    testing::internal::CaptureStdout();
    EXPECT_THROW(initTboCollection(), StartupError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create u_wire_heads\n");
    // u_sim_state was created and u_wire_heads was tried; the seven buffers after it were never
    // asked for.
    EXPECT_EQ(calls_starting("tbo_create").size(), 2u);
}

TEST(Collections, AGpuThatCannotShowTheWholeSimulationStateStopsStartUp) {
    FakePlatformScope platform;
    // Exactly as many texels as the state needs is accepted and one fewer is refused, which pins
    // the comparison at its boundary.
    fake_platform().max_tbo_texels = 10'240'000;
    EXPECT_NO_THROW(initTboCollection());
    fake_platform().max_tbo_texels = 10'239'999;
    testing::internal::CaptureStdout();
    EXPECT_THROW(initTboCollection(), StartupError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to fit u_sim_state: the GPU's texture buffers show at most 10239999 texels, the simulation "
              "state needs 10240000\n");
}

TEST(Collections, TheMeshesComeInRowOrderWithTheirLayersAndThePreviewFlag) {
    MeshStartScope platform;
    // The result is not kept: initMeshCollection takes no argument and still ends with
    // wire_drone_mesh bound to u_wire_flows. The buffers therefore have to exist before the meshes
    // are made.
    initTboCollection();
    MeshCollection board = initMeshCollection();
    // The wires with their comments, the three planes (pins, screens, comments each), the memory views, the
    // value and overlay meshes, the level map's texts.
    EXPECT_EQ(mesh_layers(),
              (std::vector<std::string>{"3/0",  "8/0",  "5/0",  "13/0", "4/0",  "7/0",  "10/0", "14/0", "16/0", "18/0",
                                        "19/0", "20/0", "22/0", "23/0", "15/0", "11/0", "12/0", "10/0", "10/0", "15/0",
                                        "11/0", "12/0", "11/0", "12/0", "15/0", "15/0", "25/0", "26/0", "6/0",  "24/0",
                                        "0/0",  "2/0"}));
    EXPECT_EQ(board.wire_drone_mesh.tbo_static.name, "u_wire_flows");
    EXPECT_EQ(board.component_mesh_factories[MeshFactoryClipboard].mode, MeshFactoryClipboard);
    EXPECT_EQ(board.bg_tile_mesh.textures.size(), 2u);
    EXPECT_TRUE(board.bg_image_mesh_factory.meshes.empty());  // made on first use
    // Drops the 32 board meshes from the log, so that mesh_layers sees only the 15 of the preview.
    fake_platform().calls.clear();
    SnapshotMeshCollection preview = initSnapshotMeshCollection();
    EXPECT_EQ(mesh_layers(), (std::vector<std::string>{"7/1", "10/1", "14/1", "15/1", "11/1", "12/1", "10/1", "10/1",
                                                        "15/1", "11/1", "12/1", "11/1", "12/1", "15/1", "15/1"}));
    // The preview has meshes of its own but shares the memory view buffer with the board, so an
    // upload to that buffer reaches both.
    EXPECT_EQ(preview.byte_buffer_mesh.tbo_dynamic.id, board.byte_buffer_mesh.tbo_dynamic.id);
    EXPECT_EQ(preview.static_value_mesh.texture.id, board.static_value_mesh.texture.id);  // one cached picture
}

TEST(Collections, TheFirstMeshThatFailsStopsStartUpAfterItsLine) {
    struct FailureCase {
        int meshes_before = 0;
        const char* line = "";
    };
    // The three planes' own meshes come after the wire drones.
    for (const FailureCase& c : {FailureCase{1, "Failed to create wire head mesh"},
                                 FailureCase{3, "Failed to create wire comment mesh"},
                                 FailureCase{18, "Failed to create byte port color mesh"},
                                 FailureCase{25, "Failed to create word watchee mesh"},
                                 FailureCase{27, "Failed to create component label mesh"},
                                 FailureCase{30, "Failed to create bg tile mesh"},
                                 FailureCase{31, "Failed to create bg comment mesh"}}) {
        SCOPED_TRACE(c.line);
        MeshStartScope platform;
        initTboCollection();
        // The engine lets meshes_before creations through and refuses the next one. With 1, the
        // first mesh is made and the wire head mesh fails, so two calls are logged. The scope
        // inside the loop gives each case a new log and a new count.
        refuse("multi_mesh_2d_create", c.meshes_before);
        testing::internal::CaptureStdout();
        EXPECT_THROW(initMeshCollection(), StartupError);
        // A refused mesh prints two lines, the general one first and then the one that names the
        // mesh.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Failed to create mesh\n") + c.line + "\n");
        EXPECT_EQ(calls_starting("multi_mesh_2d_create").size(), static_cast<size_t>(c.meshes_before + 1));
    }
}

TEST(Collections, APlaneWithoutItsOwnMeshesStopsStartUp) {
    MeshStartScope platform;
    initTboCollection();
    // This works because the scope emptied the texture cache; a cached console font would be found
    // without its file. The failure surfaces as InternalError, not as the StartupError of a
    // refused mesh.
    fake_platform().images.erase(get_asset_path("component_addon/console_font.png"));  // the screen mesh's font
    testing::internal::CaptureStdout();
    EXPECT_THROW(initMeshCollection(), InternalError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create texture\n");
}

TEST(Shutdown, DestroysEngineThenPlatform) {
    FakePlatformScope platform;
    EXPECT_EQ(renderer_destroy(), SUCCESS);
    EXPECT_EQ(platform_destroy(), SUCCESS);
    // The order is the point of the check: the engine has to go while the platform it runs on is
    // still up.
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"game_engine_destroy()", "game_engine_destroy_platform()"}));
}

}  // namespace
}  // namespace korvella

namespace korvella {
namespace {

TEST(WindowSettingsForm, SixteenBitsEachSignedForThePlace) {
    // The first argument means windowed, so true gives fullscreen false. Each half of the place is
    // read back as a signed 16-bit number, which keeps the -40 of a window that starts left of the
    // screen.
    WindowSettings window = window_settings(true, pack_window_position(-40, 300), pack_window_size(1600, 900));
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(window.x, -40);
    EXPECT_EQ(window.y, 300);
    EXPECT_EQ(window.width, 1600);
    EXPECT_EQ(window.height, 900);
    EXPECT_TRUE(window_settings(false, 0, 0).fullscreen);
    // 70000 does not fit in 16 bits and is held at 65535 in the low half, with the height 1 in the
    // high half: 0x1FFFF. Keeping only its low bits would have given 0x11170, a much narrower
    // window.
    EXPECT_EQ(pack_window_size(70000, 1), 0x1FFFF);
}

}  // namespace
}  // namespace korvella
