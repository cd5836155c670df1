/*
 * Checks the rectangle shown around a component in a snapshot and where its pin labels sit inside
 * it. Most tests register a small prototype under one custom id and ask for the results by that
 * id; others pass a widget box straight to snapshot_rect or walk through the built-in kinds. The
 * expected numbers follow one rule: the body stays in the centre, the side that reaches furthest
 * sets the width of both, and one unit of margin is added.
 */
#include "presenter/flows/board/previews/snapshot.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"

namespace korvella {
namespace {

constexpr int64_t CUSTOM_ID = 7300001;

// The text id is 0, so the name travels as the default text. The facing is stored in the pin's
// style and comes back as the facing of its label: 2 points left and 0 points right.
Pin shown_pin(PinKind kind, int16_t x, int16_t y, uint8_t facing, const char* name) {
    Pin pin;
    pin.kind = kind;
    pin.position = {x, y};
    pin.style = facing;
    pin.label = {0, name};
    return pin;
}

Pin hidden_pin(PinKind kind, int16_t x, int16_t y) {
    Pin pin = shown_pin(kind, x, y, 0, "");
    pin.hidden = true;
    return pin;
}

// A one-cell body at the origin, with the pins each test gives it.
Prototype one_cell(std::vector<Pin> inputs, std::vector<Pin> outputs) {
    Prototype prototype;
    // Given as x, y, width and height. The only cell is the origin, so each rectangle centred on
    // this body has a minimum that is the negative of its maximum.
    prototype.shape = {{0, 0, 1, 1}};
    prototype.early_input_pins = std::move(inputs);
    prototype.output_pins = std::move(outputs);
    return prototype;
}

// Registers the prototype as a custom component for the test and removes it afterwards.
class Snapshot : public testing::Test {
protected:
    // Has to run before rect() or get_label_offsets, which find the prototype by its id. An empty
    // text means it was accepted.
    void use(const Prototype& prototype) { ASSERT_EQ(custom_prototypes_set(CUSTOM_ID, prototype), ""); }
    void TearDown() override { custom_prototypes_del(CUSTOM_ID); }
    VectorRect rect() const { return get_snapshot_rect(com_custom, CUSTOM_ID); }
};

TEST_F(Snapshot, PinsOnBothSidesAndTheirLabels) {
    use(one_cell({shown_pin(pin_input, -1, 0, 2, "In")}, {shown_pin(pin_output, 1, 0, 0, "Out")}));
    // The pins reach x = -1 and x = 1, and the margin makes that -2 to 2. On y everything lies at
    // 0, leaving only the margin.
    EXPECT_EQ(rect(), (VectorRect{{-2.0f, -1.0f}, {2.0f, 1.0f}}));
    std::vector<PinLabel> labels = get_label_offsets(com_custom, CUSTOM_ID);
    // An offset is the pin's place as a share of the rectangle: (-1 + 2) / 4 = 0.25 and (1 + 2) /
    // 4 = 0.75 on x, (0 + 1) / 2 = 0.5 on y.
    EXPECT_EQ(labels,
              (std::vector<PinLabel>{{{0, "In"}, 2, {0.25f, 0.5f}, {-1, 0}}, {{0, "Out"}, 0, {0.75f, 0.5f}, {1, 0}}}));
}

TEST_F(Snapshot, APinOnOneSideWidensBothSoTheBodyStaysCentred) {
    // The pin reaches 2 on the right, the left is widened to -2 to match, and the margin gives -3
    // to 3.
    use(one_cell({}, {shown_pin(pin_output, 2, 0, 0, "Out")}));
    EXPECT_EQ(rect(), (VectorRect{{-3.0f, -1.0f}, {3.0f, 1.0f}}));
}

TEST_F(Snapshot, HiddenPinsNeitherWidenNorGetALabel) {
    // If hidden pins counted, this one would stretch x to -6 and 6, and the late one below would
    // stretch y to -10 and 10.
    Prototype prototype = one_cell({hidden_pin(pin_input, -5, 0)}, {shown_pin(pin_output, 1, 0, 0, "Out")});
    prototype.late_input_pins = {hidden_pin(pin_late_input, 0, 9)};
    use(prototype);
    EXPECT_EQ(rect(), (VectorRect{{-2.0f, -1.0f}, {2.0f, 1.0f}}));
    std::vector<PinLabel> labels = get_label_offsets(com_custom, CUSTOM_ID);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].name.default_text, "Out");
}

