/*
 * Checks how the update requests of one frame are merged into a single state. The kinds form a
 * ladder from Stream through Dynamic and Static to Preorder, and upgrade moves the state up but
 * not down. Requests on the same step add their details, while a higher one discards what was
 * gathered below it. take hands the result over and leaves Stream behind for the next frame. The
 * detail fields are read through accessors that check the kind first.
 */
#include "presenter/state/update_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "presenter/state/fault_sentence.hpp"

namespace korvella {
namespace {

using context_test::fault_sentence;

// These helpers leave the fields that belong to other kinds at their defaults, so a comparison
// also fails when upgrade leaves details of a lower step behind.
UpdateState dynamic_state(DynamicUpdate dynamic) { return {UpdateStateKind::Dynamic, dynamic, false}; }
UpdateState static_state(bool reset_cycle) { return {UpdateStateKind::Static, {}, reset_cycle}; }
const UpdateState PREORDER{UpdateStateKind::Preorder, {}, false};

struct LadderCase {
    // The upper four bits give the step: 0x1_ is Dynamic, 0x2_ Static and 0x3_ Preorder.
    std::vector<uint8_t> requests;  // raw codes, as the ladder compares them
    UpdateState expected;
    const char* text;
};

// Among Dynamic requests the flags add up in any order, but there is one refocus target and the
// last request decides it: 0x16 then 0x17 gives the screen. On the Static step a cycle reset stays
// set whether it comes before or after the plain request. A Dynamic request after a Static one
// changes nothing.
const LadderCase LADDER_CASES[] = {
    {{}, {}, "Stream"},
    {{0x30, 0x20}, PREORDER, "Preorder"},  // the reset is dropped with the lower request
    {{0x30, 0x30}, PREORDER, "Preorder"},
    {{0x21, 0x14}, static_state(false), "Static"},
    {{0x12, 0x21}, static_state(false), "Static"},  // a higher kind drops the gathered flags
    {{0x21, 0x20}, static_state(true), "Static: reset_cycle"},
    {{0x20, 0x21}, static_state(true), "Static: reset_cycle"},
    {{0x20, 0x2F}, static_state(true), "Static: reset_cycle"},  // unused codes act like 0x21
    {{0x11}, dynamic_state({}), "Dynamic"},
    {{0x1C}, dynamic_state({}), "Dynamic"},
    {{0x14}, dynamic_state({.to_move_clipboard = true}), "Dynamic: to_move_clipboard"},
    {{0x16, 0x17}, dynamic_state({.to_refocus = RefocusKind::RefocusScreen}), "Dynamic: to_refocus(RefocusScreen)"},
    {{0x17, 0x15}, dynamic_state({.to_refocus = RefocusKind::RefocusStatics}), "Dynamic: to_refocus(RefocusStatics)"},
    {{0x18}, dynamic_state({.to_refocus = RefocusKind::RefocusNothing}), "Dynamic: to_refocus(RefocusNothing)"},
    {{0x12, 0x17},
     dynamic_state({.to_update_selection_content = true, .to_refocus = RefocusKind::RefocusScreen}),
     "Dynamic: to_update_selection_content, to_refocus(RefocusScreen)"},
    {{0x13, 0x10, 0x16, 0x14, 0x12},
     dynamic_state({true, true, true, true, RefocusKind::RefocusRegisters}),
     "Dynamic: to_change_format, to_update_selection_content, to_move_selection, to_move_clipboard, "
     "to_refocus(RefocusRegisters)"},
};

TEST(Upgrade, MergesTheRequestsOfAFrameIntoOneLadderStep) {
    for (const LadderCase& c : LADDER_CASES) {
        SCOPED_TRACE(c.text);
        UpdateState state{};
        // The cast lets a row use codes without a name, such as 0x1C and 0x2F.
        for (uint8_t code : c.requests) upgrade(state, static_cast<UpdateRequest>(code));
        UpdateState taken = take(state);
        EXPECT_EQ(taken, c.expected);
        EXPECT_EQ(to_text(taken), c.text);
        // Taking also resets the state, so the requests of one frame do not leak into the next.
        EXPECT_EQ(state, UpdateState{});
    }
}

// The steps end at 0x3_, so 0x40 belongs to none and throws. The state is unchanged afterwards.
TEST(Upgrade, ACodeAboveTheLadderIsOurMistake) {
    UpdateState state{};
    EXPECT_THROW(upgrade(state, static_cast<UpdateRequest>(0x40)), InternalError);
    EXPECT_EQ(state, UpdateState{});
}

TEST(Take, TheSecondTakeOfAFrameIsStream) {
    UpdateState state{};
    upgrade(state, UpdateRequest::RequestPreorder);
    EXPECT_EQ(take(state).kind, UpdateStateKind::Preorder);
    EXPECT_EQ(take(state), UpdateState{});
}

// dynamic can be read under Dynamic and reset_cycle under Static; under another kind the accessor
// faults, and the message names the field and the current kind. The same state first refuses
// reset_cycle as Stream and then allows it once a request has made it Static.
TEST(UpdateStateFields, ReadUnderTheWrongKindIsAFault) {
    UpdateState state{};
    EXPECT_EQ(fault_sentence([&] { get_dynamic(state); }),
              "field 'dynamic' is not accessible for type 'UpdateState' using 'kind = Stream'");
    EXPECT_EQ(fault_sentence([&] { get_reset_cycle(state); }),
              "field 'reset_cycle' is not accessible for type 'UpdateState' using 'kind = Stream'");
    upgrade(state, UpdateRequest::RequestResetCycle);
    EXPECT_TRUE(get_reset_cycle(state));
    EXPECT_EQ(fault_sentence([&] { get_dynamic(state); }),
              "field 'dynamic' is not accessible for type 'UpdateState' using 'kind = Static'");

    UpdateState dynamic{};
    upgrade(dynamic, UpdateRequest::RequestMoveSelection);
    // The accessor returns a reference, so this write changes the state itself, as the text below
    // shows.
    get_dynamic(dynamic).to_move_clipboard = true;
    EXPECT_EQ(to_text(dynamic), "Dynamic: to_move_selection, to_move_clipboard");
}

// Values without a name give an empty text. 0x11 is a request code but not a kind, so it has no
// name here. The ladder is more tolerant than the names: 0x19 has none, yet an unnamed code such
// as 0x1C still upgrades to Dynamic.
TEST(UpdateStateNames, EveryValueAndNothingOutside) {
    EXPECT_EQ(to_text(UpdateStateKind::Stream), "Stream");
    EXPECT_EQ(to_text(UpdateStateKind::Dynamic), "Dynamic");
    EXPECT_EQ(to_text(UpdateStateKind::Static), "Static");
    EXPECT_EQ(to_text(UpdateStateKind::Preorder), "Preorder");
    EXPECT_EQ(to_text(static_cast<UpdateStateKind>(0x11)), "");
    EXPECT_EQ(to_text(RefocusKind::RefocusNothing), "RefocusNothing");
    EXPECT_EQ(to_text(RefocusKind::RefocusStatics), "RefocusStatics");
    EXPECT_EQ(to_text(RefocusKind::RefocusRegisters), "RefocusRegisters");
    EXPECT_EQ(to_text(RefocusKind::RefocusScreen), "RefocusScreen");
    EXPECT_EQ(to_text(static_cast<RefocusKind>(4)), "");
    EXPECT_EQ(to_text(UpdateRequest::RequestUpdateSelectionContent), "RequestUpdateSelectionContent");
    EXPECT_EQ(to_text(UpdateRequest::RequestStaticFontAtlas), "RequestStaticFontAtlas");
    EXPECT_EQ(to_text(UpdateRequest::RequestPreorder), "RequestPreorder");
    EXPECT_EQ(to_text(static_cast<UpdateRequest>(0x19)), "");
}

}  // namespace
}  // namespace korvella
