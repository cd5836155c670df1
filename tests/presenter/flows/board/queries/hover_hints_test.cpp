/*
 * Exercises the hint for whatever is under the mouse: a component, or a wire's value or delay.
 * Frames are played by hand: start_frame moves the current hint to previous and clears it, then a
 * hint call fills hovered and restarts changed_time only if the object differs from the previous
 * one. Wire values are written directly into the simulation state at the offsets that wire_of
 * uses.
 */
#include "presenter/flows/board/queries/hover_hints.hpp"

#include <gtest/gtest.h>

#include "helper_fixture.hpp"

namespace korvella {
namespace {

class HoverHints : public test::HelperTest {
protected:
    // A wire whose value sits at state offset 80, its high-impedance flag in the byte before.
    static Wire wire_of(int64_t word_size, WireCompKind kind = wck_normal) {
        return Wire{.comp_kind = kind,
                    .path = board_test::path_through({{0, 0}, {3, 0}}),
                    .word_size = Bits{word_size},
                    .value_index = Allocation{80, Bytes{8}, kind == wck_bus},
                    .delay = 6};
    }
    const std::optional<HintObject>& hint() const { return presenter_ctx.board.hover.hovered; }
    void start_frame() {
        presenter_ctx.board.hover.previous = presenter_ctx.board.hover.hovered;
        presenter_ctx.board.hover.hovered.reset();
    }
};

TEST_F(HoverHints, AComponentHintRestartsTheTimerOnlyWhenTheObjectChanges) {
    hint_at_component(presenter_ctx, 4);
    EXPECT_EQ(hint(), (HintObject{.is_component = true, .component_id = 4}));
    EXPECT_EQ(presenter_ctx.board.hover.changed_time, test::FIXED_NOW);

    presenter_ctx.now = [] { return test::FIXED_NOW + 5; };
    start_frame();
    hint_at_component(presenter_ctx, 4);
    EXPECT_EQ(presenter_ctx.board.hover.changed_time, test::FIXED_NOW) << "the same component";
    start_frame();
    hint_at_component(presenter_ctx, 5);
    EXPECT_EQ(presenter_ctx.board.hover.changed_time, test::FIXED_NOW + 5);
}

TEST_F(HoverHints, AWireShowsItsValueInTheChosenFormat) {
    // Only the low 8 bits belong to this wire: 0xFFFF is cut to 0xFF, which is -1 when signed.
    put_state(80, 0xFFFF);
    display_numbers_as = nf_signed;
    try_hint_at_wire(presenter_ctx, 31, wire_of(8), {1.5f, 2.0f});
    EXPECT_EQ(hint(), (HintObject{.unique_id = 31, .position = {1.5f, 2.0f}, .text = "-1"}));
    EXPECT_EQ(presenter_ctx.board.hover.changed_time, test::FIXED_NOW);

    presenter_ctx.now = [] { return test::FIXED_NOW + 5; };
    start_frame();
    // The text changes from -1 to 127 but the id stays 31, and the id is what keeps the timer
    // running.
    put_state(80, 0x7F);
    try_hint_at_wire(presenter_ctx, 31, wire_of(8), {1.5f, 2.0f});
    EXPECT_EQ(get_hint_text(*hint()), "127");
    EXPECT_EQ(presenter_ctx.board.hover.changed_time, test::FIXED_NOW) << "a new text is the same wire";
}

TEST_F(HoverHints, WiresWithoutAReadableValueGiveNoHint) {
    Wire shorted = wire_of(8);
    shorted.runtime_kind = r_short_circuit;
    Wire looped = wire_of(8);
    looped.circular_dependency = true;
    Wire deleted = wire_of(8);
    deleted.path = Path{};
    const Wire floating = wire_of(8, wck_bus);  // its flag byte reads 0: nothing drives it
    // Each wire has its own reason for giving no hint: a short circuit, a dependency loop, an
    // empty path, an undriven bus, and a width of one bit.
    for (const Wire& wire : {shorted, looped, deleted, floating, wire_of(1)}) {
        try_hint_at_wire(presenter_ctx, 1, wire, {});
        EXPECT_EQ(hint(), std::nullopt);
    }
    EXPECT_TRUE(is_error(shorted));
    EXPECT_TRUE(is_error(looped));
    EXPECT_TRUE(is_z(floating));
    // The 8-byte word covers offsets 72 to 79, and bit 56 is the lowest bit of its last byte in
    // little-endian order. The value at 80 stays 0, so the bus now reads 0.
    put_state(72, uint64_t(1) << 56);  // the driven flag at offset 79
    EXPECT_FALSE(is_z(floating));
    try_hint_at_wire(presenter_ctx, 1, floating, {});
    EXPECT_EQ(get_hint_text(*hint()), "0");
}

TEST_F(HoverHints, WhileDelaysAreShownEveryLiveWireShowsItsDelay) {
    presenter_ctx.board.show_delay = true;
    // One bit wide and shorted, this wire would have no value hint on either count, yet its delay
    // of 6 is shown. Only the empty path below still suppresses the hint.
    Wire shorted = wire_of(1);
    shorted.runtime_kind = r_short_circuit;
    try_hint_at_wire(presenter_ctx, 2, shorted, {});
    EXPECT_EQ(get_hint_text(*hint()), "6");
    start_frame();
    Wire deleted = wire_of(8);
    deleted.path = Path{};
    try_hint_at_wire(presenter_ctx, 2, deleted, {});
    EXPECT_EQ(hint(), std::nullopt);
}

}  // namespace
}  // namespace korvella
