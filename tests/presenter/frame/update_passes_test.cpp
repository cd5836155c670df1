// The static, dynamic and clipboard passes over a whole mesh collection of the fake engine: draw fields and
// slots, static prefixes, the background, the selection marks, focus marking, the flags' order and the paste
// preview.
#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/campaigns/campaign_loading.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/snapshots.hpp"
#include "presenter/frame/stream_pass.hpp"
#include "presenter/frame/stream_values.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_dynamic.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

// The fixture registers its one level in the campaign under this key and points loaded_level at
// it. The background tile depends on that lookup succeeding: with another name in loaded_level the
// static pass draws no tile.
constexpr const char* LEVEL = "pass_test_level";

// Each test gets its own model and presenter, but the campaign, the loaded level, the selections
// and the id of the wire being drawn are globals that outlive the fixture. They are therefore
// reset on both sides of every test, so that neither an earlier suite nor this one leaks state
// into the next.
struct UpdatePassTest : UpdatePassTestBase {
    ModelContext model{};
    PresenterContext presenter{};

    UpdatePassTest() {
        reset_globals();
        Level level;
        level.background = 1;
        campaign.levels[LEVEL] = level;
        loaded_level = LEVEL;
        model.schematic.level_size = 100;
        model.schematic.components = {Component{}};  // slot 0 is never a placed component
    }
    ~UpdatePassTest() override { reset_globals(); }

    // A leftover new_wire_id alone would suppress every selection mark of a later test, and a
    // leftover selection would add marks or make a move step touch components that the later board
    // does not have.
    static void reset_globals() {
        campaign = {};
        loaded_level = "introduction";
        selected_components = {};
        selected_wires = {};
        new_wire_id = INVALID_WIRE_ID;
        reported_level_size = 0;
    }

    // Returns the index that selections and at() use. Slot 0 is already taken, so the first
    // component added to a fresh fixture is number 1. Components are only appended, so an index
    // stays right when more are added.
    int64_t add(ComponentKind kind, Point position, uint8_t rotation = 0) {
        Component component;
        component.kind = kind;
        component.position = position;
        component.rotation = rotation;
        model.schematic.components.push_back(component);
        return static_cast<int64_t>(model.schematic.components.size() - 1);
    }

    // The reference points into a vector, so the next add() may reallocate it and leave the
    // reference dangling. Keep the index across add() calls and call at() again.
    Component& at(int64_t index) { return model.schematic.components[static_cast<size_t>(index)]; }

    // Runs the clipboard step after the static pass, so the preview meshes and the clipboard's
    // wires are brought up to date along with the board. A test that wants the clipboard step by
    // itself calls update_state_clipboard directly.
    void run_static() {
        update_state_static(error, model, presenter, selected_components, selected_wires, targets);
        update_state_clipboard(error, presenter.clipboard, model, presenter.board.placing_component, targets);
    }

    // Only the steps whose flags are set take part. Fields left out of the designated initialisers
    // at the call sites keep their defaults, so a test names just the steps it exercises.
    void run_dynamic(const DynamicUpdate& flags) {
        update_state_dynamic(error, flags, model, presenter, selected_components, selected_wires, targets);
    }

    ComponentMeshFactory& board() { return *targets.board; }
    ComponentMeshFactory& ghost() { return *targets.ghost; }
    ComponentMeshFactory& clipboard() { return *targets.clipboard; }
};

// Reads the scalar stored once for the whole mesh rather than per instance. The focus tests expect
// 1 for a kind outside the focus set and 0 for one that is in focus or when there is no focus. The
// two overloads differ only in the layout that gives the offset.
uint8_t shared_color(const ComponentMesh& mesh) {
    return bytes_of(mesh.vbo_static, scalar_attribute_offset(COMPONENT_MESH.layout, 0), 1).at(0);
}

uint8_t shared_color(const ComponentCustomMesh& mesh) {
    return bytes_of(mesh.vbo_static, scalar_attribute_offset(COMPONENT_CUSTOM_MESH.layout, 0), 1).at(0);
}

// One attribute of one instance of a kind's mesh.
uint8_t instance_byte(const ComponentMesh& mesh, size_t attribute, uint32_t index) {
    // The offset is dereferenced unchecked, so the attribute must exist in the layout's instance
    // attributes.
    return bytes_of(mesh.vbo_static, *instance_attribute_offset(COMPONENT_MESH.layout, attribute, index), 1).at(0);
}

// Starts at attribute 0 and takes a full stride, so comparing two records covers every
// per-instance field at once, position and rotation included.
std::vector<uint8_t> instance_record(const ComponentMesh& mesh, uint32_t index) {
    const uint32_t stride = instance_stride(COMPONENT_MESH.layout);
    return bytes_of(mesh.vbo_static, *instance_attribute_offset(COMPONENT_MESH.layout, 0, index), stride);
}

// These are positions in the instance attributes of COMPONENT_MESH.layout. Reordering that layout
// without changing them makes instance_byte read a different field with no compile error.
constexpr size_t GROUP_ATTRIBUTE = 2;
constexpr size_t OVERRIDE_ATTRIBUTE = 3;

