/*
 * Checks the instruction line above the bottom panel, both the markup made from a message and the
 * box drawn around it. The text functions are called directly, while line() draws one frame and
 * child() then finds the box in it, so a box is read only after a line() call. What appears
 * depends on state the tests put into the two contexts and into the undo history: a refused paste,
 * a load notice, a short-circuit message. Where two texts compete, the width of the box tells
 * which of them was drawn.
 */
#include "presenter/screens/board/bottom_panel/instruction.hpp"

#include "model/board/board_state.hpp"
#include "model/board/undo_history.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"
#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"

namespace korvella::panel_test {
namespace {

class InstructionTest : public PanelGuiTest {
protected:
    void line(double offset, const HeadlessInput& input = {}) {
        frame(input, [&] { build_instruction(model_ctx, presenter_ctx, camera, offset, DISPLAY, 1.0); });
    }
    int64_t add_input(const std::string& label, Point at = {0, 0}) {
        return add(Component{.kind = com_cc_input, .position = at, .user_label = label});
    }
    // The message stays in the context over later frames until it is set again; an empty text
    // takes it away.
    void set_message(const std::string& text, std::vector<int64_t> values) {
        model_ctx.messages.short_circuit = {text, std::move(values)};
    }

    ViewModel camera{};
};

TEST_F(InstructionTest, MessageMarkup) {
    const int64_t a = add_input("Alpha");
    const int64_t b = add_input("Beta");
    struct MarkupCase {
        const char* text;
        std::vector<int64_t> values;
        const char* markup;
        std::vector<int64_t> links;
    };
    // An angle bracket of either direction cuts the text, and every second piece becomes a link to
    // the next value. An empty piece takes the component's label, while a piece with words keeps
    // them. A piece with no value left is dropped, which leaves the two spaces in the gap case,
    // and a value with no piece is left out of the links. The number in a link tag is its position
    // in that list, not the component's id.
    const MarkupCase cases[] = {
        {"Short circuit between <> and <>",
         {a, b},
         "Short circuit between [link=`0`]Alpha[/link] and [link=`1`]Beta[/link]",
         {a, b}},
        {"Short circuit between <> and <>", {a}, "Short circuit between [link=`0`]Alpha[/link] and ", {a}},
        {"Short circuit inside <this> custom component.",
         {b},
         "Short circuit inside [link=`0`]this[/link] custom component.",
         {b}},
        {"No <gap> here", {}, "No  here", {}},
        {"Odd >pieces<", {a, b}, "Odd [link=`0`]pieces[/link]", {a}},
        {"A [b]bold\\ claim", {}, "A \\[b]bold\\\\ claim", {}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(make_instruction_markup(model_ctx, {c.text, c.values}), (InstructionMarkup{c.markup, c.links}));
    }
}

// A label ends up inside a link tag, so its own brackets must be escaped, or its closing tag would
// end the link early. A label ending in a backslash gets a space after it, since the backslash
// would otherwise escape the bracket of the real closing tag.
TEST_F(InstructionTest, PlayerNamesCannotAddTags) {
    const int64_t tricky = add_input("[link='x']me[/link]");
    const int64_t slash = add_input("ends\\");
    const InstructionMarkup markup = make_instruction_markup(model_ctx, {"<> and <>", {tricky, slash}});
    EXPECT_EQ(markup.markup, "[link=`0`]\\[link='x']me\\[/link][/link] and [link=`1`]ends\\ [/link]");
    // Reading the markup back proves the escapes work: two real links remain, and the label's
    // brackets come out as plain text.
    const std::vector<BBCodeToken> tokens = collect_bbcode_tokens(markup.markup, "");
    std::vector<std::string> texts{};
    int links = 0;
    for (const BBCodeToken& token : tokens) {
        links += token.kind == bb_link_open;
        if (token.kind == bb_text) texts.push_back(token.text);
    }
    EXPECT_EQ(links, 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"[link='x']me[/link]", " and ", "ends\\ "}));
}

// The offset is the height taken up below the box, whose bottom edge stays 10 above it: for 40
// that is 1080 - 40 - 10 = 1030.
TEST_F(InstructionTest, BoxFollowsThePanel) {
    set_message("Short circuit", {});
    for (double offset : {0.0, 40.0, 300.0}) {
        SCOPED_TRACE(offset);
        line(offset);
        const ImGuiWindow* box = child("##Instruction");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Pos.y + box->Size.y, 1080.0f - float(offset) - 10.0f);
    }
    set_message("", {});
    line(0.0);
    EXPECT_EQ(child("##Instruction"), nullptr) << "no message and no hint: no box";
}

TEST_F(InstructionTest, ALoadNoticeGoesBeforeTheMessagesUntilTheFirstChange) {
    model_ctx.load_notice = "Your circuit's file could not be read.";
    EXPECT_EQ(get_load_notice_text(model_ctx), model_ctx.load_notice);
    line(0.0);
    EXPECT_NE(child("##Instruction"), nullptr) << "the notice alone has its box";
    set_message("Short circuit", {});
    line(0.0);
    const float with_notice = child("##Instruction")->Size.x;
    // One undo entry is enough to count as a change to the board, which ends the notice although
    // its text is still stored in the context.
    undo_history.emplace_back();
    EXPECT_EQ(get_load_notice_text(model_ctx), "");
    line(0.0);
    EXPECT_LT(child("##Instruction")->Size.x, with_notice) << "the shorter message once the board was changed";
    // The history is not part of this test's contexts, so the entry pushed above is taken out by
    // hand.
    undo_history.clear();
}

