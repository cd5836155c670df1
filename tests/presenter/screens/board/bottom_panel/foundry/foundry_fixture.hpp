// foundry_fixture: the foundry's body through `build_bottom_panel` on the level "foundry", whose board is the
// schematic of a custom component built as the game builds it (an input, an output and a NOT gate between),
// the picked colour back at its start value and the level flow's sounds recorded. In edit mode the panel is
// 465 high, so the design grid's cell (0, 0) starts at screen (768, 645) and each cell is 12.8 square.
#pragma once

#include <vector>

#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"

namespace korvella::panel_test {

inline constexpr int64_t FOUNDRY_CUSTOM_ID = 4242;
inline constexpr ImVec2 GRID_ORIGIN{768.0f, 645.0f};
inline constexpr float CELL = 12.8f;

class FoundryTest : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        load_story_level("foundry");
        level().kind = BottomPanelLevelKind::FoundryPreview;
        set_selected_custom_component_color(0);
        model_ctx.schematic = board_test::empty_schematic();
        board_test::place(model_ctx.schematic, com_cc_input, {-16, 0});
        board_test::place(model_ctx.schematic, com_not_bit, {0, 0});
        board_test::place(model_ctx.schematic, com_cc_output, {16, 0});
        ASSERT_TRUE(reload_custom_prototype(FOUNDRY_CUSTOM_ID, model_ctx.schematic, {}, scratch.path() + "/", "Painted",
                                            "", true, 0));
        model_ctx.custom_id = FOUNDRY_CUSTOM_ID;
    }
    void TearDown() override {
        custom_prototypes_del(FOUNDRY_CUSTOM_ID);
        set_selected_custom_component_color(0);
        GuidanceTest::TearDown();
    }

    static std::array<uint8_t, DESIGN_CELLS * DESIGN_CELLS> design() {
        return get_custom_prototype(FOUNDRY_CUSTOM_ID).design;
    }
    static uint8_t cell_of(const std::array<uint8_t, DESIGN_CELLS * DESIGN_CELLS>& grid, int x, int y) {
        return grid[size_t(x * DESIGN_CELLS + y)];
    }
    // The first cell, in x-major order, whose shape kind (low half) is the one asked.
    static Point first_cell_of_kind(uint8_t kind) {
        const auto grid = design();
        for (int x = 0; x < DESIGN_CELLS; ++x) {
            for (int y = 0; y < DESIGN_CELLS; ++y) {
                if ((cell_of(grid, x, y) & 0x0F) == kind) return {int16_t(x), int16_t(y)};
            }
        }
        return {-1, -1};
    }
    static ImVec2 at_cell(int x, int y) { return GRID_ORIGIN + ImVec2{(x + 0.5f) * CELL, (y + 0.5f) * CELL}; }

    // A drag with the left button from one screen point to another, let go there.
    void drag(ImVec2 from, ImVec2 to) {
        panel(mouse(from));
        panel(mouse(from, true));
        panel(mouse(to, true));
        panel(mouse(to, true));
        panel(mouse(to));
    }
    void edit() { level().foundry = true; }
};

}  // namespace korvella::panel_test
