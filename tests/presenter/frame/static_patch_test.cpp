// The static pass drawing only what changed: after every round of random edits on a random board, the meshes,
// pin records, memory views and draw fields it leaves are, byte for byte, those a pass over the whole board
// leaves in a second mesh collection of the fake engine.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "model/board/board_state.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/editing_commands.hpp"
#include "model/board/placing.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_library.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/flows/board/commands/drag_moves.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/frame/update_state_dynamic.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

constexpr const char* PATCH_LEVEL = "patch_test_level";
constexpr int64_t PATCH_DESIGN = 7700;

// The kinds random boards are made of. Besides plain gates they include com_custom, whose drawing
// follows a design that can change between passes, and com_ram with its load and store ports,
// which are linked to each other, so a patch may have to redraw more than the component that was
// edited.
constexpr ComponentKind PATCH_KINDS[] = {
    com_and_bit,           com_not_word,    com_add,          com_register_word, com_constant,  com_probe_memory_bit,
    com_probe_wire_word,   com_push_button, com_keyboard,     com_ram,           com_load_port, com_store_port,
    com_segment_display,   com_on,          com_off,          com_custom,        com_halt,      com_delay_line_word,
    com_probe_memory_word, com_counter,     com_static_value, com_deleted_2,
};
// Kinds whose change draws the whole board, rarely placed.
constexpr ComponentKind WHOLE_BOARD_KINDS[] = {com_screen, com_level_input_switched, com_level_gate};

// Lengths run from empty to longer than a row, and one label has six letters of two bytes each in
// UTF-8, so that counting bytes and counting characters give different results.
const char* const LABELS[] = {"", "a", "carry out", "ÄÖÜäöü", "a label longer than any row shows"};

