/*
 * Tests the level map in two parts: the decoration built into meshes and the GUI drawn over the
 * map. For the decoration, the tests rebuild it after a scene change and read instance counts,
 * transforms and glyphs back from the fake engine's buffers. For the GUI, they run headless frames
 * and look at window places, the scale, who holds the input and the hint text. Expected label
 * places and texts are worked out from the same table the map draws, with the language and key
 * settings of the moment. Several GUI checks need more than one frame, because sizes, hover and
 * popup focus settle only in later frames.
 */
#include "presenter/screens/level_map/level_tree_ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "presenter/screens/board/popups/cycle_editor.hpp"
#include "presenter/screens/level_map/level_map_fixture.hpp"
#include "presenter/state/settings/key_combo.hpp"

namespace korvella::test {
namespace {

// The fake glyph layout makes one glyph of every byte but a blank.
uint32_t glyph_count(const std::string& text) {
    // Counts bytes and not characters, in step with the fake layout, so a two-byte UTF-8 character
    // counts as two glyphs.
    return static_cast<uint32_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}
std::string without_blanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Where each label's glyphs start in the label mesh, with the texts as drawn now.
uint32_t first_glyph(size_t label) {
    // The labels share one mesh in table order, so a label starts after the glyphs of those before
    // it. The sum uses the present texts: if an earlier label has changed since the last rebuild,
    // the result no longer fits the mesh.
    uint32_t first = 0;
    for (size_t k = 0; k < label; ++k) first += glyph_count(bg_text_of(BG_TEXTS[k]));
    return first;
}
std::string label_drawn(const LabelMesh& labels, size_t label) {
    return glyph_text(labels, first_glyph(label), glyph_count(bg_text_of(BG_TEXTS[label])));
}

// Throws through at() when no mesh was made for the path, so a missing picture fails the test and
// does not count as zero.
uint32_t instances_of(BgImageMeshFactory& images, const std::string& path) {
    return get_instance_count(images.meshes.at(path));
}

TEST_F(LevelMapTest, TheDecorationIsRebuiltOnlyAfterASceneChange) {
    rebuild_background();
    EXPECT_FALSE(presenter_ctx.scene_changed);
    // Eleven pictures in six meshes: the six section lines are copies of one.
    EXPECT_EQ(images.meshes.size(), 6u);
    for (const char* single : {"level_tree/colors.png", "level_tree/wasd.png", "level_tree/circle.png",
                               "level_tree/arrow.png", "level_tree/vert_line.png"}) {
        EXPECT_EQ(instances_of(images, single), 1u) << single;
    }
    EXPECT_EQ(instances_of(images, "level_tree/line.png"), 6u);
    const uint32_t glyphs = get_instance_count(labels);
    // Asked for the label one past the end, first_glyph sums the whole table, which is the total
    // number of glyphs.
    EXPECT_EQ(glyphs, first_glyph(BG_TEXTS.size()));

    // The recorded engine calls show more than the instance counts would, since a rebuild that
    // ends with the same counts still makes calls.
    const size_t calls = fake_platform().calls.size();
    build_background_on_level_tree(presenter_ctx, images, labels);
    EXPECT_EQ(fake_platform().calls.size(), calls) << "a frame without a scene change touches no mesh";

    // Without emptying, a second rebuild would give twelve section lines and twice the glyphs.
    rebuild_background();
    EXPECT_EQ(instances_of(images, "level_tree/line.png"), 6u) << "emptied before it is filled again";
    EXPECT_EQ(get_instance_count(labels), glyphs);
}

struct PictureCase {
    const char* path;
    uint32_t instance;
    Vector2 centre;
    Vector2 size;  // pixels / 20 × the picture's scale
};

TEST_F(LevelMapTest, PicturesAreCentredOnTheirPlacesAtTheirTextureSizeTimesTheirScale) {
    // The sizes follow from the fixture's pictures: colors.png with 80 x 160 pixels gives 4 x 8,
    // and circle.png with 160 pixels gives 8, times its scale of 0.7. The lines at 0 and 5 are the
    // first and the last copy in the one mesh.
    const PictureCase cases[] = {
        {"level_tree/colors.png", 0, {-30.0f, 194.0f}, {4.0f, 8.0f}},
        {"level_tree/circle.png", 0, {-1.0f, -93.1f}, {8.0f * 0.7f, 8.0f * 0.7f}},
        {"level_tree/arrow.png", 0, {5.0f, -93.1f}, {10.0f * 0.6f, 4.0f * 0.6f}},
        {"level_tree/line.png", 0, {0.0f, 110.0f}, {120.0f, 1.2f}},
        {"level_tree/line.png", 5, {0.0f, -433.5f}, {120.0f, 1.2f}},
    };
    rebuild_background();
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.instance));
        const PackedTransform2D expected = toPackedTransform2D(initTransform2D(0, c.centre, c.size));
        // Compared byte for byte, so the expected sizes are written as products like 8.0f * 0.7f.
        // A rounded literal could differ in its last bit.
        EXPECT_EQ(bytes_of(images.meshes.at(c.path).vbo_static, c.instance * sizeof expected, sizeof expected),
                  raw_bytes(expected));
    }
}