// Stream pass after the static pass.

TEST_F(UpdatePassTest, TheStreamPassUploadsMemoryViewsOnlyForABoardWithMemories) {
    ASSERT_TRUE(init_shared_areas());
    // Other texture buffers are filled through the same platform call, so the buffer's id is made
    // part of the prefix to single out the uploads of the memory-view bytes.
    const std::string view_upload = "tbo_clear_and_set_data(" + std::to_string(tbos.byte_buffer_values.id) + ", ";
    // Clears the call log first, so the result belongs to one frame. It returns the first matching
    // upload, or an empty string when the frame uploaded no view bytes at all.
    auto stream_frame = [&] {
        fake_platform().calls.clear();
        update_state_stream(model, presenter, 0.0, tbos, meshes, {});
        for (const std::string& call : calls_named("tbo_clear_and_set_data")) {
            if (call.starts_with(view_upload)) return call;
        }
        return std::string();
    };
    add(com_and_bit, {0, 0});
    run_static();
    EXPECT_EQ(stream_frame(), "");
    add(com_ram, {8, 0});
    run_static();
    EXPECT_EQ(stream_frame(), view_upload + "256, 35040)") << "one view of 256 bytes, every frame";
    EXPECT_EQ(stream_frame(), view_upload + "256, 35040)");
    restart_shared_areas();
}

// The first frame's previews draw with the board's texture buffers; afterwards the board's memory-view records
// are back, so a memory's view, scroll bar and cursors stay on the memory and not at the origin.
TEST_F(UpdatePassTest, ThePreviewsGiveTheBoardItsMemoryViewRecordsBack) {
    ASSERT_TRUE(init_shared_areas());
    add(com_ram, {8, 20});
    run_static();
    // Taken before the previews are rendered, as the reference for the byte-for-byte comparison at
    // the end.
    const std::vector<uint8_t> board_records = tbo_bytes(tbos.byte_buffers);
    ASSERT_GE(board_records.size(), 4u);
    // The y coordinate is stored low byte first in bytes 2 and 3: 20 | 0 << 8 is 20. A nonzero y
    // is what tells this record apart from one drawn at the origin.
    EXPECT_EQ(board_records[2] | board_records[3] << 8, 20) << "the memory's y";
    fake_platform().framebuffer_texture = 77;
    SnapshotMeshCollection snapshot_meshes = initSnapshotMeshCollection();
    render_component_snapshots(model, presenter, tbos, meshes, snapshot_meshes);
    EXPECT_EQ(tbo_bytes(tbos.byte_buffers), board_records);
    restart_shared_areas();
}

// Static pass.

TEST_F(UpdatePassTest, AnEmptySchematicLeavesEveryComponentMeshEmptyButDrawsTheBackground) {
    run_static();
    EXPECT_FALSE(error.raised);
    for (ComponentMeshFactory* factory : {&board(), &ghost(), &clipboard()}) {
        for (const auto& [kind, mesh] : factory->meshes) EXPECT_EQ(mesh.instance_count, 0u) << int(kind);
        EXPECT_EQ(get_mesh_comment(*factory).instance_count, 0u);
        EXPECT_EQ(get_mesh_comment(*factory).static_instance_count, 0u);
        EXPECT_EQ(get_mesh_pin(*factory).instance_count, 0u);
    }

    // The counts are unsigned and cannot cancel each other out, so a sum of zero means that each
    // of these meshes is empty.
    EXPECT_EQ(add_ons.byte_port_color_mesh->instance_count + add_ons.static_value_mesh->instance_count +
                  add_ons.static_value_bg_mesh->instance_count + add_ons.component_button_mesh->instance_count +
                  add_ons.segment_display_mesh->instance_count + add_ons.bit_watchee_mesh->instance_count +
                  add_ons.word_watchee_mesh->instance_count + add_ons.byte_buffer_mesh->instance_count,
              0u);
    EXPECT_EQ(add_ons.component_button_mesh->static_instance_count, 0u);
    EXPECT_EQ(meshes.bg_tile_mesh.instance_count, 1u);
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 0u);
}

// One row of the numbering table. numbers[k] is the draw_index_io expected for kinds[k], and -1
// means that no number is shown. In the last row the lone input gets -1, while the two outputs
// count from 0 by themselves.
struct IoCase {
    const char* name;
    std::vector<ComponentKind> kinds;
    std::vector<int32_t> numbers;
};

const IoCase IO_CASES[] = {
    {"one switched input: no number", {com_level_input_switched}, {-1}},
    {"three: numbered in list order",
     {com_level_input_switched, com_level_input_switched, com_level_input_switched},
     {0, 1, 2}},
    {"one input, two outputs: counted apart",
     {com_level_input_switched, com_level_output_switched, com_level_output_switched},
     {-1, 0, 1}},
};

