/*
 * Drives the step that takes compile-thread answers into the model by standing in for both of its
 * neighbours: requests go out through compile_thread_send, hand-made answers are queued with
 * answer(), and take() runs one pass over them. Build ids tie the two ends together: a request
 * gets the next id when it is sent, and an answer is judged by its id against
 * waiting_for_build_result and sim_current_version. So a test first sends, then answers with a
 * matching id, and calls sent() to drop old requests before it checks what applying an answer has
 * sent. The later suites leave the queue out and call the apply, numbering and ordering functions
 * directly on boards they build.
 */
#include "model/simulation/worker/build_results.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/board/board_copies.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"
#include "model/simulation/worker/build_worker_serve.hpp"

namespace korvella {
namespace {

// Counts what applying an ordering asked of the neighbours.
struct FakeServices {
    int saves = 0;
    int rebuilds = 0;
    // What the rebuild callback reports back. It is read when the callback runs, so a test can
    // change it between two builds.
    bool rebuild_succeeds = true;

    // The callbacks capture this, so the services must not outlive the fake they came from.
    // Calling it again is fine: the new callbacks count into the same fields.
    BuildResultServices services() {
        BuildResultServices result{};
        result.save_circuit = [this](ModelContext&) { ++saves; };
        result.rebuild_custom_prototype = [this](ModelContext&) {
            ++rebuilds;
            return rebuild_succeeds;
        };
        return result;
    }
};

// Puts a small board and two levels on top of the request fixture. The board and ordering_answer()
// are sized to fit each other, so changing one means changing the other.
class BuildResultsTest : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        add_level("introduction", LevelKind::misc);
        // "main" is the level that a failed build falls back to; one test erases it to see what
        // happens without it.
        add_level("main", LevelKind::misc);
        // Two components and one wire, the same counts as the results in ordering_answer(). The
        // second component is the one that applied() looks at.
        model_ctx.schematic.components = {Component{}, Component{.kind = com_not_bit}};
        model_ctx.schematic.wires = {Wire{}};
    }

    // Sends n compile-and-run (true) or do (false) requests and forgets them.
    void send_requests(const std::vector<bool>& compile) {
        // Ids follow the order of the list: in a test that has sent nothing yet, {true, false}
        // gives build 1 and do request 2.
        for (bool is_compile : compile) {
            CompileThreadInput request{};
            request.kind = is_compile ? tm_compile_and_run : tm_do;
            compile_thread_send(request, model_ctx.schematic);
        }
        // Without this, a later sent() would also return these requests and the checks on
        // refreshes and fallback builds would miscount.
        sent();
    }

    // One pass takes one answer, so a test with two answers queued calls this twice. An empty
    // result means that nothing was waiting.
    CompileThreadResult take() { return try_update_preorder_result(model_ctx, lookups, fake.services()); }

    // A non-empty error makes this the answer of a failed build, but the ordering is filled in all
    // the same. That lets a test show that the results of a failed build are left alone even
    // though they are there to apply.
    static CompileThreadResult ordering_answer(int64_t build_id, const std::string& error = "") {
        CompileThreadResult result{};
        result.build_id = build_id;
        result.kind = tr_preordered;
        result.error_message = error;
        PreorderResult& ordering = result.preorder_result;
        ordering.gates = 12;
        ordering.delay = 34;
        // This is a fault found in the circuit, separate from error_message: an answer with
        // wire_mix and no message is still applied.
        ordering.compile_error = wire_mix;
        ordering.critical_path_custom = 99;
        ordering.live_buffer_refs = {{PermanentId{5}, {100, 200}}};
        // The flattened list: a memory with its buffer and one that has none; the worker files the first.
        ordering.components.resize(3);
        ordering.components[1].kind = ordering.components[2].kind = com_ram;
        ordering.components[1].permanent_id = PermanentId{5};
        ordering.components[1].buffer = Buffer{.size = bytes(300), .reset_data = 100};
        ordering.components[2].permanent_id = PermanentId{6};
        // Derived from the components, so it has to come after their ids and buffers are set. Of
        // the two memories only id 5 has a buffer, which leaves one entry in the map.
        ordering.memory_buffers = memory_buffers_of(ordering.components);
        ordering.top_and_inlined_component_memory = {{PermanentId{5}, ValueStructure{}}};
        ordering.component_results.resize(2);
        // Only index 1 gets values, index 0 keeps its defaults; applied() recognizes the ordering
        // by this 7.
        ordering.component_results[1].calculated_gate = 7;
        ordering.component_results[1].calculated_delay = 3;
        ordering.component_results[1].computed_word_size = bits(1);
        ordering.wire_results.resize(1);
        ordering.wire_results[0].delay = 2;
        ordering.wire_results[0].critical_path = true;
        ordering.wire_results[0].word_size = bits(1);
        return result;
    }

