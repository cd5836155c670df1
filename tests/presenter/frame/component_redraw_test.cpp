// One component into its plane's meshes: what is drawn by kind, ghosts, snapshot mode, labels, custom
// components' names and the button quads.
#include "presenter/frame/component_redraw.hpp"

#include <gtest/gtest.h>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

// Sends one component through redraw_component, on the board or as a preview, and reads back which
// meshes got an instance and with which bytes. Bodies, labels and button quads lie in different
// meshes: body() reads a static record, label() joins the comment mesh's glyphs to a text, and
// button_codes() collects the quads' stream bytes. The last two read from slot 0 up to the count,
// so a test clears the mesh between cases or expects the earlier entries as well. The error flag
// is shared by a test's redraws, and once it is raised later calls draw nothing. campaign is a
// global, which the destructor empties.
struct ComponentRedrawTest : UpdateMeshTest {
    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};

    ~ComponentRedrawTest() override { campaign = {}; }

    // On the board: the component is the list's only entry.
    void redraw(const Component& component) {
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, 0, component,
                         std::span(&component, 1));
    }
    // Index -1 with an empty list stands for a preview: there is no board around the component,
    // and the tests below expect no custom name, port marks or register face from it.
    void redraw_preview(const Component& component) {
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, -1, component, {});
    }

    // translation, rotation, group, override
    std::vector<uint8_t> body(ComponentKind kind, uint32_t slot = 0) {
        return instance_bytes(get_mesh(board_factory(), kind).vbo_static, COMPONENT_MESH.layout, slot);
    }
    uint8_t group_of(ComponentKind kind) { return body(kind).at(5); }

    LabelMesh& comments() { return get_mesh_comment(board_factory()); }
    std::string label() { return glyph_text(comments(), 0, get_instance_count(comments())); }

    // The (sprite, tint) codes of the button quads from slot 0.
    std::vector<uint8_t> button_codes() {
        std::vector<uint8_t> codes;
        for (uint32_t k = 0; k < get_instance_count(meshes.component_button_mesh); ++k) {
            codes.push_back(stream_bytes(meshes.component_button_mesh.vbo_stream, BUTTON_LAYOUT, k).at(0));
        }
        return codes;
    }
};

// The sprite takes the high four bits and the tint the low four, so both must stay below 16:
// code(11, 3) is 179. In the tests below tint 0 is a lit quad and 3 an unlit one.
uint8_t code(uint8_t sprite, uint8_t tint) { return static_cast<uint8_t>(sprite * 16 + tint); }

TEST_F(ComponentRedrawTest, TheBodyCarriesPlaceTurnGroupAndOverride) {
    Component gate = placed(com_and_bit);
    // With a fixed draw_index the second redraw writes over slot 0 instead of taking a new one;
    // the count of 1 confirms it.
    gate.draw_index = 0;
    redraw(gate);
    EXPECT_EQ(body(com_and_bit),
              joined(toPackedVector2({4.0f, -2.0f}), int8_t{4}, GROUP_ONE_BIT, OVERRIDE_NORMAL));
    // Setting both flags at once shows that they land in different bytes: immutability changes the
    // group, the ghost the override.
    gate.is_overlap_ghost = true;
    gate.is_immutable = true;
    redraw(gate);  // in place
    EXPECT_EQ(get_instance_count(get_mesh(board_factory(), com_and_bit)), 1u);
    EXPECT_EQ(body(com_and_bit), joined(toPackedVector2({4.0f, -2.0f}), int8_t{4}, GROUP_IMMUTABLE, OVERRIDE_GHOST));
    EXPECT_FALSE(error.raised);
}

TEST_F(ComponentRedrawTest, ConstantsUseTheOnOffMeshesWithTheGhostOverride) {
    Component on = placed(com_on, {1, 2}, 2);
    // The ghost override has another source here: the budget ghost's kind, not is_overlap_ghost as
    // for the gate above. The record of an on/off mesh has no group byte.
    on.out_of_budget_ghost_kind = com_on;
    redraw(on);
    const ComponentOnOffMesh& mesh = get_mesh_com_on_off(board_factory(), true);
    EXPECT_EQ(instance_bytes(mesh.vbo_static, COMPONENT_ON_OFF_MESH.layout, 0),
              joined(toPackedVector2({1.0f, 2.0f}), int8_t{8}, OVERRIDE_GHOST));
    // The bool selects the mesh, so a com_on drawn into the wrong one would show up in this count.
    EXPECT_EQ(get_instance_count(get_mesh_com_on_off(board_factory(), false)), 0u);
}

