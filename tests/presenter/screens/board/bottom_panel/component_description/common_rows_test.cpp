/*
 * Tests the rows that several component kinds share in the description panel: check boxes, the
 * label field, the corner button and the cost beside it. A test selects a component, runs frames
 * with mouse or typed input, then reads what ImGui drew and what changed in the board, the sounds
 * or the update. Drawn parts are found by colour in the current window's vertices, so the helpers
 * must run after the frame they ask about. Prototypes, the return stack and the cost store live
 * outside the fixture, which is why TearDown resets them.
 */
#include "presenter/screens/board/bottom_panel/component_description/common_rows.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::panel_test {
namespace {

constexpr int64_t ROWS_CUSTOM = 9062;
constexpr float ROWS_X = float(VALUE_COLUMN_SHARE * W);
// The corner button: 30 square, its right edge 10 left of the display's.
constexpr ImVec2 ON_CORNER_BUTTON{1920.0f - 10.0f - 15.0f, 25.0f};

class CommonRowsTest : public DescriptionTest {
protected:
    void SetUp() override {
        DescriptionTest::SetUp();
        Prototype prototype{};
        prototype.shape = {{0, 0, 1, 1}};
        prototype.name = {0, "Adder"};
        // An empty string means the prototype was stored. A fatal failure here makes GoogleTest
        // skip the test body, so no test runs without its custom kind.
        ASSERT_EQ(custom_prototypes_set(ROWS_CUSTOM, prototype), "");
    }
    void TearDown() override {
        custom_prototypes_del(ROWS_CUSTOM);
        clear_level_return_stack();
        replace_cost_store(CostStore{});
        DescriptionTest::TearDown();
    }
    // The right edge of what was drawn in a colour in the top-right corner; -1 for nothing.
    static float corner_right(uint32_t rrggbbaa) {
        float right = -1.0f;
        for (const ImDrawVert& v : GImGui->CurrentWindow->DrawList->VtxBuffer) {
            if (v.col == igPackedColor32(rrggbbaa) && v.pos.y < 40.0f && v.pos.x > 1000.0f) {
                right = std::max(right, v.pos.x);
            }
        }
        return right;
    }
    // The fixed cost text (the lists' text shares its colour, so only where no list box is).
    static float cost_text_right() {
        return corner_list_right() < 0.0f ? corner_right(palette_rrggbbaa(COLOR_SCORE)) : -1.0f;
    }
    static float corner_list_right() { return corner_right(0x25252AFF); }
};

TEST_F(CommonRowsTest, CheckBoxesAndLabelByKind) {
    struct KindCase {
        ComponentKind kind;
        bool checkboxes;   // in developer mode
        bool label;        // outside developer mode, mutable
        bool label_fixed;  // outside developer mode, immutable
    };
    const KindCase cases[] = {
        {com_custom, false, false, false}, {com_level_gate, false, false, false},     {com_off, false, false, false},
        {com_on, false, false, false},     {com_register_bit, true, true, false},     {com_ram, true, true, false},
        {com_cc_output, true, true, true}, {com_segment_display, true, false, false}, {com_and_bit, true, false, false},
    };
    for (const KindCase& c : cases) {
        for (bool dev : {false, true}) {
            for (bool immutable : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << int(c.kind) << " dev " << dev << " immutable " << immutable);
                dev_mode = dev;
                // This click lands at y = 1000, far below the rows, and comes before the new
                // selection, so it can't toggle a box of the component about to be tested.
                panel_click({1500.0f, 1000.0f});
                const int64_t index = select(Component{.kind = c.kind,
                                                       .settings = {0, 0, 0},
                                                       .custom_id = c.kind == com_custom ? ROWS_CUSTOM : 0,
                                                       .is_immutable = immutable});
                panel();
                // Developer mode shows the label if either flag is set, whatever the mutability.
                // For com_register_bit that means shown in developer mode, and outside it shown
                // only while mutable.
                const bool label = dev ? (c.label || c.label_fixed) : (immutable ? c.label_fixed : c.label);
                EXPECT_EQ(child("##Legend_Label") != nullptr, label) << "label";
                // "Mutable data" at row -1, then "Immutable" at row 0.
                panel_click({ROWS_X + 3.0f, 93.0f});
                // settings[2] starts at 0 and may turn 1 only for an immutable com_ram in
                // developer mode; in the other cases the same click must leave it alone. Rows are
                // 35 apart: y = 93 and y = 128 are 3 pixels into the rows at 90 and 125.
                const bool mutable_box = dev && c.checkboxes && c.kind == com_ram && immutable;
                EXPECT_EQ(board(index).settings[2], mutable_box ? 1u : 0u) << "mutable data";
                panel_click({ROWS_X + 3.0f, 128.0f});
                EXPECT_EQ(board(index).is_immutable, dev && c.checkboxes ? !immutable : immutable) << "immutable";
            }
        }
    }
    dev_mode = false;
    // The table above expects no label for com_segment_display outside developer mode, so dev_mode
    // must be off here to show that the setting alone brings it.
    set_progress_bool(setting_verilog_mode, true);
    select(Component{.kind = com_segment_display});
    panel();
    EXPECT_NE(child("##Legend_Label"), nullptr) << "the segment display's label in hardware-description mode";
}

