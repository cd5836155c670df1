/*
 * Draws the component menu's tooltip over an invisible button in headless frames, then reads
 * ImGui's own context to see what came out. ImGui keeps windows and tables of earlier frames, so
 * both lookups accept just those active in the current frame. The tests therefore hover first and
 * look afterwards, before another frame runs.
 */
#include "presenter/screens/board/panel_parts/component_tooltip.hpp"

#include <cmath>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::panel_test {
namespace {

constexpr ImVec2 ITEM{100.0f, 100.0f};

class TooltipTest : public PanelGuiTest {
protected:
    static constexpr int64_t CUSTOM = 778;
    // The prototype list lives outside the fixture, so an entry left there would still be present
    // for the next test. This also runs after tests that never set the entry.
    void TearDown() override {
        custom_prototypes_del(CUSTOM);
        PanelGuiTest::TearDown();
    }
    // The item at (100, 100), 40 square, and its tooltip; hovered for two frames as a real pointer is.
    void hover(const std::function<void()>& tooltip, bool over = true) {
        for (int i = 0; i < 2; ++i) {
            // The item spans 100 to 140 on both axes: (120, 120) is its centre, and (600, 600)
            // lies well outside it.
            frame(mouse(over ? ITEM + ImVec2{20.0f, 20.0f} : ImVec2{600.0f, 600.0f}), [&] {
                igSetCursorPos(ITEM);
                igInvisibleButton("##Tile", {40.0f, 40.0f}, 0);
                tooltip();
            });
        }
    }
    static ImGuiWindow* tooltip_window() {
        for (ImGuiWindow* window : GImGui->Windows) {
            // ImGui names its tooltip windows with this prefix and a number, so the prefix is
            // compared and not the whole name.
            if (window->LastFrameActive == GImGui->FrameCount && std::string(window->Name).starts_with("##Tooltip")) {
                return window;
            }
        }
        return nullptr;
    }
    static ImGuiTable* demo_table() {
        for (int i = 0; i < GImGui->Tables.GetMapSize(); ++i) {
            ImGuiTable* table = GImGui->Tables.TryGetMapData(i);
            // The pool returns null for a slot whose table was removed, so the pointer is checked
            // before its frame.
            if (table != nullptr && table->LastFrameActive == GImGui->FrameCount) return table;
        }
        return nullptr;
    }
};

TEST_F(TooltipTest, OnlyWhileTheItemIsHovered) {
    hover([] { build_component_menu_tooltip(com_not_bit, 1.0); }, false);
    EXPECT_EQ(tooltip_window(), nullptr);
    hover([] { build_component_menu_tooltip(com_not_bit, 1.0); });
    EXPECT_NE(tooltip_window(), nullptr);
}

TEST_F(TooltipTest, BasicGatesShowTheirTruthTable) {
    struct TableCase {
        ComponentKind kind;
        // One input gives 1 + 2 = 3 columns, two inputs give 1 + 4 = 5. A 0 means that the tooltip
        // appears without a table.
        int columns;  // the label and one per input combination
    };
    for (const TableCase& c : {TableCase{com_not_bit, 3}, TableCase{com_and_bit, 5}, TableCase{com_xnor_bit, 5},
                               TableCase{com_and_3_bit, 0}, TableCase{com_switch_bit, 0}}) {
        SCOPED_TRACE(to_text(c.kind));
        hover([&] { build_component_menu_tooltip(c.kind, 1.0); });
        ASSERT_NE(tooltip_window(), nullptr);
        const ImGuiTable* table = demo_table();
        EXPECT_EQ(table == nullptr ? 0 : table->ColumnsCount, c.columns);
    }
}

TEST_F(TooltipTest, CustomComponentShowsItsOwnText) {
    Prototype prototype{};
    prototype.name = {0, "tools/sub/Adder"};
    prototype.description = {0, "Adds 100% of [b]both[/b]"};
    ASSERT_EQ(custom_prototypes_set(CUSTOM, prototype), "");
    hover([] { build_component_menu_tooltip(uint64_t{CUSTOM}, 1.0); });
    ASSERT_NE(tooltip_window(), nullptr);
    EXPECT_EQ(demo_table(), nullptr);
    // Only the part after the last slash is shown; a name without a slash stays whole, as the last
    // check of this test has it.
    EXPECT_EQ(display_name("tools/sub/Adder"), "Adder");

    // A description narrower than the name is centred in a child as wide as the name ("Adder" at 1.05 s).
    prototype.description = {0, "x"};
    ASSERT_EQ(custom_prototypes_set(CUSTOM, prototype), "");
    hover([] { build_component_menu_tooltip(uint64_t{CUSTOM}, 1.0); });
    const ImGuiWindow* description = child("##Description");
    ASSERT_NE(description, nullptr);
    // Five letters of 7 pixels at scale 1.05 make 36.75; divided by 5/3 that is 22.05, rounded up
    // to 23 so that the name still fits.
    EXPECT_EQ(description->Size.x, std::ceil(5 * 7.0f * 1.05f / (5.0f / 3.0f)));
    EXPECT_EQ(display_name("Adder"), "Adder");
}

}  // namespace
}  // namespace korvella::panel_test