TEST_F(ComponentRedrawTest, AKindThatIsNeverDrawnTouchesNoMesh) {
    // Taken after the fixture's set-up, whose own engine calls would otherwise be counted.
    const size_t engine_calls = fake_platform().calls.size();
    redraw(placed(com_none));
    EXPECT_EQ(fake_platform().calls.size(), engine_calls);
    EXPECT_TRUE(board_factory().meshes.empty());
}

TEST_F(ComponentRedrawTest, SwitchedLevelPinsAreLabelledByTheirNumber) {
    Component input = placed(com_level_input_switched, {0, 0}, 0);
    input.user_label = "ignored";
    input.draw_index_io = 0;
    redraw(input);
    EXPECT_EQ(label(), "Input0");  // the fake layout draws no glyph for a blank
    clear_all_instance(comments());
    // Without a number the pin shows no label at all, not even the user label. The mesh stays
    // empty, so the output below needs no further clear.
    input.draw_index_io = NO_IO_NUMBER;
    redraw(input);
    EXPECT_EQ(get_instance_count(comments()), 0u);
    Component output = placed(com_level_output_switched, {0, 0}, 0);
    output.draw_index_io = 12;
    redraw(output);
    EXPECT_EQ(label(), "Output12");
}

TEST_F(ComponentRedrawTest, LabelsAreTranslatedForFixedComponentsAndPlayersLabelsCutOnWholeCharacters) {
    Level level;
    level.localized_labels = {{"acc", "Akkumulatorregister"}};
    // The translations belong to the level that loaded_level names. The same "acc" is looked up
    // there for the immutable register and shown as typed for the editable one.
    campaign.levels[loaded_level] = level;
    struct Case {
        ComponentKind kind;
        bool immutable;
        std::string user_label;
        std::string shown;
    };
    // com_halt keeps at most four bytes: "stop here" becomes "stop", while the five bytes of the
    // next label would be cut inside its second two-byte letter, so three remain. com_ram shows
    // its 18 characters uncut, and com_and_bit has no label even when the text is set.
    for (const Case& c :
         {Case{com_register_word, true, "acc", "Akkumulatorregister"}, Case{com_register_word, false, "acc", "acc"},
          Case{com_halt, false, "stop here", "stop"}, Case{com_halt, false, "a\xC3\x84\xC3\x84", "a\xC3\x84"},
          Case{com_ram, false, "a long memory name", "alongmemoryname"}, Case{com_register_word, false, "", ""},
          Case{com_and_bit, false, "no label", ""}}) {
        SCOPED_TRACE(c.user_label);
        clear_all_instance(comments());
        Component component = placed(c.kind, {0, 0}, 0);
        component.is_immutable = c.immutable;
        component.user_label = c.user_label;
        redraw(component);
        std::string shown = c.shown;
        std::erase(shown, ' ');
        EXPECT_EQ(label(), shown);
    }
}

// A level's label is the level's text, not the player's: it is shown whole, shrunk in steps of 0.05 until it
// fits the body with a margin (4.7 of a word pin's 5 cells; the fake layout's "Instruction" is 6.5 wide),
// measured unturned.
TEST_F(ComponentRedrawTest, AFixedComponentsLabelIsShownWholeShrunkToItsBody) {
    struct Case {
        const char* label;
        uint8_t rotation;
        float scale;
    };
    // At 0.75 the text is 6.5 * 0.75 = 4.875 wide, still more than 4.7; at 0.7 it is 4.55 and
    // fits. The turned case must give the same scale.
    for (const Case& c : {Case{"Instruction", 0, 0.7f}, Case{"Instruction", 1, 0.7f}, Case{"Input 1", 0, 1.0f}}) {
        SCOPED_TRACE(std::string(c.label) + " turned " + std::to_string(c.rotation));
        clear_all_instance(comments());
        Component pin = placed(com_level_input_word, {0, 0}, c.rotation);
        pin.is_immutable = true;
        pin.user_label = c.label;
        redraw(pin);
        std::string whole = c.label;
        std::erase(whole, ' ');
        EXPECT_EQ(label(), whole);
        const Transform2D transform = glyph_transform(comments(), 0);
        EXPECT_FLOAT_EQ(transform.scale.x, c.scale);
        EXPECT_EQ(transform.rotation, 4 * c.rotation);
    }
}