// What a mesh draws from: every block of its engine mesh, the instanced ones up to its count.
std::vector<uint8_t> drawn_bytes(const MultiMesh& mesh, uint32_t count) {
    std::vector<uint8_t> bytes;
    const FakeEngineMesh* engine_mesh = fake_mesh(mesh.id);
    if (engine_mesh == nullptr) return bytes;
    for (const FakeBlock& block : engine_mesh->blocks) {
        // The third value of the last attribute serves as the record's size in bytes; a block
        // without attributes adds nothing. An instanced block is read for count records, a vertex
        // block for the mesh's vertices, other kinds for one record. What lies beyond the count is
        // not drawn and so not compared: a patched buffer may still hold old records there.
        const uint32_t record = block.attributes.empty() ? 0 : block.attributes.back()[2];
        const size_t records = block.kind == "instanced" ? count : block.kind == "vertex" ? engine_mesh->vertices : 1;
        const std::vector<uint8_t> part = bytes_of(block.buffer, block.offset, records * record);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

struct MeshPicture {
    std::string name{};
    uint32_t count = 0;
    uint32_t prefix = 0;
    std::vector<uint8_t> bytes{};
    bool operator==(const MeshPicture&) const = default;
};

template <typename Mesh>
void picture(std::vector<MeshPicture>& pictures, const std::string& name, const Mesh& mesh) {
    MeshPicture p{name, mesh.instance_count, 0, drawn_bytes(mesh.mesh, mesh.instance_count)};
    // Only some mesh types have static_instance_count. For the others the requires test is false,
    // the assignment is not compiled and the prefix stays 0.
    if constexpr (requires { mesh.static_instance_count; }) p.prefix = mesh.static_instance_count;
    if (p.count > 0 || p.prefix > 0) pictures.push_back(std::move(p));  // a mesh never made draws nothing either
}

// Collects one plane's meshes, skipping the optional ones that have not been made. The design and
// pin records live in texture buffers outside the mesh's own blocks, so they are added as separate
// entries, cut to the instance count because only that many are drawn.
void picture_factory(std::vector<MeshPicture>& pictures, const std::string& plane, const ComponentMeshFactory& f) {
    for (const auto& [kind, mesh] : f.meshes) picture(pictures, plane + " " + to_text(kind), mesh);
    if (f.mesh_com_on) picture(pictures, plane + " on", *f.mesh_com_on);
    if (f.mesh_com_off) picture(pictures, plane + " off", *f.mesh_com_off);
    if (f.mesh_custom) {
        picture(pictures, plane + " custom", *f.mesh_custom);
        pictures.push_back({plane + " designs", 0, 0,
                            bytes_of(static_cast<uint32_t>(f.mesh_custom->tbo_static.buffer_id), 0,
                                     size_t{f.mesh_custom->instance_count} * CUSTOM_DESIGN_BYTES)});
    }
    picture(pictures, plane + " screen", f.mesh_screen);
    picture(pictures, plane + " comment", f.mesh_comment);
    picture(pictures, plane + " pin", f.mesh_pin);
    pictures.push_back({plane + " pins", 0, 0,
                        bytes_of(static_cast<uint32_t>(f.mesh_pin.tbo_dynamic.buffer_id), 0,
                                 size_t{f.mesh_pin.instance_count} * PIN_RECORD_BYTES)});
}

// The order of entries is fixed, since expect_same_pictures compares two such lists by position.
// The wire and memory view buffers are taken in full, with no count to cut them.
std::vector<MeshPicture> board_picture(const TboCollection& tbos, const MeshCollection& meshes) {
    std::vector<MeshPicture> pictures;
    picture_factory(pictures, "board", meshes.component_mesh_factories[MeshFactoryBoard]);
    picture_factory(pictures, "ghost", meshes.component_mesh_factories[MeshFactoryGhost]);
    picture(pictures, "port colours", meshes.byte_port_color_mesh);
    picture(pictures, "values", meshes.static_value_mesh);
    picture(pictures, "plates", meshes.static_value_bg_mesh);
    picture(pictures, "buttons", meshes.component_button_mesh);
    picture(pictures, "segments", meshes.segment_display_mesh);
    picture(pictures, "bit probes", meshes.bit_watchee_mesh);
    picture(pictures, "word probes", meshes.word_watchee_mesh);
    picture(pictures, "memory views", meshes.byte_buffer_mesh);
    picture(pictures, "memory cursors", meshes.byte_cursor_mesh);
    pictures.push_back({"memory view records", 0, 0, tbo_bytes(tbos.byte_buffers)});
    for (const Tbo* tbo : {&tbos.wire_heads, &tbos.wire_segments, &tbos.wire_flows, &tbos.wire_short_circuits}) {
        pictures.push_back({tbo->name, 0, 0, tbo_bytes(*tbo)});
    }
    picture(pictures, "wire segments", meshes.wire_segment_mesh);
    picture(pictures, "wire heads", meshes.wire_head_mesh);
    picture(pictures, "wire comments", meshes.wire_comment_mesh);
    return pictures;
}

// Runs one board through two sets of targets. patched goes through the fixture's own targets,
// whose record of the last pass lets the static pass redraw only what changed; whole is a copy
// drawn in full into the whole_ collections. Members are built in the order declared, so the
// buffers exist before the meshes, and both before whole_targets, which is built from them. The
// fixed seed makes a failing round come back on the next run.
struct StaticPatchTest : UpdatePassTestBase {
    ModelContext patched{};
    ModelContext whole{};
    PresenterContext presenter{};
    TboCollection whole_tbos = initTboCollection();
    MeshCollection whole_meshes = initMeshCollection();
    UpdateTargets whole_targets = board_update_targets(whole_tbos, whole_meshes);
    std::mt19937 random{2077};

    // The test level is entered after the globals are cleared, or the clearing would drop it
    // again. The shared areas are checked with EXPECT because googletest's ASSERT macros return
    // from the function, which a constructor does not allow.
    StaticPatchTest() {
        reset_globals();
        campaign.levels[PATCH_LEVEL] = Level{};
        loaded_level = PATCH_LEVEL;
        patched.schematic.level_size = 100;
        set_design(1);
        EXPECT_TRUE(init_shared_areas());  // a level gate reads its input's value
        set_gui_library(nullptr);          // level gates break their titles into lines with the real GUI's font
        start_headless_gui({1000.0f, 800.0f});
    }
    // The design is removed separately: it is registered outside the fixture, and reset_globals
    // does not touch it.
    ~StaticPatchTest() override {
        stop_headless_gui();
        reset_globals();
        custom_prototypes_del(PATCH_DESIGN);
    }

    // These globals outlive a test, so a selection or undo step left by one would show up in the
    // next. An undo_pointer of -1 goes with an empty history. It runs both before and after each
    // test.
    static void reset_globals() {
        campaign = {};
        loaded_level = "introduction";
        selected_components = {};
        selected_wires = {};
        dev_mode = false;
        undo_history = {};
        undo_pointer = -1;
    }

    // Gives a number from 0 to n - 1. n has to be at least 1: with 0 the range would run from 0 to
    // -1, which the distribution does not accept, so callers must not pass the size of an empty
    // list.
    int64_t pick(int64_t n) { return std::uniform_int_distribution<int64_t>(0, n - 1)(random); }

    // A design with `values` static values and as many probes, so that a new design changes what its
    // components draw.
    static void set_design(int values) {
        Prototype prototype;
        prototype.size_kind = sk_word;
        prototype.custom_text = "tools/patch/design" + std::to_string(values);
        // The number of values goes into the name, the anchor, the design table and the list of
        // parts, so a step from 1 to 2 changes each of them. 0 is allowed and leaves a design
        // without parts. Parts stand 8 cells apart, at x 0, 8 and so on.
        prototype.design_anchor = {static_cast<uint8_t>(values + 2), 3, 1};
        prototype.design[3] = static_cast<uint8_t>(values);
        for (int k = 0; k < values; ++k) {
            Component part;
            part.kind = com_static_value;
            part.position = {static_cast<int16_t>(8 * k), 8};
            part.permanent_id = id(60 + k);
            part.computed_word_size = Bits{8};
            prototype.schematic.components.push_back(part);
        }
        Pin pin;
        pin.position = {-1, 0};
        prototype.early_input_pins = {pin};
        ASSERT_EQ(custom_prototypes_set(PATCH_DESIGN, prototype), "");
    }

    std::vector<ValueStructure> ports(size_t count) {
        std::vector<ValueStructure> list(count);
        for (ValueStructure& port : list) {
            port.replay_index = Allocation{16 + pick(4000), Bytes{1 + pick(8)}, pick(2) == 0};
            port.word_size = Bits{1 + pick(64)};
        }
        return list;
    }

    // A component as a build leaves it: ports with state places, widths, labels and settings.
    Component random_component(ComponentKind kind) {
        Component c;
        c.kind = kind;
        c.position = {static_cast<int16_t>(pick(200) - 100), static_cast<int16_t>(pick(200) - 100)};
        c.rotation = static_cast<uint8_t>(pick(4));
        c.custom_id = kind == com_custom ? PATCH_DESIGN : 0;
        // A built-in kind gets one port for each of its pins, early and late inputs joined in one
        // list. A custom component takes the other branch, with one input to match the single pin
        // set_design gives the design.
        if (kind < COMPONENT_KIND_COUNT && kind != com_custom) {
            const Prototype& prototype = get_builtin_prototype(kind);
            c.inputs = ports(prototype.early_input_pins.size() + prototype.late_input_pins.size());
            c.outputs = ports(prototype.output_pins.size());
        } else {
            c.inputs = ports(1);
        }
        c.user_label = LABELS[pick(std::size(LABELS))];
        c.word_size = Bits{pick(3) == 0 ? 0 : 8 * (1 + pick(8))};
        c.computed_word_size = Bits{1 + pick(64)};
        c.settings = {static_cast<uint64_t>(pick(3)), static_cast<uint64_t>(pick(3)), static_cast<uint64_t>(pick(2))};
        c.is_immutable = pick(5) == 0;
        c.is_overlap_ghost = pick(6) == 0;
        c.buffer.size = Bytes{pick(2) == 0 ? 256 : 4096};
        c.buffer_info.init_data = pick(2) == 0 ? ini_zeroes : ini_assembler;
        c.buffer_info.is_little_endian = pick(2) == 0;
        if (pick(3) == 0) c.linked_components = {LinkedComponent{.permanent_id = id(1 + pick(9))}};
        if (kind == com_custom) {
            LinkedIndex bit;
            bit.custom_is_bit = pick(2) == 0;
            bit.position = {static_cast<int16_t>(pick(3)), 0};
            bit.word_size = Bits{8};
            c.linked_indexes = {bit};
        }
        return c;
    }

    ComponentKind random_kind() { return PATCH_KINDS[pick(std::size(PATCH_KINDS))]; }

    Wire random_wire() {
        std::vector<Segment> segments;
        // The bound is drawn anew each time it is tested. The first test always passes, the second
        // two times in three, the third once in three and the fourth never, so a wire gets one to
        // three segments.
        for (int k = 0; k < 1 + pick(3); ++k) {
            segments.push_back({static_cast<uint8_t>(pick(8)), static_cast<uint16_t>(1 + pick(4))});
        }
        Wire wire = wire_along({static_cast<int16_t>(pick(100) - 50), static_cast<int16_t>(pick(100) - 50)}, segments);
        wire.color = static_cast<uint8_t>(pick(4));
        wire.comment = pick(4) == 0 ? "w" + std::to_string(pick(100)) : "";
        wire.word_size = Bits{pick(2) == 0 ? 1 : 8};
        return wire;
    }

    // wires must be the patched board's own list: case 1 works on the schematic by index, while
    // the other cases write through the reference. It must not be empty either, as an index is
    // picked from it first.
    void edit_wires(std::vector<Wire>& wires) {
        const size_t w = static_cast<size_t>(pick(static_cast<int64_t>(wires.size())));
        switch (pick(7)) {
        case 0: wires.push_back(random_wire()); break;
        case 1: make_tombstone(patched.schematic, static_cast<int64_t>(w)); break;
        case 2: wires[w].color = static_cast<uint8_t>((wires[w].color + 1) % 4); break;
        case 3: wires[w].runtime_kind = wires[w].runtime_kind == r_normal ? r_short_circuit : r_normal; break;
        case 4: wires[w].value_index.index += 8; break;  // a build answer's new state place
        case 5: wires[w].comment = wires[w].comment.empty() ? "note" : ""; break;
        case 6: wires[w].path.start.x = static_cast<int16_t>(wires[w].path.start.x + 1); break;
        }
    }

    // Memories name their ports and load ports their memory, by index.
    void join_memories(std::vector<Component>& components) {
        for (size_t i = 1; i < components.size(); ++i) {
            Component& c = components[i];
            if (c.kind == com_ram && pick(2) == 0) {
                // Links are random and need not fit. The id runs from 1 to the list's size, which
                // is one past the last slot, and may name something that is no port. A port's
                // parent_ram_id below stays inside the list but may name something that is no
                // memory. Both passes have to treat such links alike.
                c.connected_port_data = {PortData{.component_id = 1 + pick(static_cast<int64_t>(components.size())),
                                                  .port_size = Bits{8 * pick(3)},
                                                  .is_load = pick(2) == 0}};
            }
            if (c.kind == com_load_port || c.kind == com_store_port) {
                c.parent_ram_id = 1 + pick(static_cast<int64_t>(components.size()) - 1);
                c.port_index_on_ram = pick(3);
            }
        }
    }

    void edit(std::vector<Component>& components) {
        // Slot 0 is never edited, and case 12 stops removing at three entries, so there is still a
        // slot to pick. c refers into the list: a case that grows or shrinks the list must not use
        // c afterwards, as the reference may no longer be valid.
        const size_t i = 1 + static_cast<size_t>(pick(static_cast<int64_t>(components.size()) - 1));
        Component& c = components[i];
        switch (pick(18)) {
        case 0: c.position.x = static_cast<int16_t>(c.position.x + 1 + pick(3)); break;
        case 1: c.rotation = static_cast<uint8_t>((c.rotation + 1) % 4); break;
        case 2: c = Component{}; break;  // deleted: a hole a later placement fills
        case 3: c = random_component(random_kind()); break;
        case 4: components.push_back(random_component(random_kind())); break;
        case 5: c.user_label = LABELS[pick(std::size(LABELS))]; break;
        case 6: c.is_overlap_ghost = !c.is_overlap_ghost; break;
        case 7: c.is_immutable = !c.is_immutable; break;
        // Two settings where random_component gives three, so this edit can also shorten the list.
        case 8: c.settings = {static_cast<uint64_t>(pick(3)), static_cast<uint64_t>(pick(3))}; break;
        case 9: c.inputs = ports(c.inputs.size()); break;  // a build answer's new state places
        case 10: c.computed_word_size = Bits{1 + pick(64)}; break;
        case 11: c.buffer.size = Bytes{c.buffer.size.amount == 256 ? 300 : 256}; break;
        case 12:
            if (components.size() > 3) components.pop_back();
            break;
        case 13: c.linked_components = {LinkedComponent{.permanent_id = id(pick(2))}}; break;
        case 14:
            // An undo brings a component back with the draw fields it had when it was removed.
            c.draw_index = static_cast<uint32_t>(pick(50));
            c.draw_index_comment = static_cast<uint32_t>(pick(50));
            break;
        case 15:
            if (pick(4) == 0) join_memories(components);
            break;
        case 16: c.word_size = c.word_size == AUTO_SIZE ? Bits{16} : AUTO_SIZE; break;
        case 17:
            c.buffer_info.is_little_endian = !c.buffer_info.is_little_endian;
            c.buffer_info.init_data = c.buffer_info.init_data == ini_zeroes ? ini_assembler : ini_zeroes;
            break;
        }
    }

    // A drag between static passes, as the dynamic pass draws it.
    void drag(std::vector<Component>& components) {
        // The three picks may repeat a component or hit a hole, so between zero and three get
        // selected. They are moved by hand, and the dynamic pass then draws them into the patched
        // targets only. The next static pass thus finds its meshes changed since its own last run
        // and has to bring them back in line with a whole pass.
        selected_components = {};
        for (int k = 0; k < 3; ++k) {
            const int64_t i = 1 + pick(static_cast<int64_t>(components.size()) - 1);
            if (is_drawn_kind(components[static_cast<size_t>(i)].kind))
                select_component(i, components[static_cast<size_t>(i)]);
        }
        for (const auto& [index, selection] : selected_components)
            components[static_cast<size_t>(index)].position.y += 2;
        update_state_dynamic(error, {.to_move_selection = true}, patched, presenter, selected_components,
                             selected_wires, targets);
        selected_components = {};
    }

    void run_both() {
        // The copy is taken before either pass, so both start from equal components, old draw
        // fields included. Clearing the two valid flags makes the second pass draw the whole board
        // and pack the wires again. It gets its own error, so a failure is reported for the pass
        // that had it. The ASSERTs come after the window and frame are closed, because a failed
        // one returns at once and would leave the frame open.
        whole = patched;
        begin_headless_frame();
        igBegin("##Test");
        update_state_static(error, patched, presenter, selected_components, selected_wires, targets);
        whole_targets.drawn.valid = false;
        whole_targets.packed_wires.valid = false;
        UpdateError whole_error;
        update_state_static(whole_error, whole, presenter, selected_components, selected_wires, whole_targets);
        igEnd();
        EXPECT_EQ(end_headless_frame(), "");
        ASSERT_FALSE(error.raised) << error.message;
        ASSERT_FALSE(whole_error.raised) << whole_error.message;
    }

    void expect_same_pictures() {
        const std::vector<MeshPicture> a = board_picture(tbos, meshes);
        const std::vector<MeshPicture> b = board_picture(whole_tbos, whole_meshes);
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            SCOPED_TRACE(a[k].name);
            EXPECT_EQ(a[k].name, b[k].name);
            EXPECT_EQ(a[k].count, b[k].count);
            EXPECT_EQ(a[k].prefix, b[k].prefix);
            // Compared with EXPECT_TRUE so that a mismatch prints two sizes instead of two whole
            // buffers.
            EXPECT_TRUE(a[k].bytes == b[k].bytes) << a[k].bytes.size() << " bytes against " << b[k].bytes.size();
        }
        ASSERT_EQ(patched.schematic.components.size(), whole.schematic.components.size());
        for (size_t i = 0; i < patched.schematic.components.size(); ++i) {
            SCOPED_TRACE("component " + std::to_string(i));
            // Draw fields take part in this comparison, so a patch that leaves the right meshes
            // but an outdated draw index fails too.
            EXPECT_EQ(patched.schematic.components[i], whole.schematic.components[i]);
        }
        EXPECT_EQ(targets.pin_slots, whole_targets.pin_slots);
    }
};

TEST_F(StaticPatchTest, RandomEditsLeaveWhatAWholePassLeaves) {
    int64_t patched_passes = 0;
    for (int board = 0; board < 8; ++board) {
        std::vector<Component>& components = patched.schematic.components;
        components = {Component{}};
        for (int k = 0; k < 40 + 30 * board; ++k) components.push_back(random_component(random_kind()));
        join_memories(components);
        patched.schematic.wires = {};
        for (int k = 0; k < 10 + 5 * board; ++k) patched.schematic.wires.push_back(random_wire());
        // Resetting drawn takes away the record of the previous board, and with it the counter.
        // The count is therefore added up before each reset and once more after the last board.
        patched_passes += targets.drawn.patched_passes;
        targets.drawn = {};
        for (int round = 0; round < 24; ++round) {
            SCOPED_TRACE("board " + std::to_string(board) + ", round " + std::to_string(round));
            const int edits = 1 + static_cast<int>(pick(3));
            for (int k = 0; k < edits; ++k) edit(components);
            // Wires change in rounds 1, 4, 7 and so on, drags come in rounds 3, 10 and 17, so
            // round 3 has a drag alone and round 10 has both. The design changes in round 11.
            // dev_mode flips once per board, so boards begin with it off and on in turn.
            if (round % 3 == 1) edit_wires(patched.schematic.wires);
            if (round % 7 == 3) drag(components);
            if (round == 11) set_design(static_cast<int>(pick(3)));
            if (round == 13) dev_mode = !dev_mode;
            // A kind drawn with more than itself comes and goes: the whole board is drawn meanwhile.
            const size_t rare = components.size() / 2;
            // board % 3 goes through the three kinds in turn. The list keeps at least three
            // entries, so half its size is never slot 0.
            if (round == 17) components[rare] = random_component(WHOLE_BOARD_KINDS[board % 3]);
            if (round == 19) components[rare] = Component{};
            ASSERT_NO_FATAL_FAILURE(run_both());
            ASSERT_NO_FATAL_FAILURE(expect_same_pictures());
            // A mismatch can carry over into later rounds, so the test stops at the first bad one,
            // whose trace names the board and round.
            if (HasFailure()) return;
        }
    }
    patched_passes += targets.drawn.patched_passes;
    // 8 boards of 24 rounds make 192 passes. Without this limit, a static pass that fell back to
    // drawing everything each time would still match and go unnoticed.
    EXPECT_GT(patched_passes, 120);  // most rounds took the patch, not the whole pass
}

// The far views' density, patched with the components each pass redrew, holds the marks a whole pass takes
// and the sums and texels those marks give on its grid.
TEST_F(StaticPatchTest, RandomEditsLeaveTheDensityOfAWholePass) {
    int64_t patched_passes = 0;
    for (int board = 0; board < 4; ++board) {
        std::vector<Component>& components = patched.schematic.components;
        components = {Component{}};
        for (int k = 0; k < 60 + 40 * board; ++k) components.push_back(random_component(random_kind()));
        join_memories(components);
        patched.schematic.wires = {};
        patched_passes += targets.drawn.patched_passes;
        targets.drawn = {};
        for (int round = 0; round < 16; ++round) {
            SCOPED_TRACE("board " + std::to_string(board) + ", round " + std::to_string(round));
            const int edits = 1 + static_cast<int>(pick(3));
            for (int k = 0; k < edits; ++k) edit(components);
            if (round == 7) set_design(static_cast<int>(pick(3)));
            ASSERT_NO_FATAL_FAILURE(run_both());
            ASSERT_TRUE(targets.density.valid);
            EXPECT_EQ(targets.density.marks, whole_targets.density.marks);
            // The copy keeps the patched grid and is then filled from the whole pass's marks. If
            // it still equals the patched density, the sums and texels kept up by patching are
            // those a fresh fill gives. The boards of this test have no wires.
            BoardDensity again = targets.density;
            fill_density(again, whole_targets.density.marks);
            EXPECT_TRUE(again == targets.density);
            if (HasFailure()) return;
        }
    }
    patched_passes += targets.drawn.patched_passes;
    EXPECT_GT(patched_passes, 40);
}

// ---- Edits through the editing commands, which name what they change in the board's journal ----------------

// Kinds the commands place: each draws only itself, memories and their ports included.
constexpr ComponentKind COMMAND_KINDS[] = {com_and_bit,         com_not_word, com_add,
                                           com_register_word,   com_constant, com_push_button,
                                           com_segment_display, com_counter,  com_probe_wire_word};
constexpr ComponentKind MEMORY_KINDS[] = {com_ram, com_load_port, com_store_port};

// Uses the same comparison of two targets but changes the board mostly through the model's
// commands instead of writing fields, so that the journal learns which components changed and undo
// has steps to take back.
struct JournalTest : StaticPatchTest {
    ClipboardCache clipboard{};

    JournalTest() { campaign.levels[PATCH_LEVEL].kind = LevelKind::sequential; }  // a level that keeps undo steps

    // Memories and their ports, whose changes compare the whole board, one placement in eight.
    ComponentKind command_kind() {
        if (pick(8) == 0) return MEMORY_KINDS[pick(std::size(MEMORY_KINDS))];
        return COMMAND_KINDS[pick(std::size(COMMAND_KINDS))];
    }

    Point random_point() { return {static_cast<int16_t>(pick(80) - 40), static_cast<int16_t>(pick(80) - 40)}; }

    // An index of a placed component, or 0 on an empty board.
    int64_t placed_index() {
        std::vector<int64_t> placed;
        const std::vector<Component>& components = patched.schematic.components;
        for (size_t i = 1; i < components.size(); ++i) {
            if (components[i].kind != com_none) placed.push_back(static_cast<int64_t>(i));
        }
        return placed.empty() ? 0 : placed[static_cast<size_t>(pick(static_cast<int64_t>(placed.size())))];
    }

    void select_only(std::initializer_list<int64_t> ids) {
        clear_selections();
        // 0 is what placed_index gives for a board without components, so it selects nothing. The
        // same id may come twice, as some commands pick two components at random.
        for (int64_t id : ids) {
            if (id != 0) select_component(id, patched.schematic.components[static_cast<size_t>(id)]);
        }
    }

    // A build's answer: new state places for every port, and memories joined to their ports, as the
    // worker's records rewrite them.
    void apply_build_answer() {
        std::vector<Component>& components = patched.schematic.components;
        PreorderResult answer;
        answer.component_results.resize(components.size());
        std::vector<int64_t> memories;
        // Memories are gathered in a pass of their own, because a port may stand before its memory
        // in the list.
        for (size_t i = 1; i < components.size(); ++i) {
            if (components[i].kind == com_ram) memories.push_back(static_cast<int64_t>(i));
        }
        for (size_t i = 1; i < components.size(); ++i) {
            const Component& c = components[i];
            ComponentResult& to = answer.component_results[i];
            if (c.kind == com_none) continue;
            const Prototype& prototype = get_builtin_prototype(c.kind);
            to.inputs = ports(prototype.early_input_pins.size() + prototype.late_input_pins.size());
            to.outputs = ports(prototype.output_pins.size());
            to.computed_word_size = Bits{8 * (1 + pick(8))};
            if ((c.kind == com_load_port || c.kind == com_store_port) && !memories.empty()) {
                const int64_t memory = memories[static_cast<size_t>(pick(static_cast<int64_t>(memories.size())))];
                to.parent_ram_id = memory;
                to.port_index_on_ram = pick(3);
                // The link is written on both sides: the port names its memory and the memory
                // lists the port. With a single memory the random choice is settled, which a later
                // test relies on. Without any memory the ports stay unlinked.
                answer.component_results[static_cast<size_t>(memory)].connected_port_data.push_back(
                    PortData{.component_id = static_cast<int64_t>(i), .port_size = Bits{8}, .is_load = pick(2) == 0});
            }
        }
        apply_component_results(patched.schematic, answer);
    }

    // One command, as the board's input runs it; a command the board refuses changes nothing.
    void command() {
        Schematic& schematic = patched.schematic;
        const int64_t id = placed_index();
        // Placing and undo each take two of the twelve numbers, redo takes one, and a build's
        // answer comes once in 36 commands. id is 0 on an empty board, so the cases that write to
        // a component directly test for it first.
        switch (pick(12)) {
        case 0:
        case 1: {
            Component component = placed(command_kind(), random_point(), static_cast<uint8_t>(pick(4)));
            component.user_label = LABELS[pick(std::size(LABELS))];
            add_component(patched, component);
            break;
        }
        case 2: try_delete(patched, {id}, {}); break;
        case 3:
            select_only({id});
            try_rotate_component(patched);
            break;
        case 4:
            if (id != 0) set_setting(patched, pick(2), id, static_cast<uint64_t>(pick(3)));
            break;
        case 5:
            if (id != 0) set_component_size(patched, id);
            break;
        case 6: {
            select_only({id, placed_index()});
            const Point offset{static_cast<int16_t>(pick(7) - 3), static_cast<int16_t>(pick(7) - 3)};
            // commit_drag_move is given no offset, so board_can_multi_drag has to run first, on
            // the same selection. The two picks may be the same component, which then moves alone.
            board_can_multi_drag(get_movement_id(), schematic, offset, selected_components, selected_wires);
            commit_drag_move(patched);
            break;
        }
        case 7: {
            select_only({id, placed_index()});
            copy_selection_to_clipboard(patched, clipboard);
            clipboard.offset = random_point();
            clipboard.rotation = static_cast<uint8_t>(pick(4));
            add_clipboard_to_board(patched, clipboard);
            break;
        }
        case 8:
        case 9: undo_board(patched); break;
        case 10: redo_board(patched); break;
        case 11:
            if (pick(3) == 0) apply_build_answer();
            break;
        }
        // Leaves nothing selected, so the static passes draw a board without a selection and the
        // next command starts from none.
        clear_selections();
    }
};

// Random commands, undo and redo, each round followed by the passes that take the journal's components, leave
// what a pass over the whole board leaves; builds with assertions also compare every component with the
// record after each such pass and fail on a change the journal did not name.
TEST_F(JournalTest, CommandsUndoAndRedoLeaveWhatAWholePassLeaves) {
    int64_t named_passes = 0;
    int64_t passes = 0;
    for (int board = 0; board < 6; ++board) {
        // The undo steps go together with the board they belong to; an undo must not apply a step
        // of the previous board to this one.
        patched.schematic = Schematic{.components = {Component{}}, .level_size = 100};
        targets.drawn = {};
        undo_history = {};
        undo_pointer = -1;
        for (int k = 0; k < 30 + 20 * board; ++k) command();
        apply_build_answer();
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE("board " + std::to_string(board) + ", round " + std::to_string(round));
            const int commands = 1 + static_cast<int>(pick(3));
            for (int k = 0; k < commands; ++k) command();
            ASSERT_NO_FATAL_FAILURE(run_both());
            ASSERT_NO_FATAL_FAILURE(expect_same_pictures());
            if (HasFailure()) return;
            ++passes;
            // Fewer digests than components means the pass relied on the journal and compared only
            // what it named. Build answers and memory changes lead to full comparisons, so the
            // test asks for more than half of the passes and not for all.
            if (targets.drawn.digests < static_cast<int64_t>(patched.schematic.components.size())) ++named_passes;
        }
    }
    EXPECT_GT(named_passes, passes / 2);  // most passes compared only what the commands named
}

