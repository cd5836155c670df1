// A level gate's score table and title, and the shrink-to-fit step, in a headless GUI frame (the title is
// broken into lines by the GUI's measure); the gate's group and texts through redraw_component.
#include "presenter/frame/level_gate_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_library.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

struct LevelGateTest : UpdateMeshTest {
    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};

    LevelGateTest() {
        set_gui_library(nullptr);  // the real GUI layer: titles are measured with its font
        start_headless_gui({1000.0f, 800.0f});
        begin_headless_frame();
        igBegin("##Test");
    }
    ~LevelGateTest() override {
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
        stop_headless_gui();
        campaign = {};
    }

    LabelMesh& comments() { return get_mesh_comment(board_factory()); }
    std::string drawn() { return glyph_text(comments(), 0, get_instance_count(comments())); }
};

// Glyph counts of the fake layout: one per byte that is not a blank.
int32_t glyphs(const std::string& text) {
    return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

struct ScoreCase {
    const char* name;
    DisplayedLevelScores scores;
    std::vector<float> ys;
    std::string texts;
};

const ScoreCase SCORE_CASES[] = {
    {"without cycles", {12, 30, -1, -1, 360}, {0.8f, 1.7f, 2.6f}, "Gate12\xEF\x80\x82" "Delay30\xEF\x89\x93" "Energy360\xEE\xA9\xAB"},
    {"with cycles", {12, 30, 5, 150, 1800}, {0.15f, 1.05f, 1.95f, 2.85f},
     "Gate12\xEF\x80\x82" "Delay30\xEF\x89\x93" "Cycle5" "Energy1.8k\xEE\xA9\xAB"},
};

TEST_F(LevelGateTest, ScoreRowsStackBelowTheGateWithLabelsLeftAndValuesRight) {
    for (const ScoreCase& c : SCORE_CASES) {
        SCOPED_TRACE(c.name);
        clear_all_instance(comments());
        const GateScoresDrawn drawn = redraw_level_gate_scores(error, comments(), {10.0f, 20.0f}, c.scores, 0);
        EXPECT_EQ(drawn.rows, c.ys.size());
        EXPECT_EQ(drawn.next_slot, static_cast<int32_t>(get_instance_count(comments())));
        EXPECT_EQ(this->drawn(), c.texts);
        // The first glyph of each row's label: (-3, y) from the gate at scale 0.8, unturned.
        uint32_t slot = 0;
        for (size_t r = 0; r < c.ys.size(); ++r) {
            const Transform2D label = glyph_transform(comments(), slot);
            EXPECT_FLOAT_EQ(label.translation.x, 7.0f);
            EXPECT_NEAR(label.translation.y, 20.0f + c.ys[r], 1e-5);
            EXPECT_EQ(label.scale, (Vector2{0.8f, 0.8f}));
            EXPECT_EQ(label.rotation, 0);
            const std::string label_text = std::string(GATE_SCORE_ROWS[r + (r >= 2 && c.ys.size() == 3)].label);
            slot += static_cast<uint32_t>(glyphs(label_text));
            EXPECT_FLOAT_EQ(glyph_transform(comments(), slot).translation.x, 13.0f);
            while (slot < get_instance_count(comments()) &&
                   glyph_transform(comments(), slot).translation.x == 13.0f) {
                ++slot;
            }
        }
    }
}

// A half float as the glyph records hold it.
float half_value(const std::vector<uint8_t>& bytes) {
    const uint16_t half = static_cast<uint16_t>(bytes.at(0) | bytes.at(1) << 8);
    const int exponent = half >> 10 & 0x1F;
    const float magnitude =
        exponent == 0 ? std::ldexp(float(half & 0x3FF), -24) : std::ldexp(float((half & 0x3FF) | 0x400), exponent - 25);
    return (half & 0x8000) != 0 ? -magnitude : magnitude;
}

// The left and right x of a glyph's quad in its text's own units.
std::pair<float, float> glyph_span(const LabelMesh& mesh, uint32_t index) {
    const size_t record = size_t{index} * LABEL_GLYPH_BYTES;
    return {half_value(bytes_of(mesh.vbo_static, record + 8, 2)),
            half_value(bytes_of(mesh.vbo_static, record + 12, 2))};
}

// The map's score text is small: an icon set straight after the number's last digit runs into it, so a blank
// stands between them (0.6 of the fake layout's pitch besides its gap of 0.1).
TEST_F(LevelGateTest, EachIconStandsABlankAfterItsNumber) {
    redraw_level_gate_scores(error, comments(), {0.0f, 0.0f}, {12, 30, -1, -1, 360}, 0);
    const std::string drawn = this->drawn();
    for (const char* icon : {"\xEF\x80\x82", "\xEF\x89\x93", "\xEE\xA9\xAB"}) {
        SCOPED_TRACE(drawn.find(icon));
        const auto first = static_cast<uint32_t>(drawn.find(icon));
        ASSERT_NE(drawn.find(icon), std::string::npos);
        EXPECT_NEAR(glyph_span(comments(), first).first - glyph_span(comments(), first - 1).second, 0.7f, 0.01f);
    }
}

TEST_F(LevelGateTest, ATitleOfTwoLinesIsDrawnAtScaleOnePointOneFiveAroundTheGate) {
    // Two words that do not share a line at 170 pixels.
    const std::string title = std::string(20, 'a') + " " + std::string(20, 'b');
    ASSERT_EQ(level_gate_title_lines(title).size(), 2u);
    redraw_level_gate_name(error, comments(), title, {0.0f, 0.0f}, 0, 0);
    // 20 glyphs of 0.6 at 1.15 are 13.8 wide: fitted to 6.5.
    const Transform2D first = glyph_transform(comments(), 0);
    const Transform2D second = glyph_transform(comments(), 20);
    EXPECT_NEAR(first.translation.y, -0.5, 1e-6);
    EXPECT_NEAR(second.translation.y, 0.5, 1e-6);
    EXPECT_NEAR(first.scale.x, 1.15 * 0.45, 1e-5);
    EXPECT_EQ(drawn(), std::string(20, 'a') + std::string(20, 'b'));
    // Lines that fit keep the base scale.
    clear_all_instance(comments());
    redraw_level_gate_name(error, comments(), "Half\nadder", {0.0f, 0.0f}, 4, 0);
    EXPECT_NEAR(glyph_transform(comments(), 0).scale.x, 1.15, 1e-6);
    EXPECT_NEAR(glyph_transform(comments(), 0).translation.y, -1.92 - 0.5, 1e-6);  // four score rows above
    EXPECT_NEAR(glyph_transform(comments(), 4).translation.y, -1.92 + 0.5, 1e-6);
}

TEST_F(LevelGateTest, ShortLinesKeepTheBaseScaleOfTheirLineCount) {
    EXPECT_DOUBLE_EQ(level_gate_title_scale(1), 1.3);
    EXPECT_DOUBLE_EQ(level_gate_title_scale(2), 1.15);
    EXPECT_NEAR(level_gate_title_scale(3), 1.0, 1e-12);
    EXPECT_NEAR(level_gate_title_scale(4), 0.85, 1e-12);
    // Ten or more lines would draw mirrored or not at all: held at the floor.
    EXPECT_DOUBLE_EQ(level_gate_title_scale(10), GATE_TITLE_MIN_SCALE);
    EXPECT_DOUBLE_EQ(level_gate_title_scale(40), GATE_TITLE_MIN_SCALE);
    redraw_level_gate_name(error, comments(), "ab", {1.0f, 1.0f}, 3, 0);
    const Transform2D title = glyph_transform(comments(), 0);
    EXPECT_NEAR(title.scale.x, 1.3, 1e-6);
    EXPECT_NEAR(title.translation.y, 1.0 - 1.44, 1e-6);  // moved up by 0.48 per score row
}

TEST_F(LevelGateTest, FourLinesEvenAtTheWidestWrapAreKeptAtBaseScaleZeroPointEightFive) {
    const std::string word(24, 'w');
    const std::string title = word + " " + word + " " + word + " " + word;
    const std::vector<std::string> lines = level_gate_title_lines(title);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(level_gate_title_scale(lines.size()), 1.45 - 0.6);
}

TEST_F(LevelGateTest, EmptyLinesCountForNothingAndAnEmptyTitleDrawsNothing) {
    EXPECT_EQ(level_gate_title_lines("one\n\ntwo\n"), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(level_gate_title_lines("").empty());
    redraw_level_gate_name(error, comments(), "", {0.0f, 0.0f}, 0, 0);
    EXPECT_EQ(get_instance_count(comments()), 0u);
}

TEST_F(LevelGateTest, AWideTextShrinksInStepsUntilItFits) {
    // 17 glyphs 0.6 apart and 0.5 wide are 10.1 units; at this scale, 10.
    const float unit = 10.0f / 10.1f;
    const Transform2D transform = initTransform2D(0, {0.0f, 0.0f}, {unit, unit});
    const std::string text = "abcdefghijklmnopq";
    const double f = redraw_text_fit_in_width(error, comments(), text, 6.5, transform, {0.5f, 0.5f}, 0, 0);
    EXPECT_NEAR(f, 0.65, 1e-9);  // seven steps: 6.5 wide
    EXPECT_NEAR(glyph_transform(comments(), 0).scale.x, 0.65 * unit, 1e-6);
    EXPECT_EQ(get_instance_count(comments()), 17u);
    // Nothing fits a negative width: the steps end at 0.05.
    EXPECT_NEAR(redraw_text_fit_in_width(error, comments(), text, -1.0, transform, {0.5f, 0.5f}, 0, 0), 0.05, 1e-9);
    // An empty text is 0 wide.
    EXPECT_EQ(redraw_text_fit_in_width(error, comments(), "", 6.5, transform, {0.5f, 0.5f}, 0, 0), 1.0);
}

struct GateTextCase {
    const char* name;
    std::vector<uint64_t> settings;
    bool with_input;
    uint64_t input;
    uint8_t group;
};

const GateTextCase GATE_TEXT_CASES[] = {
    {"shows its input, 5", {0}, true, 5, GROUP_OPEN_GATE},
    {"shows its input, 0", {0}, true, 0, GROUP_IMMUTABLE},
    {"shows its input, no port yet", {0}, false, 0, GROUP_IMMUTABLE},
    {"no setting reads 0", {}, false, 0, GROUP_IMMUTABLE},
    {"shows scores", {1}, true, 5, GROUP_DEFAULT},
};

TEST_F(LevelGateTest, AGatesGroupFollowsWhatItShows) {
    ASSERT_TRUE(init_shared_areas());
    restart_shared_areas();
    for (const GateTextCase& c : GATE_TEXT_CASES) {
        SCOPED_TRACE(c.name);
        Component gate;
        gate.kind = com_level_gate;
        gate.settings = c.settings;
        if (c.with_input) {
            ValueStructure input;
            input.index = {64, Bytes{8}, false};
            input.word_size = Bits{8};
            gate.inputs = {input};
            sim_state_write(64, c.input, 1);
        }
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, 0, gate, std::span(&gate, 1));
        EXPECT_EQ(instance_bytes(get_mesh(board_factory(), com_level_gate).vbo_static, COMPONENT_MESH.layout, 0).at(5),
                  c.group);
        // A preview: every gate open, no texts.
        clear_all_instance(comments());
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, -1, gate, {});
        EXPECT_EQ(instance_bytes(get_mesh(board_factory(), com_level_gate).vbo_static, COMPONENT_MESH.layout, 0).at(5),
                  GROUP_OPEN_GATE);
        EXPECT_EQ(get_instance_count(comments()), 0u);
    }
    restart_shared_areas();
    EXPECT_FALSE(error.raised);
}

TEST_F(LevelGateTest, EveryGateOnTheMapShowsItsLevelsTitleButNoScoresWithoutRecordedOnes) {
    Level level;
    level.title = "Half adder";
    campaign.levels["half_adder"] = level;
    campaign.levels["score"] = Level{};  // no prerequisites: met
    for (uint64_t setting : {0, 1}) {
        SCOPED_TRACE(setting);
        clear_all_instance(comments());
        Component gate;
        gate.kind = com_level_gate;
        gate.settings = {setting};
        gate.user_label = "half_adder";
        model_ctx.schematic.components = {gate};
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, 0, gate,
                         model_ctx.schematic.components);
        EXPECT_EQ(drawn(), "Halfadder");
        EXPECT_NEAR(glyph_transform(comments(), 0).translation.y, 0.0, 1e-6);  // no score rows, no shift
    }
}

}  // namespace
}  // namespace korvella
