/*
 * Types into the popup for a wire's comment and checks when the text reaches the schematic. A
 * confirmed change has to leave three traces together: one undo step, one save and a Static update
 * request. Confirming the same text, hiding the popup or losing the wire must leave none of them.
 * The traces add up over a test, so a test that runs several cases has to reset them itself.
 */
#include "presenter/screens/board/popups/wire_comment_editor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/board/undo_history.hpp"
#include "model/core/schematic.hpp"
#include "popup_fixture.hpp"

namespace korvella {
namespace {

class WireCommentEditor : public test::PopupTest {
protected:
    int64_t add_commented_wire(const std::string& comment) {
        // Puts each new wire two rows below the previous one, at y = 0, 2, 4 and so on; with a
        // fixed y the wires of one test would lie on the same points.
        const int16_t y = int16_t(2 * wires_len(model_ctx.schematic));
        return add_wire(model_ctx.schematic, Wire{.comment = comment, .path = board_test::path_through({{0, y}, {2, y}})});
    }
    std::string comment_of(int64_t wire) const { return get_wire(model_ctx.schematic, wire).comment; }

    // Opened as the board opens it, a while after an earlier opening closed; then the field has the keyboard.
    void open_editor(int64_t wire) {
        idle();
        open(popups().wire_comment_editor, WireCommentData{wire, comment_of(wire)});
        idle();
    }
    std::string field_text() const { return text_of(wire_comment_editor::state.buffer); }

    // Nothing was written: no undo step, no save, no redraw.
    void expect_nothing_written() {
        // The request is read without being taken, so the check covers everything since the start
        // of the test and can be repeated.
        EXPECT_TRUE(undo_history.empty());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Stream);
    }
};

TEST_F(WireCommentEditor, EnterAndOkWriteTheCommentAsOneStepSaveAndRedraw) {
    const int64_t by_enter = add_commented_wire("old");
    const int64_t by_ok = add_commented_wire("old");
    open_editor(by_enter);
    EXPECT_TRUE(frame()) << "the open editor holds the keyboard";
    retype("new");
    press(ImGuiKey::Enter);
    open_editor(by_ok);
    retype("new");
    click_ok(wire_comment_editor::POPUP_ID);
    for (int64_t wire : {by_enter, by_ok}) EXPECT_EQ(comment_of(wire), "new");
    ASSERT_EQ(undo_history.size(), 2u);
    // The step holds the old text as well as the new one, which is what undoing needs.
    EXPECT_EQ(undo_history[1], (UndoStep{make_wire_comment(by_ok, "old", "new")}));
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_FALSE(presenter_ctx.update_state.reset_cycle);
    EXPECT_FALSE(popups().wire_comment_editor.is_open);
    EXPECT_FALSE(frame()) << "closed, the editor lets go of the keyboard";
}

// The flag is_written decides all three traces at once: undo steps, saves and the kind of the
// update request.
struct StripCase {
    const char* name;
    const char* old_comment;
    const char* typed;  // nullptr: confirmed without typing
    const char* stored;
    bool is_written;
};

// The stripped text is compared with the comment as stored, blanks included. So "  old " over
// "old" writes nothing, while an untouched " old " is written as "old".
const StripCase STRIP_CASES[] = {
    {"the same text between blanks", "old", "  old ", "old", false},
    {"blanks over a comment", "old", "   ", "", true},
    {"blanks over no comment", "", "   ", "", false},
    {"an old comment between blanks, unedited", " old ", nullptr, "old", true},
    {"new text with a blank after it", "old", "new ", "new", true},
};

TEST_F(WireCommentEditor, StoresTheStrippedTextOnlyWhenItDiffers) {
    for (const StripCase& c : STRIP_CASES) {
        SCOPED_TRACE(c.name);
        // The undo history, the request and the save counter outlast a row; without these resets
        // the counts of 0 or 1 below would include earlier rows.
        board_test::reset_board_globals();
        presenter_ctx.update_state = {};
        saves = 0;
        const int64_t wire = add_commented_wire(c.old_comment);
        open_editor(wire);
        if (c.typed != nullptr) retype(c.typed);
        press(ImGuiKey::Enter);
        EXPECT_EQ(comment_of(wire), c.stored);
        EXPECT_EQ(undo_history.size(), c.is_written ? 1u : 0u);
        EXPECT_EQ(saves, c.is_written ? 1 : 0);
        EXPECT_EQ(presenter_ctx.update_state.kind, c.is_written ? UpdateStateKind::Static : UpdateStateKind::Stream);
    }
}

TEST_F(WireCommentEditor, ALongCommentIsCutBetweenCharactersAndKeptWholeWhenConfirmedUnedited) {
    // The single leading byte puts each two-byte é at an odd offset: the tenth takes bytes 19 and
    // 20, so a cut at 20 bytes falls inside it. Without the "a", ten whole characters would fill
    // the field exactly.
    std::string long_comment = "a";
    for (int k = 0; k < 12; ++k) long_comment += "\xC3\xA9";  // é
    ASSERT_EQ(long_comment.size(), 25u);
    const int64_t wire = add_commented_wire(long_comment);
    open_editor(wire);
    EXPECT_EQ(field_text(), long_comment.substr(0, 19)) << "byte 20 would split an é";
    press(ImGuiKey::Enter);
    // An unedited confirmation must not store the shortened field, or the last 6 of the 25 bytes
    // would be lost.
    EXPECT_EQ(comment_of(wire), long_comment);
    expect_nothing_written();
}

TEST_F(WireCommentEditor, AnotherWireOpenedOverTheEditorGetsItsOwnText) {
    const int64_t first = add_commented_wire("first");
    const int64_t second = add_commented_wire("second");
    open_editor(first);
    retype("typed for the first");
    // Opened without closing the first editor, so the text typed for the first wire is still in
    // the field and must be replaced, not written to either wire.
    open(popups().wire_comment_editor, WireCommentData{second, comment_of(second)});
    frame();
    EXPECT_EQ(field_text(), "second");
    frame();
    retype("typed for the second wire");
    press(ImGuiKey::Enter);
    EXPECT_EQ(comment_of(first), "first");
    // Of the 25 characters typed the first 20 are kept, which cuts off " wire".
    EXPECT_EQ(comment_of(second), "typed for the second") << "the field holds 20 bytes";
    EXPECT_EQ(undo_history.size(), 1u);
}

// Covers hiding the popup and losing the wire while it is open. Nothing is reset between the two,
// so the final check holds for both.
TEST_F(WireCommentEditor, ClosingAnyOtherWayWritesNothing) {
    const int64_t wire = add_commented_wire("old");
    open_editor(wire);
    retype("dropped");
    hide_all_modals(popups());
    EXPECT_FALSE(frame());
    EXPECT_EQ(comment_of(wire), "old");

    open_editor(wire);
    retype("dropped too");
    make_tombstone(model_ctx.schematic, wire);  // the wire went away meanwhile
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().wire_comment_editor.is_open);
    expect_nothing_written();
}

}  // namespace
}  // namespace korvella
