// The three widgets through their entry points, in the headless GUI with scripted mouse and keys. The
// headless font is 13 pixels high with 7-pixel glyphs, so every row and column has a known place.
#include "platform/gui/editor_widgets.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"

namespace korvella::widget {
namespace {

constexpr float LINE = HEADLESS_FONT_SIZE;
constexpr float GLYPH = HEADLESS_GLYPH_WIDTH;
// The widget's child starts at the window's padding (8) and has a border, so its content starts 8 further in.
constexpr float CHILD = 8.0f;
constexpr float ORIGIN = 16.0f;
constexpr ImVec2 WIDGET_SIZE{400.0f, 300.0f};
constexpr ImVec2 OUTSIDE{600.0f, 500.0f};
// Gutter: the breakpoint column (one line wide, code editor only), then three digits and one of room.
constexpr float CODE_TEXT_LEFT = ORIGIN + LINE + 4 * GLYPH + GLYPH / 2;
constexpr float ISA_TEXT_LEFT = ORIGIN + 4 * GLYPH + GLYPH / 2;

// Every slot its own opaque colour: slot k is 0xFF0000kk + 1.
std::array<uint32_t, EDITOR_WIDGET_PALETTE_SIZE> test_palette() {
    std::array<uint32_t, EDITOR_WIDGET_PALETTE_SIZE> palette{};
    for (uint32_t k = 0; k < palette.size(); ++k) palette[k] = 0xFF000000u | (k + 1);
    return palette;
}

uint32_t slot_color(int32_t slot) { return test_palette()[static_cast<size_t>(slot)]; }

// The rectangles (quads, glyphs among them) drawn in that colour in the last frame, found by their index
// pattern.
std::vector<ImRect> quads_in(uint32_t color) {
    std::vector<ImRect> quads;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImVector<ImDrawIdx>& idx = data->CmdLists[l]->IdxBuffer;
        const ImVector<ImDrawVert>& vtx = data->CmdLists[l]->VtxBuffer;
        for (int i = 0; i + 5 < idx.Size; i += 3) {
            unsigned a = idx[i];
            bool quad = idx[i + 1] == a + 1 && idx[i + 2] == a + 2 && idx[i + 3] == a && idx[i + 4] == a + 2 &&
                        idx[i + 5] == a + 3;
            if (!quad) continue;
            if (vtx[static_cast<int>(a)].col == color)
                quads.emplace_back(vtx[static_cast<int>(a)].pos, vtx[static_cast<int>(a + 2)].pos);
            i += 3;
        }
    }
    return quads;
}

// Whether a glyph (or other quad) of that colour has its centre in the rectangle.
bool quad_centred_in(uint32_t color, ImVec2 min, ImVec2 max) {
    for (const ImRect& quad : quads_in(color)) {
        ::ImVec2 centre = quad.GetCenter();
        if (centre.x >= min.x && centre.x <= max.x && centre.y >= min.y && centre.y <= max.y) return true;
    }
    return false;
}

// Whether a band of that colour spans the row from `left` rightwards.
bool row_band(uint32_t color, float top, float left) {
    for (const ImRect& quad : quads_in(color)) {
        if (std::abs(quad.Min.y - top) < 0.25f && std::abs(quad.Max.y - top - LINE) < 0.25f && quad.Max.x > left) {
            return true;
        }
    }
    return false;
}

// Whether a vertex of that colour was drawn inside the rectangle in the last frame.
bool drawn_in(uint32_t color, ImVec2 min, ImVec2 max) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col == color && v.pos.x >= min.x - 0.5f && v.pos.x <= max.x + 0.5f && v.pos.y >= min.y - 0.5f &&
                v.pos.y <= max.y + 0.5f) {
                return true;
            }
        }
    }
    return false;
}

struct WidgetTest : testing::Test {
    std::function<void()> draw = [] {};
    ImVec2 mouse = OUTSIDE;

    void SetUp() override {
        start_headless_gui({800.0f, 600.0f});
        reset_editor_widgets();
        igEditorSetPalette(test_palette().data());
    }
    void TearDown() override {
        stop_headless_gui();
        reset_editor_widgets();
    }

