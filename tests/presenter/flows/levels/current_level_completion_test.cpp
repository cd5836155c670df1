/*
 * Plays level completions through complete_current_level and its console form and reads back what
 * they leave: queued server requests, the progress record, achievements, the dialogue and the
 * memory warning. solve() prepares "adder" with fixed scores, complete() finishes it, and
 * outputs.take_requests() empties the queue so that the next completion can be read alone.
 * Achievement rules, request contents and the trimming of memory data are also tested by direct
 * calls. The record in level_progress outlives a completion, so loops that need a first completion
 * again clear it.
 */
#include "presenter/flows/levels/current_level_completion.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "level_flow_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {
namespace {

constexpr const char* TOKEN = "secret-token";

// The word size matters to the achievement rules: a com_xnor_word of width 1 counts as a bit gate,
// and adders count by their width. A part marked immutable belongs to the level and is not counted
// as the player's.
Component part(ComponentKind kind, int64_t word_size = 1, bool immutable = false) {
    Component component{};
    component.kind = kind;
    component.computed_word_size = Bits{word_size};
    component.is_immutable = immutable;
    return component;
}

// The byte count goes into buffer_info.size alone, so that is the size the memory limit test below
// measures.
Component memory(int64_t bytes) {
    Component component = part(com_ram, 8);
    component.buffer_info.size = Bytes{bytes};
    return component;
}

// The id is not looked up here, so a board can also hold an id without a prototype, which the
// damaged-file test needs.
Component custom(int64_t custom_id) {
    Component component = part(com_custom);
    component.custom_id = custom_id;
    return component;
}

std::vector<Component> many(const Component& component, size_t count) {
    return std::vector<Component>(count, component);
}

std::vector<Component> joined(std::vector<Component> a, const std::vector<Component>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the table: the level picks the rule, while board, delay and trial_finished are what
// the rule may look at. An expected nullopt means that the completion earns nothing.
struct AchievementCase {
    const char* name;
    BuiltinLevelId level;
    std::vector<Component> board;
    int64_t delay;
    bool trial_finished;
    std::optional<Achievement> expected;
};

// Several rules have one row that earns and one that just misses, such as delay 17 and 18. For
// bl_multiply the widths add up: seven 8-bit adders make 56 bits, and three 16-bit adders with
// eight full adders make 48 + 8 = 56, so both earn; eight 8-bit adders make 64 and do not.
const std::vector<AchievementCase> ACHIEVEMENT_CASES = {
    {"four NANDs", bl_xor_gate, many(part(com_nand_bit), 4), 0, false, ach_4_nand_xor},
    {"five NANDs", bl_xor_gate, many(part(com_nand_bit), 5), 0, false, std::nullopt},
    {"four NANDs and a NOT", bl_xor_gate, joined(many(part(com_nand_bit), 4), {part(com_not_bit)}), 0, false,
     std::nullopt},
    {"the level's own parts do not count", bl_xor_gate,
     joined(many(part(com_nand_bit), 4), {part(com_level_input_1_pin, 1, true)}), 0, false, ach_4_nand_xor},
    {"delay 17", bl_byte_adder, {}, 17, false, ach_fast_adder},
    {"delay 18", bl_byte_adder, {}, 18, false, std::nullopt},
    {"five parts", bl_full_adder, many(part(com_xor_bit), 5), 0, false, ach_5_comp_full_adder},
    {"six parts", bl_full_adder, many(part(com_xor_bit), 6), 0, false, std::nullopt},
    {"seven 8-bit adders", bl_multiply, many(part(com_add, 8), 7), 0, false, ach_3_adder_multiply},
    {"eight 8-bit adders", bl_multiply, many(part(com_add, 8), 8), 0, false, std::nullopt},
    {"adders and full adders", bl_multiply, joined(many(part(com_add, 16), 3), many(part(com_full_adder), 8)), 0, false,
     ach_3_adder_multiply},
    {"ten parts", bl_overture_conditions, many(part(com_xor_bit), 10), 0, false, ach_condition_10},
    {"eleven parts", bl_overture_conditions, many(part(com_xor_bit), 11), 0, false, std::nullopt},
    {"word gates only", bl_overture_alu_1, {part(com_and_word, 8), part(com_add, 8)}, 0, false, ach_symmetric_alu},
    {"a bit gate", bl_overture_alu_1, {part(com_and_word, 8), part(com_or_3_bit)}, 0, false, std::nullopt},
    {"a one-bit word gate", bl_overture_alu_1, {part(com_xnor_word, 1)}, 0, false, std::nullopt},
    {"divide", bl_byte_divide, many(part(com_add, 64), 30), 500, false, ach_divide},
    {"conditionals", bl_overture_5_conditionals, {}, 0, false, ach_korvella},
    {"tower", bl_tower, {}, 0, false, ach_tower_of_hanoi},
    {"racer finished", bl_binary_racer, {}, 0, true, ach_binary_racer},
    {"racer lost", bl_hex_racer, {}, 0, false, std::nullopt},
    {"hex racer finished", bl_hex_racer, {}, 0, true, ach_hex_racer},
    {"a level without a rule", bl_not_gate, {}, 0, true, std::nullopt},
};

class LevelCompletion : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // Requests carry this token in account_token, where the tests compare it.
        set_progress_string(setting_server_token, TOKEN);
        // A cycle of 0 or more would mark a circuit that has run; the tests set -1 for one that
        // never did, which stops an ordinary completion of a scored level.
        set_simulation_setting(sim_cycle, 3);
    }