    // Carries nothing but its id and kind, so it can move the current version forward but has no
    // results for the board.
    static CompileThreadResult sync_answer(int64_t build_id) {
        CompileThreadResult result{};
        result.build_id = build_id;
        result.kind = tr_sync;
        return result;
    }

    // Needs at least two components on the board, and stays true for the rest of a test once an
    // ordering has been applied, because nothing here sets the gate back.
    bool applied() const { return model_ctx.schematic.components[1].calculated_gate == 7; }

    ModelContext model_ctx{};
    BoardLookups lookups{};
    FakeServices fake{};
};

TEST_F(BuildResultsTest, NoAnswerGivesTheEmptyResultAndChangesNothing) {
    send_requests({true});
    const CompileThreadResult result = take();
    EXPECT_EQ(result, CompileThreadResult{});
    EXPECT_EQ(sim_current_version, 0);
    EXPECT_FALSE(applied());
    EXPECT_TRUE(sent().empty());
}

TEST_F(BuildResultsTest, OrderingThenSyncAppliesAndCatchesUp) {
    send_requests({true, true, true, true, true, false});  // 5 is the build, 6 a do request
    // Do request 6 is newer than build 5 but is not a build, so 5 is still the newest build and
    // its ordering is applied.
    answer(ordering_answer(5));
    answer(sync_answer(6));

    EXPECT_EQ(take().build_id, 5);
    EXPECT_TRUE(applied());
    EXPECT_EQ(sim_current_version, 5);
    // The version is 5 while 6 has already been sent, so an answer is still due.
    EXPECT_FALSE(compile_thread_synced());

    EXPECT_EQ(take().kind, tr_sync);
    EXPECT_EQ(sim_current_version, 6);
    // Applying the ordering asked for a refresh (7), which is still awaited.
    EXPECT_FALSE(compile_thread_synced());
    const std::vector<CompileThreadInput> refresh = sent();
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].build_id, 7);
    answer(sync_answer(7));
    take();
    EXPECT_TRUE(compile_thread_synced());
}

TEST_F(BuildResultsTest, ARunAnswerSayingTheSimulationStoppedIsShownLikeABuildError) {
    send_requests({true, false, true, false});  // builds 1 and 3, do requests 2 and 4
    // Build 3 has overtaken this one, so its ordering is not applied; taking it moves the version
    // to 1, and answer 2 can follow in order.
    answer(ordering_answer(1));
    take();
    sent();
    CompileThreadResult stopped = sync_answer(2);
    stopped.error_message = "The simulation stopped: Line 9: stack exhausted in walk";
    answer(stopped);
    take();
    EXPECT_EQ(model_ctx.build_error_text, "");  // build 3 is on its way: the stopped one is already replaced

    answer(ordering_answer(3));
    take();
    // Applying build 3 sends a refresh. It is dropped here so that the last check sees only what
    // the stopped run itself causes.
    sent();
    // Request 4 was sent after build 3, the newest build, so this stop concerns the simulation now
    // in use and its message is shown.
    stopped.build_id = 4;
    answer(stopped);
    take();
    EXPECT_EQ(model_ctx.build_error_text, "The simulation stopped: Line 9: stack exhausted in walk");
    EXPECT_TRUE(sent().empty());  // no fallback build for it
}

TEST_F(BuildResultsTest, AnOrderingOvertakenByANewerBuildIsNotApplied) {
    send_requests({true, true, true, true, true, true});
    answer(ordering_answer(5));
    EXPECT_EQ(take().build_id, 5);
    // The version records which answer has arrived, not which was applied, so it moves on even
    // when the ordering is dropped.
    EXPECT_EQ(sim_current_version, 5);
    EXPECT_FALSE(applied());
    EXPECT_EQ(model_ctx.gate_score, 0);
    EXPECT_EQ(fake.saves, 0);
    EXPECT_TRUE(sent().empty());  // not even the refresh
}