TEST_F(UpdatePassTest, SwitchedLevelIoComponentsAreNumberedOnlyWhenThereAreTwoOrMoreOfTheirKind) {
    for (const IoCase& c : IO_CASES) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the unused slot 0, so kinds[k] always lands at index k + 1,
        // which the check below relies on.
        model.schematic.components = {Component{}};
        for (size_t k = 0; k < c.kinds.size(); ++k) add(c.kinds[k], {static_cast<int16_t>(10 * k), 0});
        int64_t and_gate = add(com_and_bit, {0, 20});
        // A value that no row expects, set beforehand so that a pass that resets or numbers every
        // component would show up.
        at(and_gate).draw_index_io = 7;
        run_static();
        ASSERT_FALSE(error.raised);
        for (size_t k = 0; k < c.numbers.size(); ++k) EXPECT_EQ(at(int64_t(k) + 1).draw_index_io, c.numbers[k]) << k;
        EXPECT_EQ(at(and_gate).draw_index_io, 7);  // other kinds keep theirs
    }
}

TEST_F(UpdatePassTest, GhostsTakeSlotsInTheGhostFactoryApartFromRealComponents) {
    int64_t first = add(com_and_bit, {0, 0});
    // The ghost sits between the two real gates in the list. If the planes shared one counter, the
    // second real gate would get slot 2; with separate counters it gets 1 and the ghost starts its
    // own plane at 0.
    int64_t ghosted = add(com_and_bit, {10, 0});
    at(ghosted).is_overlap_ghost = true;
    int64_t second = add(com_and_bit, {20, 0});
    run_static();
    ASSERT_FALSE(error.raised);
    EXPECT_EQ(at(first).draw_index, 0u);
    EXPECT_EQ(at(second).draw_index, 1u);
    EXPECT_EQ(at(ghosted).draw_index, 0u);
    EXPECT_EQ(get_mesh(board(), com_and_bit).instance_count, 2u);
    EXPECT_EQ(get_mesh(ghost(), com_and_bit).instance_count, 1u);
}

TEST_F(UpdatePassTest, ARetiredKindIsSkippedWithItsDrawFieldsUntouched) {
    int64_t retired = add(com_deleted_16, {0, 0});
    // Both fields are preset to recognisable values because a skipped component cannot be told
    // from one that was given slot 0 or mode 0 if the fields start at zero.
    at(retired).draw_index = 77;
    at(retired).draw_mode_button = 5;
    int64_t after = add(com_not_bit, {10, 0});
    run_static();
    ASSERT_FALSE(error.raised);
    EXPECT_EQ(at(retired).draw_index, 77u);
    EXPECT_EQ(at(retired).draw_mode_button, 5u);
    // Asked through contains, since get_mesh creates the mesh of a kind that has none and would
    // make this check meaningless.
    EXPECT_FALSE(board().meshes.contains(com_deleted_16));
    // The skipped component uses up no slot either: the next one still starts at 0.
    EXPECT_EQ(at(after).draw_index, 0u);
    EXPECT_EQ(get_mesh(board(), com_not_bit).instance_count, 1u);
}

TEST_F(UpdatePassTest, DrawModeButtonNamesTheKindsButtonSprites) {
    EXPECT_EQ(button_draw_mode(com_ram), 0x476u);
    EXPECT_EQ(button_draw_mode(com_keyboard), 0x180u);
    EXPECT_EQ(button_draw_mode(com_probe_memory_bit), 0x201u);
    EXPECT_EQ(button_draw_mode(com_probe_memory_word), 0x201u);
    EXPECT_EQ(button_draw_mode(com_screen), 0x201u);
    EXPECT_EQ(button_draw_mode(com_push_button), 0x880u);
    EXPECT_EQ(button_draw_mode(com_and_bit), 0u);
}

TEST_F(UpdatePassTest, SelectionMarksComponentsAndSelectedWireEndsButNothingWhileAWireIsDrawn) {
    int64_t gate = add(com_and_bit, {0, 0});
    select_component(gate, at(gate));
    // The key is the wire's index in schematic.wires and the two flags stand for its start and its
    // finish. Wire 0 thus gives two marks, wire 1 none although it has an entry, and wire 2 only
    // the one at {5, 5}.
    selected_wires[0] = {true, true, {1, 1}, {5, 1}};
    selected_wires[1] = {false, false, {1, 3}, {5, 3}};
    selected_wires[2] = {false, true, {1, 5}, {5, 5}};
    model.schematic.wires = {wire_along({1, 1}, {{0, 4}}), wire_along({1, 3}, {{0, 4}}), wire_along({1, 5}, {{0, 4}})};
    run_static();
    EXPECT_EQ(meshes.selection_mesh.instance_count, 4u);  // the gate, both ends of wire 0, the finish of wire 2
    // Each mark is a centre and one scale (half floats): wire ends at their points, scaled 1.3.
    const MeshLayout layout{{}, {}, SELECTION_MESH_INSTANCE_ATTRIBUTES, {}};
    // Index 3 is the last of the four marks, the finish of wire 2, which is why both coordinates
    // are 5.
    EXPECT_EQ(instance_bytes(meshes.selection_mesh.vbo_static, layout, 3),
              joined(toFloat16(5.0f), toFloat16(5.0f), toFloat16(1.3f)));

    // Any id other than INVALID_WIRE_ID counts as a wire being drawn. The selection itself is left
    // as it was, so the empty mesh comes from this check and not from a cleared selection.
    new_wire_id = 2;
    update_state_selection_content(selected_components, selected_wires, meshes.selection_mesh);
    EXPECT_EQ(meshes.selection_mesh.instance_count, 0u);
}