TEST_F(ComponentRedrawTest, ALabelSitsAtItsKindsOffsetTurnedWithTheComponent) {
    Component halt = placed(com_halt, {4, -2}, 1);
    halt.user_label = "h";
    redraw(halt);
    // (0.5, 0.4) turned a quarter: (-0.4, 0.5).
    const Transform2D transform = glyph_transform(comments(), 0);
    // The turned offset is added to the position (4, -2): 4 - 0.4 = 3.6 and -2 + 0.5 = -1.5.
    EXPECT_FLOAT_EQ(transform.translation.x, 3.6f);
    EXPECT_FLOAT_EQ(transform.translation.y, -1.5f);
    EXPECT_EQ(transform.rotation, 4);
}

TEST_F(ComponentRedrawTest, MemoryButtonsLightByPageCountEditabilityByteOrderAndType) {
    struct Case {
        int64_t size;
        bool immutable;
        std::vector<uint8_t> codes;
    };
    // Address jump (1, 5), memory edit (2, 6), byte order (4), memory type (10).
    for (const Case& c : {Case{256, false, {code(1, 3), code(5, 3), code(2, 3), code(6, 3), code(4, 0), code(10, 3)}},
                          Case{257, false, {code(1, 0), code(5, 3), code(2, 3), code(6, 3), code(4, 0), code(10, 3)}},
                          Case{257, true, {code(1, 3), code(5, 0), code(2, 3), code(6, 3), code(4, 0), code(10, 3)}}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.immutable ? " immutable" : ""));
        clear_all_instance(meshes.component_button_mesh);
        Component ram = placed(com_ram);
        ram.buffer.size = Bytes{c.size};
        ram.buffer_info.is_little_endian = true;
        ram.is_immutable = c.immutable;
        redraw(ram);
        EXPECT_EQ(button_codes(), c.codes);
    }
}

TEST_F(ComponentRedrawTest, PushButtonAndKeyboardQuadsTakeConsecutiveSlots) {
    Component push = placed(com_push_button);
    // draw_index_button names the first of a component's slots. The push button fills 0 and 1, so
    // the keyboards start at 2 and 4 and the preview at 6.
    push.draw_index_button = 0;
    redraw(push);
    EXPECT_EQ(button_codes(), (std::vector<uint8_t>{code(11, 3), code(7, 0)}));
    Component keyboard = placed(com_keyboard);
    keyboard.draw_index_button = 2;
    redraw(keyboard);
    // Recording swaps the tints of the keyboard's two quads: sprite 7 goes from lit to unlit,
    // sprite 8 the other way. The flag stays set for the preview further down, which has to ignore
    // it.
    presenter_ctx.board.recording_keyboard = true;
    keyboard.draw_index_button = 4;
    redraw(keyboard);
    EXPECT_EQ(button_codes(), (std::vector<uint8_t>{code(11, 3), code(7, 0), code(7, 0), code(8, 3), code(7, 3),
                                                    code(8, 0)}));
    // A preview never records.
    keyboard.draw_index_button = 6;
    redraw_preview(keyboard);
    EXPECT_EQ(button_codes().back(), code(8, 3));
    // The quad's transform: the widget's offset turned with the component, its size as the scale.
    const WidgetPlacement place = *get_push_button_offset(com_push_button);
    // The offset is turned by the component's one quarter turn before the position is added. The
    // size is passed unturned, beside the transform's own rotation of 4.
    const Transform2D expected = initTransform2D(4, Vector2{4.0f, -2.0f} + rotate(place.offset, 1), place.size);
    EXPECT_EQ(instance_bytes(meshes.component_button_mesh.vbo_static, BUTTON_LAYOUT, 0),
              raw_bytes(toPackedTransform2D(expected)));
}

