// Probe links through frame scripts: arming, the snapping line, the click that decides, cancelling, the loop
// guard of memory probes, custom targets and the register run between two memories.
#include "presenter/input/board_io/action/link_watcher.hpp"

#include <gtest/gtest.h>

#include "model/core/model_state.hpp"
#include "presenter/input/widget_fixture.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella::input_test {
namespace {

// A place with no component under it in the tests that use it, so the line there has nothing to
// snap to.
constexpr Vector2 NOWHERE{15, 17};
// Size of both memories in the register tests; it also limits how many registers a run can link.
constexpr int64_t RAM_BYTES = 64;

// A memory probe as the watcher and an 8-bit register as its target, far enough apart that a click
// on one does not touch the other.
class ProbeLinks : public WidgetBoardTest {
protected:
    void SetUp() override {
        WidgetBoardTest::SetUp();
        probe = add_component({.kind = com_probe_memory_word, .position = {2, 2}});
        reg = add_component({.kind = com_register_word, .position = {10, 10}, .word_size = Bits{8}});
        prepare_lookups();
    }

    Vector2 circle() { return widget_centre(probe, InteractableKind::Watcher_Circle); }
    const LinkPath& link_path() const { return presenter_ctx.board.watcher_link.link_path; }
    // Returned by reference, so a test can fill slots directly. Take it anew after adding
    // components, as the list may have moved.
    std::vector<LinkedComponent>& links(int64_t id) { return component(id).linked_components; }
    // The press on the probe's circle and its release: the link is armed.
    void arm() { click_at(circle()); }

    int64_t probe = 0;
    int64_t reg = 0;
};

TEST_F(ProbeLinks, PressAndReleaseOnlyArmTheNextClickDecides) {
    // A copy, because links() would show any change made by the release.
    const std::vector<LinkedComponent> unlinked = links(probe);
    press_at(circle());
    ASSERT_EQ(action(), uak_link_watcher_watchee);
    // The line starts from the centre of the circle, which later frames compare with
    // link_path().start.
    EXPECT_EQ(presenter_ctx.board.user_action.link_watcher_watchee.origin, circle());
    release_at(circle());
    // started is set by the first release. It tells the release that belongs to the starting press
    // from the one that decides, so a simple click on the circle cannot link at once.
    EXPECT_TRUE(presenter_ctx.board.user_action.link_watcher_watchee.started);
    EXPECT_EQ(links(probe), unlinked) << "the release of the starting press links nothing";

    run({hover({10, 10}), hover({10, 10})});
    EXPECT_EQ(link_path(), (LinkPath{circle(), vec2(Point{10, 10}), true})) << "snapped to the register";
    // The mouse is off the grid point by 0.4 and 0.3 but still over the register, so the end stays
    // exactly at (10, 10).
    run({hover({10.4f, 10.3f}), hover({10.4f, 10.3f})});
    EXPECT_EQ(link_path().end, vec2(Point{10, 10})) << "the component's place, not the mouse";
    run({hover(NOWHERE), hover(NOWHERE)});
    EXPECT_FALSE(link_path().is_valid);
    EXPECT_NEAR(link_path().end.x, NOWHERE.x, 0.05f) << "the mouse, to a pixel";
    EXPECT_NEAR(link_path().end.y, NOWHERE.y, 0.05f);

    press_at({10, 10});
    EXPECT_EQ(action(), uak_link_watcher_watchee) << "the press does not decide";
    // The decision falls on the release, and its effect shows in the second frame without the
    // button.
    run({hover({10, 10})});
    const FrameResult released = frame(hover({10, 10}));
    EXPECT_EQ(action(), uak_none);
    EXPECT_EQ(released.update.kind, UpdateStateKind::Preorder);
    ASSERT_EQ(links(probe).size(), 1u);
    EXPECT_EQ(links(probe)[0].permanent_id, component(reg).permanent_id);
    EXPECT_FALSE(link_path().is_valid);
    // Once the link is over, the path is collapsed to a single point as well as marked invalid.
    EXPECT_EQ(link_path().start, link_path().end);
}

TEST_F(ProbeLinks, ARightReleaseCancelsInBothPhases) {
    links(probe) = {LinkedComponent{.permanent_id = component(reg).permanent_id}};
    const std::vector<LinkedComponent> before = links(probe);
    // The unarmed pass cancels while the starting press is still held; the armed one cancels
    // during a new press. Both must leave the existing link as it was.
    for (bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "before the release");
        press_at(circle());
        if (armed) release_at(circle());
        // The left button stays down until the right one is let go.
        const ScriptFrame both{.mouse = NOWHERE, .left = true, .right = true};
        run({both, both, press(NOWHERE)});
        const FrameResult cancelled = frame(press(NOWHERE));
        // The whole action is compared with a default one, so no origin or started flag may be
        // left over. The left button is still down here and must not count as a new press.
        EXPECT_EQ(presenter_ctx.board.user_action, UserAction{}) << "no new action from the held button";
        EXPECT_EQ(action(), uak_none);
        EXPECT_EQ(get_dynamic(cancelled.update).to_refocus, RefocusKind::RefocusNothing);
        EXPECT_EQ(links(probe), before);
        EXPECT_FALSE(link_path().is_valid);
        // Lets the left button go, so the next pass begins with a fresh press.
        release_at(NOWHERE);
    }
}