    void frame(HeadlessInput input = {}) {
        input.mouse_pos = mouse;
        begin_headless_frame(input);
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize({800.0f, 600.0f});
        igBegin("##Test", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        draw();
        igEnd();
        ASSERT_EQ(end_headless_frame(), "");
    }
    void move_to(ImVec2 point) {
        mouse = point;
        frame();
    }
    void click(ImVec2 point, std::vector<ImGuiKey> keys = {}) {
        move_to(point);
        HeadlessInput down;
        down.mouse_down[0] = true;
        down.keys_down = keys;
        frame(down);
        frame();
    }
    void double_click(ImVec2 point) {
        click(point);
        HeadlessInput down;
        down.mouse_down[0] = true;
        frame(down);
        frame();
    }
    void press(std::vector<ImGuiKey> keys) {
        HeadlessInput input;
        input.keys_down = std::move(keys);
        frame(input);
        frame();
    }
    void type(const std::string& text) {
        HeadlessInput input;
        input.typed = text;
        frame(input);
    }
};

struct CodeEditorTest : WidgetTest {
    void SetUp() override {
        WidgetTest::SetUp();
        draw = [] { igCodeEditor("#Ide", WIDGET_SIZE, 1.0f, 1); };
        frame();
    }
    static ImVec2 at(int32_t row, int32_t column) {
        return {CODE_TEXT_LEFT + GLYPH * static_cast<float>(column) + 1.0f,
                ORIGIN + LINE * static_cast<float>(row) + 6.0f};
    }
    static ImVec2 gutter(int32_t row) { return {CHILD + 5.0f, ORIGIN + LINE * static_cast<float>(row) + 6.0f}; }
    static std::string text() { return igCodeEditorGetText(); }
    static std::vector<int32_t> breakpoints() {
        std::vector<int32_t> lines;
        for (const int32_t* line = igCodeEditorGetBreakpoints(); *line >= 0; ++line) lines.push_back(*line);
        return lines;
    }
    // Whether the row's background (right of the gutter) was filled in the slot's colour.
    static bool row_filled(int32_t row, int32_t slot) {
        return row_band(slot_color(slot), ORIGIN + LINE * static_cast<float>(row), CODE_TEXT_LEFT);
    }
    static bool glyph_in(int32_t row, int32_t column, int32_t slot) {
        ImVec2 cell = at(row, column);
        return quad_centred_in(slot_color(slot), {cell.x - 1.0f, cell.y - 6.0f},
                               {cell.x + GLYPH - 1.0f, cell.y + 7.0f});
    }
};

TEST_F(CodeEditorTest, TypingAndTheCaretKeysEditWhereThePlayerExpects) {
    igCodeEditorSetText("mov a, b\nadd c", 0);
    EXPECT_FALSE(igCodeEditorIsActive());
    click(at(1, 3));
    EXPECT_TRUE(igCodeEditorIsActive());
    type("X");
    EXPECT_EQ(text(), "mov a, b\naddX c");
    press({ImGuiKey::Home});
    type("; ");
    press({ImGuiKey::End});
    press({ImGuiKey::Backspace});
    press({ImGuiKey::Enter});
    press({ImGuiKey::Tab});
    type("\xE5\x9B\x9E");  // one ideograph, three bytes
    press({ImGuiKey::LeftArrow});
    press({ImGuiKey::Delete});
    EXPECT_EQ(text(), "mov a, b\n; addX \n    ");
    press({ImGuiKey::UpArrow});
    press({ImGuiKey::UpArrow});
    press({ImGuiKey::Home});
    press({ImGuiKey::LeftCtrl, ImGuiKey::RightArrow});  // the end of the word
    type("e");
    press({ImGuiKey::LeftCtrl, ImGuiKey::End});
    type("!");
    EXPECT_EQ(text(), "move a, b\n; addX \n    !");
    click(OUTSIDE);
    EXPECT_FALSE(igCodeEditorIsActive());
    type("lost");
    EXPECT_EQ(text(), "move a, b\n; addX \n    !");
}

// What a keyboard queues for one keystroke of the program below: a character's key goes down, its character
// comes, the key goes up; Return, Backspace and Ctrl+Shift+Z are keys alone.
std::vector<HeadlessKeyEvent> keystroke(char c) {
    using enum ImGuiKey;
    switch (c) {
    case '\n': return {{Enter, true}, {Enter, false}};
    case '<': return {{Backspace, true}, {Backspace, false}};
    case '^': return {{LeftCtrl, true}, {Z, true}, {Z, false}, {LeftCtrl, false}};
    case '>':
        return {{LeftCtrl, true}, {LeftShift, true}, {Z, true}, {Z, false}, {LeftShift, false}, {LeftCtrl, false}};
    default: break;
    }
    const auto code = [](ImGuiKey first, char from, char at) {
        return static_cast<ImGuiKey>(static_cast<int32_t>(first) + (at - from));
    };
    const ImGuiKey key = c == ' ' ? Space : c >= '0' && c <= '9' ? code(Num0, '0', c) : code(A, 'a', c);
    return {{key, true}, {.key = None, .text = std::string(1, c)}, {key, false}};
}

// However the keystrokes fall into frames (one event a frame, a few, or all in one slow frame), the program
// comes out as typed: "<" is Backspace, "^" an undo and ">" its redo.
TEST_F(CodeEditorTest, KeysAndCharactersGoInTheOrderTypedWhateverTheFrameRate) {
    const std::string keys = "put 3\nput 5x<\nput 88<^>\n";
    std::vector<HeadlessKeyEvent> events;
    for (char c : keys) {
        for (const HeadlessKeyEvent& event : keystroke(c)) events.push_back(event);
    }
    for (size_t per_frame : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{8}, size_t{13}, events.size()}) {
        SCOPED_TRACE(per_frame);
        igCodeEditorSetText("", 0);
        click(at(0, 0));
        for (size_t from = 0; from < events.size(); from += per_frame) {
            HeadlessInput input;
            input.key_events.assign(
                events.begin() + static_cast<std::ptrdiff_t>(from),
                events.begin() + static_cast<std::ptrdiff_t>(std::min(from + per_frame, events.size())));
            frame(input);
        }
        for (int k = 0; k < 8; ++k) frame();  // the held keys catch up
        EXPECT_EQ(text(), "put 3\nput 5\nput 8\n");
    }
}

