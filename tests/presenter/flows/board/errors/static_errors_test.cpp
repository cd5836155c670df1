/*
 * Checks that reload_static_errors fills a message with the first problem that applies, in a fixed
 * order of checks, and with the id of the component it points at. The table test gives every case
 * a freshly reset board, lets the case change it through the Board helper and compares text, ids
 * and console output. Many cases also set off later checks, so a changed order shows up as the
 * wrong text. The last test works the other way round: its edits run one after another on the same
 * board, and each step relies on what the steps before it left behind.
 */
#include "presenter/flows/board/errors/static_errors.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

constexpr int64_t DESIGNED_ID = 0x57A70001;  // the custom component designed in the foundry

class StaticErrors : public test::HelperTest {
protected:
    // The prototype list and the translations are global and outlive a test, so both are put back
    // before the base class tears down. The delete also runs after tests that never registered the
    // id.
    void TearDown() override {
        custom_prototypes_del(DESIGNED_ID);
        replace_translation_entries({});
        HelperTest::TearDown();
    }
};

// What one case puts on the board, every later check's trigger included where the checks allow it.
struct Board {
    // References to the fixture's own contexts, so whatever a case arranges is what
    // reload_static_errors then reads.
    ModelContext& model_ctx;
    PresenterContext& presenter_ctx;

    // Returns the position in the component list, which is the id a message carries. Cases return
    // this value when the message should point at the component they added.
    int64_t add(Component component) {
        model_ctx.schematic.components.push_back(std::move(component));
        return int64_t(model_ctx.schematic.components.size()) - 1;
    }
    // Creates the campaign entry on first use and otherwise reuses it. The kind is written on each
    // call, so a second call without a kind turns the level back into a combinational one. The
    // reference lets a case set further fields, such as is_optional.
    Level& level(const std::string& level_id, LevelKind kind = LevelKind::combinational) {
        Level& level = campaign.levels[level_id];
        level.level_id = level_id;
        level.kind = kind;
        return level;
    }
    // Both steps are needed: the entry gives the level its kind, and loaded_level makes it the one
    // being played.
    void load(const std::string& level_id, LevelKind kind = LevelKind::combinational) {
        level(level_id, kind);
        loaded_level = level_id;
    }
    // Sets off the last check. Cases about earlier checks add it as bait: if their own check
    // failed to fire, this ghost's text would appear instead.
    int64_t overlap_ghost() { return add(Component{.kind = com_and_bit, .is_overlap_ghost = true}); }
    // The locked kind is the component's own here. Case 9b uses a different kind inside a custom
    // component, which changes the wording.
    int64_t locked_ghost() { return add(Component{.kind = com_and_bit, .out_of_budget_ghost_kind = com_and_bit}); }
    // A level gate on the map: complete or not, its input carrying a value or not (state slot 256 + 8 n).
    int64_t gate(std::string level_id, bool complete, bool open, std::vector<uint64_t> settings = {}) {
        // Taken from the component count before the gate is added, so no two gates share a slot. A
        // gate added to a board of 2 components gets byte 256 + 8 * 2 = 272.
        const int64_t slot = 256 + 8 * int64_t(model_ctx.schematic.components.size());
        std::memcpy(shared_areas().simulation_state + slot, &open, 1);
        // The first setting is the completed flag. Settings passed in replace it, and complete is
        // then ignored. An empty list can't be asked for through this helper, so the case that
        // needs one calls add directly.
        if (settings.empty()) settings = {complete ? 1u : 0u};
        return add(Component{.kind = com_level_gate,
                             .inputs = {ValueStructure{.index = Allocation{slot, Bytes{1}}, .word_size = Bits{1}}},
                             .settings = settings,
                             .user_label = std::move(level_id)});
    }
    // Has to return void because ASSERT_EQ leaves the function with a plain return. If registering
    // fails, custom_id stays unset.
    void designed_prototype(size_t flag) {
        Prototype prototype{};
        prototype.custom_flags[flag] = true;
        ASSERT_EQ(custom_prototypes_set(DESIGNED_ID, prototype), "");
        model_ctx.custom_id = DESIGNED_ID;
    }
};

