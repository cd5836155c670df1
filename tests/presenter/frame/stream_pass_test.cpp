/*
 * Tests the functions that turn simulation state into what a frame shows: memory view bytes,
 * cursor records, probe values, screen spans, disassembly and keyboard texts, hint fades and drone
 * speed. Most cases pass handmade values and compare the returned bytes, records or texts exactly.
 * Cases that read simulation state need the shared areas set up first; they write values at chosen
 * indexes with sim_state_write and give components whose pins or ports name the same indexes. The
 * screen cases instead run whole frames against a fake engine and count its logged calls, so there
 * the order of frames matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/frame/stream_buffers.hpp"
#include "presenter/frame/stream_hints.hpp"
#include "presenter/frame/stream_pass.hpp"
#include "presenter/frame/stream_screens.hpp"
#include "presenter/frame/stream_values.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

class SharedAreasTest : public testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test writes into areas that
    // failed to initialise.
    void SetUp() override { ASSERT_TRUE(init_shared_areas()); }
    // Runs after each test, so values written at fixed indexes are not carried into the next one.
    void TearDown() override { restart_shared_areas(); }
};

// A pin whose value lives at `index` of the state area; a bus has its Z flag in the byte before.
ValueStructure pin_at(int64_t index, int64_t width, bool bus = false) {
    ValueStructure pin;
    pin.kind = bus ? wck_bus : wck_normal;
    // The slot is always 8 bytes wide, whatever the pin's width. With `bus` set, a pin at 2000 has
    // its Z flag at 1999, so neighbouring pins need a gap between them.
    pin.index = Allocation{index, Bytes{8}, bus};
    pin.word_size = Bits{width};
    return pin;
}

// ---- Memory views --------------------------------------------------------------------------------------------

TEST(MemoryViewBytes, ASmallMemoryIsZeroFilledAtTheEndOrTheStart) {
    std::vector<uint8_t> memory(100);
    // Counting from 1 keeps every stored byte nonzero, so a 0 in the result can only be padding.
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> little = memory_view_bytes(memory, true, 0);
    ASSERT_EQ(little.size(), 256u);
    EXPECT_EQ(little[0], 1);
    EXPECT_EQ(little[99], 100);
    EXPECT_EQ(little[100], 0);
    EXPECT_EQ(little[255], 0);
    // Stored back to front: the memory fills the view's last 100 texels in stored order.
    std::vector<uint8_t> big = memory_view_bytes(memory, false, 0);
    EXPECT_EQ(big[155], 0);
    EXPECT_EQ(big[156], 1);
    EXPECT_EQ(big[255], 100);
    // No memory at all still gives a full view of 256 zero bytes.
    EXPECT_EQ(memory_view_bytes({}, true, 0), std::vector<uint8_t>(256, 0));
}

TEST(MemoryViewBytes, ALargeMemoryShowsTheBytesFromTheOffset) {
    std::vector<uint8_t> memory(1024);
    // Dividing by 4 keeps all 1024 indexes within one byte (1023 / 4 = 255), so nothing wraps and
    // offset 512 must show 512 / 4 = 128.
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i / 4);
    EXPECT_EQ(memory_view_bytes(memory, true, 512)[0], 128);
    // Big-endian: the view of offset 512 starts 768 bytes before the stored end.
    EXPECT_EQ(memory_view_bytes(memory, false, 512)[0], memory[1024 - 512 - 256]);
}

// A record is six bytes: the view number in four, lowest byte first (258 = 2 + 1 * 256), then the
// cursor's position in the view, then twice the port's colour plus 1 if it is visible.
TEST(ByteCursorRecord, PlacesVisibilityAndPortColours) {
    // View 258, address 300 of a 1024-byte memory, byte 1, offset 256: position 45.
    EXPECT_EQ(byte_cursor_record(258, 300, 1024, 1, 256, 0, true),
              (std::array<uint8_t, 6>{2, 1, 0, 0, 45, 1}));
    // The ninth port takes colour 1.
    EXPECT_EQ(byte_cursor_record(0, 0, 1024, 0, 0, 8, true)[5], 2 * 1 + 1);
    // Visible up to offset + 255; before the offset the position wraps and hides.
    EXPECT_EQ(byte_cursor_record(0, 255 + 16, 1024, 0, 16, 0, true)[5], 1);
    // 272 - 16 = 256 is one past the last visible position, 255.
    EXPECT_EQ(byte_cursor_record(0, 256 + 16, 1024, 0, 16, 0, true)[5], 0);
    EXPECT_EQ(byte_cursor_record(0, 15, 1024, 0, 16, 0, true)[5], 0);
    // The position is in range here; the false last argument alone hides the cursor.
    EXPECT_EQ(byte_cursor_record(0, 0, 1024, 0, 0, 0, false)[5], 0);
    // The address wraps at the memory's size; an empty memory divides by nothing.
    EXPECT_EQ(byte_cursor_record(0, 1024 + 7, 1024, 0, 0, 0, true)[4], 7);
    // With size 0 the address 99 drops out and only the byte number 2 is left as the position.
    EXPECT_EQ(byte_cursor_record(0, 99, 0, 2, 0, 0, true)[4], 2);
}

TEST_F(SharedAreasTest, MemoryViewsOfABoardTakeRamsInOrderWithTheirHighlights) {
    std::vector<uint8_t> bytes(300, 7);
    Component ram;
    ram.kind = com_ram;
    ram.buffer.size = Bytes{300};
    ram.buffer.is_little_endian = true;
    // The buffer holds a raw address, so `bytes` must outlive every call that reads this RAM.
    ram.buffer.data = reinterpret_cast<int64_t>(bytes.data());
    PortData port;
    // Both pointers are state area indexes: the enable byte is read from 1000 and the address from
    // 1008, which the writes below fill.
    port.enable_pointer = 1000;
    port.data_pointer = 1008;
    port.address_size = Bits{16};
    port.port_size = Bits{16};
    ram.connected_port_data = {port};
    sim_state_write(1000, 1, 1);
    sim_state_write(1008, 5, 8);
    Component other;
    other.kind = com_add;
    // The arguments 1 and 2 are also the board indexes of the two RAMs. Each view adds three
    // address values, and the two triples end in 1 and 2 respectively.
    MemoryViewLists lists = collect_memory_views({other, ram, ram}, 1, 2);
    // Two views of 256 bytes; the com_add component ahead of the RAMs gets no view, so view
    // numbers differ from board indexes.
    EXPECT_EQ(lists.values.size(), 512u);
    EXPECT_EQ(lists.address_values, (std::vector<uint32_t>{0, 0, 1, 0, 0, 2}));
    ASSERT_EQ(lists.cursors.size(), 4 * BYTE_CURSOR_RECORD_SIZE);  // two bytes per port, two views
    // Byte 4 of a six-byte record is the position. The 16-bit port at address 5 covers bytes 5 and
    // 6, found at 4 and 6 + 4 = 10. The last record starts at 3 * 6 = 18 with its view number.
    EXPECT_EQ(lists.cursors[4], 5);
    EXPECT_EQ(lists.cursors[10], 6);
    EXPECT_EQ(lists.cursors[18], 1);  // the second view's number
    EXPECT_EQ(collect_memory_views({other}, -1, -1), MemoryViewLists{});
}

// ---- Buttons and probes --------------------------------------------------------------------------------------

TEST(ButtonInstanceIndex, CountsTheShownKindsBeforeInDrawOrder) {
    Component component;
    component.draw_index_button = 40;
    component.draw_mode_button = (1u << 0) | (1u << 1) | (1u << 7);
    EXPECT_EQ(button_instance_index(component, 0), 40u);
    EXPECT_EQ(button_instance_index(component, 1), 41u);
    EXPECT_EQ(button_instance_index(component, 7), 42u);
    component.draw_mode_button = (1u << 9) | (1u << 11) | (1u << 7);
    EXPECT_EQ(button_instance_index(component, 11), 41u);  // after 9, before 7
    EXPECT_EQ(button_instance_index(component, 7), 42u);
}

TEST_F(SharedAreasTest, ProbeValuesByKind) {
    Component output;
    output.kind = com_level_output_switched;
    output.draw_index_word_watchee = 3;
    // The first input carries the data and the second switches the output on.
    output.inputs = {pin_at(2000, 8, true), pin_at(2016, 1)};
    sim_state_write(1999, 1, 1);  // driven
    sim_state_write(2000, 42, 8);
    sim_state_write(2016, 0, 8);
    // A switched-off output reports wo_off although its data input is driven and holds 42.
    EXPECT_EQ(watchee_writes(output), (std::vector<WatcheeWrite>{{ww_word_override, 3, wo_off}}));
    sim_state_write(2016, 1, 8);
    EXPECT_EQ(watchee_writes(output), (std::vector<WatcheeWrite>{{ww_word, 3, 42}}));
    // The switch input still holds 1, so only the cleared Z flag at 1999 causes the high-impedance
    // override; the stored 42 is ignored.
    sim_state_write(1999, 0, 1);  // nothing drives the data input
    EXPECT_EQ(watchee_writes(output), (std::vector<WatcheeWrite>{{ww_word_override, 3, wo_high_impedance}}));

    Component counter;
    counter.kind = com_level_output_counter;
    // The three pins form a binary number, lowest bit first: 1, 0, 1 gives 1 + 4 = 5. The middle
    // pin is not written, so the result relies on it reading 0.
    counter.inputs = {pin_at(2100, 1), pin_at(2108, 1), pin_at(2116, 1)};
    sim_state_write(2100, 1, 8);
    sim_state_write(2116, 1, 8);
    EXPECT_EQ(watchee_writes(counter), (std::vector<WatcheeWrite>{{ww_word, 0, 5}}));

    Component config;
    config.kind = com_register_word_config;
    config.memory = pin_at(2200, 64);
    config.computed_word_size = Bits{24};
    sim_state_write(2200, 0x1234, 8);
    // This kind makes two writes, the value and then its size, which comes from computed_word_size
    // and not from the 64-bit pin.
    EXPECT_EQ(watchee_writes(config), (std::vector<WatcheeWrite>{{ww_word, 0, 0x1234}, {ww_word_size, 0, 24}}));

    Component custom;
    custom.kind = com_custom;
    custom.draw_index_bit_watchee = 10;
    custom.draw_index_word_watchee = 20;
    uint64_t word = 0xABCD;
    // A value of 3 that must come out as 1 shows that a bit link does not pass on the whole word.
    uint64_t bit = 3;
    custom.linked_indexes = {{.pointer = reinterpret_cast<int64_t>(&bit), .custom_is_bit = true},
                             {.pointer = reinterpret_cast<int64_t>(&word)},
                             {.pointer = 0}};
    // Bits and words count up from separate start indexes, so the words land on 20 and 21. The
    // null pointer still takes its place and writes 0; skipping it would shift later words.
    EXPECT_EQ(watchee_writes(custom),
              (std::vector<WatcheeWrite>{{ww_bit, 10, 1}, {ww_word, 20, 0xABCD}, {ww_word, 21, 0}}));
    Component gate;
    gate.kind = com_add;
    EXPECT_TRUE(watchee_writes(gate).empty());
}

// ---- Screens, disassemblies, keyboards -----------------------------------------------------------------------

TEST(ScreenPixelSpan, LengthsAndWhereBigEndianSpansEnd) {
    std::vector<uint8_t> memory(1 << 20);
    Buffer ram{Bytes{1 << 20}, true, reinterpret_cast<int64_t>(memory.data())};
    EXPECT_EQ(get_resolution_1d(0, 99), 3840);
    EXPECT_EQ(screen_pixel_span(ram, 2, 15, 0), (ScreenSpan{false, ram.data, 3072, 0}));
    // A start of 16 does not shorten the span, since 16 + 15360 bytes lie well inside the 1 MiB
    // RAM.
    EXPECT_EQ(screen_pixel_span(ram, 1, 0, 16).length, 4 * 3840);
    ram.is_little_endian = false;
    // Big-endian spans are aligned at their ends: the last byte of the RAM lands on the last byte
    // of the pixel buffer, so the 3072 bytes start at 1048576 - 3072 = 1045504 in the RAM.
    ScreenSpan big = screen_pixel_span(ram, 2, 15, 0);
    EXPECT_EQ(big.length, 3072);
    EXPECT_EQ(big.offset + big.length, SCREEN_PIXEL_8_BYTES);
    EXPECT_EQ(big.source + big.length, ram.data + ram.size.amount);
    ScreenSpan wide = screen_pixel_span(ram, 3, 0, 0);
    EXPECT_EQ(wide.offset + wide.length, SCREEN_PIXEL_32_BYTES);
    // Past the RAM's end only the bytes up to it are copied, whatever the start.
    Buffer small{Bytes{100}, true, reinterpret_cast<int64_t>(memory.data())};
    EXPECT_EQ(screen_pixel_span(small, 0, 0, 40).length, 60);
    // Adding a length to this start would wrap around 64 bits and look in range, so this case
    // holds the clamp to a result of 0.
    EXPECT_EQ(screen_pixel_span(small, 0, 0, UINT64_MAX).length, 0);
    small.is_little_endian = false;
    EXPECT_EQ(screen_pixel_span(small, 0, 0, 40).length, 60);
    // The start counts back from the stored end: the span ends at 100 - 40 = 60 and, being 60
    // bytes long, begins at the RAM's first byte.
    EXPECT_EQ(screen_pixel_span(small, 0, 0, 40).source, small.data);
}

TEST(ScreenLink, OnlyALiveRamOtherThanSlotZeroAndNoGhost) {
    Component ram;
    ram.kind = com_ram;
    Component gate;
    gate.kind = com_and_bit;
    const std::vector<Component> board = {Component{}, ram, gate};
    auto screen_to = [](int64_t id, int64_t pointer) {
        Component screen;
        screen.kind = com_screen;
        LinkedIndex link;
        link.component_id = id;
        link.pointer = pointer;
        screen.linked_indexes = {link};
        return screen;
    };
    // The result is the RAM's index on the board; -1 stands for no link.
    EXPECT_EQ(linked_screen_ram(screen_to(1, 64), board), 1);
    struct Case {
        const char* name;
        Component screen;
    } unlinked[] = {
        {"no link", Component{}},        {"null pointer", screen_to(1, 0)},    {"slot 0", screen_to(0, 64)},
        {"not a RAM", screen_to(2, 64)}, {"past the board", screen_to(3, 64)}, {"negative", screen_to(-1, 64)}};
    for (const Case& c : unlinked) EXPECT_EQ(linked_screen_ram(c.screen, board), -1) << c.name;
    Component ghost = screen_to(1, 64);
    ghost.is_overlap_ghost = true;
    EXPECT_EQ(linked_screen_ram(ghost, board), -1);
    // Unlinked: no pixels, and the "not linked" bit; the little-endian bit only with a link.
    const std::array<uint64_t, SCREEN_WORD_COUNT> words = {3, 0, 0xABCDEF0F, 0x123456, 2};
    // The mode is word 0 and the resolution the low bits of word 2 (0xABCDEF0F gives 0x0F), while
    // word 2 itself is passed on whole.
    const ScreenSetting unlinked_setting = screen_setting(words, false, true);
    EXPECT_EQ((std::array<uint64_t, 5>{unlinked_setting.mode, unlinked_setting.resolution, unlinked_setting.word_4,
                                       unlinked_setting.word_3, unlinked_setting.word_2}),
              (std::array<uint64_t, 5>{3, 0x0F, 2, 0x123456, 0xABCDEF0F}));
    EXPECT_FALSE(unlinked_setting.linked);
    EXPECT_FALSE(unlinked_setting.little_endian);
    const ScreenSetting linked_setting = screen_setting(words, true, true);
    EXPECT_TRUE(linked_setting.linked);
    EXPECT_TRUE(linked_setting.little_endian);
    EXPECT_FALSE(screen_setting(words, true, false).little_endian);
}

// The screens' pixel buffers with the fake engine: how many renewals and zeroings a frame makes.
struct ScreenStreamTest : UpdateMeshTest {
    // A constructor cannot use ASSERT macros, so a failed setup is recorded but the test body
    // still runs.
    ScreenStreamTest() { EXPECT_TRUE(init_shared_areas()); }
    ~ScreenStreamTest() override { restart_shared_areas(); }

    size_t frame(const std::vector<Component>& components, const std::vector<int64_t>& listed) {
        // Dropping the log first makes the count cover this frame alone.
        fake_platform().calls.clear();
        redraw_screens(components, listed, get_mesh_screen(board_factory()),
                       get_mesh_screen(meshes.component_mesh_factories[MeshFactoryGhost]),
                       get_mesh_comment(board_factory()));
        return static_cast<size_t>(std::count_if(
            fake_platform().calls.begin(), fake_platform().calls.end(), [](const std::string& call) {
                return call.starts_with("multi_mesh_2d_orphan_buffer") || call.starts_with("multi_mesh_2d_clear_buffer");
            }));
    }
};

TEST_F(ScreenStreamTest, BuffersAreZeroedOnlyAfterAFrameThatWroteIntoThem) {
    // The screen sits at index 1, which is the index the listed screens name below.
    const std::vector<Component> components{Component{}, placed(com_screen)};
    EXPECT_EQ(frame(components, {}), 0u) << "a board without screens";
    EXPECT_EQ(frame(components, {1}), 0u) << "the buffers are still zero";
    // The previous frame wrote a screen, so this one has to clean up even though it lists none.
    // Once that is done the next empty frame costs nothing.
    EXPECT_EQ(frame(components, {}), 5u) << "the board plane's three stream buffers renewed, its two pixel buffers zeroed";
    EXPECT_EQ(frame(components, {}), 0u);
    EXPECT_EQ(frame(components, {1}), 0u);
    EXPECT_EQ(frame(components, {1}), 5u) << "a screen shown every frame starts each frame from zero";
}

TEST(Disassembly, BytesMostSignificantFirstAndTheText) {
    EXPECT_EQ(instruction_bytes(0x11223344, 32), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
    // Seven bits do not fill a byte, so there are none to show.
    EXPECT_TRUE(instruction_bytes(0xFF, 7).empty());
    // A width of 128 is cut to the 8 bytes a 64-bit value holds.
    EXPECT_EQ(instruction_bytes(0x0102030405060708, 128).size(), 8u);
    IsaSpec no_instructions;
    EXPECT_EQ(disassembly_text({}, 0, no_instructions), "-");
    EXPECT_EQ(disassembly_text({5}, 0, no_instructions), "U8 5");
    // Without a matching instruction only the first byte is shown, and the dots stand for the
    // rest.
    EXPECT_EQ(disassembly_text({5, 6}, 0, no_instructions), "U8 5 ...");
}

TEST(Keyboards, StatusAndEventLabels) {
    EXPECT_EQ(keyboard_status_text(false, false), "Not recording");
    EXPECT_EQ(keyboard_status_text(true, false), "Recording");
    EXPECT_EQ(keyboard_status_text(true, true), "Record when running");
    std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT> keys{};
    // A zeroed entry counts as a queued key, so unused ones must be marked empty.
    for (QueuedKey& key : keys) key.empty = 1;
    keys[0] = {65, 1, 0};
    std::vector<KeyboardLabel> one = keyboard_event_labels(keys);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], (KeyboardLabel{"1", {3.5f, -0.05f}}));
    EXPECT_EQ(one[1].offset, (Vector2{3.5f, 0.95f}));
    for (QueuedKey& key : keys) key = {66, 0, 0};
    std::vector<KeyboardLabel> full = keyboard_event_labels(keys);
    // Five keys with two labels each, plus the closing dots. Each key sits 1.6 left of the one
    // before, so the fifth is at 3.5 - 6.4 = -2.9.
    ASSERT_EQ(full.size(), 11u);
    EXPECT_EQ(full[9].offset.x, 3.5f - 1.6f * 4);
    EXPECT_EQ(full.back(), (KeyboardLabel{"...", {-4.5f, 0.45f}}));
}

// ---- Hint fade and drone speed -------------------------------------------------------------------------------

HintObject wire_hint(int64_t id, const std::string& text) {
    HintObject hint;
    hint.unique_id = id;
    hint.text = text;
    return hint;
}

TEST(HintStep, ShowsAfterOneSecondAndKeepsTheFadeForANewText) {
    HoverHint hover;
    EXPECT_FALSE(next_hint_step(hover, 100.0, 50.0).redraw);
    hover.hovered = wire_hint(1, "3");
    hover.changed_time = 100.0;
    HintStep early = next_hint_step(hover, 100.5, 50.0);
    EXPECT_TRUE(early.redraw);
    // Within the first second the step asks for a redraw with no hint and sets the fade start to
    // 0.
    EXPECT_FALSE(early.next);
    EXPECT_EQ(early.fade_start, 0.0);
    EXPECT_FALSE(next_hint_step(hover, 101.0, 50.0).next);  // not before more than a second
    HintStep shown = next_hint_step(hover, 101.1, 50.0);
    ASSERT_TRUE(shown.next);
    ASSERT_TRUE(shown.fade_start);
    EXPECT_NEAR(*shown.fade_start, 51.1, 1e-9);
    // The step does not store its result; the caller has to, or the hint would count as new on
    // each call.
    hover.shown = shown.next;
    EXPECT_FALSE(next_hint_step(hover, 102.0, 50.0).redraw);
    hover.hovered = wire_hint(1, "4");
    HintStep new_text = next_hint_step(hover, 102.0, 50.0);
    EXPECT_TRUE(new_text.redraw);
    EXPECT_EQ(new_text.next->text, "4");
    // An empty fade start means the running fade is left alone. The id is unchanged, so only the
    // text is replaced.
    EXPECT_FALSE(new_text.fade_start);
}

TEST(DroneSpeed, ForcedStoppedTimedAndFullSpeed) {
    EXPECT_EQ(drone_speed(true, false, false, 0), 1.0f);
    EXPECT_EQ(drone_speed(false, false, false, 5000), 0.5f);
    EXPECT_EQ(drone_speed(false, true, true, 5000), 0.5f);
    EXPECT_NEAR(drone_speed(false, true, false, 1000), 0.25 + 5 * std::log2(1.5), 1e-6);
    // A plain number beside the formula: 0.25 + 5 * 0.585 is about 3.17.
    EXPECT_NEAR(drone_speed(false, true, false, 1000), 3.17, 0.01);
    // Values up to 999 run at full speed and 1000 drops to about 3.17, so the boundary lies
    // exactly between them. Very large values are held at 20 as well.
    for (int64_t full : {-1, 0, 998, 999}) EXPECT_EQ(drone_speed(false, true, false, full), 20.0f);
    EXPECT_EQ(drone_speed(false, true, false, int64_t{1} << 40), 20.0f);
}

}  // namespace
}  // namespace korvella