TEST_F(CodeEditorTest, SelectionByMouseAndKeysWithTheClipboard) {
    igCodeEditorSetText("mov a, b\nadd c\n", 0);
    double_click(at(0, 1));
    type("ld");
    EXPECT_EQ(text(), "ld a, b\nadd c\n");
    press({ImGuiKey::Home});
    press({ImGuiKey::LeftShift, ImGuiKey::DownArrow});
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_STREQ(ImGui::GetClipboardText(), "ld a, b\n");
    press({ImGuiKey::LeftCtrl, ImGuiKey::X});
    EXPECT_EQ(text(), "add c\n");
    press({ImGuiKey::LeftCtrl, ImGuiKey::V});
    press({ImGuiKey::LeftCtrl, ImGuiKey::V});
    EXPECT_EQ(text(), "ld a, b\nld a, b\nadd c\n");
    // A drag selects from where the button went down; a shift-click extends the selection.
    move_to(at(2, 0));
    HeadlessInput down;
    down.mouse_down[0] = true;
    frame(down);
    mouse = at(2, 3);
    frame(down);
    frame();
    type("sub");
    EXPECT_EQ(text(), "ld a, b\nld a, b\nsub c\n");
    click(at(0, 0));
    click(at(0, 2), {ImGuiKey::LeftShift});
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_STREQ(ImGui::GetClipboardText(), "ld");
    press({ImGuiKey::LeftCtrl, ImGuiKey::A});
    press({ImGuiKey::Delete});
    EXPECT_EQ(text(), "");
}

