/*
 * Checks the main thread's side of the build worker: how requests are numbered and sent, and how a
 * board is brought up to date before it goes out. The tests call the sending functions, then drain
 * the request channel through the fixture's sent() and compare the requests with the global
 * bookkeeping. The gate and input-width updates are first tested alone on small boards, then
 * together through preorder, which runs them before sending. Build ids and channels are
 * process-wide, so the exact ids expected here depend on the fixture resetting them for each test.
 */
#include "model/simulation/worker/build_requests.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/board/level_local.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

using test::BuildRequestsTest;

CompileThreadInput request_of(CompileThreadInputKind kind) {
    CompileThreadInput request{};
    request.kind = kind;
    return request;
}

// Settings may be left empty on purpose: one test needs a gate that carries none.
Component component_of(ComponentKind kind, const std::string& label = "", std::vector<uint64_t> settings = {}) {
    Component component{};
    component.kind = kind;
    component.user_label = label;
    component.settings = std::move(settings);
    return component;
}

// Compile requests and simulation commands draw from one id sequence, here 1, 2 and 3, which
// leaves 4 as the next id.
TEST_F(BuildRequestsTest, NumberedRequestsRunWithoutGapsAcrossBothKinds) {
    EXPECT_TRUE(compile_thread_synced());
    const Schematic board{};
    compile_thread_send(request_of(tm_compile_and_run), board);
    EXPECT_FALSE(compile_thread_synced());
    ModelContext model_ctx{};
    sim_do(model_ctx, SimCommand::run, 10);
    sim_do(model_ctx, SimCommand::mode_reset, 20);

    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].build_id, 1);
    EXPECT_EQ(requests[0].kind, tm_compile_and_run);
    EXPECT_EQ(requests[1].build_id, 2);
    EXPECT_EQ(requests[1].kind, tm_do);
    EXPECT_EQ(requests[1].target_cycle, 10);
    EXPECT_EQ(requests[2].build_id, 3);
    EXPECT_EQ(next_sim_version, 4);
    // The two marks move apart: the sim version follows the last numbered request, 3, while the
    // build result stays at 1, the id of the only compile. Nothing has answered, so the current
    // version is still 0.
    EXPECT_EQ(waiting_for_sim_version, 3);
    EXPECT_EQ(waiting_for_build_result, 1);
    EXPECT_EQ(sim_current_version, 0);
}

// An unnumbered request keeps the id its caller gave it, 41 or the default 0, and leaves the
// counter and the awaited version alone.
TEST_F(BuildRequestsTest, OtherKindsGoUnnumbered) {
    CompileThreadInput assembly = request_of(tm_asm);
    assembly.build_id = 41;
    compile_thread_send(assembly);
    compile_thread_send(request_of(tm_save_buffers));

    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], assembly);
    EXPECT_EQ(requests[1].build_id, 0);
    EXPECT_EQ(next_sim_version, 1);
    EXPECT_EQ(waiting_for_sim_version, 0);
}

// The kind decides the form: tm_do and tm_compile_and_run must be sent with a board, tm_isa
// without one. A refused call uses up no build id.
TEST_F(BuildRequestsTest, WrongSendFormIsAnInternalErrorAndSendsNothing) {
    EXPECT_THROW(compile_thread_send(request_of(tm_do)), InternalError);
    EXPECT_THROW(compile_thread_send(request_of(tm_compile_and_run)), InternalError);
    EXPECT_THROW(compile_thread_send(request_of(tm_isa), Schematic{}), InternalError);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(next_sim_version, 1);
}

// Taking the largest id would push the counter past int64_t. The throw must leave the bookkeeping
// as it was, or the main thread would wait for a request that was never sent.
TEST_F(BuildRequestsTest, LastBuildIdOverflowsWithoutSending) {
    next_sim_version = std::numeric_limits<int64_t>::max();
    EXPECT_THROW(compile_thread_send(request_of(tm_do), Schematic{}), OverflowError);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(waiting_for_sim_version, 0);
    EXPECT_EQ(next_sim_version, std::numeric_limits<int64_t>::max());
}

// The refresh carries the cycle read from the shared settings, 17, as its target, so it asks for
// no progress beyond the present cycle.
TEST_F(BuildRequestsTest, StopAndRefreshAsksForTheCurrentCycle) {
    set_simulation_setting(sim_cycle, 17);
    ModelContext model_ctx{};
    EXPECT_EQ(sim_get_cycle(), 17);
    sim_stop_and_refresh(model_ctx);
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tm_do);
    EXPECT_EQ(requests[0].command, SimCommand::refresh);
    EXPECT_EQ(requests[0].target_cycle, 17);
}