struct LabelCase {
    size_t label;
    Vector2 position;
    float glyph_scale;
    uint8_t style;
};

TEST_F(LevelMapTest, LabelsHangOnTheirPicturesInTextureUnitsExceptTheTwoPlacedOnTheMap) {
    const LabelCase cases[] = {
        {0, {25.0f, 194.0f - 0.6f * 8.8f}, 2.0f, 0},                     // above the pan keys
        {1, {25.0f + 0.002f * 13.0f, 194.0f - 0.253f * 8.8f}, 2.5f, 1},  // on the W key
        {5, {-30.0f, 194.0f - 0.5f * 8.0f}, 2.0f, 0},                    // above the legend
        {9, {-0.455f * 120.0f, 110.0f + 0.2f * 1.2f}, 2.0f, 0},          // the first section's left end
        {12, {5.0f + 0.4f * 10.0f, -93.1f}, 2.5f, 0},                    // the arrow's scale is not applied
        {17, {63.0f, -272.0f}, 2.0f, 0},
        {18, {-21.0f, -389.0f}, 2.0f, 0},
    };
    rebuild_background();
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.label);
        const uint32_t glyph = first_glyph(c.label);
        // The first glyph stands for the whole label here; the places of the glyphs after it are
        // not checked.
        const Transform2D transform = glyph_transform(labels, glyph);
        EXPECT_NEAR(transform.translation.x, c.position.x, 1e-4);
        EXPECT_NEAR(transform.translation.y, c.position.y, 1e-4);
        EXPECT_EQ(transform.scale, (Vector2{c.glyph_scale, c.glyph_scale}));
        // The style is the single byte right behind the glyph's own record, and LABEL_GLYPH_BYTES
        // is the distance from one glyph to the next.
        EXPECT_EQ(bytes_of(labels.vbo_static, size_t{glyph} * LABEL_GLYPH_BYTES + GLYPH_RECORD_BYTES, 1),
                  std::vector<uint8_t>{c.style});
    }
    // Every label in order, the pan keys showing their default keys.
    std::string all;
    for (const BgText& label : BG_TEXTS) all += without_blanks(bg_text_of(label));
    // One comparison over the whole mesh also catches a label that is missing, drawn twice or out
    // of order.
    EXPECT_EQ(glyph_text(labels, 0, get_instance_count(labels)), all);
    EXPECT_EQ(without_blanks(bg_text_of(BG_TEXTS[1]) + bg_text_of(BG_TEXTS[2]) + bg_text_of(BG_TEXTS[3]) +
                             bg_text_of(BG_TEXTS[4])),
              "WASD");
}

