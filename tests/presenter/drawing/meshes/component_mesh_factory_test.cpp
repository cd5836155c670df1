// The component mesh factory over the fake engine: layers by mode, the lazy cache, the on/off and custom
// meshes beside it, the order of clearing, the static prefix of the comment mesh and the placeholder for a
// kind whose sprite mesh cannot be made.
#include "presenter/drawing/meshes/component_mesh_factory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"

namespace korvella {
namespace {

struct ComponentMeshFactoryTest : MeshTypeTest {
    ComponentMeshFactoryTest() {
        // com_xor_bit is left out on purpose: the placeholder test needs a kind whose picture
        // cannot be loaded.
        for (const char* kind : {"com_not_bit", "com_and_bit", "com_on", "com_off", "placeholder"}) {
            add_fake_picture(std::string("component_sprites/") + kind + ".png", 40, 40);
        }
        add_fake_picture("component_addon/console_font.png", 256, 320);
        // The pin mesh attaches this buffer by name, so it has to exist before a test builds a
        // factory.
        tbo_create("u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw);
        engine.platform.engine.texture_2d_get_glyph_coordinates = fake_glyph_layout;
    }
};

// One factory mode with the draw layers its meshes must get and whether they are made for a
// snapshot.
struct LayerCase {
    MeshFactoryMode mode = MeshFactoryBoard;
    std::array<int32_t, 4> layers{};  // component, pin, highlight, comment
    bool snapshot = false;
};

// Within a mode the pins lie lowest and the comments highest. A snapshot shares the board's four
// layers, so only its flag tells the two modes' meshes apart.
const LayerCase LAYER_CASES[] = {
    {MeshFactoryBoard, {9, 7, 10, 14}, false},
    {MeshFactoryGhost, {17, 16, 18, 19}, false},
    {MeshFactoryClipboard, {21, 20, 22, 23}, false},
    {MeshFactorySnapshot, {9, 7, 10, 14}, true},
};

TEST_F(ComponentMeshFactoryTest, EveryMeshTakesItsModesLayerAndSnapshotFlag) {
    for (const LayerCase& c : LAYER_CASES) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ComponentMeshFactory factory = initComponentMeshFactory(c.mode, 1);
        // These three kinds of mesh are made on first request, unlike the pin, screen and comment
        // meshes that the factory holds from the start. All three must land on the component
        // layer.
        const MultiMesh lazy[] = {get_mesh(factory, com_not_bit).mesh, get_mesh_com_on_off(factory, true).mesh,
                                  get_mesh_custom(factory).mesh};
        for (const MultiMesh& mesh : lazy) {
            EXPECT_EQ(mesh.draw_layer, c.layers[0]);
            EXPECT_EQ(mesh.snapshot_mode, c.snapshot);
        }
        EXPECT_EQ(factory.mesh_pin.mesh.draw_layer, c.layers[1]);
        EXPECT_EQ(factory.mesh_screen.mesh.draw_layer, c.layers[2]);
        EXPECT_EQ(factory.mesh_comment.mesh.draw_layer, c.layers[3]);
        for (const MultiMesh* mesh : {&factory.mesh_pin.mesh, &factory.mesh_screen.mesh, &factory.mesh_comment.mesh}) {
            EXPECT_EQ(mesh->snapshot_mode, c.snapshot);
            EXPECT_EQ(mesh->max_instance_count, 1u);
        }
        // The free layer functions must agree with the layers the meshes were really made with, or
        // code that asks for a layer by mode would draw at another depth than the factory.
        EXPECT_EQ((std::array<int32_t, 4>{get_component_layer(c.mode), get_pin_layer(c.mode),
                                          get_highlight_layer(c.mode), get_comment_layer(c.mode)}),
                  c.layers);
    }
}

TEST_F(ComponentMeshFactoryTest, AKindsMeshIsMadeOnceAndOnOffStayOutOfTheCache) {
    ComponentMeshFactory factory = initComponentMeshFactory(MeshFactoryBoard, 1);
    EXPECT_TRUE(factory.meshes.empty());
    ComponentMesh& first = get_mesh(factory, com_not_bit);
    // Counted after the first request, so any further engine mesh made by the second one shows up
    // as a difference.
    const size_t made = count_calls("multi_mesh_2d_create");
    ComponentMesh& again = get_mesh(factory, com_not_bit);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(count_calls("multi_mesh_2d_create"), made);

    ComponentOnOffMesh& on = get_mesh_com_on_off(factory, true);
    ComponentOnOffMesh& off = get_mesh_com_on_off(factory, false);
    EXPECT_NE(on.mesh.id, off.mesh.id);
    EXPECT_EQ(&get_mesh_com_on_off(factory, true), &on);
    EXPECT_EQ(&get_mesh_custom(factory), &get_mesh_custom(factory));
    // Still 1 after the on, off and custom meshes were made: they are held beside the map, and
    // com_not_bit is its only entry.
    EXPECT_EQ(factory.meshes.size(), 1u);
    // References stay good while other kinds are added.
    get_mesh(factory, com_and_bit);
    EXPECT_EQ(&get_mesh(factory, com_not_bit), &first);
}

TEST_F(ComponentMeshFactoryTest, ClearingGoesKindsOnOffCustomPinsScreensComments) {
    ComponentMeshFactory factory = initComponentMeshFactory(MeshFactoryBoard, 1);
    // Drops the calls made while building the factory, so the log holds nothing but the clearing.
    fake_platform().calls.clear();
    clear_all_instance(factory);
    // Hands over the recorded count changes and empties the log, so that each check sees one
    // clearing only.
    auto cleared = [] {
        std::vector<std::string> calls = calls_named("multi_mesh_2d_set_instance_count");
        fake_platform().calls.clear();
        return calls;
    };
    auto count_of = [](const MultiMesh& mesh) {
        return "multi_mesh_2d_set_instance_count(" + std::to_string(mesh.id) + ", 0)";
    };
    // A new factory: only its three own meshes.
    EXPECT_EQ(cleared(), (std::vector<std::string>{count_of(factory.mesh_pin.mesh), count_of(factory.mesh_screen.mesh),
                                                   count_of(factory.mesh_comment.mesh)}));

    // Copies, taken for their ids. The on mesh is never requested here, so the expected list has
    // no entry for it: clearing does not create meshes that are still absent.
    const MultiMesh kind = get_mesh(factory, com_not_bit).mesh;
    const MultiMesh off = get_mesh_com_on_off(factory, false).mesh;
    const MultiMesh custom = get_mesh_custom(factory).mesh;
    fake_platform().calls.clear();
    clear_all_instance(factory);
    EXPECT_EQ(cleared(), (std::vector<std::string>{count_of(kind), count_of(off), count_of(custom),
                                                   count_of(factory.mesh_pin.mesh), count_of(factory.mesh_screen.mesh),
                                                   count_of(factory.mesh_comment.mesh)}));
}

TEST_F(ComponentMeshFactoryTest, TheStaticPrefixIsTheCommentMeshesAlone) {
    ComponentMeshFactory factory = initComponentMeshFactory(MeshFactoryBoard, 1);
    LabelMesh& comments = get_mesh_comment(factory);
    // The text takes one instance per character and raises the count itself: "gate" fills 0 to 3.
    // Passing the current count as the start appends, so "12" below goes to 4 and 5.
    set_text(comments, "gate", Transform2D{}, {0.5f, 0.5f}, 0, get_instance_count(comments));
    increment_instance_count(factory.mesh_pin, 3);
    mark_static_instance_count(factory);
    set_text(comments, "12", Transform2D{}, {0.5f, 0.5f}, 0, get_instance_count(comments));
    // Takes the comments from 6 back to the marked 4 and leaves the 3 pins alone. Pins therefore
    // need the full clear before they are filled anew.
    clear_non_static_instance(factory);
    EXPECT_EQ(comments.instance_count, 4u);
    EXPECT_EQ(factory.mesh_pin.instance_count, 3u);
    clear_all_instance(factory);
    EXPECT_EQ(comments.instance_count, 0u);
    EXPECT_EQ(comments.static_instance_count, 0u);
}

TEST_F(ComponentMeshFactoryTest, AKindWithoutASpriteDrawsThePlaceholderAfterOneLine) {
    ComponentMeshFactory factory = initComponentMeshFactory(MeshFactoryBoard, 1);
    EXPECT_EQ(logged([&] { get_mesh(factory, com_xor_bit); }),
              "Failed to create texture\nFailed to create component mesh com_xor_bit\n");
    // The last texture asked for is the placeholder's, after the kind's own picture has failed.
    EXPECT_NE(calls_named("texture_2d_create").back().find("component_sprites/placeholder.png"), std::string::npos);
    EXPECT_NE(get_mesh(factory, com_xor_bit).mesh.id, 0u);
    // The placeholder mesh is kept under the kind that failed, so a second request neither retries
    // the load nor logs again.
    EXPECT_EQ(logged([&] { get_mesh(factory, com_xor_bit); }), "");
    // A number from a file that names no kind.
    const auto unknown = static_cast<ComponentKind>(250);
    // With no name to print, the message falls back to the number itself.
    EXPECT_EQ(logged([&] { get_mesh(factory, unknown); }),
              "Failed to create texture\nFailed to create component mesh 250\n");
}

TEST_F(ComponentMeshFactoryTest, WhenEvenThePlaceholderFailsTheMeshDrawsNothing) {
    ComponentMeshFactory factory = initComponentMeshFactory(MeshFactoryGhost, 1);
    // Refused only now, since building the factory uses the same engine call. The first refusal
    // hits the com_on mesh and the second its placeholder, which gives the three log lines below
    // in that order.
    refuse("multi_mesh_2d_create");
    refuse("multi_mesh_2d_create");
    EXPECT_EQ(logged([&] { get_mesh_com_on_off(factory, true); }),
              "Failed to create mesh\nFailed to create component mesh com_on\nFailed to create mesh\n");
    ComponentOnOffMesh& on = get_mesh_com_on_off(factory, true);
    // Id 0 stands for a mesh the engine does not have. Callers still get a usable reference and
    // need no check of their own.
    EXPECT_EQ(on.mesh.id, 0u);
    // It never grows, and drawing into it changes nothing.
    EXPECT_EQ(logged([&] { increment_instance_count(on, 5); }), "");
    EXPECT_EQ(on.instance_count, 0u);
}

TEST_F(ComponentMeshFactoryTest, AFactoryWithoutItsOwnMeshesStopsStartUp) {
    refuse("multi_mesh_2d_create", 1);  // the screen mesh, after the pins
    testing::internal::CaptureStdout();
    std::string what;
    // Keeps the message for the checks after the capture has ended. If nothing is thrown, the
    // string stays empty and the last check fails.
    try {
        initComponentMeshFactory(MeshFactoryBoard, 1);
    } catch (const InternalError& e) {
        what = e.what();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create mesh\n");
    EXPECT_NE(what.find("Failed to create component screen mesh"), std::string::npos);
}

}  // namespace
}  // namespace korvella