    // The loaded level "adder" (combinational), solved with gate 12, delay 34.
    Level& solve(LevelKind kind = LevelKind::combinational) {
        Level& level = load_level_of("adder", kind);
        // The two pages differ in kind and text, so their reversed order in the dialogue can be
        // seen.
        level.post_mortem = {{dia_mentor_left, "first"}, {dia_info_left, "second"}};
        model_ctx.gate_score = 12;
        model_ctx.delay_score = 34;
        // The panel has to show the level itself: on a solution page a completion does nothing.
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        return level;
    }
    // Acts on whichever level is loaded, so solve() or load_level_of() has to come first.
    void complete() { complete_current_level(model_ctx, presenter_ctx, true, false); }

    // Nothing happened: no request, record, dialogue or achievement.
    void expect_untouched() {
        // Taking the requests empties the queue, so the check can be used again after a further
        // step of the same test.
        EXPECT_TRUE(outputs.take_requests().empty());
        EXPECT_FALSE(is_complete(loaded_level));
        EXPECT_FALSE(dialogue_open());
        EXPECT_EQ(achievements(), "");
    }

    // A custom component of these parts under the id.
    static void define_custom(int64_t custom_id, const std::vector<Component>& parts) {
        Prototype prototype{};
        prototype.schematic = board_of(parts);
        // A mark at flat index 1 of the design, which the request test finds again at row 0,
        // column 1 of the sent block.
        prototype.design[1] = 3;
        ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    }
};

TEST_F(LevelCompletion, EachLevelHasItsAchievementRule) {
    for (const AchievementCase& c : ACHIEVEMENT_CASES) {
        SCOPED_TRACE(c.name);
        load(to_text(c.level));
        // Board and delay are set after loading, so that the rule sees the values of the row and
        // not those of the loaded level.
        model_ctx.schematic = board_of(c.board);
        model_ctx.delay_score = c.delay;
        EXPECT_EQ(earned_achievement(model_ctx, c.trial_finished), c.expected);
    }
    // The same level with a finished trial earns ach_binary_racer in the table, so only the
    // accessibility setting can make the difference here.
    load(to_text(bl_binary_racer));
    set_progress_bool(setting_accessibility_mode, true);
    EXPECT_EQ(earned_achievement(model_ctx, true), std::nullopt) << "not in accessibility mode";
}