struct StaticCase {
    const char* name;
    int64_t (*arrange)(Board& board);  // the id the message points at, or -1 for none
    // Compared as a whole, angle-bracket markers included. Empty when no message is expected.
    std::string text;
};

// The number in a name is the place of the check in the order, and a letter marks a variant of it.
// The lambdas capture nothing, so they convert to plain function pointers, and they run inside the
// test loop after the reset, not when the table is built.
const StaticCase STATIC_CASES[] = {
    {"1 a broken build wins over overlapping pins",
     [](Board& b) -> int64_t {
         // This text is expected on the console too, while the message itself only carries the
         // general sentence. The lines below set off the checks on pins, probes and compile errors
         // as well as the ghost check.
         b.model_ctx.build_error_text = "Line 3: no such level";
         b.model_ctx.custom_prototype_invalid = true;
         b.model_ctx.probe_overlap = true;
         b.model_ctx.compile_error = circular_dependency;
         b.overlap_ghost();
         return -1;
     },
     "Level code broken."},
    {"2 pins over probes",
     [](Board& b) -> int64_t {
         b.model_ctx.custom_prototype_invalid = true;
         b.model_ctx.probe_overlap = true;
         b.overlap_ghost();
         return -1;
     },
     "Two pins are on the same square."},
    {"3 probes over the map and everything after",
     [](Board& b) -> int64_t {
         // custom_prototype_invalid stays unset here, as it would win over the probes. The wire
         // error and the ghost belong to checks 6 and 9.
         b.model_ctx.probe_overlap = true;
         b.model_ctx.compile_error = wire_mix;
         b.overlap_ghost();
         return -1;
     },
     "You have more than one probe in the same square."},
    {"4 an out-of-order map points at the first open level that is neither done nor optional",
     [](Board& b) -> int64_t {
         b.load("main", LevelKind::misc);
         b.level("side").is_optional = true;
         b.presenter_ctx.board.show_delay = true;
         b.model_ctx.critical_path_custom = 9;
         b.model_ctx.compile_error = circular_dependency;
         // A gate with neither settings nor inputs has to be stepped over without reading element
         // 0 of either list.
         b.add(Component{.kind = com_level_gate, .user_label = "no settings, no input"});
         b.gate("done", true, true);
         // Completed, yet its input carries 0: this is what makes the progress out of order. The
         // next case has no such gate and gets past this check.
         b.gate("stale", true, false);
         // Open and not done, but its level was marked optional above, so it is passed over.
         b.gate("side", false, true);
         // Not done either, but its input carries 0, so the player could not enter it.
         b.gate("closed", false, false);
         // The first gate that is open, not done and not optional. The gate "later" meets the same
         // conditions and must lose because it comes after.
         const int64_t next = b.gate("next", false, true);
         b.gate("later", false, true);
         b.overlap_ghost();
         return next;
     },
     "The level map was updated and your progress is out of order. Complete this <level> to fix it."},
    {"4 a map whose completed levels are all reachable goes on to the next checks",
     [](Board& b) -> int64_t {
         b.load("main", LevelKind::misc);
         b.gate("done", true, true);
         // An open level that is not done is normal progress. Without a completed gate behind a
         // closed input there is nothing to fix, and the ghost is reported.
         b.gate("next", false, true);
         return b.overlap_ghost();
     },
     "A <component> is in an invalid position."},
    {"5 a critical path inside a custom component, shown with the delay",
     [](Board& b) -> int64_t {
         // Check 5 needs both this switch and a custom id for the critical path. The message
         // points at the id stored in critical_path_custom, here 4, though the case adds no
         // component.
         b.presenter_ctx.board.show_delay = true;
         b.model_ctx.critical_path_custom = 4;
         b.model_ctx.compile_error = circular_dependency;
         return 4;
     },
     "The critical path is inside this <custom component>."},
    {"5 not without the delay shown",
     [](Board& b) -> int64_t {
         // The same state without the delay switch falls through to check 6. The shorter text
         // appears because level_progress was cleared and "dependency" does not count as
         // completed.
         b.model_ctx.critical_path_custom = 4;
         b.model_ctx.compile_error = circular_dependency;
         return -1;
     },
     "Circular dependency - The output of a component leads back to its own input."},
    {"6a the long text once the level dependency is complete",
     [](Board& b) -> int64_t {
         // Completion only adds the pointer to the manual; the error is reported either way.
         level_progress["dependency"].completed = true;
         b.model_ctx.compile_error = circular_dependency;
         b.overlap_ghost();
         return -1;
     },
     "Circular dependency - The output of a component leads back to its own input. See 'Circular dependency' in the "
     "manual."},
    {"6 none inside the level dependency itself",
     [](Board& b) -> int64_t {
         // The ghost's text shows that the compile error is skipped here and that the later checks
         // still run.
         b.load("dependency");
         b.model_ctx.compile_error = circular_dependency;
         return b.overlap_ghost();
     },
     "A <component> is in an invalid position."},
    {"6c mixed wire sizes",
     [](Board& b) -> int64_t {
         b.model_ctx.compile_error = wire_mix;
         b.overlap_ghost();
         return -1;
     },
     "Size pins may only connect to other size pins."},
    {"7a a designed custom component without area",
     [](Board& b) -> int64_t {
         // Check 7 is set up from two sides: a loaded level of kind foundry, and a registered
         // prototype that custom_id refers to.
         b.load("foundry", LevelKind::foundry);
         b.designed_prototype(CUSTOM_FLAG_NO_BODY);
         b.overlap_ghost();
         return -1;
     },
     "This custom component can not be used as it has no area."},
    {"7b pins of a designed custom component on one square",
     [](Board& b) -> int64_t {
         b.load("foundry", LevelKind::foundry);
         b.designed_prototype(CUSTOM_FLAG_DESIGN_ON_PIN);
         b.overlap_ghost();
         return -1;
     },
     "2 input/output components are in the same square. The custom component will be unusable since 2 pins can't "
     "overlap."},
    {"8a an architecture without a switched input",
     [](Board& b) -> int64_t {
         b.load("cpu", LevelKind::architecture);
         // Only the output is present, so the missing input is what gets reported. The next case
         // mirrors this.
         b.add(Component{.kind = com_level_output_switched});
         b.overlap_ghost();
         return -1;
     },
     "You cannot solve this level without adding a 'Switched Input' component"},
    {"8b an architecture without a switched output",
     [](Board& b) -> int64_t {
         b.load("cpu", LevelKind::architecture);
         b.add(Component{.kind = com_level_input_switched});
         b.overlap_ghost();
         return -1;
     },
     "You cannot solve this level without adding a 'Switched Output' component"},
    {"8 never in the sandbox",
     [](Board& b) -> int64_t {
         // Same kind as in 8a and with neither switched part added, so only the level id can be
         // what silences the check.
         b.load("sandbox", LevelKind::architecture);
         return -1;
     },
     ""},
    {"9 the first ghost decides: an out-of-budget part before an overlap",
     [](Board& b) -> int64_t {
         // Both ghosts belong to check 9. The lower id wins, whichever sort of ghost it is.
         const int64_t first = b.locked_ghost();
         b.overlap_ghost();
         return first;
     },
     "<Component> is not unlocked in this level."},
    {"9b a custom component holding a locked kind names it in the current language",
     [](Board& b) -> int64_t {
         // Entries are keyed by the text id less TEXT_ID_BASE. Only the name of the xor gate is
         // replaced, so XODER in an otherwise unchanged sentence proves that the name is looked up
         // when the message is made.
         replace_translation_entries({{get_builtin_prototype(com_xor_bit).name.id - TEXT_ID_BASE, "XODER"}});
         return b.add(Component{.kind = com_custom, .out_of_budget_ghost_kind = com_xor_bit});
     },
     "<This custom component> uses a XODER component not unlocked in this level."},
    {"nothing to report", [](Board&) -> int64_t { return -1; }, ""},
};