TEST_F(BuildResultsTest, AppliedOrderingFillsBoardAndContext) {
    send_requests({true});
    // The refresh at the end of the test must ask for this cycle, which shows that the simulation
    // is held where it stood and not restarted from 0.
    set_simulation_setting(sim_cycle, 40);
    // The run and test state starts out set, so the checks below prove that applying the ordering
    // resets it.
    model_ctx.is_running = model_ctx.awaiting_next_test = true;
    model_ctx.max_test_cycle = 3;
    model_ctx.max_test_cycle_test = 4;
    model_ctx.current_test = 5;
    // A real allocation from before the build; it must not survive, as the NO_ALLOC check below
    // shows.
    model_ctx.schematic.wires[0].value_index = Allocation{80, Bytes{1}, false};
    // Drawn while the build ran: the answer has no result for it.
    model_ctx.schematic.wires.push_back(Wire{.value_index = Allocation{90, Bytes{1}, false}});
    answer(ordering_answer(1));
    take();

    EXPECT_EQ(model_ctx.gate_score, 12);
    EXPECT_EQ(model_ctx.delay_score, 34);
    EXPECT_EQ(model_ctx.compile_error, wire_mix);
    EXPECT_EQ(model_ctx.critical_path_custom, 99);
    EXPECT_EQ(model_ctx.live_buffer_refs.at(PermanentId{5}), (std::pair<int64_t, int64_t>{100, 200}));
    EXPECT_EQ(model_ctx.memory_buffers,
              (std::map<PermanentId, Buffer>{{PermanentId{5}, {.size = bytes(300), .reset_data = 100}}}));
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_FALSE(model_ctx.awaiting_next_test);
    EXPECT_EQ(model_ctx.max_test_cycle, 0);
    EXPECT_EQ(model_ctx.max_test_cycle_test, 0);
    EXPECT_EQ(model_ctx.current_test, 0);
    EXPECT_EQ(top_and_inlined_component_memory.size(), 1u);
    const Component& gate = model_ctx.schematic.components[1];
    EXPECT_EQ(gate.calculated_gate, 7);
    EXPECT_EQ(gate.calculated_delay, 3);
    EXPECT_EQ(gate.computed_word_size, bits(1));
    const Wire& wire = model_ctx.schematic.wires[0];
    EXPECT_EQ(wire.value_index, NO_ALLOC);
    EXPECT_EQ(wire.delay, 2);
    EXPECT_TRUE(wire.critical_path);
    // The wire without a result loses its old allocation too, although nothing else is written to
    // it.
    EXPECT_EQ(model_ctx.schematic.wires[1].value_index, NO_ALLOC);
    EXPECT_EQ(fake.saves, 1);
    EXPECT_EQ(fake.rebuilds, 0);  // only in the foundry

    // The running simulation is stopped where it is and refreshed.
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tm_do);
    EXPECT_EQ(requests[0].command, SimCommand::refresh);
    EXPECT_EQ(requests[0].target_cycle, 40);
}

TEST_F(BuildResultsTest, OnlyAnAppliedBuildLetsOlderMemoriesGo) {
    // The mark only grows over the whole run, so these ids start past whatever earlier tests left.
    next_sim_version = build_results_taken() + 1000;
    send_requests({true, true});
    // waiting_for_build_result is the id of the newest build, so one less is the first of the two
    // just sent, which the second has overtaken.
    const int64_t outdated = waiting_for_build_result - 1;
    const int64_t before = build_results_taken();
    answer(ordering_answer(outdated));
    take();
    EXPECT_EQ(build_results_taken(), before);

    // The newest build, but failed: the mark stays where it was. Taking this answer also sends the
    // fallback build, which raises waiting_for_build_result, so the same expression below names a
    // different id.
    answer(ordering_answer(waiting_for_build_result, "Line 1: broken"));
    take();
    EXPECT_EQ(build_results_taken(), before);

    answer(ordering_answer(waiting_for_build_result));  // the fallback build
    take();
    EXPECT_EQ(build_results_taken(), waiting_for_build_result);
}

