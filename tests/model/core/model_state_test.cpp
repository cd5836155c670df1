/*
 * Checks helpers on components and messages, together with the start values of the model's
 * globals. The globals outlive a single test, so a test that writes one empties it again at the
 * end; otherwise StartValues could fail when the tests run in another order.
 */
#include "model/core/model_state.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

Component ram_with(std::vector<uint64_t> settings) {
    Component ram;
    ram.kind = com_ram;
    ram.settings = std::move(settings);
    return ram;
}

// The first setting switches pipelining on and the second is the depth, capped at 32, so 40 gives
// 32. The depth is read only when the switch is on: an empty list gives 0, but {1} throws
// IndexError. 2^63 does not fit in a signed 64-bit number and throws before any cap applies.
TEST(RamPipelineDepth, ReadsTheSecondSettingWhenPipelined) {
    EXPECT_EQ(get_ram_pipeline_depth(ram_with({1, 40})), 32);
    EXPECT_EQ(get_ram_pipeline_depth(ram_with({1, 5})), 5);
    EXPECT_EQ(get_ram_pipeline_depth(ram_with({0, 5})), 0);
    EXPECT_EQ(get_ram_pipeline_depth(ram_with({})), 0);
    EXPECT_THROW(get_ram_pipeline_depth(ram_with({1})), IndexError);
    EXPECT_THROW(get_ram_pipeline_depth(ram_with({1, uint64_t{1} << 63})), RangeError);
}

TEST(ModelMessagesOps, StaticErrorComesFirst) {
    ModelMessages messages{{"", {1}}, {"", {2}}};
    // With both texts empty the short circuit message is returned, as its value 2 shows.
    EXPECT_EQ(get_message(messages), (ModelMessage{"", {2}}));
    messages.short_circuit.text = "Short circuit";
    EXPECT_EQ(get_message(messages).text, "Short circuit");
    messages.static_error.text = "Loop";
    EXPECT_EQ(get_message(messages), (ModelMessage{"Loop", {1}}));

    clear_messages(messages);
    EXPECT_EQ(messages, (ModelMessages{{"", {1}}, {"", {2}}}));  // the value lists stay
}

TEST(ModelGlobals, StartValues) {
    EXPECT_TRUE(compile_thread_synced());
    EXPECT_EQ(current_word_size, bits(8));
    EXPECT_EQ(campaign_name, "campaign");
    EXPECT_EQ(loaded_level, "introduction");
    EXPECT_EQ(new_wire_id, INVALID_WIRE_ID);
    EXPECT_EQ(to_text(tm_save_buffers), "tm_save_buffers");
    EXPECT_EQ(to_text(tr_preordered), "tr_preordered");
    EXPECT_EQ(to_text(static_cast<CompileThreadResultKind>(5)), "");
    EXPECT_TRUE(foundry_restore_inputs.empty());
    EXPECT_TRUE(foundry_restore_memory.empty());
}

TEST(ModelGlobals, FoundryRestoreTablesKeyByPermanentId) {
    foundry_restore_inputs[id(7)] = 5;
    // Memory is keyed by two ids mixed into one; 3 and 9 give 10.
    foundry_restore_memory[mix(id(3), id(9))] = {0x11, 0x22};
    EXPECT_EQ(foundry_restore_inputs.at(id(7)), 5u);
    EXPECT_EQ(foundry_restore_memory.at(mix(id(3), id(9))), (FoundryMemoryWords{0x11, 0x22}));
    foundry_restore_inputs.clear();
    foundry_restore_memory.clear();
}

// A new thread starts with an empty path and has to set its own. The join must come before
// seen_on_worker is read, because the worker writes it.
TEST(ModelGlobals, SavePathsBelongToEachThread) {
    global_save_base_path = "/tmp/main-thread";
    std::string seen_on_worker = "unset";
    std::thread worker([&seen_on_worker] { seen_on_worker = global_save_base_path; });
    worker.join();
    EXPECT_EQ(seen_on_worker, "");
    global_save_base_path.clear();
}

TEST(ModelGlobals, InitialDataComesFromTheMemoryDescription) {
    Component ram = ram_with({0, 0, 0});
    ram.buffer_info.init_data = ini_hex_editor;
    EXPECT_EQ(initial_data(ram), ini_hex_editor);
}

}  // namespace
}  // namespace korvella
