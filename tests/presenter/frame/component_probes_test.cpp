// Constant values with their plates, probe faces, screens and the marks of a memory's ports.
#include "presenter/frame/component_probes.hpp"

#include <gtest/gtest.h>

#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/update_test_support.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {
namespace {

// Redraws single components into their plane's meshes and compares the bytes left in the vertex
// buffers with records packed by hand: value widths and their plates, probe faces, screens and
// port marks. A test builds a component with placed(), passes it through redraw(), then reads a
// slot with one of the *_at helpers, which pick the buffer and the layout. Instances pile up
// within a test, so a loop that reads slot 0 again clears the mesh first. dev_mode, the number
// display and the custom prototypes are globals, put back by the destructors or by the test
// itself.
struct ComponentProbesTest : UpdateMeshTest {
    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};

    ~ComponentProbesTest() override { dev_mode = false; }

    void redraw(const Component& component) {
        // Index 0 points into the one-entry list made from the argument itself; a test whose
        // component depends on others, as a memory does on its ports, has to pass its own list.
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, 0, component,
                         std::span(&component, 1));
    }

    // Placement, then the value code.
    std::vector<uint8_t> value_at(uint32_t slot) {
        return instance_bytes(meshes.static_value_mesh.vbo_static, STATIC_VALUE_LAYOUT, slot);
    }
    // Placement, colour, value code.
    std::vector<uint8_t> plate_at(uint32_t slot) {
        return instance_bytes(meshes.static_value_bg_mesh.vbo_static, STATIC_VALUE_BG_LAYOUT, slot);
    }
    // Placement, value size.
    std::vector<uint8_t> word_probe_at(uint32_t slot) {
        return instance_bytes(meshes.word_watchee_mesh.vbo_static, WORD_WATCHEE_LAYOUT, slot);
    }
    // The override code lies in the stream buffer, not the static one, at byte 8 of the slot's
    // record; at() throws on a shorter record instead of reading past it.
    uint8_t word_override_at(uint32_t slot) {
        return stream_bytes(meshes.word_watchee_mesh.vbo_stream, WORD_WATCHEE_LAYOUT, slot).at(8);
    }
    std::vector<uint8_t> bit_probe_at(uint32_t slot) {
        return instance_bytes(meshes.bit_watchee_mesh.vbo_static, BIT_WATCHEE_LAYOUT, slot);
    }
};

// The rotation here is the transform's own count, four to a quarter turn: a component with
// rotation 1 is expected with 4, one with rotation 2 with 8.
std::vector<uint8_t> no_scale(Vector2 translation, int8_t rotation) {
    return raw_bytes(toPackedTransform2DNoScale(initTransform2D(rotation, translation)));
}

std::vector<uint8_t> same_scale(Vector2 translation, int8_t rotation, float scale) {
    return raw_bytes(toPackedTransform2DSameScale(initTransform2D(rotation, translation, vec2(scale))));
}

TEST_F(ComponentProbesTest, AWordComponentShowsItsWidthAtItsLabelBoxCentreTurnedWithIt) {
    Component add = placed(com_add);
    add.word_size = Bits{16};
    add.computed_word_size = Bits{16};
    redraw(add);
    // The offset is counted in twentieths of a board unit, hence the division; the centre is added
    // before the turn below, so that it turns with the component too.
    const Vector2 offset = vec2(get_static_value_offset(com_add)) / 20.0 + STATIC_VALUE_CENTRE;
    const std::vector<uint8_t> placement = no_scale(Vector2{4.0f, -2.0f} + rotate(offset, 1), 4);
    // rotate() takes quarter turns (1), the packed transform 4 for the same turn. The value code
    // is twice the width: 16 bits give 32.
    EXPECT_EQ(value_at(0), joined(placement, uint16_t{32}));
    EXPECT_EQ(plate_at(0), joined(placement, toPackedColor(EDITABLE_VALUE_PLATE), uint16_t{32}));
    EXPECT_EQ(get_instance_count(meshes.static_value_mesh), 1u);
}