TEST_F(BuildResultsTest, StartUpServicesSaveTheCircuitAndMarkItChanged) {
    CircuitSaveServices save_services{};
    save_services.immutable_loaded = [] { return false; };
    save_services.cycle_speed_ms = [] { return int64_t{0}; };
    // The file content is reduced to one byte made from the custom id, so reading back 42 shows
    // that the id of the context reached the encoder.
    save_services.encode_circuit = [](int64_t custom_id, const Schematic&, int64_t) {
        return ByteString{static_cast<uint8_t>(custom_id)};
    };
    model_ctx.custom_id = 42;
    // Starts as uploaded so that the change to ss_changed can be seen.
    model_ctx.sync_state = ss_uploaded;
    send_requests({true});
    answer(ordering_answer(1));
    // Called directly because take() would pass the fake services, and this test is about the real
    // ones.
    try_update_preorder_result(model_ctx, lookups, make_build_result_services(save_services));
    EXPECT_EQ(scratch.read("arch/circuit.data"), std::string(1, char{42}));
    EXPECT_EQ(model_ctx.sync_state, ss_changed);
}

TEST_F(BuildResultsTest, NoSaveFlagAppliesButNeitherSavesNorRebuilds) {
    // The foundry is where a rebuild would otherwise happen, so the zero count below comes from
    // no_save and not from the level.
    loaded_level = "foundry";
    add_level("foundry", LevelKind::foundry);
    model_ctx.no_save = true;
    send_requests({true});
    answer(ordering_answer(1));
    take();
    EXPECT_TRUE(applied());
    EXPECT_EQ(fake.saves, 0);
    EXPECT_EQ(fake.rebuilds, 0);
}

TEST_F(BuildResultsTest, FoundryRebuildSetsThePinOverlapFlag) {
    loaded_level = "foundry";
    // Failure comes first, so the second round proves that a successful rebuild clears the flag
    // again.
    for (bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds);
        fake.rebuild_succeeds = succeeds;
        send_requests({true});
        // The id cannot be written as a plain number here: the refresh after an applied ordering
        // uses one up, so the two builds are 1 and 3.
        answer(ordering_answer(waiting_for_build_result));
        take();
        sent();
        EXPECT_EQ(model_ctx.custom_prototype_invalid, !succeeds);
    }
    // Two saves for two builds: the circuit is saved even when the rebuild fails.
    EXPECT_EQ(fake.saves, 2);
    EXPECT_EQ(fake.rebuilds, 2);
}

TEST_F(BuildResultsTest, FailedBuildFallsBackToMainExactlyOnce) {
    send_requests({true});
    answer(ordering_answer(1, "Line 3: unknown name"));
    take();

    EXPECT_FALSE(applied());
    EXPECT_EQ(model_ctx.build_error_text, "Line 3: unknown name");
    std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tm_compile_and_run);
    EXPECT_EQ(requests[0].build_id, 2);
    EXPECT_EQ(requests[0].level.level_id, "main");
    EXPECT_EQ(requests[0].save_data_path, "");
    EXPECT_EQ(requests[0].language, "");
    // The fallback is now the awaited build, so its answer is not taken for an outdated one.
    EXPECT_EQ(waiting_for_build_result, 2);

    // The fallback fails as well: no third build.
    answer(ordering_answer(2, "Line 1: still broken"));
    take();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(model_ctx.build_error_text, "Line 1: still broken");
    // No third build and no refresh went out, so id 2 was the last one sent and its answer brings
    // the two sides level.
    EXPECT_TRUE(compile_thread_synced());
    EXPECT_FALSE(applied());

    // A later failure of the player's own build gets its one fallback again.
    send_requests({true});
    answer(ordering_answer(3, "Line 2: again"));
    take();
    requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    // Failed builds send no refresh, so the ids run without a gap: build 1, fallback 2, build 3,
    // fallback 4.
    EXPECT_EQ(requests[0].build_id, 4);
}

TEST_F(BuildResultsTest, FallbackThatBuildsIsAppliedAndKeepsTheError) {
    send_requests({true});
    answer(ordering_answer(1, "Line 3: unknown name"));
    take();
    sent();
    answer(ordering_answer(2));
    take();
    EXPECT_TRUE(applied());
    // The fallback's own success must not wipe the message, or the player would not learn why
    // their build was replaced.
    EXPECT_EQ(model_ctx.build_error_text, "Line 3: unknown name");

    // The level's own build succeeding again clears it.
    send_requests({true});
    // The applied fallback was 2 and its refresh took 3, so this build has id 4.
    answer(ordering_answer(waiting_for_build_result));
    take();
    EXPECT_EQ(model_ctx.build_error_text, "");
}

