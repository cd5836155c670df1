/*
 * Toggles bits in the reset image of small punch-card memories and checks both the bytes and the
 * reset commands sent to the simulation. The shared areas are restarted around each test, so
 * command ids can serve as a count of the toggles that took effect.
 */
#include "presenter/flows/programs/punch_card.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

// An eight-byte punch-card memory with a live reset image.
class PunchCard : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
    }
    void TearDown() override {
        // The buffers are not freed with the components, so each one is released here.
        for (const Component& component : model_ctx.schematic.components) dealloc(component.buffer);
        restart_shared_areas();
    }

    void add_memory(bool little_endian) {
        Component memory{.kind = com_ram};
        memory.buffer = buf_alloc({.size = Bytes{8}, .is_little_endian = little_endian, .init_data = ini_punch_card});
        model_ctx.schematic.components.push_back(memory);
    }

    // The component must come from add_memory: the 8 is the size allocated there, and the image is
    // read without a check.
    std::vector<uint8_t> image(int64_t component_id) const {
        const auto* bytes =
            reinterpret_cast<const uint8_t*>(model_ctx.schematic.components[component_id].buffer.reset_data);
        return std::vector<uint8_t>(bytes, bytes + 8);
    }

    static int64_t commands_sent() { return get_command_setting(ctl_command_id); }  // ids count from 1

    ModelContext model_ctx{};
};

TEST_F(PunchCard, BitZeroIsTheTopBitAndABigEndianMemoryCountsFromTheEnd) {
    add_memory(true);
    add_memory(false);
    toggle_punch_card_bit(model_ctx, 0, 3, 0);
    EXPECT_EQ(image(0), (std::vector<uint8_t>{0, 0, 0, 0x80, 0, 0, 0, 0}));
    EXPECT_EQ(get_command_setting(ctl_command), static_cast<int64_t>(SimCommand::mode_reset));
    // Address 3 of a big-endian memory is byte 7 - 3 = 4, and bit 0 is 0x80. The next call hits
    // byte 7 - 0 = 7 with bit 7, which is 0x01.
    toggle_punch_card_bit(model_ctx, 1, 3, 0);
    toggle_punch_card_bit(model_ctx, 1, 0, 7);
    EXPECT_EQ(image(1), (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 0, 0, 0x01}));
    toggle_punch_card_bit(model_ctx, 0, 3, 0);
    EXPECT_EQ(image(0), std::vector<uint8_t>(8, 0)) << "twice restores the byte";
    EXPECT_EQ(commands_sent(), 4) << "one reset per toggle";
}

TEST_F(PunchCard, ABitOrAddressOutsideTheMemoryChangesNothingAndSendsNothing) {
    add_memory(true);
    model_ctx.schematic.components.push_back(Component{.kind = com_ram});  // no live memory yet
    toggle_punch_card_bit(model_ctx, 0, 3, 8);
    toggle_punch_card_bit(model_ctx, 0, 8, 0);
    // The largest address guards against a bounds check that adds to the address and wraps round
    // to a small number.
    toggle_punch_card_bit(model_ctx, 0, UINT64_MAX, 0);
    toggle_punch_card_bit(model_ctx, 1, 0, 0);
    EXPECT_EQ(image(0), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(commands_sent(), 0);
    // A component index past the end throws, while a bad bit or address is ignored.
    EXPECT_THROW(toggle_punch_card_bit(model_ctx, 2, 0, 0), IndexError);
}

}  // namespace
}  // namespace korvella
