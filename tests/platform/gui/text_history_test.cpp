/*
 * Checks undo and redo, and the colouring of text that has changed since the colours were
 * computed. An edit goes to the buffer first and is then recorded in the history; undo and redo
 * hand back edits that the caller must apply to the buffer itself. A version of the text is named
 * by its step index together with its change id. Regions made for one version are carried through
 * the edits between it and the current one, or refused if that version can't be reached.
 */
#include "platform/gui/text_history.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/text_slots.hpp"

namespace korvella::widget {
namespace {

// A buffer and its history, edited the way the widget edits them.
struct Document {
    TextBuffer buffer{};
    TextHistory history{};

    explicit Document(std::string_view text) : buffer(make_text_buffer(text)) { start_fresh_history(history); }

    // The end is worked out from the returned edit, whose start is already ordered and clamped,
    // not from the raw arguments. The selection before the step is the replaced range; the one
    // after it is a bare cursor behind the inserted text.
    void edit(TextPosition from, TextPosition to, std::string_view text, bool typed = false) {
        TextEdit edit = replace_text(buffer, from, to, text);
        TextPosition end = position_after(edit.start, edit.inserted);
        record_edit(history, edit, {from, to}, {end, end}, typed);
    }
    void type(TextPosition at, std::string_view text) { edit(at, at, text, true); }
    // Edits from an undo arrive already inverted and in the order to apply them, so both
    // directions go through `apply_edit`. Skipping this after a take would leave the buffer and
    // the history at different versions.
    void move(const HistoryMove& move) {
        for (const TextEdit& edit : move.edits) apply_edit(buffer, edit);
    }
    std::string text() const { return text_of(buffer); }
    std::string slots() const { return slots_of(buffer); }
};

TEST(TextHistory, EveryChangeTakesTheNextIdAndTypingInARowIsOneStep) {
    Document doc("ab");
    int32_t base = undo_id(doc.history);
    EXPECT_EQ(undo_index(doc.history), 0);
    // This only looks ahead: the id isn't used up, and the next change takes exactly this one.
    int32_t next = add_undo_id(doc.history);
    EXPECT_GT(next, base);
    doc.type({0, 2}, "c");
    EXPECT_EQ(undo_id(doc.history), next);
    EXPECT_EQ(undo_index(doc.history), 1);
    doc.type({0, 3}, "d");  // right after: joins the step, with an id of its own
    EXPECT_EQ(undo_id(doc.history), next + 1);
    EXPECT_EQ(undo_index(doc.history), 1);
    doc.type({0, 0}, "e");  // elsewhere: a new step
    EXPECT_EQ(undo_index(doc.history), 2);
    doc.edit({0, 0}, {0, 1}, "");  // a deletion is never typing
    // It lands where the last change was, yet doesn't join it, since that change was a deletion.
    // The steps are now "cd", "e", the deletion and "f", which makes four.
    doc.type({0, 0}, "f");
    EXPECT_EQ(undo_index(doc.history), 4);
    EXPECT_EQ(doc.text(), "fabcd");

    doc.move(take_undo(doc.history));
    doc.move(take_undo(doc.history));
    EXPECT_EQ(doc.text(), "eabcd");
    EXPECT_EQ(undo_index(doc.history), 2);
    doc.move(take_undo(doc.history));
    doc.move(take_undo(doc.history));
    EXPECT_EQ(doc.text(), "ab");
    EXPECT_EQ(undo_id(doc.history), base);
    EXPECT_TRUE(take_undo(doc.history).edits.empty());
    doc.move(take_redo(doc.history));
    EXPECT_EQ(doc.text(), "abcd");
    // A joined step carries the id of its last change, so redoing "cd" gives the id of "d", not
    // that of "c".
    EXPECT_EQ(undo_id(doc.history), next + 1);

    // A new edit after an undo drops the steps ahead, and ids never come back.
    int32_t later = add_undo_id(doc.history);
    doc.type({0, 0}, "g");
    EXPECT_EQ(undo_id(doc.history), later);
    EXPECT_TRUE(take_redo(doc.history).edits.empty());
    EXPECT_EQ(doc.text(), "gabcd");
    start_fresh_history(doc.history);
    // A fresh history resets the index but not the ids, so an id kept from before can't match a
    // new version by chance.
    EXPECT_GT(undo_id(doc.history), later);
    EXPECT_EQ(undo_index(doc.history), 0);
}

TEST(TextHistory, UndoRestoresTheSelectionBeforeTheStepAndRedoTheOneAfter) {
    Document doc("abc");
    doc.edit({0, 1}, {0, 2}, "XY");
    HistoryMove undo = take_undo(doc.history);
    EXPECT_EQ(undo.selection, (TextSelection{{0, 1}, {0, 2}}));
    ASSERT_EQ(undo.edits.size(), 1u);
    // The edit replaced "b" with "XY"; its inverse removes "XY" and inserts "b" at the same start.
    EXPECT_EQ(undo.edits[0], (TextEdit{{0, 1}, "XY", "b"}));
    EXPECT_EQ(take_redo(doc.history).selection, (TextSelection{{0, 3}, {0, 3}}));
}

TEST(TextHistory, RegionsOfTheCurrentVersionApplyAsGiven) {
    Document doc("ab cd");
    doc.type({0, 5}, "e");
    const int32_t regions[] = {0, 2, 1, 0, 6, 2};
    EXPECT_TRUE(paint_regions_of_version(doc.buffer, doc.history, regions, 6, 54, undo_index(doc.history),
                                         undo_id(doc.history)));
    EXPECT_EQ(doc.slots(), "112222");
}

TEST(TextHistory, RegionsOfAnEarlierVersionAreCarriedThroughLaterEdits) {
    Document doc("ab cd\nef");
    int32_t index = undo_index(doc.history);
    int32_t id = undo_id(doc.history);
    doc.type({0, 1}, "X");                                  // inside the first run
    doc.edit({0, 0}, {0, 0}, "\n");                         // a new line above everything
    doc.edit({2, 0}, {2, 1}, "");                           // "e" goes
    const int32_t regions[] = {0, 2, 1, 0, 5, 2, 1, 2, 3};  // computed for "ab cd\nef"
    // The runs colour "ab cd" as 11222 and "ef" as 33. X splits the first run and reads 0, the new
    // line moves both rows down by one, and the deletion takes the slot of "e" with it.
    EXPECT_TRUE(paint_regions_of_version(doc.buffer, doc.history, regions, 9, 54, index, id));
    EXPECT_EQ(doc.text(), "\naXb cd\nf");
    EXPECT_EQ(doc.slots(), "|101222|3");
}

TEST(TextHistory, RegionsOfAVersionInsideATypedStepAreCarriedToo) {
    Document doc("ab");
    doc.type({0, 2}, "c");
    // "c" and "d" share step 1, so the index alone can't tell "abc" from "abcd". The id taken here
    // picks the version between them.
    int32_t id = undo_id(doc.history);
    doc.type({0, 3}, "d");
    const int32_t regions[] = {0, 3, 4};  // computed for "abc"
    EXPECT_TRUE(paint_regions_of_version(doc.buffer, doc.history, regions, 3, 54, 1, id));
    EXPECT_EQ(doc.slots(), "4440");
}

TEST(TextHistory, RegionsOfAnUndoneVersionStillInTheHistoryAreCarriedBack) {
    Document doc("abc");
    doc.edit({0, 0}, {0, 1}, "");  // "bc"
    int32_t index = undo_index(doc.history);
    int32_t id = undo_id(doc.history);
    doc.move(take_undo(doc.history));              // "abc" again, the step can still be redone
    const int32_t regions[] = {0, 1, 5, 0, 2, 6};  // computed for "bc"
    // The version lies ahead of the current one, so the regions pass through the inverse of the
    // deletion: "b" and "c" keep 5 and 6 but move one column right.
    EXPECT_TRUE(paint_regions_of_version(doc.buffer, doc.history, regions, 6, 54, index, id));
    EXPECT_EQ(doc.text(), "abc");
    EXPECT_EQ(doc.slots(), "056");  // the "a" came back after the colours were computed
}

TEST(TextHistory, AVersionNoLongerInTheHistoryDropsTheRegions) {
    Document doc("ab");
    doc.type({0, 2}, "c");
    int32_t index = undo_index(doc.history);
    int32_t id = undo_id(doc.history);
    doc.move(take_undo(doc.history));
    doc.type({0, 0}, "x");  // replaces the undone step
    const int32_t regions[] = {0, 3, 7};
    // Index 1 exists again, but it now belongs to the step that typed "x", and the differing id
    // gives that away. The next two calls use indices outside the history. A refusal leaves the
    // slots as they were.
    EXPECT_FALSE(paint_regions_of_version(doc.buffer, doc.history, regions, 3, 54, index, id));
    EXPECT_FALSE(paint_regions_of_version(doc.buffer, doc.history, regions, 3, 54, -1, add_undo_id(doc.history)));
    EXPECT_FALSE(paint_regions_of_version(doc.buffer, doc.history, regions, 3, 54, 7, id));
    EXPECT_EQ(doc.text(), "xab");
    EXPECT_EQ(doc.slots(), "000");
}

}  // namespace
}  // namespace korvella::widget