TEST_F(LevelMapTest, TextsAreReadFromTheLanguageAndTheSettingsAtEachRebuild) {
    rebuild_background();
    save(SL_PAN_UP, KeyCombo{.keys = {ImGuiKey::I}});
    // The entries are keyed by the text's id less TEXT_ID_BASE, so the base has to be taken off
    // here too.
    replace_translation_entries({{3133787420015169370 - TEXT_ID_BASE, "NIVEAUX OPTIONNELS"}});
    build_background_on_level_tree(presenter_ctx, images, labels);
    // The offset is still right although the mesh is older than the settings, because label 0, the
    // one before it, has not changed.
    EXPECT_EQ(glyph_text(labels, first_glyph(1), 1), "W") << "read only on a rebuild";
    rebuild_background();
    // The key is the "I" saved above. The labels after it keep their offsets, since "W" and "I"
    // are one glyph each.
    EXPECT_EQ(label_drawn(labels, 1), "I");
    EXPECT_EQ(label_drawn(labels, 17), "NIVEAUXOPTIONNELS");
    replace_translation_entries({});
    EXPECT_EQ(instances_of(images, "level_tree/wasd.png"), 1u) << "the key picture stays as it is";
}

TEST_F(LevelMapTest, TheBarMenuAndPanelAreDrawnInTheFullScreenRootWindow) {
    ComponentMenuNodeRef folder = make_folder_node(setting_hk_menu_bit, "Bit", false);
    folder->nodes.push_back(make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, -1));
    presenter_ctx.board.component_menu.menu.roots = {folder, make_folder_node(setting_hk_menu_custom, "Custom", false)};
    dev_mode = true;  // a selected level gate shows its panel only to the developer
    presenter_ctx.board.selected_component_panel =
        ComponentPanel{.index = add({.kind = com_level_gate}), .kind = com_level_gate};
    map_frame();
    // Set between the two frames, so that the second one has a hint to draw and its window exists
    // for the checks.
    presenter_ctx.board.hover_text = "Foundry";
    map_frame();  // the bar sizes itself to its buttons
    const ImGuiWindow* root = window_named("Main menu");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(position_of(root), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(size_of(root), (Vector2{SCREEN.x, SCREEN.y}));
    for (const char* child : {"##MenuBar", "##Hint", "Bit", "##BotomPanel"}) {
        SCOPED_TRACE(child);
        const ImGuiWindow* window = window_named(child);
        ASSERT_NE(window, nullptr);
        // A child window shares the root of the window it was begun in. A part opened as a window
        // of its own would be its own root and could fall behind the full-screen window.
        EXPECT_EQ(window->RootWindow, root);
    }
    EXPECT_EQ(position_of(window_named("##MenuBar")), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(position_of(window_named("##Hint")), (Vector2{15.0f, 75.0f}));
    EXPECT_EQ(position_of(window_named("Bit")), (Vector2{1920.0f - 5.0f - 60.0f, 10.0f}));
    EXPECT_EQ(window_named("##BotomPanel")->Pos.y, 1080.0f - 300.0f);
    // The search field ends 10 px before the right edge: the bar measures the scene's window.
    const std::optional<Box> search = colour_box(0x6D7D8DFF);
    ASSERT_TRUE(search.has_value());
    EXPECT_NEAR(search->min.x, 1920.0f - 1920.0f / 6.0f - 10.0f, 1.0f);
    EXPECT_EQ(window_named("Debug##Default"), nullptr) << "nothing lands in the GUI's fallback window";
}

struct DisplayCase {
    ImVec2 display;
    double scale;
};

TEST_F(LevelMapTest, TheScaleIsTheSmallerRatioToTheDesignSizeAndIsRecorded) {
    // At 2560 x 1080 the ratios are 1.33 and 1, so the scale is 1. At 1280 x 1080 they are 0.67
    // and 1, so it is two thirds, and the hint moves from (15, 75) to (10, 50).
    for (const DisplayCase& c : {DisplayCase{{2560.0f, 1080.0f}, 1.0}, DisplayCase{{1280.0f, 1080.0f}, 2.0 / 3.0}}) {
        SCOPED_TRACE(c.display.x);
        // SetUp has already started a GUI at 1920 x 1080, which must be stopped before one with
        // another display size can start.
        stop_headless_gui();
        start_headless_gui(c.display);
        map_frame();
        presenter_ctx.board.hover_text = "Sandbox";
        map_frame();
        EXPECT_NEAR(presenter_ctx.ui_scale, c.scale, 1e-6);
        EXPECT_EQ(presenter_ctx.window_size, (Vector2{c.display.x, c.display.y}));
        const ImGuiWindow* hint = window_named("##Hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_NEAR(hint->Pos.x, 15.0 * c.scale, 1e-4);
        EXPECT_NEAR(hint->Pos.y, 75.0 * c.scale, 1e-4);
    }
}

// The map's window covers the whole screen, so being over it must not count as the GUI holding the
// input, or the map could never be moved. An active item or a focused popup does count.
TEST_F(LevelMapTest, InputIsFreeUnlessAGuiItemOrAFocusedPopupHoldsIt) {
    const ImVec2 bare_map{960.0f, 600.0f};
    // The mouse arrives one frame before the result is read, so that the hover has settled. The
    // frame without input further down lets go of the button.
    map_frame(mouse(bare_map));
    EXPECT_EQ(map_frame(mouse(bare_map)), (BoardUiFocus{true, true})) << "the transparent window alone";
    EXPECT_EQ(map_frame(mouse(bare_map, true)), (BoardUiFocus{true, true})) << "a press on the bare map";
    map_frame();

    // A press held on the search field.
    const ImVec2 search{1920.0f - 1920.0f / 6.0f + 20.0f, 20.0f};
    // The point lies 30 px inside the field, whose left edge is at 1590. It is hovered first, so
    // that the press lands on an item the GUI already knows to be under the mouse.
    map_frame(mouse(search));
    map_frame(mouse(search));
    EXPECT_EQ(map_frame(mouse(search, true)), (BoardUiFocus{false, false}));
    map_frame();
    map_frame(mouse(bare_map, true));  // typing ends where the map is pressed
    map_frame();

    open(presenter_ctx.board.popups.cycle_editor, std::string("12"));
    // The popup gets two frames to appear and take the focus before the result is read from the
    // third.
    map_frame();
    map_frame();
    EXPECT_FALSE(map_frame().board_focused);
}

TEST_F(LevelMapTest, TheHintGatheredOnTheMapIsShownThereAndNotCarriedIntoTheBoard) {
    // The level is added and completed first, so that the bar has a foundry button to hover and
    // click.
    add_campaign_level("foundry", LevelKind::foundry);
    complete("foundry");
    // The bar's second button, the foundry, at (75, 10) with a size of 60.
    const ImVec2 foundry{105.0f, 40.0f};
    for (int frame = 0; frame < 5; ++frame) map_frame(mouse(foundry));  // the bar sizes itself to its buttons
    EXPECT_EQ(presenter_ctx.board.hover_text, "Foundry");
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
    map_frame(mouse(foundry));
    EXPECT_NE(window_named("##Hint"), nullptr);

    // The press and the release over the same button make the click, which loads the level and
    // changes the scene.
    map_frame(mouse(foundry, true));
    map_frame(mouse(foundry));
    ASSERT_EQ(loaded_level, "foundry");
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
    // Both texts must be empty, the shown one and the one being gathered, or the board would open
    // with the hint of a button that is no longer under the mouse.
    EXPECT_EQ(presenter_ctx.board.hover_text, "");
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
}

}  // namespace
}  // namespace korvella::test