TEST_F(LevelCompletion, AnAchievementGoesToTheStoreOnEveryQualifyingCompletion) {
    load_level_of(to_text(bl_xor_gate), LevelKind::combinational);
    model_ctx.schematic = board_of(many(part(com_nand_bit), 4));
    complete();
    complete();
    // Two completions leave a single line, so handing over the same achievement again must not
    // list it twice.
    EXPECT_EQ(achievements(), "4_nand_xor\n");
    EXPECT_TRUE(is_complete(to_text(bl_xor_gate)));
}

TEST_F(LevelCompletion, HubPreviewsSolutionPagesAndUnrunCircuitsNeverComplete) {
    for (LevelKind kind : {LevelKind::preview_architecture, LevelKind::preview_foundry}) {
        SCOPED_TRACE(to_text(kind));
        // By its table row bl_tower earns its achievement with an empty board and no delay, so a
        // completion that slipped through would leave a trace in the achievements too.
        load_level_of(to_text(bl_tower), kind);
        complete();
        expect_untouched();
    }
    load_level_of(to_text(bl_tower), LevelKind::sequential);
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    complete();
    complete_current_level_from_console(model_ctx, presenter_ctx, true);
    expect_untouched();

    // The solution page is taken away first, so that the unrun circuit is the only thing left to
    // stop the completion.
    presenter_ctx.board.bottom_panel_level = {};
    set_simulation_setting(sim_cycle, -1);
    // Raised by hand, because a call that stops early must still lower it.
    presenter_ctx.ram_size_warning = true;
    complete();
    expect_untouched();
    EXPECT_FALSE(presenter_ctx.ram_size_warning) << "cleared at every call";

    // load_level_of returns the live level, so no_score takes effect on the loaded one. sim_cycle
    // is not set again and was last put to -1.
    load_level_of(to_text(bl_dependency), LevelKind::sequential).no_score = true;
    complete();
    EXPECT_TRUE(is_complete(to_text(bl_dependency))) << "completes without a run";
}

// The console completes a level whose circuit never ran, and sends nothing.
TEST_F(LevelCompletion, TheConsoleFormSkipsTheRunCheckAndTheRequest) {
    load_level_of(to_text(bl_tower), LevelKind::sequential);
    // The same value that stops complete() in the test before.
    set_simulation_setting(sim_cycle, -1);
    complete_current_level_from_console(model_ctx, presenter_ctx, true);
    EXPECT_TRUE(is_complete(to_text(bl_tower)));
    EXPECT_TRUE(outputs.requests.empty());
    EXPECT_EQ(achievements(), "tower_of_hanoi\n");
    EXPECT_TRUE(dialogue_open());
}

// Shown last first: the initialize page, the post-mortem pages in order, the unlocks and the finalize page.
TEST_F(LevelCompletion, TheDialogueEndsWithTheUnlocksAndFinalizePages) {
    solve();
    complete();
    ASSERT_TRUE(dialogue_open());
    EXPECT_TRUE(dialogue().completed);
    EXPECT_EQ(dialogue().entries, (std::vector<DialogueEntry>{{dia_finalize, ""},
                                                              {dia_unlocks, ""},
                                                              {dia_info_left, "second"},
                                                              {dia_mentor_left, "first"},
                                                              {dia_initialize, ""}}));
    // Two of the five pages were post-mortem pages, so 5 - 2 = 3 remain: initialize, unlocks and
    // finalize. This second completion also shows that a repeated one still opens the dialogue
    // with its unlocks page.
    campaign.levels.at("adder").post_mortem.clear();
    complete();
    EXPECT_EQ(dialogue().entries.size(), 3u);
}