TEST_F(UpdatePassTest, ALevelMissingFromTheCampaignDrawsNoBackgroundButEverythingElse) {
    // The failed lookup raises no error and does not end the pass; components and wires still have
    // to get their slots and instances.
    loaded_level = "no_such_level";
    int64_t gate = add(com_and_bit, {0, 0});
    model.schematic.wires = {wire_along({1, 1}, {{0, 4}})};
    run_static();
    EXPECT_FALSE(error.raised);
    EXPECT_EQ(meshes.bg_tile_mesh.instance_count, 0u);
    EXPECT_EQ(at(gate).draw_index, 0u);
    EXPECT_EQ(get_mesh(board(), com_and_bit).instance_count, 1u);
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 1u);
}

// The campaign map's size is the game's own: clamped, but not reported.
TEST_F(UpdatePassTest, ALevelSizeBeyondTheBackgroundsSixteenBitsIsClampedAndReportedOnce) {
    // 16383 is the largest size that goes through without a report and 16384 the first that is
    // clamped, to 32767, the largest signed sixteen-bit value. CAMPAIGN_MAP_SIZE is tried between
    // them to show that it stays silent.
    model.schematic.level_size = 16383;
    EXPECT_EQ(logged([&] { redraw_bg_tiles(model, meshes.bg_tile_mesh); }), "");
    model.schematic.level_size = CAMPAIGN_MAP_SIZE;
    EXPECT_EQ(logged([&] { redraw_bg_tiles(model, meshes.bg_tile_mesh); }), "");
    model.schematic.level_size = 16384;
    EXPECT_EQ(logged([&] { redraw_bg_tiles(model, meshes.bg_tile_mesh); }),
              "The level size 16384 is too large for the background; it is drawn 32767 wide\n");
    // The whole static pass draws the background again at the same size and must stay silent,
    // since that size has been reported already. Clamping is no error, and the tile is still
    // drawn.
    EXPECT_EQ(logged([&] { run_static(); }), "");
    EXPECT_FALSE(error.raised);
    EXPECT_EQ(meshes.bg_tile_mesh.instance_count, 1u);
}

TEST_F(UpdatePassTest, TheStaticPassMarksTheCommentAndButtonPrefixesAndUndoesARefocus) {
    add(com_ram, {0, 0});
    add(com_and_bit, {30, 0});
    run_static();
    // Memories stay in focus here, so only the gate is marked. The next static pass has to write
    // the mark back to 0, because nothing else clears it until another refocus.
    run_dynamic({.to_refocus = RefocusKind::RefocusScreen});
    EXPECT_EQ(shared_color(get_mesh(board(), com_and_bit)), 1);
    run_static();
    EXPECT_EQ(shared_color(get_mesh(board(), com_and_bit)), 0);
    // After a static pass every button instance belongs to the static prefix; the stream pass puts
    // its own instances after that prefix. The check below makes sure that the equality is not
    // merely 0 == 0.
    EXPECT_EQ(add_ons.component_button_mesh->static_instance_count, add_ons.component_button_mesh->instance_count);
    EXPECT_GT(add_ons.component_button_mesh->instance_count, 0u);
}

// Dynamic pass.

TEST_F(UpdatePassTest, RefocusMarksEveryKindOutsideTheFocusSetInTheBoardFactoryOnly) {
    add(com_ram, {0, 0});
    add(com_and_bit, {30, 0});
    int64_t ghosted = add(com_not_bit, {40, 0});
    at(ghosted).is_overlap_ghost = true;
    run_static();
    get_mesh(board(), com_static_value);  // a kind with a mesh but no component
    // The marking goes by the kinds that have a mesh, not by the components on the board, so
    // com_static_value is marked although none is placed. The ghost gate is outside the focus set
    // too, yet keeps 0 because its mesh is in the other factory.
    run_dynamic({.to_refocus = RefocusKind::RefocusScreen});
    EXPECT_EQ(shared_color(get_mesh(board(), com_ram)), 0);
    EXPECT_EQ(shared_color(get_mesh(board(), com_and_bit)), 1);
    EXPECT_EQ(shared_color(get_mesh(board(), com_static_value)), 1);
    EXPECT_EQ(shared_color(get_mesh_custom(board())), 1);
    EXPECT_EQ(shared_color(get_mesh(ghost(), com_not_bit)), 0);

    // A new focus replaces the old one completely: com_static_value goes from 1 to 0 while com_ram
    // goes from 0 to 1, without a static pass in between.
    run_dynamic({.to_refocus = RefocusKind::RefocusStatics});
    EXPECT_EQ(shared_color(get_mesh(board(), com_static_value)), 0);
    EXPECT_EQ(shared_color(get_mesh(board(), com_ram)), 1);

    // RefocusNothing has an empty focus set, but it must not be read as "every kind is outside the
    // set": it removes all marks instead of setting them.
    run_dynamic({.to_refocus = RefocusKind::RefocusNothing});
    for (const auto& [kind, mesh] : board().meshes) EXPECT_EQ(shared_color(mesh), 0) << int(kind);
    EXPECT_EQ(shared_color(get_mesh_custom(board())), 0);
}

