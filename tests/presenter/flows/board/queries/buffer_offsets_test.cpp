/*
 * Checks the scroll position of a memory's contents, kept per component id in the global
 * buffer_offsets. Setting, scrolling and reading all hold it to whole rows of 16 bytes and to at
 * most the size less the 256 bytes in view.
 */
#include "presenter/flows/board/queries/buffer_offsets.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "helper_fixture.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

class BufferOffsets : public test::HelperTest {
protected:
    int64_t add_memory(int64_t size) {
        Component ram{.kind = com_ram};
        ram.buffer.size = Bytes{size};
        return add(ram);
    }
    const Component& at(int64_t id) const { return model_ctx.schematic.components[size_t(id)]; }
};

TEST_F(BufferOffsets, SettingWrapsRoundsAndClamps) {
    const int64_t small = add_memory(256);
    const int64_t large = add_memory(1024);
    EXPECT_EQ(get_max_buffer_offset(at(small)), 0);
    EXPECT_EQ(get_max_buffer_offset(at(large)), 768);
    EXPECT_EQ(get_max_buffer_offset(Component{}), 0);
    // For the 1024-byte memory, 500 is rounded down to 31 * 16 = 496 and 1000 is cut to 1024 - 256
    // = 768. A negative offset does not stop at 0: -16 ends at 768. The small memory fits the view
    // completely and stays at 0.
    const std::pair<int64_t, int64_t> cases[] = {{500, 496}, {1000, 768}, {2000, 768}, {15, 0}, {-16, 768}};
    for (const auto& [wanted, stored] : cases) {
        SCOPED_TRACE(wanted);
        set_buffer_offset(model_ctx, large, wanted);
        EXPECT_EQ(get_buffer_offset(at(large), large), stored);
        set_buffer_offset(model_ctx, small, wanted);
        EXPECT_EQ(get_buffer_offset(at(small), small), 0);
    }
    EXPECT_THROW(set_buffer_offset(model_ctx, 9, 0), IndexError);
}

TEST_F(BufferOffsets, ScrollingMovesWholeRowsAndStopsAtBothEnds) {
    const int64_t large = add_memory(1024);
    const int64_t small = add_memory(256);
    // Only whole notches count: 2.9 moves two rows, 2 * 16 = 32.
    scroll_buffer_offset(model_ctx, large, 2.9f);
    EXPECT_EQ(buffer_offsets[large], 32);
    // Must be cut towards zero; rounding down would move a full row back.
    scroll_buffer_offset(model_ctx, large, -0.5f);
    EXPECT_EQ(buffer_offsets[large], 32) << "less than a notch";
    scroll_buffer_offset(model_ctx, large, -10.0f);
    EXPECT_EQ(buffer_offsets[large], 0);
    scroll_buffer_offset(model_ctx, large, 1000.0f);
    EXPECT_EQ(buffer_offsets[large], 768);
    // Neither this nor the largest float fits an integer, and such a conversion is undefined in
    // C++, so the limit has to be applied before converting.
    scroll_buffer_offset(model_ctx, large, std::numeric_limits<float>::infinity());
    EXPECT_EQ(buffer_offsets[large], 768);
    scroll_buffer_offset(model_ctx, large, std::numeric_limits<float>::max());
    EXPECT_EQ(buffer_offsets[large], 768);
    scroll_buffer_offset(model_ctx, small, 3.0f);
    EXPECT_EQ(buffer_offsets[small], 0);
}

TEST_F(BufferOffsets, AShrunkMemoryClampsItsStoredOffset) {
    const int64_t ram = add_memory(4096);
    set_buffer_offset(model_ctx, ram, 3000);
    EXPECT_EQ(buffer_offsets[ram], 2992);
    // Changes the size behind the stored offset, which stays at 2992 until the next read. That
    // read returns 768 and also writes it back.
    model_ctx.schematic.components[size_t(ram)].buffer.size = Bytes{1024};
    EXPECT_EQ(get_buffer_offset(at(ram), ram), 768);
    EXPECT_EQ(buffer_offsets[ram], 768);
    EXPECT_EQ(get_buffer_offset(at(ram), 42), 0) << "a component never scrolled";
}

}  // namespace
}  // namespace korvella