TEST_F(BuildResultsTest, FailedBuildWithoutAMainLevelSendsNothing) {
    campaign.levels.erase("main");
    send_requests({true});
    answer(ordering_answer(1, "Line 3: unknown name"));
    take();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(model_ctx.build_error_text, "Line 3: unknown name");
    // With no level to fall back to, nothing more is awaited once the failed answer is in.
    EXPECT_TRUE(compile_thread_synced());
}

TEST_F(BuildResultsTest, RecursiveCustomIsReportedKeptAndNotSaved) {
    // A third component, for which the answer has no result; it must still be on the board
    // afterwards.
    model_ctx.schematic.components.push_back(Component{.kind = com_custom, .custom_id = 77});
    loaded_level = "foundry";
    send_requests({true});
    CompileThreadResult result = ordering_answer(1);
    // Zero stands for no recursion, which is what the plain answer further down reports.
    result.preorder_result.recursive_custom = 2;
    answer(result);
    take();

    ASSERT_EQ(model_ctx.schematic.components.size(), 3u);
    EXPECT_EQ(model_ctx.schematic.components[2].kind, com_custom);
    EXPECT_EQ(model_ctx.recursive_custom, 2);
    EXPECT_EQ(model_ctx.recursive_custom_error, TEXT_RECURSIVE_CUSTOM.default_text);
    // Only saving and rebuilding are held back; the ordering itself is applied, as the last check
    // of this group shows.
    EXPECT_EQ(fake.saves, 0);
    EXPECT_EQ(fake.rebuilds, 0);
    EXPECT_TRUE(applied());

    // Once it is gone, the next build clears the report and saves again.
    send_requests({true});
    answer(ordering_answer(waiting_for_build_result));
    take();
    EXPECT_EQ(model_ctx.recursive_custom, 0);
    EXPECT_EQ(model_ctx.recursive_custom_error, "");
    EXPECT_EQ(fake.saves, 1);
}

// An editor answer belongs to the current text when its build id is the undo id plus one: 7
// matches 8 and 9 does not. The cases run this for both editors and at both ends of the 32-bit
// range.
TEST_F(BuildResultsTest, EditorAnswersMatchTheEditorsVersion) {
    struct VersionCase {
        CompileThreadResultKind kind;
        uint32_t version;
        int64_t build_id;
        bool taken;
    };
    // The ids are one higher so that version 0 can have an answer, since a build id of 0 is
    // refused. The sum is taken in 64 bits: 0xFFFFFFFF matches 0x100000000 and does not wrap round
    // to a small id.
    const VersionCase cases[] = {
        {tr_asm, 7, 8, true},           {tr_asm, 9, 8, false}, {tr_isa, 7, 8, true},
        {tr_isa, 9, 8, false},          {tr_isa, 0, 1, true},  {tr_asm, 0xFFFFFFFF, 0x100000000, true},
        {tr_asm, 0xFFFFFFFF, 1, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.version) + " " + std::to_string(c.build_id));
        // A fresh context for each case, so that nothing stored by the last one counts as a result
        // of this one. It also empties the board, so applied() must not be called in this loop.
        model_ctx = {};
        model_ctx.code_editor_undo_id = model_ctx.isa_editor_undo_id = c.version;
        model_ctx.assembly_pending = model_ctx.spec_pending = true;
        CompileThreadResult result{};
        result.build_id = c.build_id;
        result.kind = c.kind;
        // Both payloads are filled whatever the kind, so storing the wrong one would show up
        // below.
        result.assembly.parse_info.machine_code = {1, 2};
        result.isa.parse_info.error.message = "Line 2: oops";
        answer(result);
        // An outdated answer is still handed back to the caller; it is just not stored in the
        // context.
        EXPECT_EQ(take(), result);

        const bool is_asm = c.kind == tr_asm;
        // Pending ends only with a matching answer for the same editor. After an outdated one the
        // flag stays set, because the answer for the current text is still to come.
        EXPECT_EQ(model_ctx.assembly_pending, !(is_asm && c.taken));
        EXPECT_EQ(model_ctx.spec_pending, !(!is_asm && c.taken));
        EXPECT_EQ(model_ctx.last_assembly_result.machine_code.size(), is_asm && c.taken ? 2u : 0u);
        EXPECT_EQ(model_ctx.last_spec_result.error.message, !is_asm && c.taken ? "Line 2: oops" : "");
        EXPECT_EQ(sim_current_version, 0);  // editor answers leave the build ids alone
    }
}