TEST_F(ComponentProbesTest, OneBitGatesLevelPinsScreensAndGatesShowNoValue) {
    for (ComponentKind kind : {com_and_bit, com_level_input_1_pin, com_screen, com_level_gate}) {
        SCOPED_TRACE(to_text(kind));
        Component component = placed(kind);
        component.settings = {0};
        redraw(component);
    }
    // The meshes are not cleared between the kinds, so one count after the loop covers the four of
    // them.
    EXPECT_EQ(get_instance_count(meshes.static_value_mesh), 0u);
    EXPECT_EQ(get_instance_count(meshes.static_value_bg_mesh), 0u);
}

TEST_F(ComponentProbesTest, APlateIsBlueForAValueThePlayerCannotChange) {
    struct Case {
        const char* name;
        ComponentKind kind;
        Bits word_size;
        bool immutable;
        bool developer;
        Color plate;
    };
    // The 8-bit adder is fixed when immutable but editable again in developer mode. AUTO_SIZE
    // fixes an adder that is otherwise editable, and com_register_word_config is fixed despite its
    // 8 bits and missing immutable flag.
    for (const Case& c : {Case{"inferred kind", com_register_word_config, Bits{8}, false, false, FIXED_VALUE_PLATE},
                          Case{"automatic size", com_add, AUTO_SIZE, false, false, FIXED_VALUE_PLATE},
                          Case{"immutable", com_add, Bits{8}, true, false, FIXED_VALUE_PLATE},
                          Case{"immutable in developer mode", com_add, Bits{8}, true, true, EDITABLE_VALUE_PLATE},
                          Case{"editable", com_add, Bits{8}, false, false, EDITABLE_VALUE_PLATE}}) {
        SCOPED_TRACE(c.name);
        Component component = placed(c.kind);
        component.word_size = c.word_size;
        component.is_immutable = c.immutable;
        // Set for every case, since the developer case would otherwise carry over to the last one.
        dev_mode = c.developer;
        EXPECT_EQ(static_value_plate(component), c.plate);
    }
    // The loop compares the plates by name and would still pass if a colour changed; the packed
    // bytes are pinned here.
    EXPECT_EQ(toPackedColor(FIXED_VALUE_PLATE), (PackedColor{26, 82, 130, 255}));
    EXPECT_EQ(toPackedColor(EDITABLE_VALUE_PLATE), (PackedColor{0, 0, 0, 86}));
}

struct CustomProbesTest : ComponentProbesTest {
    Component custom{};

    // Registers prototype 78 with three constants at x 0, 2 and 4, which are 8, 9 and 10 bits wide
    // and have the ids 100 to 102. custom_prototypes_set returns an empty text on success; it is
    // checked with EXPECT, as ASSERT cannot stand in a constructor.
    CustomProbesTest() {
        Prototype prototype;
        prototype.size_kind = sk_word;
        for (int k = 0; k < 3; ++k) {
            Component part = placed(com_static_value, {static_cast<int16_t>(2 * k), 0}, 0);
            part.permanent_id = id(100 + k);
            part.computed_word_size = Bits{8 + k};
            prototype.schematic.components.push_back(part);
        }
        // The gate goes between the first and the second constant. It shows no value, so slots
        // counted by part index instead of by constant would be off by one from there.
        prototype.schematic.components.insert(prototype.schematic.components.begin() + 1, placed(com_and_bit));
        EXPECT_EQ(custom_prototypes_set(78, prototype), "");
        custom = placed(com_custom, {10, 10}, 0);
        custom.custom_id = 78;
        custom.draw_index_static_value = 2;
        // Keyed by the part's permanent id, not by its place: the middle constant's own 9 bits
        // give way to 64.
        custom.custom_explicit_word_sizes[id(101)] = Bits{64};
    }
    ~CustomProbesTest() override { custom_prototypes_del(78); }
};

TEST_F(CustomProbesTest, InnerConstantValuesTakeConsecutiveSlotsInPartOrderWithOverrides) {
    // Two values of other components come first.
    increment_instance_count(meshes.static_value_mesh, 2);
    // Both meshes are advanced by 2 to agree with draw_index_static_value = 2, so the custom
    // component's values start right behind the occupied slots.
    increment_instance_count(meshes.static_value_bg_mesh, 2);
    redraw(custom);
    EXPECT_EQ(get_instance_count(meshes.static_value_mesh), 5u);
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The codes are 2 * 8 = 16, 2 * 64 = 128 for the overridden part and 2 * 10 = 20.
        const uint16_t code = static_cast<uint16_t>(2 * (k == 1 ? 64 : 8 + k));
        const Vector2 cell = vec2(get_custom_position(Point{static_cast<int16_t>(2 * k), 0}));
        EXPECT_EQ(value_at(2 + k), joined(no_scale(Vector2{10.0f, 10.0f} + cell, 0), code));
    }
}

