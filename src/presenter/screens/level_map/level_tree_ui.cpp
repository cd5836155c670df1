/*
 * Two constant tables drive the map's decoration: one places pictures, the other hangs labels on
 * those pictures by slot number, so a moved picture takes its labels along. The interface half
 * runs per frame and hands a content callback to the board's shared root builder. The decoration
 * half waits for the scene flag, empties both meshes and appends the table rows again. Labels need
 * a picture's texture size but not its instances.
 */
#include "presenter/screens/level_map/level_tree_ui.hpp"

#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/component_picker/component_menu.hpp"
#include "presenter/screens/board/hint_box/hint_ui.hpp"
#include "presenter/screens/board/menu_bar_campaign.hpp"
#include "presenter/state/settings/key_combo.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

// The hint box's top-left corner at scale 1.
constexpr Vector2 HINT_BOX_POSITION{15.0f, 75.0f};

// Runs as the callback of build_scene_root, which supplies the display size and the UI scale.
// Fixed pixel positions have to be multiplied by that scale here: at scale 2 the hint box goes to
// (30, 150).
void build_map_contents(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                        Vector2 display, double scale) {
    const float s = static_cast<float>(scale);
    menu_bar_campaign::build_menu_bar(model_ctx, presenter_ctx, camera, display, scale);
    hint_ui::build(presenter_ctx, ImVec2{HINT_BOX_POSITION.x * s, HINT_BOX_POSITION.y * s}, scale);
    component_picker::build(model_ctx, presenter_ctx, {display.x, 10.0f * s}, display, scale, camera);
    build_bottom_panel(model_ctx, presenter_ctx, camera, ImVec2{display.x, display.y}, scale);
}

void place_images(BgImageMeshFactory& images) {
    // Starts at 1 because slot 0 has an empty path; the labels use 0 to say that they hang on no
    // picture.
    for (size_t slot = 1; slot < BG_IMAGES.size(); ++slot) {
        const BgImage& image = BG_IMAGES[slot];
        BgImageMesh& mesh = get_mesh(images, std::string(image.path));
        // Rows with the same path share one mesh, so the count before the increment is the new
        // instance's index. The six line.png rows get 0 to 5 after a clear.
        const uint32_t index = get_instance_count(mesh);
        increment_instance_count(mesh, 1);
        const Transform2D transform = initTransform2D(0, image.position, mesh.texture.size * image.scale);
        set_transform2d(mesh, toPackedTransform2D(transform), index);
    }
}

void place_labels(BgImageMeshFactory& images, LabelMesh& labels) {
    for (const BgText& label : BG_TEXTS) {
        Vector2 base{};
        Vector2 unit{1.0f, 1.0f};
        if (label.image != 0) {
            const BgImage& image = BG_IMAGES[label.image];
            base = image.position;
            // The unit leaves out the picture's own scale, so changing that scale resizes the
            // picture without moving its label. The arrow at 0.6 reaches 0.3 texture widths right
            // of its centre; "WORKING COMPUTER" at offset 0.4 therefore starts 0.1 widths beyond
            // the arrow's edge.
            unit = get_mesh(images, std::string(image.path)).texture.size;
        }
        const Transform2D transform = initTransform2D(0, base + label.offset * unit, vec2(label.glyph_scale));
        // Starting at the current instance count puts this text behind those already in the mesh
        // instead of over them.
        set_text(labels, bg_text_of(label), transform, label.anchor, label.style, get_instance_count(labels));
    }
}

}  // namespace

// Positions are map coordinates; the first section starts above the legend and the pan keys, and the map grows
// upwards (towards negative y).
const std::array<BgImage, 12> BG_IMAGES = {{
    {"", {0.0f, 0.0f}, 1.0f},
    {"level_tree/colors.png", {-30.0f, 194.0f}, 1.0f},
    {"level_tree/wasd.png", {25.0f, 194.0f}, 1.0f},
    {"level_tree/circle.png", {-1.0f, -93.1f}, 0.7f},
    {"level_tree/arrow.png", {5.0f, -93.1f}, 0.6f},
    {"level_tree/vert_line.png", {3.0f, 52.5f}, 1.0f},
    {"level_tree/line.png", {0.0f, 110.0f}, 1.0f},
    {"level_tree/line.png", {0.0f, -22.1f}, 1.0f},
    {"level_tree/line.png", {0.0f, -97.5f}, 1.0f},
    {"level_tree/line.png", {0.0f, -155.0f}, 1.0f},
    {"level_tree/line.png", {0.0f, -363.5f}, 1.0f},
    {"level_tree/line.png", {0.0f, -433.5f}, 1.0f},
}};