// After an edit the static pass computes the digests of the components the edit named, not of every
// component; a write that names nothing, or a component another one's drawing reads, compares them all.
TEST_F(JournalTest, AnEditComparesTheComponentsItNamedNotTheBoard) {
    // run gets the fixture and a slot to edit; a case that works at a fixed place or on the memory
    // ignores the slot. whole_board tells whether the pass after the edit has to digest the whole
    // list.
    struct Case {
        const char* edit;
        std::function<void(JournalTest&, int64_t)> run;
        bool whole_board;
    };
    const std::vector<Case> cases = {
        {"turn",
         [](JournalTest& t, int64_t id) {
             t.select_only({id});
             EXPECT_TRUE(try_rotate_component(t.patched));
         },
         false},
        {"setting", [](JournalTest& t, int64_t id) { set_setting(t.patched, 0, id, 2); }, false},
        {"delete", [](JournalTest& t, int64_t id) { EXPECT_TRUE(try_delete(t.patched, {id}, {})); }, false},
        {"delete, undo",
         [](JournalTest& t, int64_t id) {
             EXPECT_TRUE(try_delete(t.patched, {id}, {}));
             // The pass in between puts the deletion into the record, so that the undo is measured
             // as a change of its own and does not just cancel the deletion.
             t.run_both();
             EXPECT_TRUE(undo_board(t.patched));
         },
         false},
        {"place",
         [](JournalTest& t, int64_t) {
             EXPECT_TRUE(add_component(t.patched, placed(com_and_bit, {44, 0}, 0)));
         },
         false},
        {"a write naming nothing",
         [](JournalTest& t, int64_t id) { t.patched.schematic.components[static_cast<size_t>(id)].position.x += 1; },
         true},
        {"a build's answer", [](JournalTest& t, int64_t) { t.apply_build_answer(); }, true},
        {"a memory's setting, which its ports read", [](JournalTest& t, int64_t) { set_setting(t.patched, 0, 381, 1); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        undo_history = {};
        undo_pointer = -1;
        // A grid of 380 gates, then a memory (index 381) and a load port joined to it by a build.
        patched.schematic = Schematic{.components = {Component{}}, .level_size = 100};
        // Gates stand 4 cells apart in rows of 20, with x from -44 to 32 and y from -44 to 28,
        // which leaves (44, 0) free for the "place" case and y 40 for the memory and its port. The
        // gates fill slots 1 to 380, the memory takes 381 and the port 382; with slot 0 the board
        // has 383 entries.
        for (int k = 0; k < 380; ++k) {
            ASSERT_TRUE(add_component(
                patched,
                placed(com_and_bit, {static_cast<int16_t>(4 * (k % 20) - 44), static_cast<int16_t>(4 * (k / 20) - 44)},
                       0)));
        }
        ASSERT_TRUE(add_component(patched, placed(com_ram, {-30, 40}, 0)));
        ASSERT_TRUE(add_component(patched, placed(com_load_port, {30, 40}, 0)));
        apply_build_answer();
        ASSERT_EQ(patched.schematic.components[382].parent_ram_id, 381);
        targets.drawn = {};
        ASSERT_NO_FATAL_FAILURE(run_both());
        const auto board = static_cast<int64_t>(patched.schematic.components.size());
        // The first pass after the reset digests all 383 entries. Against that number stands the
        // limit of 4 for an edit that names what it changed.
        ASSERT_EQ(targets.drawn.digests, board);
        c.run(*this, 100);
        ASSERT_NO_FATAL_FAILURE(run_both());
        ASSERT_NO_FATAL_FAILURE(expect_same_pictures());
        if (c.whole_board) {
            EXPECT_GE(targets.drawn.digests, board);
        } else {
            EXPECT_LE(targets.drawn.digests, 4);
        }
    }
}

}  // namespace
}  // namespace korvella
