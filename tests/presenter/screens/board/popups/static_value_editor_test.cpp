/*
 * Simulated keys and clicks drive the popup that edits a word size, and the tests read back the
 * stored size, the popup's open flag and the update request. A test adds a component, opens the
 * editor on its index and then confirms, toggles or abandons the edit. Preorder is the request
 * expected when the editor wrote a size, Stream when it asked for nothing. The request is shared
 * state that take_update() empties, so the order of those checks matters.
 */
#include "presenter/screens/board/popups/static_value_editor.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "popup_fixture.hpp"

namespace korvella {
namespace {

// A valid part id makes the target a part of a custom component, with its size in
// custom_explicit_word_sizes; NO_ID targets the component's own word_size.
constexpr PermanentId PART{7};

class StaticValueEditor : public test::PopupTest {
protected:
    // A word kind whose size may be inferred.
    int64_t add_word(Bits word_size) { return add(Component{.kind = com_not_word, .word_size = word_size}); }
    Bits size_of(int64_t component) const { return model_ctx.schematic.components[size_t(component)].word_size; }

    // Opened as the board opens it, a while after an earlier opening closed, with the size's text; then the
    // field has the keyboard.
    void open_editor(StaticValueRef target) {
        const Component& component = model_ctx.schematic.components[size_t(target.component_index)];
        // at() throws when the part has no entry, so a test must give the component a size for
        // that part before it opens the editor.
        const Bits size = is_valid(target.part_id) ? component.custom_explicit_word_sizes.at(target.part_id)
                                                   : component.word_size;
        // Empty text stands for the automatic size and also sets is_auto below: AUTO_SIZE gives ""
        // and true, Bits{16} gives "16" and false.
        const std::string text = size == AUTO_SIZE ? "" : std::to_string(size.amount);
        idle();
        open(popups().static_value_editor, StaticValueData{target, text.empty(), text, {}});
        idle();
    }
    std::string field_text() const { return text_of(static_value_editor::state.buffer); }
    bool has_toggle() const { return test::child_rect(static_value_editor::POPUP_ID, "##autosize").has_value(); }
    bool shows_automatic() const {
        return test::child_rect(static_value_editor::POPUP_ID, "##auto_static_value").has_value();
    }
    // The rectangle is looked up again at each click, so a second click still hits the toggle if
    // the popup's layout has changed in between.
    void click_toggle() {
        std::optional<test::WindowRect> toggle = test::child_rect(static_value_editor::POPUP_ID, "##autosize");
        ASSERT_TRUE(toggle.has_value());
        click(toggle->pos + toggle->size * 0.5f);
    }
    // Taking leaves Stream behind, so a second call reports only what was requested since the
    // first.
    UpdateStateKind take_update() { return take(presenter_ctx.update_state).kind; }
};

TEST_F(StaticValueEditor, AnAutomaticSizeShowsAutomaticAndOkStoresNothing) {
    const int64_t word = add_word(AUTO_SIZE);
    open_editor({word, NO_ID});
    EXPECT_TRUE(has_toggle());
    EXPECT_TRUE(shows_automatic());
    EXPECT_EQ(field_text(), "");
    click_ok(static_value_editor::POPUP_ID);
    EXPECT_FALSE(popups().static_value_editor.is_open);
    EXPECT_EQ(size_of(word), AUTO_SIZE);
    EXPECT_EQ(take_update(), UpdateStateKind::Stream);
}

TEST_F(StaticValueEditor, ANewSizeIsStoredAndTheCircuitOrderedAgain) {
    const int64_t word = add_word(Bits{16});
    open_editor({word, NO_ID});
    EXPECT_FALSE(shows_automatic());
    EXPECT_EQ(field_text(), "16");
    press(ImGuiKey::Enter);
    EXPECT_FALSE(popups().static_value_editor.is_open);
    EXPECT_EQ(take_update(), UpdateStateKind::Stream) << "the same size stores nothing";

    // The same component is opened again after the unchanged confirmation, so the Preorder below
    // can only come from the typed 32.
    open_editor({word, NO_ID});
    retype("32");
    press(ImGuiKey::Enter);
    EXPECT_EQ(size_of(word), Bits{32});
    EXPECT_EQ(take_update(), UpdateStateKind::Preorder);
}

struct TypedCase {
    const char* typed;
    int64_t stored;
};

// Read leniently, then clamped to 1..64 before the kind's own clamp.
const TypedCase TYPED_CASES[] = {
    {"0016", 16}, {"1.6", 16}, {"2*3", 2}, {"+8", 8}, {"-8", 1}, {"-", 1}, {"0", 1}, {"99", 64}, {"/", 1},
};

// Characters that are no digits don't make the input fail: "1.6" reads as 16, while "2*3" stores
// 2, not 6. Numbers outside the range move to its nearer end, so "99" stores 64 and "-8" stores 1,
// as do "-" and "/", which hold no digit.
TEST_F(StaticValueEditor, ReadsTheTypedSizeLenientlyAndClampsIt) {
    for (const TypedCase& c : TYPED_CASES) {
        SCOPED_TRACE(c.typed);
        const int64_t word = add_word(Bits{16});
        open_editor({word, NO_ID});
        retype(c.typed);
        EXPECT_EQ(field_text(), c.typed);
        press(ImGuiKey::Enter);
        EXPECT_EQ(size_of(word), Bits{c.stored});
        // Holds for "0016" and "1.6" too, although they store the 16 that was there before. Typing
        // an equal size therefore still requests the new order, unlike confirming the untouched
        // "16" in the test above.
        EXPECT_EQ(take_update(), UpdateStateKind::Preorder);
    }
}

TEST_F(StaticValueEditor, TheFieldTakesFourCharactersOfDigitsAndArithmeticOnly) {
    const int64_t word = add_word(Bits{16});
    open_editor({word, NO_ID});
    // The letters and the blank are dropped before the length counts: 12345 remains, of which four
    // characters fit.
    retype("1a2 b345");
    EXPECT_EQ(field_text(), "1234");
}

// The 8 is only an offer in the field. The model keeps AUTO_SIZE until Enter, yet the click itself
// already requests Preorder.
TEST_F(StaticValueEditor, SwitchingAutomaticOffOverAnEmptyFieldOffers8) {
    const int64_t word = add_word(AUTO_SIZE);
    open_editor({word, NO_ID});
    click_toggle();
    EXPECT_FALSE(popups().static_value_editor.data.is_auto);
    EXPECT_FALSE(shows_automatic());
    EXPECT_EQ(field_text(), "8");
    EXPECT_EQ(size_of(word), AUTO_SIZE) << "every click stores the automatic size";
    EXPECT_EQ(take_update(), UpdateStateKind::Preorder);
    retype("12");  // the field has the keyboard
    EXPECT_EQ(field_text(), "12");
    press(ImGuiKey::Enter);
    EXPECT_EQ(size_of(word), Bits{12});
}

TEST_F(StaticValueEditor, SwitchingAutomaticOnStoresItAtOnceAndOkNothingMore) {
    const int64_t word = add_word(Bits{16});
    open_editor({word, NO_ID});
    // The typed 32 must not reach the model: the click that follows stores the automatic size in
    // its place.
    retype("32");
    click_toggle();
    EXPECT_TRUE(popups().static_value_editor.data.is_auto);
    EXPECT_TRUE(shows_automatic());
    EXPECT_EQ(size_of(word), AUTO_SIZE);
    EXPECT_EQ(take_update(), UpdateStateKind::Preorder);
    click_ok(static_value_editor::POPUP_ID);
    EXPECT_EQ(size_of(word), AUTO_SIZE);
    EXPECT_EQ(take_update(), UpdateStateKind::Stream);
}

// The field's text outlives the automatic state, so the second click brings back "16". Both clicks
// store AUTO_SIZE, and only OK writes the 16 again.
TEST_F(StaticValueEditor, AutomaticOnAndOffAgainStoresTheSizeShown) {
    const int64_t word = add_word(Bits{16});
    open_editor({word, NO_ID});
    click_toggle();
    click_toggle();
    EXPECT_FALSE(popups().static_value_editor.data.is_auto);
    EXPECT_EQ(field_text(), "16");
    EXPECT_EQ(size_of(word), AUTO_SIZE);
    click_ok(static_value_editor::POPUP_ID);
    EXPECT_EQ(size_of(word), Bits{16});
}

TEST_F(StaticValueEditor, KindsThatCannotInferTheirSizeHaveNoToggle) {
    const int64_t constant = add(Component{.kind = com_constant, .word_size = Bits{8}});
    const int64_t custom = add(Component{.kind = com_custom,
                                         .word_size = Bits{5},
                                         .custom_explicit_word_sizes = {{PART, Bits{16}}}});
    open_editor({constant, NO_ID});
    EXPECT_FALSE(has_toggle());
    // Closes the constant's editor and draws a frame without it, so that the toggle check below
    // looks at the custom component's editor alone.
    hide_all_modals(popups());
    frame();

    open_editor({custom, PART});
    EXPECT_FALSE(has_toggle());
    retype("12");
    press(ImGuiKey::Enter);
    const Component& part_owner = model_ctx.schematic.components[size_t(custom)];
    // Only the part's entry goes from 16 to 12; the component's own size of 5 must stay, or the
    // editor would have mixed up the two targets.
    EXPECT_EQ(part_owner.custom_explicit_word_sizes, (std::map<PermanentId, Bits>{{PART, Bits{12}}}));
    EXPECT_EQ(part_owner.word_size, Bits{5});
}

TEST_F(StaticValueEditor, AComponentThatWentAwayClosesTheEditorWithoutAWrite) {
    const int64_t word = add_word(Bits{16});
    open_editor({word, NO_ID});
    retype("32");
    // The editor's target index now lies past the end of the components, so the next frame has to
    // notice this before it reads or writes a size there.
    model_ctx.schematic.components.pop_back();
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().static_value_editor.is_open);
    EXPECT_EQ(take_update(), UpdateStateKind::Stream);
}

}  // namespace
}  // namespace korvella