TEST_F(LevelCompletion, ARepeatedCompletionSendsTheLevelNameOnly) {
    solve();
    complete();
    std::vector<ServerRequest> first = outputs.take_requests();
    // ASSERT ends the test on a wrong size, so first[0] is not read from an empty vector.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].validation_expected_gate, 12);
    // The scores are still 12 and 34 and the first completion has left its record, which makes
    // this one a repetition.
    complete();
    std::vector<ServerRequest> repeat = outputs.take_requests();
    ASSERT_EQ(repeat.size(), 1u);
    // Compared as a whole with an otherwise default request, so a circuit, frontier or expected
    // score left in the repeated one fails the test as well.
    ServerRequest name_only{};
    name_only.account_token = TOKEN;
    name_only.kind = req_validate_schematic;
    name_only.validation_info.level_name = "adder";
    EXPECT_EQ(repeat[0], name_only);
    EXPECT_TRUE(dialogue_open());
}

// A scored level whose circuit is read-only records nothing and tells the server its name only.
TEST_F(LevelCompletion, AReadOnlyScoredLevelRecordsNothing) {
    // LevelKind::misc provides the scored level with a read-only circuit; the solve() default
    // would be recorded and sent in full.
    solve(LevelKind::misc);
    complete();
    const std::vector<ServerRequest> requests = outputs.take_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].validation_info.schematic, Schematic{});
    EXPECT_FALSE(is_complete("adder"));
    EXPECT_TRUE(dialogue_open());
}

// The whole solution: the circuit without deleted wires and retired parts, each custom component once after
// those it holds, the memories without their zeros, the player's frontiers and the expected scores.
TEST_F(LevelCompletion, TheValidationRequestCarriesTheWholeSolution) {
    define_custom(9001, {memory(100)});                      // inner
    define_custom(9002, {custom(9001), part(com_not_bit)});  // middle
    define_custom(9003, {custom(9002), custom(9001)});       // outer
    solve(LevelKind::architecture);
    // An architecture is expected to send one more than this, 41 + 1 = 42; the test after this one
    // sets the same 41 for the other kinds and expects 1.
    model_ctx.max_test_cycle = 41;
    // The retired part takes up slot 2 of the board. Leaving it out moves the memory from slot 3
    // to slot 2 in the sent circuit, so the copy is renumbered and has no gap.
    Component retired = part(com_deleted_1);
    model_ctx.schematic = board_of({custom(9003), retired, memory(256), custom(9003)});
    Wire kept{};
    kept.path = Path{{1, 1}, {3, 1}, {{0, 2}}};
    kept.comment = "kept";
    // A default wire without a path plays the deleted one; of the two wires added, only "kept" may
    // be sent.
    Wire deleted{};
    add_wire(model_ctx.schematic, kept);
    add_wire(model_ctx.schematic, deleted);

    std::array<uint8_t, 6> zeros{};
    std::array<uint8_t, 6> trailing{7, 0, 9, 0, 0, 0};
    std::array<uint8_t, 6> leading{0, 0, 5, 0, 6, 0};
    // Uses data() + at because at may be 6, one past the last byte: such an address may be formed,
    // but the element may not be indexed. The refs hold bare addresses, so the three arrays have
    // to live until complete() has read them.
    const auto address = [](const std::array<uint8_t, 6>& bytes, size_t at) { return int64_t(bytes.data() + at); };
    // The third entry gives its higher address first, which marks a memory running downwards, with
    // its free end at the low addresses.
    model_ctx.live_buffer_refs = {{PermanentId{1}, {address(zeros, 0), address(zeros, 6)}},
                                  {PermanentId{2}, {address(trailing, 0), address(trailing, 6)}},
                                  {PermanentId{3}, {address(leading, 6), address(leading, 0)}}};
    level_progress["adder"].scores = {{5, 6, 1}};
    // A level other than the one completed, as its frontier has to be sent too. Only the first two
    // numbers of a score travel: {1, 2, 3} becomes {1, 2}.
    level_progress["zebra"].scores = {{1, 2, 3}, {4, 1, 3}};

    complete();
    const std::vector<ServerRequest> requests = outputs.take_requests();
    ASSERT_EQ(requests.size(), 1u);
    const ServerRequest& request = requests[0];
    EXPECT_EQ(request.account_token, TOKEN);
    EXPECT_EQ(request.kind, req_validate_schematic);
    const ValidationInfo& info = request.validation_info;
    EXPECT_EQ(info.level_name, "adder");

    ASSERT_EQ(info.schematic.components.size(), 4u) << "slot 0, the two custom components and the memory";
    EXPECT_EQ(info.schematic.components[1].custom_id, 9003);
    EXPECT_EQ(info.schematic.components[2].kind, com_ram);
    ASSERT_EQ(info.schematic.wires.size(), 1u);
    EXPECT_EQ(info.schematic.wires[0].comment, "kept");

    std::vector<int64_t> ids{};
    for (const CustomComponentSolution& solution : info.custom_components) ids.push_back(solution.custom_id);
    // The walk starts at 9003 and goes into 9002, which needs 9001: 9001 is listed first, then
    // 9002, then 9003. The second 9001 inside 9003 and the second 9003 on the board are already
    // listed and add nothing.
    EXPECT_EQ(ids, (std::vector<int64_t>{9001, 9002, 9003}));
    EXPECT_EQ(info.custom_components[0].schematic, get_custom_prototype(9001).schematic);
    EXPECT_EQ(info.custom_components[0].design[0][1], 3) << "the design block, cell (0, 1)";

    // The all-zero memory gets no entry, so two of three remain. {7, 0, 9, 0, 0, 0} loses its last
    // three zeros and keeps offset 0; the reversed {0, 0, 5, 0, 6, 0} loses its first two, hence
    // offset 2, while its inner and last zeros stay.
    ASSERT_EQ(info.live_buffer_data.size(), 2u);
    EXPECT_EQ(info.live_buffer_data.at(PermanentId{2}), (LiveBufferData{{7, 0, 9}, 0}));
    EXPECT_EQ(info.live_buffer_data.at(PermanentId{3}), (LiveBufferData{{5, 0, 6, 0}, 2}));

    // An architecture's frontier is its best score, which this completion replaced.
    EXPECT_EQ(request.validation_level_data,
              (std::vector<LevelCosts>{{"adder", {{12, 34}}}, {"zebra", {{1, 2}, {4, 1}}}}));
    EXPECT_EQ(request.validation_expected_gate, 12);
    EXPECT_EQ(request.validation_expected_delay, 34);
    EXPECT_EQ(request.validation_expected_cycle, 42) << "an architecture is scored by its cycles";
    EXPECT_FALSE(presenter_ctx.ram_size_warning);
}