TEST_F(CommonRowsTest, PinLabelEditReloadsTheComponentBeingDesigned) {
    // Marks the custom kind as the one being designed, so an edit on the board must also reach its
    // stored prototype, which is compared at the end.
    model_ctx.custom_id = ROWS_CUSTOM;
    load("foundry");
    const int64_t pin = select(Component{.kind = com_cc_input, .settings = {0}});
    panel_typing({ROWS_X + 20.0f, 163.0f}, "carry");
    EXPECT_EQ(board(pin).user_label, "carry");
    EXPECT_EQ(saves, 1);
    const UpdateState update = taken();
    EXPECT_EQ(update.kind, UpdateStateKind::Static);
    EXPECT_FALSE(update.reset_cycle);
    EXPECT_EQ(get_custom_prototype(ROWS_CUSTOM).schematic.components, model_ctx.schematic.components)
        << "rebuilt from the board";
}

TEST_F(CommonRowsTest, CornerButtonHintsAndPlace) {
    select(Component{.kind = com_custom, .custom_id = ROWS_CUSTOM});
    // Two frames, because ImGui finds the window under the mouse from the windows of the frame
    // before.
    for (int i = 0; i < 2; ++i) panel(mouse(ON_CORNER_BUTTON));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "Foundry");
    // Fixed cost text beside it: 10 + 30 + 10 from the right.
    EXPECT_NEAR(cost_text_right(), 1870.0f, 2.0f);

    // A solution page outside developer mode: no button, but its place stays.
    presenter_ctx.board.next_hover_text.clear();
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    for (int i = 0; i < 2; ++i) panel(mouse(ON_CORNER_BUTTON));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
    // Without the button the text moves right by the button's width of 30 and keeps the two gaps:
    // 1920 - 10 - 10 = 1900.
    EXPECT_NEAR(cost_text_right(), 1900.0f, 2.0f);

    // A kind some level unlocks: that level's title, as stored; none when the campaign lacks the level.
    campaign.component_unlock_level[com_add] = "adding";
    select(Component{.kind = com_add});
    for (int i = 0; i < 2; ++i) panel(mouse(ON_CORNER_BUTTON));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
    // Indexing creates the level's entry, so from here on the lookup finds a title, and its {up}
    // must come through unexpanded.
    campaign.levels["adding"].title = "Adding {up}";
    for (int i = 0; i < 2; ++i) panel(mouse(ON_CORNER_BUTTON));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "Adding {up}");
}