TEST_F(Snapshot, LabelsFollowInputsThenLateInputsThenOutputs) {
    Prototype prototype = one_cell({shown_pin(pin_input, -1, 0, 2, "a")}, {shown_pin(pin_output, 1, 0, 0, "c")});
    prototype.late_input_pins = {shown_pin(pin_late_input, 0, 1, 1, "b")};
    use(prototype);
    std::vector<PinLabel> labels = get_label_offsets(com_custom, CUSTOM_ID);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].name.default_text + labels[1].name.default_text + labels[2].name.default_text, "abc");
    // Facing 1 was given to the late pin alone, so this ties the middle label to its pin by more
    // than the name.
    EXPECT_EQ(labels[1].facing, 1);
}

TEST_F(Snapshot, WithoutBodyCellsTheRectangleIsCentredOnTheOrigin) {
    Prototype prototype;
    // The pins lie at -1 and 3, with their midpoint at 1. The rectangle is centred on 0 all the
    // same: the furthest reach is 3, plus 1 of margin.
    prototype.early_input_pins = {shown_pin(pin_input, -1, 0, 2, "")};
    prototype.output_pins = {shown_pin(pin_output, 3, 0, 0, "")};
    use(prototype);
    EXPECT_EQ(rect(), (VectorRect{{-4.0f, -1.0f}, {4.0f, 1.0f}}));
}

TEST_F(Snapshot, NothingAtAllGivesTheCentredUnitBox) {
    use(Prototype{});
    EXPECT_EQ(rect(), (VectorRect{{-1.0f, -1.0f}, {1.0f, 1.0f}}));
    EXPECT_TRUE(get_label_offsets(com_custom, CUSTOM_ID).empty());
}

TEST(SnapshotRect, AWidgetBoxWidensOnlyTheAxesWithExtent) {
    // In the first box x runs from -3 to 4, so 4 is the furthest reach and the margin gives -5 to
    // 5. In the second, y reaches -2, which gives -3 to 3, and its x of 7 is ignored because the
    // box has no width.
    const Prototype body = one_cell({}, {});
    // Flat on y: widens x only, symmetrically about the body.
    EXPECT_EQ(snapshot_rect(body, {{-3.0f, 0.5f}, {4.0f, 0.5f}}), (VectorRect{{-5.0f, -1.0f}, {5.0f, 1.0f}}));
    // Flat on x: widens y only.
    EXPECT_EQ(snapshot_rect(body, {{7.0f, -2.0f}, {7.0f, 0.0f}}), (VectorRect{{-1.0f, -3.0f}, {1.0f, 3.0f}}));
    // A kind without widgets has no extent on either axis: as if there were none.
    EXPECT_EQ(snapshot_rect(body, get_interactables_rect(com_and_bit, 0)), (VectorRect{{-1.0f, -1.0f}, {1.0f, 1.0f}}));
    EXPECT_EQ(get_interactables_rect(com_custom, CUSTOM_ID), VectorRect{});
}

// Every built-in kind: the body is centred, each shown pin inside, each offset strictly between 0 and 1,
// and the custom id plays no part.
TEST(SnapshotRect, BuiltInKindsCentreTheirBodyAndHoldTheirPins) {
    // Counts the kinds really examined. Without the check at the end, a loop that skipped
    // everything would pass.
    int checked = 0;
    for (int k = 1; k < COMPONENT_KIND_COUNT; ++k) {
        ComponentKind kind = static_cast<ComponentKind>(k);
        // A custom component has no fixed shape of its own, and a kind without body cells has no
        // body centre to compare with.
        if (kind == com_custom || PROTOTYPES[static_cast<size_t>(k)].shape.empty()) continue;
        SCOPED_TRACE(to_text(kind));
        ++checked;
        VectorRect with_id = get_snapshot_rect(kind, 42);
        EXPECT_EQ(get_snapshot_rect(kind, 0), with_id);
        // Starts inside out, so the first cell replaces all four bounds.
        VectorRect body{{1e6f, 1e6f}, {-1e6f, -1e6f}};
        for (const Rect& r : PROTOTYPES[static_cast<size_t>(k)].shape) {
            Vector2 first = vec2(r.x, r.y);
            // The last cell, not the edge behind it: x = -1 with width 3 covers -1 to 1.
            Vector2 last = vec2(r.x + r.w - 1, r.y + r.h - 1);
            body.min = {std::min(body.min.x, first.x), std::min(body.min.y, first.y)};
            body.max = {std::max(body.max.x, last.x), std::max(body.max.y, last.y)};
        }
        // Minimum plus maximum is twice the centre, so equal sums mean equal centres without
        // dividing.
        EXPECT_EQ(with_id.min + with_id.max, body.min + body.max);
        for (const PinLabel& label : get_label_offsets(kind, 0)) {
            // The bounds are strict because the margin keeps even the outermost pin off the edge.
            EXPECT_GT(label.offset.x, 0.0f);
            EXPECT_LT(label.offset.x, 1.0f);
            EXPECT_GT(label.offset.y, 0.0f);
            EXPECT_LT(label.offset.y, 1.0f);
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace korvella