TEST_F(UpdatePassTest, FocusSetsFollowTheRefocusKinds) {
    EXPECT_TRUE(get_focus_set(RefocusKind::RefocusNothing).empty());
    EXPECT_EQ(get_focus_set(RefocusKind::RefocusStatics).size(), 2u);
    EXPECT_EQ(get_focus_set(RefocusKind::RefocusRegisters).size(), 23u);
    EXPECT_EQ(std::vector<ComponentKind>(get_focus_set(RefocusKind::RefocusScreen).begin(),
                                         get_focus_set(RefocusKind::RefocusScreen).end()),
              std::vector<ComponentKind>{com_ram});
}

TEST_F(UpdatePassTest, MovingAnEmptySelectionClearsTheMarksAndRepacksOnlyTheBuffers) {
    add(com_and_bit, {0, 0});
    model.schematic.wires = {wire_along({1, 1}, {{0, 4}})};
    run_static();
    // Nothing is selected, so this mark is stale by construction. The count falling to 0 shows
    // that the move step clears the old marks even when it has none to add.
    add_component_mark(meshes.selection_mesh, {0, 0}, 1.0);
    fake_platform().calls.clear();
    run_dynamic({.to_move_selection = true});
    EXPECT_FALSE(error.raised);
    EXPECT_EQ(meshes.selection_mesh.instance_count, 0u);
    EXPECT_EQ(get_mesh(board(), com_and_bit).instance_count, 1u);
    // The memory views; the wire buffers already hold what the same wires pack into.
    EXPECT_EQ(calls_named("tbo_clear_and_set_data").size(), 1u);
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 1u);
    // The new path has two runs, so it packs into two segments where there was one. The changed
    // contents are what cause the four wire buffers to be uploaded this time.
    model.schematic.wires[0].path = new_path({1, 2}, {{0, 4}, {2, 1}});
    fake_platform().calls.clear();
    run_dynamic({.to_move_selection = true});
    EXPECT_EQ(calls_named("tbo_clear_and_set_data").size(), 5u);  // and the four wire buffers of the moved wire
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 2u);
}

TEST_F(UpdatePassTest, AMovedComponentIsRedrawnAtItsOwnSlotsInItsFactoryAsAStaticPassWouldDrawIt) {
    add(com_and_bit, {0, 0});
    int64_t ghosted = add(com_and_bit, {10, 0});
    at(ghosted).is_overlap_ghost = true;
    add(com_and_bit, {20, 0});
    run_static();
    // The ghost keeps the draw_index from the static pass above, and the move step uses it to find
    // the record to overwrite. Nothing is added, so the ghost mesh still has one instance at the
    // end.
    at(ghosted).position = {10, 30};
    at(ghosted).rotation = 1;
    select_component(ghosted, at(ghosted));
    run_dynamic({.to_move_selection = true});
    ASSERT_FALSE(error.raised);
    EXPECT_EQ(meshes.selection_mesh.instance_count, 1u);
    // Both records are copied before the static pass, which then acts as the reference: redrawing
    // in place must give the same bytes as building the meshes anew. Instance 1 of the board mesh
    // is the third component, which did not move and must be unchanged as well.
    std::vector<uint8_t> moved = instance_record(get_mesh(ghost(), com_and_bit), 0);
    std::vector<uint8_t> real = instance_record(get_mesh(board(), com_and_bit), 1);
    run_static();
    EXPECT_EQ(instance_record(get_mesh(ghost(), com_and_bit), 0), moved);
    EXPECT_EQ(instance_record(get_mesh(board(), com_and_bit), 1), real);
    EXPECT_EQ(get_mesh(ghost(), com_and_bit).instance_count, 1u);
}

// The records a plane's pin mesh draws.
std::vector<uint8_t> pin_records(const PinMesh& mesh) {
    // The buffer can hold more than is drawn, so it is cut to the instance count. The minimum
    // keeps resize from padding a shorter buffer with zeros, which would look like real records.
    std::vector<uint8_t> all = fake_buffer_bytes(static_cast<uint32_t>(mesh.tbo_dynamic.buffer_id));
    all.resize(std::min<size_t>(all.size(), size_t{get_instance_count(mesh)} * PIN_RECORD_BYTES));
    return all;
}