TEST_F(CodeEditorTest, UndoAndRedoMoveThroughStepsWithTheirIdsAndIndexes) {
    igCodeEditorSetText("a", 0);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 0);
    int32_t base = igCodeEditorGetUndoId();
    EXPECT_FALSE(igCodeEditorIsTextChanged());
    click(at(0, 1));
    int32_t first = igCodeEditorGetAddUndoId();
    type("b");
    EXPECT_EQ(igCodeEditorGetUndoId(), first);
    EXPECT_TRUE(igCodeEditorIsTextChanged());
    EXPECT_FALSE(igCodeEditorIsTextChanged());  // once
    int32_t second = igCodeEditorGetAddUndoId();
    type("c");  // typed in a row: the same step, its own id
    EXPECT_EQ(igCodeEditorGetUndoId(), second);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 1);
    press({ImGuiKey::Enter});
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 2);
    int32_t after_enter = igCodeEditorGetUndoId();

    press({ImGuiKey::LeftCtrl, ImGuiKey::Z});
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 1);
    EXPECT_EQ(igCodeEditorGetUndoId(), second);
    EXPECT_TRUE(igCodeEditorIsTextChanged());
    press({ImGuiKey::LeftCtrl, ImGuiKey::Z});
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 0);
    EXPECT_EQ(igCodeEditorGetUndoId(), base);
    press({ImGuiKey::LeftCtrl, ImGuiKey::Y});
    EXPECT_EQ(text(), "abc");
    press({ImGuiKey::LeftCtrl, ImGuiKey::LeftShift, ImGuiKey::Z});
    EXPECT_EQ(text(), "abc\n");
    EXPECT_EQ(igCodeEditorGetUndoId(), after_enter);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 2);

    // Flags other than 0 replace the text as one step that can be undone.
    igCodeEditorSetText("replaced", 1);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 3);
    EXPECT_FALSE(igCodeEditorIsTextChanged());
    press({ImGuiKey::LeftCtrl, ImGuiKey::Z});
    EXPECT_EQ(text(), "abc\n");

    // A new text starts a fresh history with an id never used before.
    igCodeEditorSetText("new", 0);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 0);
    EXPECT_GT(igCodeEditorGetUndoId(), after_enter);
    EXPECT_FALSE(igCodeEditorIsTextChanged());
    press({ImGuiKey::LeftCtrl, ImGuiKey::Z});
    EXPECT_EQ(text(), "new");
}

TEST_F(CodeEditorTest, ReadOnlyMovesSelectsAndCopiesButRefusesEdits) {
    igCodeEditorSetText("mov a, b", 0);
    igCodeEditorSetReadOnly(true);
    click(at(0, 3));
    type("X");
    press({ImGuiKey::Backspace});
    press({ImGuiKey::Enter});
    ImGui::SetClipboardText("pasted");
    press({ImGuiKey::LeftCtrl, ImGuiKey::V});
    press({ImGuiKey::LeftCtrl, ImGuiKey::X});
    click(gutter(0));
    press({ImGuiKey::LeftShift, ImGuiKey::Home});
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_STREQ(ImGui::GetClipboardText(), "mov");
    EXPECT_EQ(text(), "mov a, b");
    EXPECT_FALSE(igCodeEditorIsTextChanged());
    EXPECT_FALSE(igCodeEditorIsBreakpointsChanged());
    EXPECT_TRUE(breakpoints().empty());
    igCodeEditorSetReadOnly(false);
    type("X");
    EXPECT_EQ(text(), "X a, b");
}