TEST_F(BuildResultsTest, ImpossibleAnswersAreInternalErrorsThatChangeNothing) {
    send_requests({true, true, false});  // 1, 2 builds, 3 a do request
    // Answers 1 and 2 never arrive, and that is allowed: ids may be skipped, but they may not go
    // backwards.
    answer(sync_answer(3));
    take();
    EXPECT_EQ(sim_current_version, 3);

    struct BadCase {
        const char* name;
        CompileThreadResult result;
    };
    // With 3 as both the current version and the last id sent, 2 lies behind, 4 lies beyond what
    // was sent, and 0 is not an id that a request can have.
    const BadCase cases[] = {
        {"out of order", ordering_answer(2)},
        {"never sent", sync_answer(4)},
        {"no build id", sync_answer(0)},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.result);
        EXPECT_THROW(take(), InternalError);
        // The refusal has to come before anything is written, so version, awaited id and board are
        // as they were.
        EXPECT_EQ(sim_current_version, 3);
        EXPECT_EQ(waiting_for_sim_version, 3);
        EXPECT_FALSE(applied());
    }
    EXPECT_TRUE(sent().empty());
}

// The catalogue with level-input slot counts of the test's choosing on the level input kinds.
std::unique_ptr<PrototypeTable> table_with_counts(const std::vector<std::pair<ComponentKind, uint16_t>>& counts) {
    // A copy, so that the shared PROTOTYPES keep their counts for the other tests. Kinds that are
    // not in the list keep the catalogue's count.
    auto table = std::make_unique<PrototypeTable>(PROTOTYPES);
    for (const auto& [kind, count] : counts) (*table)[kind].global_input_count = count;
    return table;
}

// Long enough to be applied in ranges side by side; the board is longer than the answer in wires (drawn while
// the build ran) and shorter in components (deleted meanwhile).
TEST(ApplyResults, EachComponentAndWireOfALongBoardTakesItsOwnResult) {
    // Two full ranges and a short third one, so that both the borders between ranges and an
    // incomplete last range are covered.
    const size_t components = 2 * BUILD_PASS_RANGE + 5;
    const size_t wires = 2 * BUILD_PASS_RANGE + 9;
    Schematic board{};
    board.components.resize(components);
    board.wires.resize(wires + 3);
    PreorderResult result{};
    // Two results more than there are components: the pass must stop at the end of the board, or
    // it would write past it.
    result.component_results.resize(components + 2);
    result.wire_results.resize(wires);
    for (size_t k = 0; k < result.component_results.size(); ++k) {
        result.component_results[k].calculated_delay = int64_t(k);
        // The index is cut to 16 bits here and again in the check, so the two agree on a board of
        // any length.
        result.component_results[k].outputs = {ValueStructure{.output_index = uint16_t(k)}};
    }
    for (size_t k = 0; k < wires; ++k) result.wire_results[k].delay = int64_t(k);
    apply_component_results(board, result);
    apply_wire_results(board, result);
    // Mismatches are counted and checked once, so a broken pass gives one failure and not
    // thousands.
    size_t wrong = 0;
    for (size_t k = 0; k < components; ++k) {
        const Component& component = board.components[k];
        const bool right = component.calculated_delay == int64_t(k) && component.outputs.size() == 1 &&
                           component.outputs[0].output_index == uint16_t(k);
        wrong += right ? 0 : 1;
    }
    for (size_t k = 0; k < wires; ++k) wrong += board.wires[k].delay == int64_t(k) ? 0 : 1;
    EXPECT_EQ(wrong, 0u);
    for (size_t k = wires; k < board.wires.size(); ++k) EXPECT_EQ(board.wires[k].value_index, NO_ALLOC);
}