TEST_F(UpdatePassTest, MovedComponentsRewriteOnlyTheirOwnPinRecordsAsAStaticPassPacksThem) {
    add(com_and_bit, {0, 0});
    int64_t ghosted = add(com_not_bit, {10, 0});
    at(ghosted).is_overlap_ghost = true;
    int64_t moved = add(com_and_bit, {20, 0});
    add(com_xor_bit, {30, 0});
    run_static();
    const std::vector<uint8_t> before = pin_records(get_mesh_pin(board()));
    // One ghost and one real gate are moved together, so a single step has to write to the pin
    // buffers of two planes.
    for (int64_t index : {ghosted, moved}) {
        at(index).position += Point{0, 7};
        at(index).rotation = 1;
        select_component(index, at(index));
    }
    fake_platform().calls.clear();
    run_dynamic({.to_move_selection = true});
    ASSERT_FALSE(error.raised);
    // Writes into the pin buffers: the ghost's two records start its plane, the moved gate's three follow the
    // first gate's three.
    std::vector<std::string> pin_writes;
    for (const PinMesh* mesh : {&get_mesh_pin(board()), &get_mesh_pin(ghost())}) {
        // The comma after the id belongs to the prefix, so that buffer 4 does not also match the
        // calls for buffer 42. What remains of each call is the byte offset and the length.
        const std::string prefix = "multi_mesh_2d_set_buffer(" + std::to_string(mesh->tbo_dynamic.buffer_id) + ",";
        for (const std::string& call : calls_named("multi_mesh_2d_set_buffer")) {
            if (call.rfind(prefix, 0) == 0) pin_writes.push_back(call.substr(prefix.size()));
        }
    }
    // A record takes 13 bytes. The first gate's three records fill bytes 0 to 38, so the moved
    // gate starts at 39 and writes 39 bytes; the ghost's two records give 26 bytes from 0. The
    // board's write is listed first because the loop above visits that plane first, whatever order
    // the writes were made in.
    EXPECT_EQ(pin_writes, (std::vector<std::string>{" 39, 39)", " 0, 26)"}));
    const std::vector<uint8_t> board_after = pin_records(get_mesh_pin(board()));
    const std::vector<uint8_t> ghost_after = pin_records(get_mesh_pin(ghost()));
    // Without this check, the comparison with the static pass would also hold if the move had
    // written nothing new.
    EXPECT_NE(board_after, before);
    run_static();
    EXPECT_EQ(pin_records(get_mesh_pin(board())), board_after);
    EXPECT_EQ(pin_records(get_mesh_pin(ghost())), ghost_after);
}

TEST_F(UpdatePassTest, AMovedComponentWithoutPinSlotsHasThePinsPackedWhole) {
    add(com_and_bit, {0, 0});
    run_static();
    int64_t added = add(com_and_bit, {10, 0});  // no static pass since
    // The gate was added after the static pass and so owns no range of pin records that could be
    // overwritten. The move step has to fall back to packing the plane again, which gives 2 gates
    // times 3 pins, 6 records.
    select_component(added, at(added));
    run_dynamic({.to_move_selection = true});
    ASSERT_FALSE(error.raised);
    EXPECT_EQ(get_instance_count(get_mesh_pin(board())), 6u);
    const std::vector<uint8_t> moved = pin_records(get_mesh_pin(board()));
    run_static();
    EXPECT_EQ(pin_records(get_mesh_pin(board())), moved);
}

TEST_F(UpdatePassTest, ASelectedIndexOffTheListStopsTheMoveWithAnIndexError) {
    selected_components[9] = {1.0, {0, 0}, {0, 0}};
    // Both flags are set so that the order shows: the selection is handled before the refocus, and
    // its error ends the update. Had the refocus run, the custom mesh would carry the mark 1.
    run_dynamic({.to_move_selection = true, .to_refocus = RefocusKind::RefocusScreen});
    EXPECT_TRUE(error.raised);
    EXPECT_EQ(error.message, "Failed to redraw the selection: component 9 is not on the board");
    EXPECT_EQ(shared_color(get_mesh_custom(board())), 0);  // the later step did not run
}

TEST_F(UpdatePassTest, AMovedSelectionDropsTheClipboardWiresAndTheClipboardStepPutsThemBack) {
    model.schematic.wires = {wire_along({1, 1}, {{0, 4}})};
    presenter.clipboard.wires = {wire_along({0, 0}, {{0, 2}, {2, 2}})};
    presenter.clipboard.wires[0].comment = "bus";
    presenter.clipboard.offset = {20, 20};
    show_clipboard(presenter.clipboard);
    run_static();
    // One segment comes from the board's wire and two from the bent clipboard wire. The three
    // comment instances are the letters of "bus".
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 3u);
    EXPECT_EQ(meshes.wire_comment_mesh.instance_count, 3u);
    // This step packs the wires from the schematic alone, which leaves one segment and no letters
    // until a clipboard step adds the preview again.
    run_dynamic({.to_move_selection = true});
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 1u);
    EXPECT_EQ(meshes.wire_comment_mesh.instance_count, 0u);
    // With both flags in one update the clipboard step must come after the move; the other way
    // round, the move would drop the preview wires that had just been added.
    run_dynamic({.to_move_selection = true, .to_move_clipboard = true});
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 3u);
    EXPECT_EQ(meshes.wire_comment_mesh.instance_count, 3u);
    // The same buffers as the two steps one after the other.
    std::vector<uint8_t> together = tbo_bytes(tbos.wire_segments);
    run_dynamic({.to_move_selection = true});
    run_dynamic({.to_move_clipboard = true});
    EXPECT_EQ(tbo_bytes(tbos.wire_segments), together);
    // The only comment here belongs to the clipboard, so it lies after the static prefix, which
    // stays empty because the board's own wire has no comment.
    EXPECT_EQ(meshes.wire_comment_mesh.static_instance_count, 0u);
}