TEST_F(ProbeLinks, AClickOnNothingClearsTheSlotAndStillOrders) {
    links(probe) = {LinkedComponent{.permanent_id = component(reg).permanent_id, .name = "pc"}};
    arm();
    press_at(NOWHERE);
    run({hover(NOWHERE)});
    EXPECT_EQ(frame(hover(NOWHERE)).update.kind, UpdateStateKind::Preorder);
    // The slot is emptied, not removed: the list keeps one entry, now with default values, so the
    // numbers of later slots would not shift.
    EXPECT_EQ(links(probe), std::vector<LinkedComponent>{LinkedComponent{}}) << "the name goes too";
    EXPECT_EQ(action(), uak_none);
}

// An undo still runs while a link is armed and can take the watcher away.
TEST_F(ProbeLinks, AWatcherGoneWhileArmedEndsTheLink) {
    arm();
    // Cuts the list just before the probe, so its index now lies past the end. The action has to
    // notice this before it reads the watcher.
    model_ctx.schematic.components.resize(size_t(probe));
    frame(hover({10, 10}));
    EXPECT_EQ(action(), uak_none);
    EXPECT_FALSE(link_path().is_valid);
    // The request is dropped too; left in place, it could start the link for the missing watcher
    // again.
    EXPECT_FALSE(presenter_ctx.board.watcher_link.pending_link);
}

// Probe 2 watches the probe, probe 3 watches probe 2: linking the probe to either would close a loop.
TEST_F(ProbeLinks, AMemoryProbeNeverWatchesTheProbesThatWatchIt) {
    const int64_t second = add_component({.kind = com_probe_memory_word, .position = {10, 2}});
    const int64_t third = add_component({.kind = com_probe_memory_bit, .position = {16, 2}});
    const int64_t outsider = add_component({.kind = com_probe_memory_word, .position = {10, 16}});
    links(second) = {LinkedComponent{.permanent_id = component(probe).permanent_id}};
    // The link sits in the second slot behind an empty one, so the search has to go through all
    // slots of a probe.
    links(third) = {LinkedComponent{}, LinkedComponent{.permanent_id = component(second).permanent_id}};
    prepare_lookups();
    // The exclusions follow the chain: the probe itself, then the second, which watches it, then
    // the third, which watches it just through the second.
    EXPECT_EQ(memory_probe_loop_exclusions(model_ctx, probe),
              (std::vector<WatcheeId>{{probe, -1}, {second, -1}, {third, -1}}));
    EXPECT_TRUE(memory_probe_loop_exclusions(model_ctx, reg).empty()) << "no memory probe";

    arm();
    for (int64_t watcher : {second, third}) {
        const Vector2 at = vec2(component(watcher).position);
        run({hover(at), hover(at)});
        EXPECT_FALSE(link_path().is_valid) << "no snap to " << watcher;
    }
    const Vector2 at = vec2(component(outsider).position);
    run({hover(at), hover(at)});
    EXPECT_TRUE(link_path().is_valid) << "a probe outside the chain";

    const Vector2 third_at = vec2(component(third).position);
    press_at(third_at);
    // An excluded probe is treated like empty board: the click ends the action and leaves one
    // empty slot.
    release_at(third_at);
    EXPECT_EQ(links(probe), std::vector<LinkedComponent>{LinkedComponent{}}) << "clicked: the slot is cleared";
}

