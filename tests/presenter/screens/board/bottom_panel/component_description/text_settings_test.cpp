/*
 * Drives the component description panel with headless mouse and keyboard frames and checks what
 * reaches the selected component on the board. Each test selects a component, types or clicks at
 * fixed screen points, then reads back the stored text, settings or delay and the kind of update
 * asked for. Text edits ask for a Preorder update, direction clicks for a Static one. Developer
 * mode moves the rows, so dev_mode has to be set before the frame that draws them.
 */
#include "presenter/screens/board/bottom_panel/component_description/text_settings.hpp"

#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"
#include "presenter/screens/board/bottom_panel/component_description/pin_settings.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::panel_test {
namespace {

constexpr float TEXT_X = float(VALUE_COLUMN_SHARE * W);
constexpr float ROW_0 = 125.0f;   // 5/12 H
constexpr float ROW_DEV = 90.0f;  // 0.3 H, in developer mode

// The offsets of 20 and 3 put the pointer inside the field instead of on its corner.
ImVec2 on_field(float row_y) { return {TEXT_X + 20.0f, row_y + 3.0f}; }

class TextSettingsTest : public DescriptionTest {
protected:
    // Looks at what the last frame drew, so a panel() must follow an edit before this is asked.
    static bool framed_wrong() { return drawn_in(palette_rrggbbaa(COLOR_UI_BG_WRONG)).vertices > 0; }
};

TEST_F(TextSettingsTest, ConstantTextsGiveTheirValueOrZero) {
    struct ValueCase {
        const char* typed;
        uint64_t value;
        bool wrong;
    };
    for (ComponentKind kind : {com_constant, com_static_indexer}) {
        // The 23 digits exceed 2^64 - 1 (about 1.8e19), so that text counts as wrong and stores 0,
        // while -1 wraps to all 64 bits set and is accepted.
        for (const ValueCase& c :
             {ValueCase{"0x10", 16, false}, ValueCase{"5+", 0, true}, ValueCase{"99999999999999999999999", 0, true},
              ValueCase{"-1", ~uint64_t{0}, false}}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " " << c.typed);
            panel_click({1500.0f, 1000.0f});  // no field keeps the keyboard
            // Starting from 7 shows that a 0 was really written, since a setting left alone would
            // still read 7. It also shows that typing replaces the old text instead of adding to
            // it.
            const int64_t index = select(Component{.kind = kind, .settings = {7}, .custom_string = "7"});
            panel_typing(on_field(ROW_0), c.typed);
            EXPECT_EQ(board(index).custom_string, c.typed) << "kept as typed";
            EXPECT_EQ(board(index).settings[0], c.value);
            EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
            panel();
            EXPECT_EQ(framed_wrong(), c.wrong);
        }
    }
    select(Component{.kind = com_constant});
    panel();
    EXPECT_FALSE(framed_wrong()) << "an empty text is the hint's 0";
}

TEST_F(TextSettingsTest, ExpressionsAreStoredOnOneLine) {
    const int64_t index = select(Component{.kind = com_static_eval, .custom_string = "A +\nB"});
    panel_click(on_field(ROW_0));
    HeadlessInput end{};
    end.keys_down = {ImGuiKey::End};
    HeadlessInput typed{};
    typed.typed = "C";
    // End gets a frame of its own before the letter, so the caret already stands behind B when C
    // arrives, wherever the click put it.
    panel(end);
    panel(typed);
    // The stored text has a space where the edit buffer has its line feed.
    EXPECT_EQ(board(index).custom_string, "A + BC");
    EXPECT_EQ(text_of(*state().setting_buffer), "A +\nBC") << "the row keeps its line feed";
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
    EXPECT_FALSE(framed_wrong()) << "only values are checked";
}

TEST_F(TextSettingsTest, HaltMessageAsksForABuildOnly) {
    dev_mode = true;
    const int64_t index = select(Component{.kind = com_halt});
    panel_typing(on_field(ROW_DEV), "done");
    EXPECT_EQ(board(index).custom_string, "done");
    // The message lives in custom_string alone; typing it must not create a settings entry.
    EXPECT_TRUE(board(index).settings.empty());
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
}