TEST_F(ComponentRedrawTest, AProbeLinkLightsTheFirstQuad) {
    Component probe = placed(com_probe_memory_word);
    redraw(probe);
    probe.linked_components = {LinkedComponent{id(7)}};
    // The unlinked probe fills slots 0 and 1, the linked one 2 and 3, so one read shows both
    // states. The link swaps the tints: sprite 0 becomes lit and sprite 9 unlit.
    probe.draw_index_button = 2;
    redraw(probe);
    EXPECT_EQ(button_codes(), (std::vector<uint8_t>{code(0, 3), code(9, 0), code(0, 0), code(9, 3)}));
}

TEST_F(ComponentRedrawTest, TheButtonTableListsEachSpritesKinds) {
    // Bit n of the mask stands for sprite n: here bits 1, 2, 4, 5, 6 and 10, the six quads of the
    // memory test above. The push button's mask has bits 7 and 11 in the same way.
    EXPECT_EQ(button_draw_mode(com_ram), 0b10001110110u);
    EXPECT_EQ(button_draw_mode(com_keyboard), 0b110000000u);
    EXPECT_EQ(button_draw_mode(com_push_button), 0b100010000000u);
    EXPECT_EQ(button_draw_mode(com_screen), 0b1000000001u);
    EXPECT_EQ(button_draw_mode(com_and_bit), 0u);
    // The table runs the other way round from the mask: a row for a sprite, with one bit for a
    // kind and eight kinds to a byte. Equality with a single bit also says that no other kind in
    // that byte has sprite 1.
    EXPECT_EQ(COMPONENT_BUTTONS[1][com_ram / 8], 1 << (com_ram % 8));
}

struct CustomRedrawTest : ComponentRedrawTest {
    Component custom{};

    CustomRedrawTest() {
        Prototype prototype;
        prototype.size_kind = sk_word;
        prototype.custom_text = "tools/arith/adder";
        // The first number is the name slot's width in cells, n = 2, followed by x = 3 and y = -1.
        // The name's length and place in the tests below follow from them.
        prototype.design_anchor = {2, 3, -1};
        // A marked byte away from the start would reveal a design copied with a shift.
        prototype.design[5] = 0x71;
        EXPECT_EQ(custom_prototypes_set(77, prototype), "");
        custom = placed(com_custom, {10, 10}, 0);
        custom.custom_id = 77;
    }
    // The prototype list is a global, so id 77 would otherwise stay registered for later tests.
    ~CustomRedrawTest() override { custom_prototypes_del(77); }
};

TEST_F(CustomRedrawTest, TheBodyCopiesTheDesignAndTheNameIsCutToTheNameSlot) {
    redraw(custom);
    const ComponentCustomMesh& mesh = get_mesh_custom(board_factory());
    EXPECT_EQ(instance_bytes(mesh.vbo_static, COMPONENT_CUSTOM_MESH.layout, 0),
              joined(toPackedTransform2DNoScale(initTransform2D(0, {10.0f, 10.0f})), OVERRIDE_NORMAL));
    EXPECT_EQ(bytes_of(static_cast<uint32_t>(mesh.tbo_static.buffer_id), 5, 1), (std::vector<uint8_t>{0x71}));
    // The last part of the path "tools/arith/adder" is the name, and the slot of two cells holds
    // four of its five letters.
    EXPECT_EQ(label(), "adde");
    // Anchor: (x - (1 + n) / 2, y) = (1.5, -1) from the position.
    EXPECT_FLOAT_EQ(glyph_transform(comments(), 0).translation.x, 11.5f);
    // With n = 2 and x = 3 the anchor is 3 - 1.5 = 1.5, so x is 10 + 1.5 = 11.5 and y is 10 - 1 =
    // 9.
    EXPECT_FLOAT_EQ(glyph_transform(comments(), 0).translation.y, 9.0f);
}