// A custom component turned once, with two watchable parts 2 cells left and right of it before turning.
TEST_F(ProbeLinks, ACustomTargetSnapsToItsNearestPartTurnedWithIt) {
    // One turn takes the offset (-2, 0) to (0, -2) and (2, 0) to (0, 2). Around (10, 4) the parts
    // therefore lie at (10, 2) and (10, 6).
    Component custom{.kind = com_custom, .position = {10, 4}, .rotation = 1, .permanent_id = PermanentId{0x40}};
    custom.linked_indexes = {LinkedIndex{.position = {-2, 0}, .custom_permanent_id = PermanentId{0x3}},
                             LinkedIndex{.position = {2, 0}, .custom_permanent_id = PermanentId{0x5}}};
    model_ctx.schematic.components.push_back(custom);
    const auto id = int64_t(model_ctx.schematic.components.size() - 1);
    arm();
    // The component was put into the list directly, so its cells are entered by hand: the column x
    // = 10 from y = 1 to 7, which includes both parts and the places between them.
    for (int16_t y = 1; y <= 7; ++y) set_value(board_lookups.component_at_cell, {10, y}, id);
    run({hover({10, 6}), hover({10, 6})});
    EXPECT_EQ(link_path(), (LinkPath{circle(), vec2(Point{10, 6}), true})) << "the second part, below";
    // At (10, 4) both parts are 2 cells away, and a tie goes to the one listed first.
    run({hover({10, 4}), hover({10, 4})});
    EXPECT_EQ(link_path().end, vec2(Point{10, 2})) << "halfway: the first part wins";
    // (10, 5) is 1 cell from the second part and 3 from the first, so the second is linked.
    press_at({10, 5});
    release_at({10, 5});
    ASSERT_EQ(links(probe).size(), 1u);
    // The link names the part by its own id mixed with that of the custom component around it, so
    // two copies of the same custom component give different targets.
    EXPECT_EQ(links(probe)[0].inner_id, mix(PermanentId{0x5}, PermanentId{0x40}));
}

// Adds two memories of equal size. Linking one to the other does not link at once but opens a
// modal that asks for a run of registers.
class RegisterRuns : public ProbeLinks {
protected:
    void SetUp() override {
        ProbeLinks::SetUp();
        const BufferInitializeInfo memory{.size = Bytes{RAM_BYTES}};
        program_ram = add_component({.kind = com_ram, .buffer_info = memory, .position = {30, 4}});
        data_ram = add_component({.kind = com_ram, .buffer_info = memory, .position = {30, 30}});
        prepare_lookups();
    }

    // The program editor asks for a link of the program memory's slot 2, and the data memory is clicked.
    void link_memories() {
        // Slot 2 and not 0, so the tests can also see that a run starts at the slot asked for.
        presenter_ctx.board.watcher_link.pending_link = WatcheeId{program_ram, 2};
        const Vector2 at = vec2(component(data_ram).position);
        // Two clicks are needed, as with a probe's circle: the release of the first arms the link,
        // the second decides on the target.
        click_at(at);
        press_at(at);
        release_at(at);
    }
    Popup<AssemblerWatcheeLinkerData>& modal() { return presenter_ctx.board.popups.assembler_watchee_linker; }
    // Does what the closing of the modal leaves behind. The waiting action reads both values in
    // the next frame, so a test runs one more frame after this.
    void close_modal(bool confirmed) {
        modal().is_open = false;
        modal().data.confirmed = confirmed;
    }

