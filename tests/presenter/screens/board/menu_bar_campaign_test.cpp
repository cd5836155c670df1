/*
 * Drives the campaign map's menu bar, its buttons and its level search, through simulated mouse
 * and text input. bar() draws one frame; hint_over and click repeat it so that the layout settles
 * and a press is followed by its release. Results of the search have no names to look up, so they
 * are located by the colour and height of their vertices in the draw list. The loaded level and
 * the audio state are globals, which the fixture saves before each test and puts back afterwards.
 */
#include "presenter/screens/board/menu_bar_campaign.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "model/files/save_monger/save_monger.hpp"
#include "presenter/screens/board/component_picker/picker_gui_fixture.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::picker_test {
namespace {

using namespace menu_bar_campaign;

// The colour by which result_lines() recognises the vertices of search results.
constexpr uint32_t ENTRY = 0xF0F0F0FF;

class MenuBarTest : public PickerGuiTest {
protected:
    void SetUp() override {
        PickerGuiTest::SetUp();
        saved_level_ = loaded_level;
        load("main");
        add_campaign_level("foundry", LevelKind::foundry);
        // The output stays closed: its last try was just now.
        saved_audio_ = audio_state();
        // The clock stands still at the time of the last try, so no time passes between tries
        // however many frames a test draws.
        audio_state().now = [] { return 100.0; };
        audio_state().last_timestamp_try_initialize = 100.0;
    }
    void TearDown() override {
        // The globals go back before the base class tears down, so the next test starts from the
        // values found in SetUp.
        audio_state() = saved_audio_;
        loaded_level = saved_level_;
        PickerGuiTest::TearDown();
    }

    void bar(const HeadlessInput& input = {}) {
        // The hint is cleared at the start of the frame, so what is left afterwards was set by
        // this frame and not by an earlier hover.
        frame(input, [&] {
            presenter_ctx.board.next_hover_text.clear();
            igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 10.0f});
            build_menu_bar(model_ctx, presenter_ctx, camera, {1000, 800}, 1.0);
            igPopStyleVar();
        });
    }
    std::string hint_over(ImVec2 at) {
        // The bar sizes itself to its buttons over its first frames.
        for (int i = 0; i < 5; ++i) bar(mouse(at));
        return presenter_ctx.board.next_hover_text;
    }
    // Two frames hover, the third presses and the fourth releases. Hovering first lets the bar
    // take its size and notice the mouse before the button goes down.
    void click(ImVec2 at) {
        bar(mouse(at));
        bar(mouse(at));
        bar(mouse(at, true));
        bar(mouse(at));
    }
    void set_search(const std::string& text) {
        // The zero fill ends the text where a shorter one stops and removes what an earlier search
        // left behind.
        presenter_ctx.level_search.fill(0);
        std::memcpy(presenter_ctx.level_search.data(), text.data(), std::min<size_t>(text.size(), 12));
    }
    // The tops of the result lines drawn this frame, from the top.
    static std::vector<float> result_lines() {
        std::set<float> tops{};
        for (const ImDrawVert& v : GImGui->CurrentWindow->DrawList->VtxBuffer) {
            if (v.col == igPackedColor32(ENTRY)) tops.insert(v.pos.y);
        }
        std::vector<float> lines{};
        for (float y : tops) {
            if (lines.empty() || y - lines.back() > 10.0f) lines.push_back(y);
        }
        return lines;
    }
    // The target must be set, since the optional is read without a check. The goal is the end of
    // the glide, start plus delta, and not where the camera is now.
    Vector2 camera_goal() const {
        const CameraTarget& t = *presenter_ctx.board.camera_target;
        return {t.start.x + t.delta.x, t.start.y + t.delta.y};
    }
    static Component gate(const std::string& level_id, int16_t x, bool unlocked) {
        Component c{.kind = com_level_gate, .position = {x, 3}, .user_label = level_id};
        // The first setting alone unlocks the gate here, because its input reads 0.
        c.settings = {unlocked ? 1u : 0u};
        c.inputs = {ValueStructure{}};  // the unlock input, reading 0
        return c;
    }

    std::string saved_level_{};
    AudioState saved_audio_{};
};