TEST_F(CodeEditorTest, AGutterClickTogglesABreakpointThatMovesWithItsLine) {
    igCodeEditorSetText("a\nb\nc\nd", 0);
    EXPECT_EQ(*igCodeEditorGetBreakpoints(), -1);
    click(gutter(2));
    EXPECT_TRUE(igCodeEditorIsBreakpointsChanged());
    EXPECT_FALSE(igCodeEditorIsBreakpointsChanged());
    EXPECT_EQ(breakpoints(), (std::vector<int32_t>{3}));
    EXPECT_TRUE(drawn_in(slot_color(6), {CHILD, ORIGIN + 2 * LINE}, {CHILD + LINE, ORIGIN + 3 * LINE}));
    click(gutter(9));  // below the text: no line
    EXPECT_FALSE(igCodeEditorIsBreakpointsChanged());
    EXPECT_EQ(text(), "a\nb\nc\nd");  // the gutter never moves the caret or edits

    igCodeEditorSetBreakpoints(std::vector<int32_t>{4, 1, 4, 0, -2}.data(), 5);
    EXPECT_FALSE(igCodeEditorIsBreakpointsChanged());
    EXPECT_EQ(breakpoints(), (std::vector<int32_t>{1, 4}));
    click(at(1, 0));
    press({ImGuiKey::Enter});  // "b" and what follows move down a line
    EXPECT_TRUE(igCodeEditorIsBreakpointsChanged());
    EXPECT_EQ(breakpoints(), (std::vector<int32_t>{1, 5}));
    click(gutter(0));
    EXPECT_EQ(breakpoints(), (std::vector<int32_t>{5}));
    igCodeEditorSetBreakpoints(nullptr, 0);
    EXPECT_TRUE(breakpoints().empty());
}

TEST_F(CodeEditorTest, ErrorHighlightedAndCurrentLinesAreFilled) {
    igCodeEditorSetText("a\nb\nc\nd\ne", 0);
    const int32_t errors[] = {2};
    igCodeEditorSetErrors(errors, 1);
    const int32_t highlighted[] = {-1, 3, 1, 4, 4, 4, 4, 5};  // entry k takes fill k mod 7
    igCodeEditorSetHighlightedLines(highlighted, 8);
    click(at(3, 0));
    EXPECT_TRUE(row_filled(1, 4));   // the error
    EXPECT_TRUE(row_filled(2, 12));  // entry 1
    EXPECT_TRUE(row_filled(0, 13));  // entry 2
    EXPECT_TRUE(row_filled(3, 14));
    EXPECT_TRUE(row_filled(4, 11));  // entry 7
    EXPECT_FALSE(row_filled(0, 4));
    EXPECT_TRUE(row_filled(3, 8));  // the caret's line, focused
    click(OUTSIDE);
    EXPECT_TRUE(row_filled(3, 9));  // and without the focus
    igCodeEditorSetErrors(nullptr, 0);
    igCodeEditorSetHighlightedLines(nullptr, 0);
    frame();
    EXPECT_FALSE(row_filled(1, 4));
    EXPECT_FALSE(row_filled(2, 12));
}

TEST_F(CodeEditorTest, TheHoveredLineIsTheZeroBasedRowUnderTheMouse) {
    igCodeEditorSetText("a\nb\nc", 0);
    move_to(at(2, 0));
    EXPECT_EQ(igCodeEditorGetHoveredLine(), 2);
    move_to(gutter(1));
    EXPECT_EQ(igCodeEditorGetHoveredLine(), 1);
    move_to(at(5, 0));  // below the last line
    EXPECT_EQ(igCodeEditorGetHoveredLine(), -1);
    move_to(at(0, 0));
    auto draw_widget = draw;
    draw = [] {};  // a frame without the widget leaves the last answer standing one frame, then none
    frame();
    EXPECT_EQ(igCodeEditorGetHoveredLine(), 0);
    frame();
    EXPECT_EQ(igCodeEditorGetHoveredLine(), -1);
    draw = draw_widget;
}