// The whole text must be digits: signs, spaces, trailing letters and the empty text give nullopt.
// The limit is exact, as 2^64 - 1 parses and 2^64 does not wrap to 0.
TEST(ParseUnsignedDecimal, DigitsOnlyAndNoOverflow) {
    EXPECT_EQ(parse_unsigned_decimal("0"), 0u);
    EXPECT_EQ(parse_unsigned_decimal("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    for (const char* text : {"", "-1", "+3", "12x", " 12", "18446744073709551616", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_unsigned_decimal(text), std::nullopt);
    }
}

// One row for the delay gate. The expected value is the lower of the stored value and the recorded
// delays, where a missing or unparsable stored value counts as the uint64_t maximum, and the
// recorded delays count only if scores are unlocked and the level is complete.
struct DelayCase {
    const char* name;
    const char* stored;  // nullptr: no value stored
    bool scores_unlocked;
    bool level_complete;
    std::vector<int64_t> delays;
    uint64_t expected;
};

const DelayCase DELAY_CASES[] = {
    {"not a number, no scores", "fast", true, true, {}, 18446744073709551615u},
    {"nothing stored", nullptr, true, true, {}, 18446744073709551615u},
    {"recorded best is lower", "12", true, true, {20, 9, 14}, 9},
    {"recorded best is higher", "12", true, true, {15}, 12},
    {"scores locked", "12", false, true, {9}, 12},
    {"level not complete", "12", true, false, {9}, 12},
    {"partly a number", "7ms", true, true, {}, 18446744073709551615u},
    {"too large", "18446744073709551616", true, true, {30}, 30},
    {"largest value stored", "18446744073709551615", true, true, {}, 18446744073709551615u},
};

// In the row with "12" stored and delays 20, 9 and 14, the gate ends with settings {1, 9} and "9"
// is stored. With scores locked, a stored 12 stands against a recorded 9.
TEST_F(BuildRequestsTest, DelayGateGetsTheBestDelayAndStoresIt) {
    for (const DelayCase& c : DELAY_CASES) {
        SCOPED_TRACE(c.name);
        // Each row writes its result back to this file, so without the removal the "nothing
        // stored" row would read the value left by the row before it.
        std::filesystem::remove(global_save_schematic_path + LEVEL_LOCAL_FILE);
        // Completing the level "score" is what unlocks scores; "adder" is the level the gate
        // refers to.
        level_progress = {{"score", {.completed = c.scores_unlocked}}, {"adder", {.completed = c.level_complete}}};
        for (int64_t delay : c.delays) level_progress["adder"].scores.push_back(Score{100, delay, 5});
        if (c.stored != nullptr) store_level_local("2", c.stored);

        Schematic board{};
        board.components = {Component{}, component_of(com_not_bit),
                            component_of(com_level_delay_gate, "adder", {0, 0})};
        update_level_gates(board);

        // The first setting is the completion flag and follows the level alone, so it is 1 even
        // while scores are locked.
        EXPECT_EQ(board.components[2].settings, (std::vector<uint64_t>{c.level_complete ? 1u : 0u, c.expected}));
        EXPECT_EQ(get_level_local("2"), std::to_string(c.expected));
    }
}

// Two gates start with a stale 1, which shows that the setting is overwritten both ways. A level
// without a progress entry counts as not complete.
TEST_F(BuildRequestsTest, LevelGatesShowWhetherTheirLevelIsComplete) {
    level_progress = {{"done", {.completed = true}}, {"started", {.completed = false}}};
    Schematic board{};
    board.components = {Component{}, component_of(com_level_gate, "done", {0}),
                        component_of(com_level_gate, "started", {1}), component_of(com_level_gate, "unknown", {1}),
                        component_of(com_level_gate, "done", {})};
    update_level_gates(board);
    EXPECT_EQ(board.components[1].settings, std::vector<uint64_t>{1});
    EXPECT_EQ(board.components[2].settings, std::vector<uint64_t>{0});
    EXPECT_EQ(board.components[3].settings, std::vector<uint64_t>{0});
    // A gate from a file without its setting gets one rather than a write past the end.
    EXPECT_EQ(board.components[4].settings, std::vector<uint64_t>{1});
}

// Architecture and preview levels impose their word size, with 0 falling back to 8 bits. Other
// kinds keep the board's own width; 3 is used because no architecture row expects it, so an
// unwanted change would show.
TEST_F(BuildRequestsTest, SwitchedInputsTakeTheArchitectureWidth) {
    struct WidthCase {
        LevelKind kind;
        int64_t arch_width;
        int64_t expected;
    };
    const WidthCase cases[] = {
        {LevelKind::architecture, 16, 16}, {LevelKind::architecture, 0, 8}, {LevelKind::preview_architecture, 32, 32},
        {LevelKind::sequential, 16, 3},    {LevelKind::misc, 0, 3},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Level level{};
        level.kind = c.kind;
        level.arch_input_word_size = bits(c.arch_width);
        Schematic board{};
        board.components = {Component{}, component_of(com_level_input_switched), component_of(com_not_word)};
        board.components[1].word_size = bits(3);
        // An ordinary component of the same starting width shows that only the switched input is
        // resized.
        board.components[2].word_size = bits(3);
        update_switched_input_widths(board, level);
        EXPECT_EQ(board.components[1].word_size, bits(c.expected));
        EXPECT_EQ(board.components[2].word_size, bits(3));
    }
}

// The stale state set here, a gate at 0, a short-circuited wire and a raised probe overlap, must
// be cleared or recomputed by preorder. The request has to carry the new gate setting and the
// 16-bit input.
TEST_F(BuildRequestsTest, PreorderSendsTheRefreshedBoard) {
    add_level("cpu", LevelKind::architecture);
    campaign.levels["cpu"].arch_input_word_size = bits(16);
    loaded_level = "cpu";
    loaded_architecture = "my_cpu";
    level_progress = {{"adder", {.completed = true}}};
    ModelContext model_ctx{};
    model_ctx.probe_overlap = true;
    model_ctx.schematic.components = {Component{}, component_of(com_level_gate, "adder", {0}),
                                      component_of(com_level_input_switched)};
    model_ctx.schematic.wires = {Wire{}, Wire{}};
    model_ctx.schematic.wires[1].runtime_kind = r_short_circuit;
    BoardLookups lookups{};

    ASSERT_TRUE(preorder(model_ctx, lookups, "de"));

    EXPECT_FALSE(model_ctx.probe_overlap);
    EXPECT_EQ(model_ctx.schematic.wires[1].runtime_kind, r_normal);
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const CompileThreadInput& request = requests[0];
    EXPECT_EQ(request.kind, tm_compile_and_run);
    EXPECT_EQ(request.build_id, 1);
    EXPECT_EQ(waiting_for_build_result, 1);
    EXPECT_EQ(request.level.level_id, "cpu");
    EXPECT_EQ(request.language, "de");
    EXPECT_EQ(request.save_data_path, global_save_level_path + "my_cpu");
    EXPECT_FALSE(request.is_custom_component);
    ASSERT_EQ(request.components.size(), 3u);
    EXPECT_EQ(request.components[1].settings, std::vector<uint64_t>{1});
    EXPECT_EQ(request.components[2].word_size, bits(16));
}

// The first request after a load goes out before the lookups file the wires, and asks the worker to warm its
// heap for the board; the lookups' readers find them whole (the wires filed aside meanwhile). The next request
// asks nothing.
TEST_F(BuildRequestsTest, TheFirstRequestAfterALoadWarmsTheWorkerAndLeavesTheLookupsWhole) {
    add_level("introduction", LevelKind::misc);
    ModelContext model_ctx{};
    model_ctx.schematic.components = {Component{}, component_of(com_not_bit)};
    model_ctx.schematic.wires = {Wire{.path = new_path({5, 5}, {new_segment(3, 0)})}};
    BoardLookups lookups{};

    ASSERT_TRUE(preorder(model_ctx, lookups, "en"));
    EXPECT_EQ(sent().size(), 1u);
    const std::optional<BoardWarmUp> warm_up = try_receive(heap_warm_up_channel());
    ASSERT_TRUE(warm_up.has_value());
    EXPECT_GT(warm_up->heap_bytes, 0u);
    EXPECT_EQ(warm_up->components, 2u);
    EXPECT_EQ(warm_up->wires, 1u);
    // The wire runs three steps from (5, 5) to (8, 5), so (7, 5) lies on it and (8, 5) is its end.
    EXPECT_EQ(find_wire_at(lookups, {7, 5}), 0);
    EXPECT_TRUE(is_wire_end(lookups, {8, 5}));

    // This wire goes straight into the schematic, so the lookups can learn of it only through the
    // next preorder.
    model_ctx.schematic.wires.push_back(Wire{.path = new_path({5, 6}, {new_segment(2, 0)})});
    ASSERT_TRUE(preorder(model_ctx, lookups, "en"));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(has_message(heap_warm_up_channel()));
    EXPECT_EQ(find_wire_at(lookups, {6, 6}), 1);
}

// Preview levels differ here from the width rule: they take the architecture's word size but save
// under the plain level path, even with an architecture loaded.
TEST_F(BuildRequestsTest, SavePathHasTheArchitectureNameOnlyInArchitectureLevels) {
    loaded_architecture = "my_cpu";
    Level level{};
    level.kind = LevelKind::preview_architecture;
    EXPECT_EQ(get_build_save_path(level), global_save_level_path);
    level.kind = LevelKind::architecture;
    EXPECT_EQ(get_build_save_path(level), global_save_level_path + "my_cpu");
}

// Unreadable scripts are reported by a false return, and no build id is spent: the thread still
// counts as synced, so nothing waits for an answer.
TEST_F(BuildRequestsTest, PreorderWithUnreadableScriptsSendsNothing) {
    campaign_name = scratch.path("campaign");
    add_level("broken", LevelKind::misc);
    loaded_level = "broken";
    // A folder where the test script should be cannot be read as a file.
    std::filesystem::create_directories(scratch.path("campaign/broken/test.si"));
    ModelContext model_ctx{};
    model_ctx.schematic.components = {Component{}};
    BoardLookups lookups{};

    EXPECT_FALSE(preorder(model_ctx, lookups, "en"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(compile_thread_synced());
}

// An unknown level throws instead of returning false, and it does so before anything is sent.
TEST_F(BuildRequestsTest, PreorderOfALevelMissingFromTheCampaignIsAKeyError) {
    loaded_level = "nowhere";
    ModelContext model_ctx{};
    BoardLookups lookups{};
    EXPECT_THROW(preorder(model_ctx, lookups, "en"), KeyError);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace korvella