TEST(NumberGlobalInputs, CountsUpInListOrder) {
    const auto table = table_with_counts({{com_level_input_2_pin, 8}, {com_level_input_3_pin, 2}});
    Schematic board{};
    // 77 marks a start that was not written. The first input keeps the catalogue's one slot, so
    // the starts are 0, then 1, then 1 + 8 = 9, and the not gate in between keeps its 77.
    for (ComponentKind kind : {com_level_input_1_pin, com_not_bit, com_level_input_2_pin, com_level_input_3_pin}) {
        board.components.push_back(Component{.kind = kind, .global_input_start = 77});
    }
    number_global_inputs(board, *table);
    std::vector<uint16_t> starts{};
    for (const Component& component : board.components) starts.push_back(component.global_input_start);
    EXPECT_EQ(starts, (std::vector<uint16_t>{0, 77, 1, 9}));
}

TEST(NumberGlobalInputs, SkipsLevelGatesAndWrapsAt16Bits) {
    // The two level gates are given slots on purpose: they must be passed over because of their
    // kind, not because their count is zero.
    const auto table = table_with_counts({{com_level_input_2_pin, 8}, {com_level_gate, 4}, {com_level_delay_gate, 4}});
    Schematic board{};
    // 8192 inputs of 8 slots fill the 16-bit range exactly: the last one starts at 8191 * 8 =
    // 65528, and the next start, 65536, wraps to 0.
    for (int k = 0; k < 8192; ++k) board.components.push_back(Component{.kind = com_level_input_2_pin});
    board.components.push_back(Component{.kind = com_level_gate, .global_input_start = 5});
    board.components.push_back(Component{.kind = com_level_delay_gate, .global_input_start = 5});
    board.components.push_back(Component{.kind = com_level_input_2_pin, .global_input_start = 5});
    number_global_inputs(board, *table);
    EXPECT_EQ(board.components[8191].global_input_start, 65528);
    EXPECT_EQ(board.components[8192].global_input_start, 5);
    EXPECT_EQ(board.components[8193].global_input_start, 5);
    // Still 0 and not 8, so the two gates in between took no slots either.
    EXPECT_EQ(board.components[8194].global_input_start, 0);
}