TEST_F(LevelCompletion, CombinationalAndSequentialLevelsExpectOneCycle) {
    for (LevelKind kind : {LevelKind::combinational, LevelKind::sequential}) {
        SCOPED_TRACE(to_text(kind));
        // Both passes complete "adder", so the record of the first has to go before the second can
        // count as a first completion.
        level_progress.clear();
        solve(kind);
        model_ctx.max_test_cycle = 41;
        complete();
        const std::vector<ServerRequest> requests = outputs.take_requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].validation_expected_cycle, 1);
    }
}

// Memory the player's data fills counts on the board; inside a custom component it counts once, however
// many instances the board holds and whatever its data is.
TEST_F(LevelCompletion, AtMostTheMemoryLimitIsSent) {
    define_custom(9101, {memory(VALIDATION_MEMORY_LIMIT / 2)});
    // One half of the limit lies in the custom component and the other on the board. With 0 extra
    // bytes the sum is exactly the limit and is sent; 1 more byte is too much. Were the two
    // instances counted separately, even the first case would reach one and a half times the
    // limit.
    const std::pair<int64_t, bool> cases[] = {{0, true}, {1, false}};
    for (const auto& [extra, sent] : cases) {
        SCOPED_TRACE(extra);
        level_progress.clear();
        solve();
        model_ctx.schematic = board_of({custom(9101), memory(VALIDATION_MEMORY_LIMIT / 2 + extra), custom(9101)});
        complete();
        EXPECT_EQ(outputs.take_requests().size(), sent ? 1u : 0u);
        EXPECT_EQ(presenter_ctx.ram_size_warning, !sent);
        EXPECT_TRUE(is_complete("adder")) << "recorded either way";
        EXPECT_TRUE(dialogue_open());
    }
    // A memory whose data the level fixes is not the player's.
    Component fixed = memory(VALIDATION_MEMORY_LIMIT);
    fixed.is_immutable = true;
    fixed.settings = {0, 0, 0};
    // The fixed memory fills the limit alone, so with memory(1) the board would be one byte over
    // if it counted. The request is built directly from a bare context, so no completion is
    // involved.
    EXPECT_TRUE(validation_request(ModelContext{.schematic = board_of({fixed, memory(1)})}, true).has_value());
}