TEST_F(CodeEditorTest, RegionsColourTheTextAndAreCarriedThroughAnInsert) {
    igCodeEditorSetText("ab cd", 0);
    int32_t index = igCodeEditorGetUndoIndex();
    int32_t id = igCodeEditorGetUndoId();
    click(at(0, 0));
    type("X");  // the player types before the colours of "ab cd" arrive
    const int32_t regions[] = {0, 2, 19, 0, 5, 20};
    igCodeEditorSetHighlighting(regions, 6, index, id);
    frame();
    EXPECT_TRUE(glyph_in(0, 0, 0));  // "X": Default
    EXPECT_TRUE(glyph_in(0, 1, 19));
    EXPECT_TRUE(glyph_in(0, 2, 19));
    EXPECT_TRUE(glyph_in(0, 4, 20));
    EXPECT_TRUE(glyph_in(0, 5, 20));

    // Colours of a version that was undone and replaced are dropped: the shown ones stay.
    int32_t typed_index = igCodeEditorGetUndoIndex();
    int32_t typed_id = igCodeEditorGetUndoId();
    press({ImGuiKey::LeftCtrl, ImGuiKey::Z});
    type("Y");
    const int32_t stale[] = {0, 6, 21};
    igCodeEditorSetHighlighting(stale, 3, typed_index, typed_id);
    frame();
    EXPECT_EQ(text(), "Yab cd");
    EXPECT_TRUE(glyph_in(0, 1, 19));
    EXPECT_FALSE(glyph_in(0, 1, 21));
}

TEST_F(CodeEditorTest, ScalesThatAreNoPositiveNumberStillDraw) {
    igCodeEditorSetText("a\nb", 0);
    for (float scale : {0.0f, -2.0f, std::nanf(""), INFINITY, 1e30f}) {
        SCOPED_TRACE(scale);
        draw = [scale] { igCodeEditor("#Ide", WIDGET_SIZE, scale, 1); };
        click(at(1, 0));
        press({ImGuiKey::End});  // the clicks come quickly: a double click selects a word
        type("x");
    }
    std::string shown = text();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), 5);
}

std::string numbered_lines(int32_t count) {
    std::string text;
    for (int32_t k = 0; k < count; ++k) text += "line " + std::to_string(k) + "\n";
    return text;
}

TEST_F(CodeEditorTest, TheHighlightedLineIsBroughtIntoViewOnRequest) {
    igCodeEditorSetText(numbered_lines(1000).c_str(), 0);
    const int32_t highlighted[] = {-1, 700};
    igCodeEditorSetHighlightedLines(highlighted, 2);
    float middle = ORIGIN + WIDGET_SIZE.y / 2;
    move_to({CODE_TEXT_LEFT, middle});
    frame();  // the scroll range follows the content one frame later
    int32_t before_wheel = igCodeEditorGetHoveredLine();
    EXPECT_LT(before_wheel, 30);
    HeadlessInput wheel;
    wheel.mouse_wheel = -1.0f;  // towards the player: further down the text
    frame(wheel);
    frame();
    EXPECT_GT(igCodeEditorGetHoveredLine(), before_wheel);
    igCodeEditorEnsureHighlighedLineVisible();
    frame();
    frame();
    EXPECT_NEAR(igCodeEditorGetHoveredLine(), 699, 1);
    // Page Down moves the caret a page and the view with it.
    click({CODE_TEXT_LEFT, middle});
    press({ImGuiKey::PageDown});
    type("#");
    std::string shown = text();
    size_t mark = shown.find('#');
    ASSERT_NE(mark, std::string::npos);
    auto row = std::count(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(mark), '\n');
    EXPECT_GT(row, 699 + 15);
    frame();
    EXPECT_GT(igCodeEditorGetHoveredLine(), 699);
}

TEST_F(CodeEditorTest, ScrollToLineShowsThatLineAndANegativeOneTheFirst) {
    igCodeEditorSetText(numbered_lines(1000).c_str(), 0);
    const float middle = ORIGIN + WIDGET_SIZE.y / 2;
    move_to({CODE_TEXT_LEFT, middle});
    frame();
    igCodeEditorScrollToLine(600);
    frame();
    frame();
    EXPECT_NEAR(igCodeEditorGetHoveredLine(), 600, 1);
    igCodeEditorScrollToLine(-1);
    frame();
    frame();
    EXPECT_LT(igCodeEditorGetHoveredLine(), 30);
}

struct IsaEditorTest : WidgetTest {
    void SetUp() override {
        WidgetTest::SetUp();
        draw = [] { igIsaEditor("#Isa", WIDGET_SIZE, 1.0f, 1); };
        frame();
    }
};