TEST_F(StaticErrors, TheFirstCheckThatAppliesWins) {
    for (const StaticCase& c : STATIC_CASES) {
        SCOPED_TRACE(c.name);
        // The contexts and globals below are shared by all cases. Without this reset, a completed
        // "dependency", the XODER entry or an architecture level would leak from one case into the
        // next.
        model_ctx = ModelContext{.schematic = board_test::empty_schematic()};
        presenter_ctx.board.show_delay = false;
        level_progress.clear();
        replace_translation_entries({});
        board_test::set_loaded_level_kind(LevelKind::combinational);
        Board board{model_ctx, presenter_ctx};
        const int64_t pointed = c.arrange(board);
        // Starts with leftovers on purpose: the cases that expect no message pass only if the old
        // text and ids are cleared, not merely left alone.
        ModelMessage message{.text = "stale", .values = {1, 2}};
        testing::internal::CaptureStdout();
        reload_static_errors(model_ctx, presenter_ctx, message);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(message.text, c.text);
        // -1 stands for no component and becomes an empty list, not a list holding -1.
        EXPECT_EQ(message.values, pointed < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{pointed});
        // Only the first case sets a build error, so for all the others this demands that nothing
        // is printed.
        EXPECT_EQ(logged, model_ctx.build_error_text.empty() ? "" : model_ctx.build_error_text + "\n");
    }
}