// The number after the anchor is an index into BG_IMAGES, so inserting or reordering pictures
// there means renumbering it here. The letters W, A, S and D are not what is drawn: those rows
// carry a pan setting, which wins in bg_text_of.
const std::array<BgText, 19> BG_TEXTS = {{
    {{3133726276191141664, "Use keyboard to pan"}, 2.0f, {0.5f, 1.0f}, 2, {0.0f, -0.6f}, 0},
    {{0, "W"}, 2.5f, {0.5f, 0.5f}, 2, {0.002f, -0.253f}, 1, &SL_PAN_UP},
    {{0, "A"}, 2.5f, {0.5f, 0.5f}, 2, {-0.342f, 0.25f}, 1, &SL_PAN_LEFT},
    {{0, "S"}, 2.5f, {0.5f, 0.5f}, 2, {0.002f, 0.25f}, 1, &SL_PAN_DOWN},
    {{0, "D"}, 2.5f, {0.5f, 0.5f}, 2, {0.344f, 0.25f}, 1, &SL_PAN_RIGHT},
    {{3133735696974632265, "Level map colors"}, 2.0f, {0.2f, 1.0f}, 1, {0.0f, -0.5f}, 0},
    {{3133781337533438394, "Complete"}, 2.0f, {0.0f, 0.5f}, 1, {0.5f, -0.34f}, 0},
    {{3133781707212583931, "Available"}, 2.0f, {0.0f, 0.5f}, 1, {0.5f, -0.01f}, 0},
    {{3133795146987030704, "Locked"}, 2.0f, {0.0f, 0.5f}, 1, {0.5f, 0.33f}, 0},
    {{3133775049509201775, "BOOLEAN LOGIC"}, 2.0f, {0.0f, 0.0f}, 6, {-0.455f, 0.2f}, 0},
    {{3133751337598329530, "ARITHMETIC"}, 2.0f, {0.0f, 0.0f}, 7, {-0.455f, 0.2f}, 0},
    {{3133765362728703588, "MEMORY"}, 2.0f, {0.5f, 0.0f}, 7, {0.077f, 0.2f}, 0},
    {{3133738843517090942, "WORKING COMPUTER"}, 2.5f, {0.0f, 0.5f}, 4, {0.4f, 0.0f}, 0},
    {{3133795559333192525, "CPU ARCHITECTURE"}, 2.0f, {0.0f, 0.0f}, 8, {-0.455f, 0.2f}, 0},
    {{3133744937904689376, "PROGRAMMING"}, 2.0f, {0.0f, 0.0f}, 9, {-0.455f, 0.2f}, 0},
    {{3133738100016313511, "CPU ARCHITECTURE 2"}, 2.0f, {0.0f, 0.0f}, 10, {-0.455f, 0.2f}, 0},
    {{3133719508086025944, "PROGRAMMING 2"}, 2.0f, {0.0f, 0.0f}, 11, {-0.455f, 0.2f}, 0},
    {{3133787420015169370, "OPTIONAL COMPONENT LEVELS"}, 2.0f, {0.5f, 0.0f}, 0, {63.0f, -272.0f}, 0},
    {{3133755841332003989, "DECREASE DELAY TO PASS"}, 2.0f, {0.5f, 0.0f}, 0, {-21.0f, -389.0f}, 0},
}};

BoardUiFocus build_level_tree_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera) {
    // The callback captures its arguments by reference, so it may be run only while this call
    // lasts.
    return build_scene_root(
        model_ctx, presenter_ctx,
        [&](Vector2 display, double scale) { build_map_contents(model_ctx, presenter_ctx, camera, display, scale); },
        {});
}

void build_background_on_level_tree(PresenterContext& presenter_ctx, BgImageMeshFactory& images, LabelMesh& labels) {
    if (!presenter_ctx.scene_changed) return;
    presenter_ctx.scene_changed = false;
    // Both place functions append, so the meshes have to be emptied first or each rebuild would
    // add a second copy of the decoration.
    clear_all_instance(images);
    clear_all_instance(labels);
    place_images(images);
    place_labels(images, labels);
}

// Reads the setting at the time of the call. The label mesh takes the result during a rebuild, so
// a changed pan key appears on the map with the next one.
std::string bg_text_of(const BgText& label) {
    if (label.pan_key != nullptr) return to_str(load(*label.pan_key));
    return translate(label.text);
}

}  // namespace korvella