TEST_F(IsaEditorTest, ScrollToLineShowsThatLineAndTheGutterHasNoBreakpoints) {
    igIsaEditorSetText(numbered_lines(1000).c_str(), 0);
    igIsaEditorScrollToLine(500);
    frame();
    float middle = ORIGIN + WIDGET_SIZE.y / 2;
    click({ISA_TEXT_LEFT + 1.0f, middle});
    type("#");
    std::string shown = igIsaEditorGetText();
    size_t mark = shown.find('#');
    ASSERT_NE(mark, std::string::npos);
    EXPECT_NEAR(std::count(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(mark), '\n'), 500, 1);
    EXPECT_TRUE(igIsaEditorIsTextChanged());
    EXPECT_TRUE(igIsaEditorIsActive());
    EXPECT_FALSE(igCodeEditorIsActive());
    click({CHILD + 3.0f, middle});
    EXPECT_FALSE(igCodeEditorIsBreakpointsChanged());
    EXPECT_FALSE(igIsaEditorIsTextChanged());

    // Undo ids of the two editors are their own.
    int32_t isa_index = igIsaEditorGetUndoIndex();
    EXPECT_EQ(isa_index, 1);
    EXPECT_EQ(igCodeEditorGetUndoIndex(), 0);
    igIsaEditorSetReadOnly(true);
    type("x");
    EXPECT_FALSE(igIsaEditorIsTextChanged());
}

TEST_F(IsaEditorTest, RegionsAndErrorsUseTheSameLinesAsTheCodeEditor) {
    igIsaEditorSetText("[fields]\nreg 3", 0);
    const int32_t regions[] = {0, 8, 28, 1, 3, 33};
    igIsaEditorSetHighlighting(regions, 6, igIsaEditorGetUndoIndex(), igIsaEditorGetUndoId());
    const int32_t errors[] = {2};
    igIsaEditorSetErrors(errors, 1);
    frame();
    auto cell = [](int32_t row, int32_t column) {
        return ImVec2{ISA_TEXT_LEFT + GLYPH * static_cast<float>(column), ORIGIN + LINE * static_cast<float>(row)};
    };
    auto glyph_in = [&](int32_t row, int32_t column, int32_t slot) {
        ImVec2 c = cell(row, column);
        return quad_centred_in(slot_color(slot), c, {c.x + GLYPH, c.y + LINE});
    };
    EXPECT_TRUE(glyph_in(0, 0, 28));
    EXPECT_TRUE(glyph_in(1, 0, 33));
    EXPECT_TRUE(glyph_in(1, 4, 0));
    EXPECT_FALSE(glyph_in(1, 4, 33));
    EXPECT_TRUE(row_band(slot_color(4), ORIGIN + LINE, ISA_TEXT_LEFT));
    EXPECT_FALSE(row_band(slot_color(4), ORIGIN, ISA_TEXT_LEFT));
}

struct HexEditorTest : WidgetTest {
    std::vector<uint8_t> memory{};
    uint64_t first = 0;
    uint64_t second = 0;

    void show(size_t size, bool big_endian) {
        memory.assign(size, 0);  // exactly the memory's bytes: the sanitizer catches any access beyond
        auto base = reinterpret_cast<uint64_t>(memory.data());
        first = big_endian ? base + size : base;
        second = big_endian ? base : base + size;
        draw = [this] { igHexEditor("#HexEditor", first, second, {560.0f, 300.0f}, 1.0f, 1); };
        frame();
    }
    // In character cells: a margin of 0.5, four address digits, a gap of 1.5, two digits every 2.5 with 0.5 more after
    // the eighth byte, 1.5 more before the text.
    static ImVec2 hex_at(int32_t row, int32_t byte, bool low_nibble = false) {
        float cell = 6.0f + 2.5f * static_cast<float>(byte) + (byte >= 8 ? 0.5f : 0.0f) + (low_nibble ? 1.0f : 0.0f);
        return {ORIGIN + GLYPH * cell + 2.0f, ORIGIN + LINE * static_cast<float>(row) + 6.0f};
    }
    static ImVec2 text_at(int32_t row, int32_t byte) {
        return {ORIGIN + GLYPH * (47.5f + static_cast<float>(byte)) + 2.0f,
                ORIGIN + LINE * static_cast<float>(row) + 6.0f};
    }
};