TEST_F(CustomProbesTest, LinkedIndexesGiveBitAndWordProbesAtTheirOwnSlots) {
    LinkedIndex bit;
    bit.custom_is_bit = true;
    bit.position = {1, 0};
    LinkedIndex word;
    word.word_size = Bits{16};
    word.position = {0, 2};
    // Bits and words count their slots apart: the second bit takes bit slot 1 although a word lies
    // between them, and the word takes word slot 0.
    custom.linked_indexes = {bit, word, bit};
    custom.draw_index_bit_watchee = 0;
    custom.draw_index_word_watchee = 0;
    custom.rotation = 1;
    redraw(custom);
    // Positions turn with the component: (1, 0) to (0, 1), (0, 2) to (-2, 0).
    EXPECT_EQ(bit_probe_at(0), same_scale({10.0f, 11.0f}, 4, 0.75f * 1.5f));
    // Both bits share a position, so the two slots hold equal bytes. Their scale is 0.75 * 1.5 =
    // 1.125, against 1.5 for a bit register on the board.
    EXPECT_EQ(bit_probe_at(1), same_scale({10.0f, 11.0f}, 4, 0.75f * 1.5f));
    EXPECT_EQ(word_probe_at(0), joined(same_scale({8.0f, 10.0f}, 4, 0.75f), uint8_t{16}));
    EXPECT_EQ(get_instance_count(meshes.bit_watchee_mesh), 2u);
    EXPECT_EQ(get_instance_count(meshes.word_watchee_mesh), 1u);
}

TEST_F(ComponentProbesTest, ProbeFacesByKind) {
    struct Case {
        ComponentKind kind;
        Vector2 anchor;
        float scale;
        uint8_t size;
        uint8_t override_code;
    };
    // Position (4, -2), one quarter turn: an offset (x, y) lands at (4 - y, -2 + x).
    for (const Case& c : {Case{com_static_indexer, {4.0f, -1.4f}, 0.5f, 12, wo_static_indexer},
                          Case{com_level_output_counter, {4.0f, -2.0f}, 0.75f, 3, wo_value},
                          Case{com_cc_input, {4.0f, -2.5f}, 0.75f, 24, wo_value},
                          Case{com_cc_level_output, {5.0f, -2.25f}, 0.75f, 7, wo_value},
                          Case{com_register_word, {4.0f, -2.0f}, 0.75f, 32, wo_value}}) {
        SCOPED_TRACE(to_text(c.kind));
        clear_all_instance(meshes.word_watchee_mesh);
        Component component = placed(c.kind);
        // Three different widths tell where a face's size comes from: com_cc_input shows its
        // output's 24, com_cc_level_output its input's 7 and com_register_word its own width.
        component.word_size = Bits{40};  // capped at 32
        component.inputs = {ValueStructure{}};
        component.inputs[0].word_size = Bits{7};
        component.outputs = {ValueStructure{}};
        component.outputs[0].word_size = Bits{24};
        redraw(component);
        ASSERT_EQ(get_instance_count(meshes.word_watchee_mesh), 1u);
        // By the rule above, com_cc_level_output's offset (-0.25, -1) lands at (4 + 1, -2 - 0.25)
        // = (5, -2.25), and com_static_indexer's (0.6, 0) at (4, -1.4).
        EXPECT_EQ(word_probe_at(0), joined(same_scale(c.anchor, 4, c.scale), c.size));
        EXPECT_EQ(word_override_at(0), c.override_code);
    }
    redraw(placed(com_register_bit));
    EXPECT_EQ(bit_probe_at(0), same_scale({4.0f, -2.0f}, 4, 1.5f));
    EXPECT_EQ(get_instance_count(meshes.bit_watchee_mesh), 1u);
}