// A damaged file: a custom component that is gone, one that holds itself.
TEST_F(LevelCompletion, MissingAndSelfContainingCustomComponentsAreLeftOut) {
    // 9201 holds itself, and 9202 refers to 9203, which this test does not define.
    define_custom(9201, {custom(9201), part(com_not_bit)});
    define_custom(9202, {custom(9203), custom(9201)});
    solve();
    model_ctx.schematic = board_of({custom(9202), custom(987654321)});
    testing::internal::CaptureStdout();
    const std::optional<ServerRequest> request = validation_request(model_ctx, true);
    // Ends the capture before the first assertion, so that the message of a failing one still
    // reaches the console.
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(request.has_value());
    std::vector<int64_t> ids{};
    for (const CustomComponentSolution& solution : request->validation_info.custom_components) {
        ids.push_back(solution.custom_id);
    }
    // From 9202 the walk logs and skips 9203, then enters 9201, whose mention of itself is logged
    // and not followed. So 9201 is listed before 9202, and the unknown id on the board adds only a
    // log line.
    EXPECT_EQ(ids, (std::vector<int64_t>{9201, 9202}));
    EXPECT_NE(log.find("Failed to find custom component 987654321"), std::string::npos);
    EXPECT_NE(log.find("Failed to find custom component 9203"), std::string::npos);
    EXPECT_NE(log.find("Custom component 9201 contains itself"), std::string::npos);
}

TEST_F(LevelCompletion, NontrivialDataDropsTheZerosAtTheFreeEnd) {
    struct DataCase {
        std::vector<uint8_t> bytes;
        bool reversed;  // the addresses come last first
        ByteString expected;
        int64_t offset;
    };
    // Zeros go only at the end where the addresses stop: {0, 0, 1, 2} stays whole read forwards
    // but becomes {1, 2} at offset 2 when reversed. Data of zeros alone gives no bytes and offset
    // 0 in both directions.
    const DataCase cases[] = {
        {{1, 2, 0, 0}, false, {1, 2}, 0},
        {{0, 0, 1, 2}, false, {0, 0, 1, 2}, 0},
        {{0, 0, 1, 2}, true, {1, 2}, 2},
        {{1, 2, 0, 0}, true, {1, 2, 0, 0}, 0},
        {{0, 0, 0}, false, {}, 0},
        {{0, 0, 0}, true, {}, 0},
        {{}, false, {}, 0},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.reversed ? " reversed" : ""));
        const int64_t begin = int64_t(c.bytes.data());
        const int64_t end = begin + int64_t(c.bytes.size());
        // The direction is told by the order of the two addresses alone: (end, begin) means
        // reversed. The empty row has equal addresses, so its range is empty.
        const auto [bytes, offset] =
            c.reversed ? get_buffer_nontrivial_data(end, begin) : get_buffer_nontrivial_data(begin, end);
        EXPECT_EQ(bytes, c.expected);
        EXPECT_EQ(offset, c.offset);
    }
}

}  // namespace
}  // namespace korvella