TEST_F(HexEditorTest, ALittleEndianMemoryIsEditedInPlaceByNibbleAndByText) {
    show(40, false);
    click(hex_at(1, 1));
    EXPECT_TRUE(igHexEditorIsActive());
    type("aB");
    EXPECT_EQ(memory[17], 0xAB);
    EXPECT_TRUE(igHexEditorIsTextChanged());
    EXPECT_FALSE(igHexEditorIsTextChanged());
    type("7");  // the caret moved on to the next byte's high nibble
    EXPECT_EQ(memory[18], 0x70);
    click(hex_at(1, 9, true));
    type("5g");  // a letter that is no hex digit changes nothing
    EXPECT_EQ(memory[25], 0x05);
    click(text_at(0, 3));
    type("Hi");
    EXPECT_EQ(memory[3], 'H');
    EXPECT_EQ(memory[4], 'i');
    press({ImGuiKey::LeftCtrl, ImGuiKey::Home});
    press({ImGuiKey::LeftShift, ImGuiKey::RightArrow});
    press({ImGuiKey::LeftShift, ImGuiKey::RightArrow});
    press({ImGuiKey::LeftShift, ImGuiKey::RightArrow});
    press({ImGuiKey::LeftShift, ImGuiKey::RightArrow});
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_STREQ(ImGui::GetClipboardText(), "00 00 00 48 69");
    click(OUTSIDE);
    EXPECT_FALSE(igHexEditorIsActive());
}

TEST_F(HexEditorTest, ABigEndianMemoryPutsAddressZeroAtTheEnd) {
    show(40, true);
    click(hex_at(0, 0));
    type("12");
    EXPECT_EQ(memory[39], 0x12);
    click(hex_at(2, 7));
    type("ef");
    EXPECT_EQ(memory[40 - 1 - 39], 0xEF);
    ImGui::SetClipboardText("01 02 03");
    click(hex_at(1, 0));
    press({ImGuiKey::LeftCtrl, ImGuiKey::V});
    EXPECT_EQ(memory[40 - 1 - 16], 0x01);
    EXPECT_EQ(memory[40 - 1 - 18], 0x03);
}

TEST_F(HexEditorTest, ReadOnlyRefusesEditsAndNoByteOutsideTheRangeIsTouched) {
    show(20, false);  // a last row of four bytes
    igHexEditorSetReadOnly(true);
    click(hex_at(0, 0));
    type("ff");
    EXPECT_EQ(memory[0], 0);
    EXPECT_FALSE(igHexEditorIsTextChanged());
    igHexEditorSetReadOnly(false);
    press({ImGuiKey::LeftCtrl, ImGuiKey::End});
    press({ImGuiKey::DownArrow});
    press({ImGuiKey::RightArrow});
    type("1234");  // the last byte takes both digits; the caret stays inside
    EXPECT_EQ(memory[19], 0x34);
    ImGui::SetClipboardText("aa bb cc dd ee");
    click(hex_at(1, 2));
    press({ImGuiKey::LeftCtrl, ImGuiKey::V});  // stops at the end
    EXPECT_EQ(memory[18], 0xAA);
    EXPECT_EQ(memory[19], 0xBB);
    click(hex_at(5, 15));  // below the last row: the last byte
    press({ImGuiKey::LeftCtrl, ImGuiKey::A});
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_EQ(std::string(ImGui::GetClipboardText()).size(), 20u * 3 - 1);
    show(0, false);
    click(hex_at(0, 0));
    type("1");
    press({ImGuiKey::LeftCtrl, ImGuiKey::C});
    EXPECT_FALSE(igHexEditorIsTextChanged());
}

TEST(EditorPalette, HasFiftyFourSlots) { EXPECT_EQ(igEditorGetPaletteSize(), 54); }

}  // namespace
}  // namespace korvella::widget
