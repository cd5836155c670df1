/*
 * Drives the address jumper as a player would: open it on a memory, click into the field, type,
 * then confirm with Enter or "Ok". The result is read from buffer_offsets, which maps a
 * component's id to the offset its view starts at. The popup's text and its evaluator sit in the
 * shared address_jumper::state, which the tests read and, in one case, change.
 */
#include "presenter/screens/board/popups/address_jumper.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/core/errors.hpp"
#include "popup_fixture.hpp"

namespace korvella {
namespace {

class AddressJumper : public test::PopupTest {
protected:
    int64_t add_memory(int64_t bytes) { return add(Component{.kind = com_ram, .buffer = {.size = Bytes{bytes}}}); }

    // Opened by the board's action, a while after an earlier opening closed.
    void open_jumper(int64_t component) {
        idle();
        open(popups().address_jumper, component);
        idle();
    }
    // The field lies across the middle of the jumper, below the title and above "Ok".
    void click_field() {
        std::optional<test::WindowRect> jumper = test::window_rect(address_jumper::POPUP_ID);
        // A fatal assertion in a helper returns from the helper alone, so the calling test still
        // runs on after a failure here.
        ASSERT_TRUE(jumper.has_value());
        click(jumper->pos + jumper->size * 0.5f);
    }
    // The player clicks into the field (it does not take the keyboard by itself), types and presses Enter.
    void jump(int64_t component, const std::string& typed) {
        open_jumper(component);
        click_field();
        type(typed);
        press(ImGuiKey::Enter);
        EXPECT_FALSE(popups().address_jumper.is_open);
    }
    std::string field_text() const { return text_of(address_jumper::state.buffer); }
};

struct OffsetCase {
    const char* typed;
    int64_t memory_bytes;
    int64_t offset;
};

// Offsets round down to a multiple of 16: 0x1F3 is 499 and gives 496. They also stop 256 bytes
// before the end, so 2000 in 1024 bytes gives 768, and -16 ends there too, not at 0. A memory of
// 128 bytes is shorter than that span, so 0x50 gives 0. Empty or unreadable text counts as 0.
const OffsetCase OFFSET_CASES[] = {
    {"16", 1024, 16},    {"0x10", 1024, 16},  {"0xF", 1024, 0},    {"0x1F3", 1024, 496}, {"2000", 1024, 768},
    {"-16", 1024, 768},  {"4 * 64", 1024, 256}, {"", 1024, 0},     {"zz", 1024, 0},      {"0x50", 128, 0},
};

TEST_F(AddressJumper, MovesTheViewToTheTypedOffsetWithinTheMemory) {
    for (const OffsetCase& c : OFFSET_CASES) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.memory_bytes));
        const int64_t memory = add_memory(c.memory_bytes);
        // No case expects 32, so even the cases that end at 0 prove that the jump wrote the
        // offset.
        buffer_offsets[memory] = 32;
        jump(memory, c.typed);
        EXPECT_EQ(buffer_offsets[memory], c.offset);
        EXPECT_EQ(saves, 0) << "a jump saves nothing";
        EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Stream) << "and redraws nothing";
    }
}

TEST_F(AddressJumper, OkJumpsAsEnterDoes) {
    const int64_t memory = add_memory(1024);
    open_jumper(memory);
    EXPECT_TRUE(frame()) << "the open jumper holds the keyboard";
    click_field();
    type("0x100");
    click_ok(address_jumper::POPUP_ID);
    EXPECT_FALSE(popups().address_jumper.is_open);
    EXPECT_EQ(buffer_offsets[memory], 256);
}

TEST_F(AddressJumper, StartsEmptyAtEveryOpeningWithoutTakingTheKeyboard) {
    const int64_t memory = add_memory(1024);
    open_jumper(memory);
    type("48");
    EXPECT_EQ(field_text(), "") << "typing goes nowhere until the player clicks into the field";
    click_field();
    type("48");
    EXPECT_EQ(field_text(), "48");
    // Closes the popup without Enter or "Ok", so the typed 48 must neither reach buffer_offsets
    // nor survive into the next opening.
    hide_all_modals(popups());
    open_jumper(memory);
    EXPECT_EQ(field_text(), "") << "an unconfirmed text is gone";
    EXPECT_FALSE(buffer_offsets.contains(memory));
}

TEST_F(AddressJumper, AnEvaluationThatFailsDoesNotJump) {
    const int64_t memory = add_memory(1024);
    buffer_offsets[memory] = 32;
    // Set before the jumper opens, so this also relies on an opening leaving the evaluator alone.
    address_jumper::state.evaluate_offset = [](std::string_view) -> uint64_t {
        throw OverflowError("0xFFFFFFFFFFFFFFFF * 2 overflows");
    };
    testing::internal::CaptureStdout();
    jump(memory, "0xFFFFFFFFFFFFFFFF * 2");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to evaluate the address: 0xFFFFFFFFFFFFFFFF * 2 overflows\n");
    // The old offset stays, although the jumper still closes: jump() itself checks that.
    EXPECT_EQ(buffer_offsets[memory], 32);
}

TEST_F(AddressJumper, AComponentThatIsNoMemoryClosesTheJumperWithoutAJump) {
    const int64_t word = add(Component{.kind = com_not_word, .word_size = Bits{8}});
    open(popups().address_jumper, word);
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().address_jumper.is_open);
    const int64_t memory = add_memory(1024);
    open_jumper(memory);
    // The memory was added last, so pop_back removes it and leaves the word gate. The open popup
    // now holds the id of a component that is gone.
    model_ctx.schematic.components.pop_back();  // the memory went away
    EXPECT_FALSE(frame());
    EXPECT_FALSE(popups().address_jumper.is_open);
    EXPECT_TRUE(buffer_offsets.empty());
}

}  // namespace
}  // namespace korvella