TEST_F(CommonRowsTest, FoundryRefusesANameThatLeavesNoFolder) {
    const std::string level = loaded_level;
    for (const char* name : {"", ".."}) {
        SCOPED_TRACE(name);
        sounds.clear();
        Prototype unnamed{};
        unnamed.shape = {{0, 0, 1, 1}};
        unnamed.name = {0, name};
        ASSERT_EQ(custom_prototypes_set(ROWS_CUSTOM, unnamed), "");
        select(Component{.kind = com_custom, .custom_id = ROWS_CUSTOM});
        panel_click(ON_CORNER_BUTTON);
        // The button's own sound comes first and the refusal second, so the press was taken before
        // the name was turned down.
        EXPECT_EQ(sounds, (std::vector<Sound>{snd_button, snd_no_instruction}));
        EXPECT_EQ(loaded_level, level);
        EXPECT_TRUE(level_return_stack.empty()) << "nothing pushed";
    }
}

TEST_F(CommonRowsTest, CostFollowsTheScoreGateAndTheMemoryType) {
    select(Component{.kind = com_ram, .settings = {1, 0, 1}, .is_immutable = true});
    panel();
    EXPECT_GT(cost_text_right(), 0.0f) << "an immutable memory outside an isa_test level: the fixed text";
    // The steps build on one another: the same selected memory is drawn again after the level's
    // kind changes and then after the campaign flag does.
    campaign.levels[loaded_level].kind = LevelKind::isa_test;
    panel();
    EXPECT_NEAR(corner_list_right(), 1910.0f, 1.0f) << "the memory type's list instead";
    is_campaign = true;  // no "score" level done
    panel();
    // Asks corner_right directly, as cost_text_right also gives -1 whenever a list box is drawn.
    EXPECT_LT(corner_right(palette_rrggbbaa(COLOR_SCORE)), 0.0f) << "scores unavailable: nothing";
    EXPECT_LT(corner_list_right(), 0.0f);
}

TEST_F(CommonRowsTest, CostVariantsPreviewAndStore) {
    const std::vector<Cost> stored{{10, 3}, {12, 2}, {20, 1}};
    // Items 0 and 1 are the two fixed choices and the stored costs follow from 2, so the third
    // stored cost is item 2 + 2 = 4.
    EXPECT_EQ(cost_variant_index({cvk_min_gate, {}}, stored), 0);
    EXPECT_EQ(cost_variant_index({cvk_min_delay, {}}, stored), 1);
    EXPECT_EQ(cost_variant_index({cvk_explicit, {20, 1}}, stored), 4) << "the third stored cost";
    EXPECT_EQ(cost_variant_index({cvk_explicit, {99, 9}}, stored), 0) << "no longer stored: the first item";
    EXPECT_TRUE(has_cost_variants(com_add));
    EXPECT_FALSE(has_cost_variants(com_and_bit));

    CostStore store{};
    for (const Cost& cost : stored) insert_cost(store, com_add, cost);
    replace_cost_store(store);
    // Starts on a cost that isn't stored, so picking {12, 2} below has to change the component.
    const int64_t adder = select(Component{.kind = com_add, .cost_variant = {cvk_explicit, {99, 9}}});
    panel();
    EXPECT_NEAR(corner_list_right(), 1910.0f, 1.0f) << "a list, not a text";
    // Open the list at the corner, then pick its fourth line: the second stored cost.
    panel_click({1880.0f, 15.0f});
    panel();  // the list takes its place below the box in its second frame
    // ImGui numbers combo popups by nesting depth, so 00 is the outermost. It also keeps windows
    // that have closed, which is why Active is checked as well.
    const ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Active);
    // The list has five lines: two fixed choices and three stored costs. The line at index 3 is
    // the second stored cost, and 3.5 lines down is its middle.
    const float line = (list->Size.y - list->WindowPadding.y * 2.0f) / 5.0f;
    panel_click({list->Pos.x + 15.0f, list->Pos.y + list->WindowPadding.y + 3.5f * line});
    EXPECT_EQ(board(adder).cost_variant, (CostVariant{cvk_explicit, {12, 2}}));
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
}

}  // namespace
}  // namespace korvella::panel_test