// Clipboard pass.

TEST_F(UpdatePassTest, NothingShownOrPlacedEmptiesThePreviewAndKeepsTheBoardsComments) {
    add(com_and_bit, {0, 0});
    Wire commented = wire_along({1, 5}, {{0, 4}});
    commented.comment = "clk";
    model.schematic.wires = {commented};
    presenter.clipboard.components = {model.schematic.components[1]};
    show_clipboard(presenter.clipboard);
    run_static();
    EXPECT_EQ(get_mesh(clipboard(), com_and_bit).instance_count, 1u);
    EXPECT_GT(get_mesh_pin(clipboard()).instance_count, 0u);
    hide_clipboard(presenter.clipboard);
    // The step runs without a static pass before it, so it has to remove the earlier preview by
    // itself. The three letters of "clk" and the one wire segment belong to the board and must
    // survive that.
    update_state_clipboard(error, presenter.clipboard, model, presenter.board.placing_component, targets);
    EXPECT_EQ(get_mesh(clipboard(), com_and_bit).instance_count, 0u);
    EXPECT_EQ(get_mesh_pin(clipboard()).instance_count, 0u);
    EXPECT_EQ(meshes.wire_comment_mesh.instance_count, 3u);
    EXPECT_EQ(meshes.wire_segment_mesh.instance_count, 1u);
}

TEST_F(UpdatePassTest, APlacedComponentIsPreviewedInTheFitOrOverlapColour) {
    add(com_and_bit, {0, 0});
    run_static();
    Component& placing = presenter.board.placing_component;
    placing.kind = com_not_bit;
    placing.position = {30, 30};
    // Nothing stands at {30, 30}, so the preview gets the colour for a fit.
    update_state_clipboard(error, presenter.clipboard, model, placing, targets);
    ASSERT_FALSE(error.raised);
    ComponentMesh& preview = get_mesh(clipboard(), com_not_bit);
    ASSERT_EQ(preview.instance_count, 1u);
    EXPECT_EQ(instance_byte(preview, OVERRIDE_ATTRIBUTE, 0), PREVIEW_FITS);
    EXPECT_EQ(instance_byte(preview, GROUP_ATTRIBUTE, 0), GROUP_ONE_BIT);
    EXPECT_GT(get_mesh_pin(clipboard()).instance_count, 0u);

    // The same spot as the gate on the board. The preview changes to the overlap colour and still
    // has a single instance, so each update replaces the previous preview instead of adding to it.
    placing.position = {0, 0};
    update_state_clipboard(error, presenter.clipboard, model, placing, targets);
    ASSERT_EQ(preview.instance_count, 1u);
    EXPECT_EQ(instance_byte(preview, OVERRIDE_ATTRIBUTE, 0), PREVIEW_OVERLAPS);
    EXPECT_EQ(get_mesh(board(), com_and_bit).instance_count, 1u);  // the board's meshes are not touched
}

TEST_F(UpdatePassTest, AShownClipboardTakesPrecedenceOverThePlacedComponent) {
    presenter.clipboard.components = {Component{}};
    presenter.clipboard.components[0].kind = com_and_bit;
    show_clipboard(presenter.clipboard);
    // Both sources are set at once. The kind being placed must not even get a mesh in the
    // clipboard factory, which is why contains is used below.
    presenter.board.placing_component.kind = com_not_bit;
    run_static();
    EXPECT_EQ(get_mesh(clipboard(), com_and_bit).instance_count, 1u);
    EXPECT_FALSE(clipboard().meshes.contains(com_not_bit));
}

TEST_F(UpdatePassTest, ClipboardComponentsAreTurnedAboutTheCentreAndPlacedAtTheOffset) {
    ClipboardCache cache;
    cache.offset = {10, 20};
    cache.rotation = 1;
    Component stored;
    stored.kind = com_and_bit;
    stored.position = {1, 0};
    stored.rotation = 3;
    Component placed = place_clipboard_component(cache, stored);
    // One quarter turn takes {1, 0} to {0, 1}, and the offset {10, 20} makes that {10, 21}. The
    // rotations add up to 3 + 1 = 4 and wrap round to 0.
    EXPECT_EQ(placed.position, (Point{10, 21}));
    EXPECT_EQ(placed.rotation, 0);
}