TEST_F(StaticErrors, TheClickableWidgetsAreRebuiltFromTheBoard) {
    InteractableIndex index{};
    const int64_t button = add(Component{.kind = com_push_button, .position = {3, 3}});
    reload_interactables(index, model_ctx);
    const std::vector<InteractableEntry> hit = get_interactables(index, {3, 3});
    // Stops the test here, since hit[0] below would not exist in an empty result.
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(get_push_button_id(hit[0].value), button);
}

// The ghosts kept from the board's journal point at the first ghost a look at every component finds, through
// edits that name what they change, a board that shrinks and a write that names nothing.
TEST_F(StaticErrors, TheFirstGhostFollowsTheJournalsEdits) {
    struct Edit {
        const char* name;
        void (*run)(Schematic& schematic);
        std::string text;
        int64_t pointed;
    };
    // The order matters. Components 7 and then 3 become ghosts, so deleting 3 has to bring 7 back
    // as the first one, and the later steps take 7 and the end away again.
    const Edit edits[] = {
        {"none yet", [](Schematic&) {}, "", -1},
        {"a gate turned into a ghost", [](Schematic& b) { component_slot(b, 7).is_overlap_ghost = true; },
         "A <component> is in an invalid position.", 7},
        {"an earlier one locked", [](Schematic& b) { component_slot(b, 3).out_of_budget_ghost_kind = com_and_bit; },
         "<Component> is not unlocked in this level.", 3},
        {"the earlier one deleted", [](Schematic& b) { board_delete_component(b, 3); },
         "A <component> is in an invalid position.", 7},
        {"a ghost placed at the end",
         [](Schematic& b) {
             // The push is followed by a note with the new id. Clearing 7 in the same step leaves
             // the new component as the only ghost, so two journal entries must be worked off in
             // one reload.
             b.components.push_back(Component{.kind = com_and_bit, .is_overlap_ghost = true});
             note_component(b.journal, static_cast<int64_t>(b.components.size()) - 1);
             component_slot(b, 7).is_overlap_ghost = false;
         },
         "A <component> is in an invalid position.", 10},
        {"the end dropped beside a named edit",
         [](Schematic& b) {
             // Removes the ghost at 10 while the only slot named is 8. An id kept from the step
             // before would now lie past the end of the list.
             b.components.pop_back();
             component_slot(b, 8).user_label = "kept";
         },
         "", -1},
        {"a write naming nothing", [](Schematic& b) { b.components[5].is_overlap_ghost = true; },
         "A <component> is in an invalid position.", 5},
    };
    model_ctx = ModelContext{.schematic = board_test::empty_schematic()};
    board_test::set_loaded_level_kind(LevelKind::combinational);
    // The empty schematic brings one slot of its own, so the ids run from 0 to 9. Deleting
    // component 3 keeps its slot, which is why the ghost placed at the end gets id 10.
    for (int k = 0; k < 9; ++k) model_ctx.schematic.components.push_back(Component{.kind = com_and_bit});
    // There is no reset between the steps, so one wrong edit can make the following ones fail too.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.run(model_ctx.schematic);
        ModelMessage message;
        reload_static_errors(model_ctx, presenter_ctx, message);
        EXPECT_EQ(message.text, edit.text);
        EXPECT_EQ(message.values, edit.pointed < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{edit.pointed});
    }
}

}  // namespace
}  // namespace korvella