    int64_t program_ram = 0;
    int64_t data_ram = 0;
};

TEST_F(RegisterRuns, MemoryToMemoryOpensTheModalAndLinksAConfirmedRun) {
    link_memories();
    ASSERT_EQ(action(), uak_link_watcher_assembler_watchee);
    EXPECT_TRUE(modal().is_open);
    EXPECT_EQ(text_of(modal().data.name_prefix), "reg_");
    // The count is kept as text, as typed, so it is turned into a number only when the run is
    // linked.
    EXPECT_EQ(text_of(modal().data.count), "16");
    EXPECT_EQ(modal().data.size_index, 0);
    EXPECT_EQ(modal().data.word_size, Bits{8});
    EXPECT_FALSE(modal().data.confirmed);
    EXPECT_TRUE(links(program_ram).empty()) << "nothing linked while the modal is open";
    // While the modal is open the action just waits, however many frames pass.
    repeat(hover(NOWHERE), 3);
    EXPECT_EQ(action(), uak_link_watcher_assembler_watchee);

    close_modal(true);
    EXPECT_EQ(frame(hover(NOWHERE)).update.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(action(), uak_none);
    EXPECT_FALSE(presenter_ctx.board.watcher_link.pending_link);
    // The list grows to 2 + 16 = 18 entries; slots 0 and 1 in front of the run are there to make
    // slot 2 reachable.
    ASSERT_EQ(links(program_ram).size(), 18u) << "slots 2 to 17";
    for (int64_t i = 0; i < 16; ++i) {
        const LinkedComponent& link = links(program_ram)[size_t(2 + i)];
        EXPECT_EQ(link.name, "reg_" + std::to_string(i));
        // Registers are 8 bits wide, so each offset is one byte after the last: reg_0 at 0, reg_15
        // at 15.
        EXPECT_EQ(link.offset, i);
        EXPECT_EQ(link.permanent_id, component(data_ram).permanent_id);
        EXPECT_EQ(link.word_size, Bits{8});
    }
}

TEST_F(RegisterRuns, AModalClosedWithoutOkLinksNothing) {
    link_memories();
    close_modal(false);
    frame(hover(NOWHERE));
    EXPECT_EQ(action(), uak_none);
    EXPECT_TRUE(links(program_ram).empty());
    // Closing without a confirmation must drop the request as well, or the link would be asked for
    // again.
    EXPECT_FALSE(presenter_ctx.board.watcher_link.pending_link);
}

TEST_F(RegisterRuns, AMemoryGoneWhileTheModalIsOpenIsNotLinked) {
    link_memories();
    // The data memory was added last, so this removes it alone and the program memory keeps its
    // index. The confirmation that follows finds its target gone.
    model_ctx.schematic.components.resize(size_t(data_ram));
    close_modal(true);
    frame(hover(NOWHERE));
    EXPECT_EQ(action(), uak_none);
    EXPECT_TRUE(links(program_ram).empty());
}

TEST_F(RegisterRuns, AHugeCountStaysWithinTheMemory) {
    link_memories();
    // The number is too large for 32 bits. The run is held to 64 bytes at one byte per register,
    // so 64 links follow the two slots in front, 66 entries in all.
    set_text(modal().data.count, "99999999999");
    close_modal(true);
    frame(hover(NOWHERE));
    EXPECT_EQ(links(program_ram).size(), size_t(2 + RAM_BYTES)) << "one link per byte of the memory";
}

}  // namespace
}  // namespace korvella::input_test