TEST_F(InstructionTest, ARefusedPasteSaysWhyWhileThePreviewStaysThere) {
    model_ctx.load_notice = "Your circuit's file could not be read.";
    line(0.0);
    const float notice_width = child("##Instruction")->Size.x;
    // The preview has the same offset and rotation as the refusal note below. The reason is shown
    // only while they agree, so turning the preview from 1 to 2 is enough to bring the notice
    // back.
    presenter_ctx.clipboard = ClipboardCache{.offset = {4, 4}, .rotation = 1, .visible = true};
    const std::string why = "Not pasted: 1 of the copied components would lie on other components or off the board.";
    presenter_ctx.board.paste_refusal = PasteRefusalNote{.text = why, .offset = {4, 4}, .rotation = 1};
    line(0.0);
    EXPECT_GT(child("##Instruction")->Size.x, notice_width) << "the reason goes before the notice";
    presenter_ctx.clipboard.rotation = 2;
    line(0.0);
    EXPECT_EQ(child("##Instruction")->Size.x, notice_width) << "turned, the preview is no longer where it was refused";
}

TEST_F(InstructionTest, LinkClickSelectsAndFlies) {
    const int64_t other = add_input("Other", {1, 1});
    const int64_t target = add_input("Target", {12, -4});
    // Another component is selected first, so the click has to replace the selection and not just
    // add to it.
    select_component(model_ctx, other, NO_ID);
    // The message is a single link, so the centre of the box is certain to lie on it.
    set_message("<>", {target});
    line(0.0);
    const ImGuiWindow* box = child("##Instruction");
    ASSERT_NE(box, nullptr);
    const ImVec2 centre{box->Pos.x + box->Size.x / 2.0f, box->Pos.y + box->Size.y / 2.0f};
    // The pointer rests on the link for a frame before the press, then the button goes down and up
    // in frames of their own, because the GUI finds a click by comparing frames.
    line(0.0, mouse(centre));
    line(0.0, mouse(centre, true));
    EXPECT_FALSE(presenter_ctx.board.camera_target.has_value()) << "a link acts on release";
    line(0.0, mouse(centre));
    ASSERT_EQ(selected_components.size(), 1u);
    EXPECT_TRUE(selected_components.contains(target));
    ASSERT_TRUE(presenter_ctx.board.camera_target.has_value());
    const CameraTarget& glide = *presenter_ctx.board.camera_target;
    EXPECT_EQ(glide.source, CAMERA_SOURCE_BOARD_FOCUS);
    EXPECT_EQ(glide.duration, 0.5);
    // Start plus delta is where the glide ends, which must be the target's position (12, -4)
    // wherever the camera began.
    EXPECT_EQ(glide.start.x + glide.delta.x, 12.0f);
    EXPECT_EQ(glide.start.y + glide.delta.y, -4.0f);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Dynamic);
    EXPECT_TRUE(get_dynamic(presenter_ctx.update_state).to_update_selection_content);
}

TEST_F(InstructionTest, NotGateBeginnerTexts) {
    add_campaign_level("not_gate");
    load("not_gate");
    struct BeginnerCase {
        const char* name;
        int components;  // beside the reserved slot
        int wires;
        bool held;
        std::string text;
    };
    // The text follows from the number of components and wires and from whether a gate is held.
    // Two components count as an empty board and a third as the placed gate, so holding a gate
    // asks to place it at 2 and to deselect it at 3. With nothing held, one wire still brings a
    // text and two wires end the help.
    const BeginnerCase cases[] = {
        {"empty board, gate held", 2, 0, true, TEXT_PLACE_GATE.default_text},
        {"two components, nothing held", 2, 0, false, ""},
        {"gate placed and held again", 3, 0, true, TEXT_DESELECT_GATE.default_text},
        {"gate placed, one wire", 3, 1, false, TEXT_START_WIRE.default_text},
        {"gate placed, two wires", 3, 2, false, ""},
    };
    for (const BeginnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Even the first two components are NOT gates here, so the cases show that the count
        // decides and not the kind.
        model_ctx.schematic = board_of(std::vector<Component>(size_t(c.components), Component{.kind = com_not_bit}));
        Wire wire{};
        wire.path.segments.emplace_back();
        model_ctx.schematic.wires.assign(size_t(c.wires), wire);
        presenter_ctx.board.placing_component.kind = c.held ? com_not_bit : com_none;
        EXPECT_EQ(get_beginner_instruction_text(model_ctx, presenter_ctx), c.text);
    }
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    EXPECT_EQ(get_beginner_instruction_text(model_ctx, presenter_ctx), "") << "not on the solution pages";
    load("and_gate");
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
    EXPECT_EQ(get_beginner_instruction_text(model_ctx, presenter_ctx), "") << "only on not_gate";
}

}  // namespace
}  // namespace korvella::panel_test