// Long enough that the inputs are looked for in ranges side by side: they are still numbered in board order.
TEST(NumberGlobalInputs, ALongBoardCountsUpAcrossItsRanges) {
    const auto table = table_with_counts({{com_level_input_2_pin, 3}});
    Schematic board{};
    for (size_t k = 0; k < 2 * BUILD_PASS_RANGE + 100; ++k) {
        // An input at every seventh place, so the ranges hold inputs at different offsets and a
        // start depends on the inputs counted in the ranges before it.
        const ComponentKind kind = k % 7 == 0 ? com_level_input_2_pin : com_not_bit;
        board.components.push_back(Component{.kind = kind, .global_input_start = 77});
    }
    number_global_inputs(board, *table);
    uint16_t next = 0;
    size_t wrong = 0;
    for (const Component& component : board.components) {
        const bool is_input = component.kind == com_level_input_2_pin;
        wrong += component.global_input_start == (is_input ? next : 77) ? 0 : 1;
        // Wraps at 16 bits in the same way as the numbering under test, so the expectation holds
        // for long boards as well.
        if (is_input) next = uint16_t(next + 3);
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(NumberGlobalInputs, TheCatalogueGivesLevelInputsOneSlotEach) {
    Schematic board{};
    for (ComponentKind kind : {com_level_input_1_pin, com_level_input_word, com_not_bit, com_level_input_switched}) {
        board.components.push_back(Component{.kind = kind});
    }
    // Without a table the catalogue is used. The inputs start at 0, 1 and 2, as the not gate takes
    // no slot.
    number_global_inputs(board);
    EXPECT_EQ(board.components[1].global_input_start, 1);
    EXPECT_EQ(board.components[3].global_input_start, 2);
}

// Registers, counters and delay lines (each ordered twice, the late copy storing the next word), and a
// memory with a load and a store port.
ordering_test::Circuit stateful_circuit() {
    using namespace ordering_test;
    Circuit circuit{};
    // add() returns the component's index in the circuit, which link() and link_late() take as
    // their ends.
    const int64_t counter = add(circuit, com_counter, slot_point(0), bits(8));
    const int64_t word = add(circuit, com_register_word, slot_point(1), bits(8));
    const int64_t bit = add(circuit, com_register_bit, slot_point(2), bits(1));
    const int64_t delay = add(circuit, com_delay_line_word, slot_point(3), bits(8));
    const int64_t on = add(circuit, com_on, slot_point(4), bits(1));
    // Inputs of the registers and the delay line go through link_late, those of the memory ports
    // further down through link.
    link_late(circuit, on, 0, word, 0);
    link_late(circuit, counter, 0, word, 1);
    link_late(circuit, on, 0, bit, 0);
    link_late(circuit, on, 0, bit, 1);
    link_late(circuit, word, 0, delay, 0);
    const int64_t ram = add(circuit, com_ram, Point{300, 20}, bits(8));
    circuit.components[size_t(ram)].settings = {0, 0, 0};
    const int64_t store = add(circuit, com_store_port, Point{300, 10}, bits(8));
    const int64_t load = add(circuit, com_load_port, Point{300, 7}, bits(8));
    link(circuit, on, 0, store, 0);
    link(circuit, counter, 0, store, 1);
    // The stored word passes from the counter through the word register and the delay line, so the
    // memory depends on a chain of stateful parts.
    link(circuit, delay, 0, store, 2);
    link(circuit, on, 0, load, 0);
    link(circuit, counter, 0, load, 1);
    return circuit;
}

// Two adders of inferred width feeding each other: a loop, whose widths are never settled in order.
ordering_test::Circuit loop_circuit() {
    using namespace ordering_test;
    Circuit circuit{};
    const int64_t first = add(circuit, com_add, slot_point(0), AUTO_SIZE);
    const int64_t second = add(circuit, com_add, slot_point(1), AUTO_SIZE);
    const int64_t constant = add_constant(circuit, 2, 16, 3);
    link(circuit, first, 0, second, 0);
    // Closes the loop: each adder now waits for the other's output. The constant feeds the second
    // input of both.
    link(circuit, second, 0, first, 0);
    link(circuit, constant, 0, first, 1);
    link(circuit, constant, 0, second, 1);
    return circuit;
}

struct BuildTwiceCase {
    const char* name;
    ordering_test::Circuit (*circuit)();
    // The error that ordering this circuit must report; for the loop it is a real one, and the
    // second ordering has to repeat it too.
    CompileError outcome;
};

const BuildTwiceCase BUILD_TWICE_CASES[] = {
    {"registers, counters, delay lines and a memory", stateful_circuit, no_error},
    {"a loop of adders", loop_circuit, circular_dependency},
};

// Applying an answer writes the ordering's fields into the board, and the next build copies the board:
// an unchanged board must still be ordered exactly as before.
TEST(BuildTwice, AnUnchangedBoardIsOrderedAlikeAfterItsAnswerWasApplied) {
    for (const BuildTwiceCase& c : BUILD_TWICE_CASES) {
        SCOPED_TRACE(c.name);
        const ordering_test::Circuit circuit = c.circuit();
        const PreorderResult first = ordering_test::order(circuit);
        EXPECT_EQ(first.compile_error, c.outcome);
        Schematic board{};
        board.components = circuit.components;
        board.wires = circuit.wires;
        // A copy is applied, so that first stays untouched as the reference for the comparison
        // below.
        PreorderResult applied = first;
        apply_component_results(board, applied);
        apply_wire_results(board, applied);
        PreorderResult second{};
        preorder("campaign", board.components, board.wires, ordering_test::test_services(), "", "", 0, second);
        // Has to stop the test when it fails, because the loop below indexes both lists by the
        // same k.
        ASSERT_EQ(second.components.size(), first.components.size());
        for (size_t k = 0; k < first.components.size(); ++k) {
            SCOPED_TRACE(std::to_string(k) + " " + to_text(first.components[k].kind));
            // Also covered by the full comparison at the end, but checked here by component so
            // that a failure names the one whose memory moved.
            EXPECT_EQ(second.components[k].memory, first.components[k].memory);
        }
        // The wire list is the ordering's working copy of its input: fields the ordering does not write (the kind
        // of a wire in no net) keep what the board held, and the board now holds the first answer's results.
        PreorderResult second_results = second;
        second_results.wires = first.wires;
        EXPECT_TRUE(second_results == first);
    }
}

}  // namespace
}  // namespace korvella