TEST_F(UpdatePassTest, PreviewGroupsMarkFixedAndOneBitComponents) {
    Component component;
    component.kind = com_level_gate;
    EXPECT_EQ(get_preview_group(component), 2);
    component.kind = com_not_bit;
    EXPECT_EQ(get_preview_group(component), 1);
    // The same one-bit kind as before, so this shows that being immutable outranks the one-bit
    // group.
    component.is_immutable = true;
    EXPECT_EQ(get_preview_group(component), 2);
    // Starts from a fresh component, since is_immutable would otherwise carry over and give group
    // 2 again.
    component = {};
    component.kind = com_add;
    EXPECT_EQ(get_preview_group(component), 0);
}

// The running simulation marks the wires of a short circuit each frame; the stream pass alone shows it.
TEST_F(UpdatePassTest, TheStreamPassShowsAWireShortedWhileRunning) {
    ASSERT_TRUE(init_shared_areas());
    model.schematic.wires = {wire_along({0, 0}, {{0, 3}})};
    run_static();
    ASSERT_FALSE(error.raised) << error.message;
    EXPECT_EQ(tbo_bytes(tbos.wire_short_circuits), (std::vector<uint8_t>{0}));

    // Only the runtime field changes and no static pass follows, so the new byte can come from
    // nowhere but the stream pass. The buffer holds one byte for the single wire.
    model.schematic.wires[0].runtime_kind = r_short_circuit;
    update_state_stream(model, presenter, 0.0, tbos, meshes, {VectorRect{{1.0f, 2.0f}, {3.0f, 4.0f}}});
    EXPECT_EQ(tbo_bytes(tbos.wire_short_circuits), (std::vector<uint8_t>{1}));
    EXPECT_EQ(get_instance_count(meshes.component_button_mesh),
              meshes.component_button_mesh.static_instance_count + 1);  // the marker over the location
    restart_shared_areas();
}

// Hover, press and release of a push button through the stream pass's highlight; a highlight whose component
// an edit took away writes nothing.
TEST_F(UpdatePassTest, AHeldPushButtonSwapsItsFacesAndAStaleHighlightChangesNothing) {
    const int64_t index = add(com_push_button, {0, 0});
    run_static();
    ASSERT_FALSE(error.raised) << error.message;
    const ComponentButtonMesh& mesh = meshes.component_button_mesh;
    const std::vector<Component>& components = model.schematic.components;
    // Reads the first stream byte of one button of the component. The instance is worked out from
    // the component's draw fields, so a static pass must have run before this is called.
    auto code = [&](uint8_t cell) {
        return stream_bytes(mesh.vbo_stream, BUTTON_LAYOUT, button_instance_index(at(index), cell)).at(0);
    };
    // Carries the highlight from one redraw to the next: next is the button under the pointer and
    // held tells whether it is pressed. cycle() ages it between frames, so that the redraw can
    // also restore the button that was left.
    CycledAction<ComponentButton> mark;
    mark.next = ComponentButton{index, PUSH_BUTTON_BUTTON};
    redraw_component_buttons(mark, components, mesh);
    EXPECT_EQ(code(PUSH_BUTTON_BUTTON), button_code(PUSH_BUTTON_BUTTON, BUTTON_HOVERED));
    mark.held = true;
    redraw_component_buttons(mark, components, mesh);
    // While the button is held, its two cells trade states: this one shows the alternative and
    // bc_push_button the normal face. After the pointer leaves, the two checks further down expect
    // exactly the reverse.
    EXPECT_EQ(code(PUSH_BUTTON_BUTTON), button_code(PUSH_BUTTON_BUTTON, BUTTON_ALTERNATIVE));
    EXPECT_EQ(code(bc_push_button), button_code(bc_push_button, BUTTON_NORMAL));
    cycle(mark);  // the pointer has left
    redraw_component_buttons(mark, components, mesh);
    EXPECT_EQ(code(PUSH_BUTTON_BUTTON), button_code(PUSH_BUTTON_BUTTON, BUTTON_NORMAL));
    EXPECT_EQ(code(bc_push_button), button_code(bc_push_button, BUTTON_ALTERNATIVE));

    // Two records cover everything the board has in this stream, as the single push button uses
    // two cells.
    const std::vector<uint8_t> before = bytes_of(mesh.vbo_stream, 0, stream_stride(BUTTON_LAYOUT) * 2);
    // One index lies just past the end of the list and the other is negative, and held is set, so
    // both slots of the highlight would cause writes if their components were not checked against
    // the list first.
    mark = {ComponentButton{index + 1, PUSH_BUTTON_BUTTON}, ComponentButton{-1, PUSH_BUTTON_BUTTON}, true};
    redraw_component_buttons(mark, components, mesh);
    EXPECT_EQ(bytes_of(mesh.vbo_stream, 0, stream_stride(BUTTON_LAYOUT) * 2), before);
}

}  // namespace
}  // namespace korvella