// Buttons are 60 pixels wide from x = 15, so adding 30 to a left edge gives the centre.
constexpr ImVec2 FIRST_BUTTON{15.0f + 30.0f, 40.0f};
constexpr ImVec2 SECOND_BUTTON{75.0f + 30.0f, 40.0f};
constexpr ImVec2 THIRD_BUTTON{135.0f + 30.0f, 40.0f};

TEST_F(MenuBarTest, ButtonsFollowFoundryCompletion) {
    EXPECT_EQ(hint_over(FIRST_BUTTON), "Main menu");
    // Until the foundry is complete nothing answers at the second place; afterwards two buttons
    // appear there side by side.
    EXPECT_EQ(hint_over(SECOND_BUTTON), "");
    complete("foundry");
    EXPECT_EQ(hint_over(SECOND_BUTTON), "Foundry");
    EXPECT_EQ(hint_over(THIRD_BUTTON), "Sandbox");

    click(SECOND_BUTTON);
    EXPECT_EQ(loaded_level, "foundry");
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "") << "the map's hint stays on the map";
    load("main");
    click(FIRST_BUTTON);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu);
    EXPECT_TRUE(presenter_ctx.scene_changed);
}

TEST_F(MenuBarTest, SearchTextIsTrimmedAndLimitedTo12Bytes) {
    set_search(" \t  ");
    EXPECT_EQ(search_query(presenter_ctx), "");
    set_search("  adder \n");
    EXPECT_EQ(search_query(presenter_ctx), "adder");

    set_search("");
    // The field lies in the right sixth of the 1000 pixel wide bar: 1000 − 166.7 + 20 puts the
    // mouse at about x = 853.
    const ImVec2 field{1000.0f - 1000.0f / 6.0f + 20.0f, 20.0f};
    click(field);
    HeadlessInput typing = mouse(field);
    // Sixteen letters are typed, and the last four must be dropped.
    typing.typed = "abcdefghijklmnop";
    bar(typing);
    bar(mouse(field));
    EXPECT_EQ(std::string(presenter_ctx.level_search.data()), "abcdefghijkl");
}

TEST_F(MenuBarTest, ResultsMatchAccentsAndHoverSelectsEvenLockedLevels) {
    // The titles are lower case and the search is "ÉT", so a match needs case folding that also
    // covers accented letters.
    add_campaign_level("ete").title = "été";
    add_campaign_level("ete_2").title = "été";
    add_campaign_level("zebra").title = "Zebra";
    // board_of puts these gates at indices 1 to 3, after one component of its own, so zebra is 1,
    // ete_2 is 2 and ete is 3.
    model_ctx.schematic = board_of({gate("zebra", 0, true), gate("ete_2", 10, false), gate("ete", 20, true)});

    // Blanks trim to an empty query, which lists nothing instead of matching each level.
    set_search("   ");
    bar();
    EXPECT_TRUE(result_lines().empty());

    set_search("ÉT");
    bar();
    const std::vector<float> lines = result_lines();
    ASSERT_EQ(lines.size(), 2u);
    // Equal names by index: the locked ete_2 (index 2) first. Hovering moves the camera and selects; a click
    // on a locked level loads nothing.
    const ImVec2 first_line{980.0f, lines[0] + 4.0f};
    click(first_line);
    EXPECT_EQ(camera_goal(), (Vector2{10, 3}));
    EXPECT_TRUE(presenter_ctx.update_state.dynamic.to_update_selection_content);
    EXPECT_EQ(loaded_level, "main");

    // An unlocked level loads; the entry's index then names a component of the new board, which the hover of the
    // loading frame leaves alone.
    const ByteString ete = state_to_binary(
        SchematicState{.schematic = board_of({gate("a", 0, true), gate("b", 10, true), gate("c", 20, true)})});
    // The saved board also has a component at index 3, the one ete had on the map. A leftover
    // hover would therefore select gate "c" without any range error, and the two checks at the end
    // would notice it.
    scratch.write("schematics/ete/Default/circuit.data", std::string(ete.begin(), ete.end()));
    click({980.0f, lines[1] + 4.0f});
    EXPECT_EQ(loaded_level, "ete");
    EXPECT_EQ(model_ctx.schematic.components.size(), 4u);
    EXPECT_FALSE(presenter_ctx.board.camera_target.has_value());
    EXPECT_TRUE(selected_components.empty());
}

}  // namespace
}  // namespace korvella::picker_test