TEST_F(TextSettingsTest, ShiftNoteSharesRowMinusOne) {
    select(Component{.kind = com_static_indexer});
    panel();
    // The note's white glyphs begin at the value column on the line at 0.3 H.
    DrawnBox note{};
    for (const ImDrawVert& v : GImGui->CurrentWindow->DrawList->VtxBuffer) {
        if (v.col != igPackedColor32(0xFFFFFFFF) || v.pos.y < ROW_DEV - 1.0f || v.pos.y > ROW_DEV + 10.0f) continue;
        note.min = {std::min(note.min.x, v.pos.x), std::min(note.min.y, v.pos.y)};
        ++note.vertices;
    }
    // Without a matching vertex note.min would still hold its start value, so the test stops here
    // before comparing it.
    ASSERT_GT(note.vertices, 0);
    EXPECT_NEAR(note.min.x, TEXT_X, 2.0f);
}

class PinSettingsTest : public DescriptionTest {
protected:
    // The Down button: 25 left of and 30 below the compass's centre (0.5 W, 0.57 H).
    static ImVec2 on_down() { return {960.0f - 25.0f + 5.0f, 171.0f + 30.0f + 5.0f}; }
};

TEST_F(PinSettingsTest, EveryClickStoresSavesAndAsksForAStaticUpdate) {
    const int64_t pin = select(Component{.kind = com_cc_output, .settings = {0}});
    // The second click finds direction 1 already stored. A handler that skipped unchanged values
    // would leave saves at 1 and fail on that round.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        panel_click(on_down());
        EXPECT_EQ(board(pin).settings, std::vector<uint64_t>{1});
        EXPECT_EQ(saves, click) << "also on the button already chosen";
        const UpdateState update = taken();
        EXPECT_EQ(update.kind, UpdateStateKind::Static);
        EXPECT_FALSE(update.reset_cycle);
    }
    EXPECT_EQ(child("##Legend_Simulated delay"), nullptr) << "outputs have no delay";
}

TEST_F(PinSettingsTest, RadioIdsStayEnglishInATranslation) {
    replace_translation_entries({{LABEL_DIRECTIONS[1].text.id, "Bas"}});
    const int64_t pin = select(Component{.kind = com_cc_output, .settings = {0}});
    // Dear ImGui picks the hovered window from those laid out in the frame before, so one frame
    // may only create the panel and the second one hovers the button.
    for (int i = 0; i < 2; ++i) panel(mouse(on_down()));
    // The id is a hash of the label text, so an id built from the translated "Bas" would not
    // match.
    EXPECT_EQ(GImGui->HoveredId, GImGui->CurrentWindow->GetID("##Down"));
    panel_click(on_down());
    // Only EXPECT checks stand between the two calls, so this one is reached, and the translation
    // removed, even when a check above fails.
    replace_translation_entries({});
    EXPECT_EQ(board(pin).settings, std::vector<uint64_t>{1});
}

TEST_F(PinSettingsTest, PinWithoutSettingsTakesADirection) {
    // With an empty settings list the click has to create entry 0 before it can hold the
    // direction.
    const int64_t pin = select(Component{.kind = com_cc_input});
    panel_click(on_down());
    EXPECT_EQ(board(pin).settings, std::vector<uint64_t>{1});
}

TEST_F(PinSettingsTest, DelayIsReadTolerantly) {
    // A minus counts only in front: "5-3" drops the inner one and gives 53. Letters after digits
    // are ignored, and text without digits gives 0. None of the results is 4, the delay each pin
    // starts with, so an edit that stored nothing would show.
    const std::pair<const char*, int64_t> cases[] = {
        {"1,000", 1000}, {"-5", -5}, {"5-3", 53}, {"abc", 0}, {"12ab", 12},
    };
    for (const auto& [typed, delay] : cases) {
        SCOPED_TRACE(typed);
        panel_click({1500.0f, 1000.0f});
        const int64_t pin = select(Component{.kind = com_cc_input, .settings = {0}, .cc_input_custom_delay = 4});
        panel_typing(on_field(ROW_0), typed);
        EXPECT_EQ(board(pin).cc_input_custom_delay, delay);
        EXPECT_EQ(taken().kind, UpdateStateKind::Preorder);
    }
    dev_mode = true;
    select(Component{.kind = com_cc_input, .settings = {0}});
    panel();
    const ImGuiWindow* legend = child("##Legend_Simulated delay");
    ASSERT_NE(legend, nullptr);
    EXPECT_NEAR(legend->Pos.y + legend->Size.y, ROW_DEV + igGetTextLineHeight() * 0.54f, 1.0f) << "row -1";
}

}  // namespace
}  // namespace korvella::panel_test