TEST_F(CustomRedrawTest, APreviewShowsTheProbesButNoName) {
    LinkedIndex bit;
    bit.custom_is_bit = true;
    custom.linked_indexes = {bit};
    redraw_preview(custom);
    EXPECT_EQ(get_instance_count(comments()), 0u);
    EXPECT_EQ(get_instance_count(get_mesh_custom(board_factory())), 1u);
    // A preview keeps the probes of a custom component, while it leaves out the face of a bit
    // register.
    EXPECT_EQ(get_instance_count(meshes.bit_watchee_mesh), 1u);
}

TEST_F(CustomRedrawTest, ANameSlotOfNoCellsShowsNoName) {
    Prototype prototype = get_custom_prototype(77);
    prototype.design_anchor = {0, 3, -1};
    // Setting the same id again replaces the prototype that the constructor registered, so the
    // redraw finds the changed anchor. A width of 0 leaves no room for a letter.
    ASSERT_EQ(custom_prototypes_set(77, prototype), "");
    redraw(custom);
    EXPECT_EQ(get_instance_count(comments()), 0u);
}

TEST_F(ComponentRedrawTest, APreviewLightsEverySegmentAndLeavesTheBoardsValueToTheStreamPass) {
    Component display = placed(com_segment_display, {2, 2}, 0);
    redraw_preview(display);
    EXPECT_EQ(stream_bytes(meshes.segment_display_mesh.vbo_stream, SEGMENT_DISPLAY_LAYOUT, 0),
              (std::vector<uint8_t>{255}));
    // The display's own offset is (0, -0.5): the position (2, 2) gives (2, 1.5).
    EXPECT_EQ(instance_bytes(meshes.segment_display_mesh.vbo_static, SEGMENT_DISPLAY_LAYOUT, 0),
              raw_bytes(toPackedTransform2DNoScale(initTransform2D(0, {2.0f, 1.5f}))));
    // The preview's 255 stays in slot 0, so the board's display takes slot 1. Its redraw leaves 0
    // there until the stream pass writes the value.
    display.draw_index_segment_display = 1;
    redraw(display);
    EXPECT_EQ(stream_bytes(meshes.segment_display_mesh.vbo_stream, SEGMENT_DISPLAY_LAYOUT, 1),
              (std::vector<uint8_t>{0}));
}

TEST_F(ComponentRedrawTest, APreviewOfAMemoryDrawsNoPortMarksAndOfAProbeNoFace) {
    Component ram = placed(com_ram);
    PortData port;
    ram.connected_port_data = {port};
    redraw_preview(ram);
    EXPECT_EQ(get_instance_count(meshes.byte_port_color_mesh), 0u);
    redraw_preview(placed(com_register_bit));
    EXPECT_EQ(get_instance_count(meshes.bit_watchee_mesh), 0u);
    // The same component does get its face on the board, so the zero above comes from the preview
    // alone.
    redraw(placed(com_register_bit));
    EXPECT_EQ(get_instance_count(meshes.bit_watchee_mesh), 1u);
}

TEST_F(ComponentRedrawTest, AModelErrorEndsTheComponentAndRaisesThePassError) {
    Component gate = placed(com_level_gate);
    gate.settings = {1};
    // Its name is read by a negative index: an IndexError.
    const std::string log = logged([&] {
        redraw_component(error, model_ctx, presenter_ctx, board_factory(), add_ons, -1, gate, std::span(&gate, 1));
    });
    EXPECT_TRUE(error.raised);
    // rfind from position 0 finds a match just at the start, so the message must begin with this
    // text, whatever follows it.
    EXPECT_EQ(log.rfind("Failed to redraw component com_level_gate", 0), 0u) << log;
    const size_t engine_calls = fake_platform().calls.size();
    redraw(placed(com_and_bit));
    // The AND gate is drawn without an error in the first test; here the raised error stops its
    // redraw before an engine call is made.
    EXPECT_EQ(fake_platform().calls.size(), engine_calls);
}

}  // namespace
}  // namespace korvella