TEST_F(ComponentProbesTest, AScreenIsPlacedAtItsPosition) {
    Component screen = placed(com_screen, {3, 3}, 2);
    redraw(screen);
    const ScreenMesh& mesh = get_mesh_screen(board_factory());
    // The whole static record is the placement, at the component's own position with no offset
    // added; rotation 2 becomes 8.
    EXPECT_EQ(instance_bytes(mesh.vbo_static, SCREEN_MESH.layout, 0), no_scale({3.0f, 3.0f}, 8));
}

// The expected count is one mark for each port found on the board, plus one for an assembled
// program: 2 + 1 = 3 with ini_assembler, 2 with ini_zeroes.
struct PortMarkCase {
    InitialDataKind init = ini_zeroes;
    size_t marks = 0;
};

TEST_F(ComponentProbesTest, PortMarksSitOnThePortsAndAnAssembledProgramAddsItsMark) {
    for (const PortMarkCase& c : {PortMarkCase{ini_assembler, 3}, PortMarkCase{ini_zeroes, 2}}) {
        SCOPED_TRACE(int(c.init));
        clear_all_instance(meshes.byte_port_color_mesh);
        std::vector<Component> board(4);
        board[0] = placed(com_ram);
        board[0].buffer_info.init_data = c.init;
        board[0].buffer.init_data = c.init;
        board[1] = placed(com_store_port, {20, 0}, 0);
        board[1].port_index_on_ram = 1;
        board[2] = placed(com_load_port, {30, 0}, 1);
        board[2].port_index_on_ram = 2;
        PortData store{1};
        PortData load{2};
        load.is_load = true;
        PortData stray{9};  // names no component of the board
        board[0].connected_port_data = {store, load, stray};
        // Just the memory is redrawn. Its marks take their place and turn from the port
        // components, so the whole board has to be passed along.
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, 0, board[0], board);
        // Asserted, because the reads below go to slots that a lower count would leave unfilled.
        ASSERT_EQ(get_instance_count(meshes.byte_port_color_mesh), c.marks);
        // The store port is unturned: (20 - 12.6, 0 - 1.02) = (7.4, -1.02). The last byte is 0 for
        // a port's mark and 1 for the program's.
        EXPECT_EQ(instance_bytes(meshes.byte_port_color_mesh.vbo_static, PORT_MARK_LAYOUT, 0),
                  joined(toPackedVector2(Vector2{20.0f, 0.0f} + Vector2{-12.6f, -1.02f}), uint8_t{1}, uint8_t{0}));
        // Turned a quarter, (-12.6, -1.02) becomes (1.02, -12.6), so this mark lies at (31.02,
        // -12.6).
        EXPECT_EQ(instance_bytes(meshes.byte_port_color_mesh.vbo_static, PORT_MARK_LAYOUT, 1),
                  joined(toPackedVector2(Vector2{30.0f, 0.0f} + rotate(Vector2{-12.6f, -1.02f}, 1)), uint8_t{2},
                         uint8_t{0}));
        if (c.marks == 3) {
            // The program's mark hangs on the load port and follows the ports' own marks: (-11.5,
            // -1) turned is (1, -11.5), which gives (31, -11.5).
            EXPECT_EQ(instance_bytes(meshes.byte_port_color_mesh.vbo_static, PORT_MARK_LAYOUT, 2),
                      joined(toPackedVector2(Vector2{30.0f, 0.0f} + rotate(Vector2{-11.5f, -1.0f}, 1)),
                             uint8_t{255}, uint8_t{1}));
            EXPECT_EQ(stream_bytes(meshes.byte_port_color_mesh.vbo_stream, PORT_MARK_LAYOUT, 2),
                      (std::vector<uint8_t>{1}));
        }
    }
}

TEST_F(ComponentProbesTest, TheFormatWordTakesTheDisplayModeTheDelayFlagAndDeveloperMode) {
    display_numbers_as = nf_signed;
    presenter_ctx.board.show_delay = true;
    dev_mode = false;
    update_state_format(presenter_ctx);
    EXPECT_EQ(ubo_misc().contexts.back().value_format, value_format_word(1, true, false));
    // The display mode is a global that the fixture's destructor does not reset. EXPECT does not
    // leave the test, so this line is reached after a failed comparison too.
    display_numbers_as = nf_unsigned;
}

}  // namespace
}  // namespace korvella
