// Pin and memory-view records: byte layouts, ports and placeholders, ghosts, pipelined loads, address widths,
// cursor counts, instance counts and a failed upload.
#include "presenter/frame/pin_buffers.hpp"

#include <gtest/gtest.h>

#include "model/core/serialize.hpp"
#include "presenter/frame/update_test_support.hpp"

namespace korvella {
namespace {

// Both pin meshes come from the shared fixture: the board factory's own, and the ghost factory's,
// which an update fills only when it is handed over. The getters return references into the
// fixture's collection, so a count read after an update is the one that update left.
struct PinBuffersTest : UpdateMeshTest {
    PinMesh& pins() { return board_factory().mesh_pin; }
    PinMesh& ghost_pins() { return meshes.component_mesh_factories[MeshFactoryGhost].mesh_pin; }

    static std::vector<uint8_t> pin_records(const PinMesh& mesh) {
        std::vector<uint8_t> all = fake_buffer_bytes(static_cast<uint32_t>(mesh.tbo_dynamic.buffer_id));
        // Cuts the buffer to the records that are drawn, instance count times record size. The min
        // keeps resize from growing the vector: a buffer shorter than the count promises stays
        // short and fails the comparison, instead of being padded with zeros that could pass for
        // data.
        all.resize(std::min<size_t>(all.size(), size_t{get_instance_count(mesh)} * PIN_RECORD_BYTES));
        return all;
    }
};

std::vector<uint8_t> pin_record(uint32_t state, uint16_t width, int16_t x, int16_t y, uint8_t size_class,
                                uint8_t kind, uint8_t flag) {
    // Appends the fields in record order: state in bytes 0 to 3, width in 4 and 5, x in 6 and 7, y
    // in 8 and 9, size class in 10, kind in 11, flag in 12. Tests further down index into records
    // by these offsets, so a field added or widened here moves them.
    ByteString bytes;
    add_u32(bytes, state);
    add_u16(bytes, width);
    add_i16(bytes, x);
    add_i16(bytes, y);
    add_u8(bytes, size_class);
    add_u8(bytes, kind);
    add_u8(bytes, flag);
    return bytes;
}

ValueStructure port_at(int64_t state_index, int64_t width) {
    ValueStructure port;
    port.replay_index = {state_index, Bytes{8}, false};
    port.word_size = Bits{width};
    return port;
}

Component and_gate(uint8_t rotation) {
    Component gate;
    gate.kind = com_and_bit;
    gate.position = {10, 5};
    gate.rotation = rotation;
    gate.inputs = {port_at(100, 1), port_at(108, 1)};
    gate.outputs = {port_at(116, 1)};
    return gate;
}

struct GateCase {
    uint8_t rotation = 0;
    std::array<Point, 3> cells{};
};

// Cells are first input, second input, output. At rotation 0 the gate at (10, 5) has them at
// offsets (-1, -1), (-1, 1) and (2, 0). One turn takes (x, y) to (-y, x), which gives (1, -1),
// (-1, -1) and (0, 2), hence (11, 4), (9, 4) and (10, 7).
const GateCase GATE_CASES[] = {
    {0, {{{9, 4}, {9, 6}, {12, 5}}}},
    {1, {{{11, 4}, {9, 4}, {10, 7}}}},
};

TEST_F(PinBuffersTest, AGateGivesOneRecordPerPinInputsFirstTurnedWithTheComponent) {
    for (const GateCase& c : GATE_CASES) {
        SCOPED_TRACE(int(c.rotation));
        const Component gate = and_gate(c.rotation);
        // The second case runs on the mesh the first one filled, so a count of 3 also shows that
        // an update replaces the old records rather than adding to them.
        update_tbo_component_pin(error, pins(), &ghost_pins(), std::span(&gate, 1));
        std::vector<uint8_t> expected = pin_record(100, 1, c.cells[0].x, c.cells[0].y, 1, pin_input, 0);
        for (const auto& more : {pin_record(108, 1, c.cells[1].x, c.cells[1].y, 1, pin_input, 0),
                                 pin_record(116, 1, c.cells[2].x, c.cells[2].y, 1, pin_output, 0)}) {
            expected.insert(expected.end(), more.begin(), more.end());
        }
        EXPECT_EQ(pin_records(pins()), expected);
        EXPECT_EQ(get_instance_count(pins()), 3u);
        EXPECT_EQ(get_instance_count(ghost_pins()), 0u);
    }
    EXPECT_FALSE(error.raised);
}

TEST_F(PinBuffersTest, PinsWithoutTheirPortReadStateOneAndWidthZero) {
    Component gate = and_gate(0);
    gate.inputs.resize(1);
    gate.outputs.clear();
    update_tbo_component_pin(error, pins(), nullptr, std::span(&gate, 1));
    std::vector<uint8_t> records = pin_records(pins());
    ASSERT_EQ(records.size(), 3 * PIN_RECORD_BYTES);
    // The gate still has three pins but only its first input port, so the second and third records
    // have no port to read. Bytes 13 to 18 are state and width of the second record, 26 to 31
    // those of the third: state 1 with its lowest byte first, then a zero width.
    EXPECT_EQ(std::vector<uint8_t>(records.begin() + 13, records.begin() + 19), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(records.begin() + 26, records.begin() + 32), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
}

TEST_F(PinBuffersTest, GhostsGoToTheSecondMeshOrNowhereAndUndrawnKindsAddNothing) {
    std::vector<Component> components = {and_gate(0), and_gate(0), Component{}};
    components[1].is_overlap_ghost = true;
    components[2].kind = com_none;
    update_tbo_component_pin(error, pins(), &ghost_pins(), components);
    EXPECT_EQ(get_instance_count(pins()), 3u);
    EXPECT_EQ(get_instance_count(ghost_pins()), 3u);
    // Without a ghost mesh the ghost gate has to be dropped, not sent to the board's mesh, which
    // would then count 6.
    update_tbo_component_pin(error, pins(), nullptr, components);
    EXPECT_EQ(get_instance_count(pins()), 3u);
    EXPECT_EQ(get_instance_count(ghost_pins()), 3u);  // left as it was
}

struct LoadCase {
    const char* name = "";
    int64_t parent_ram_id = 1;
    std::vector<uint64_t> memory_settings{};
    uint8_t flag = 0;
};

// The flag needs three things at once: a first setting of 1, a second setting that is not 0, and a
// parent_ram_id that names the memory's slot, here 1. Each row after the first breaks one of them,
// including an id beyond the two-component list and a settings list with nothing to index.
const LoadCase LOAD_CASES[] = {
    {"pipelined", 1, {1, 2}, 1},
    {"depth 0", 1, {1, 0}, 0},
    {"not the pipelined type", 1, {0, 2}, 0},
    {"memory id 0", 0, {1, 2}, 0},
    {"memory id past the list", 5, {1, 2}, 0},
    {"no settings", 1, {}, 0},
};

TEST_F(PinBuffersTest, OnlyTheVisibleInputPinsOfALoadFromAPipelinedMemoryAreFlagged) {
    for (const LoadCase& c : LOAD_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<Component> components(2);
        components[0].kind = com_load_port;
        components[0].parent_ram_id = c.parent_ram_id;
        components[1].kind = com_ram;
        components[1].settings = c.memory_settings;
        update_tbo_component_pin(error, pins(), nullptr, std::span(components.data(), 1));
        std::vector<uint8_t> records = pin_records(pins());
        // Enable and address (the third input is hidden), then the visible output.
        ASSERT_EQ(records.size(), 3 * PIN_RECORD_BYTES);
        // The memory is not in the one-component list: every flag is 0 then.
        EXPECT_EQ(records[12], 0);
        update_tbo_component_pin(error, pins(), nullptr, components);
        records = pin_records(pins());
        // With 13 bytes a record, 12, 25 and 38 are the flags of enable, address and output, and
        // 37 is the output's kind. The output's flag stays 0 even when the memory is pipelined.
        EXPECT_EQ(records[12], c.flag);
        EXPECT_EQ(records[25], c.flag);
        EXPECT_EQ(records[38], 0);
        EXPECT_EQ(records[37], pin_z_output);
    }
}

std::vector<uint8_t> view_record(int16_t x, int16_t y, uint8_t turn, uint8_t width, int64_t size, uint8_t little) {
    ByteString bytes;
    add_i16(bytes, x);
    add_i16(bytes, y);
    add_u8(bytes, turn);
    add_u8(bytes, width);
    add_i64(bytes, size);
    add_u8(bytes, little);
    return bytes;
}

Component memory(int64_t size, uint8_t rotation, bool little_endian) {
    Component ram;
    ram.kind = com_ram;
    ram.position = {-3, 7};
    ram.rotation = rotation;
    ram.buffer.size = Bytes{size};
    ram.buffer_info.is_little_endian = little_endian;
    return ram;
}

struct ViewCase {
    int64_t size = 0;
    uint8_t rotation = 0;
    bool little_endian = false;
    std::vector<uint8_t> record{};
};

// The width steps up with the highest address: 65,536 bytes end at address 65,535 and still fit 16
// bits, one byte more takes 32, and 4,294,967,297 bytes pass the 32-bit range and take 64. The
// turn is stored as four times the rotation, so 1 becomes 4 and 3 becomes 12.
const ViewCase VIEW_CASES[] = {
    {65'536, 0, true, view_record(-3, 7, 0, 16, 65'536, 1)},
    {65'537, 1, false, view_record(-3, 7, 4, 32, 65'537, 0)},
    {4'294'967'297, 3, true, view_record(-3, 7, 12, 64, 4'294'967'297, 1)},
};

TEST_F(PinBuffersTest, AMemoryViewRecordPerRamWithItsAddressWidthTurnAndByteOrder) {
    for (const ViewCase& c : VIEW_CASES) {
        SCOPED_TRACE(c.size);
        std::vector<Component> components = {memory(c.size, c.rotation, c.little_endian), and_gate(0)};
        update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, components);
        EXPECT_EQ(tbo_bytes(tbos.byte_buffers), c.record);
        EXPECT_EQ(get_instance_count(meshes.byte_buffer_mesh), 256u);  // one view of 256 cells
        EXPECT_EQ(get_instance_count(meshes.byte_address_mesh), 16u);
        EXPECT_EQ(get_instance_count(meshes.byte_scroll_bar_mesh), 1u);
        EXPECT_EQ(get_instance_count(meshes.byte_scroll_grab_mesh), 1u);
    }
}

TEST_F(PinBuffersTest, CursorsCountTheBytesOfEveryJoinedPort) {
    Component ram = memory(256, 0, true);
    PortData load;
    load.port_size = Bits{32};
    PortData store;
    store.port_size = Bits{8};
    // A 32-bit port marks 4 bytes and an 8-bit port 1, which makes the 5 cursors.
    ram.connected_port_data = {load, store};
    update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, std::span(&ram, 1));
    EXPECT_EQ(get_instance_count(meshes.byte_cursor_mesh), 5u);
}

TEST_F(PinBuffersTest, AnEmptyListEmptiesEveryBufferAndCount) {
    std::vector<Component> components = {memory(256, 0, true), and_gate(0)};
    // Everything is filled first, so the zeros below come from clearing and not from buffers that
    // never held a record. The view buffer is emptied by a real upload of length 0, which the last
    // check looks for.
    update_tbo_component_pin(error, pins(), &ghost_pins(), components);
    update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, components);
    update_tbo_component_pin(error, pins(), &ghost_pins(), {});
    update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, {});
    EXPECT_EQ(get_instance_count(pins()), 0u);
    EXPECT_EQ(get_instance_count(ghost_pins()), 0u);
    for (uint32_t count : {get_instance_count(meshes.byte_buffer_mesh), get_instance_count(meshes.byte_address_mesh),
                           get_instance_count(meshes.byte_scroll_bar_mesh),
                           get_instance_count(meshes.byte_scroll_grab_mesh),
                           get_instance_count(meshes.byte_cursor_mesh)}) {
        EXPECT_EQ(count, 0u);
    }
    EXPECT_TRUE(tbo_bytes(tbos.byte_buffers).empty());
    EXPECT_EQ(calls_named("tbo_clear_and_set_data").back(),
              "tbo_clear_and_set_data(" + std::to_string(tbos.byte_buffers.id) + ", 0, 35048)");
}

TEST_F(PinBuffersTest, AFailedUploadIsLoggedAndRaisesThePassError) {
    engine.platform.engine.tbo_clear_and_set_data = [](uint32_t, const void*, uint32_t, int32_t) { return FAIL; };
    Component ram = memory(256, 0, true);
    const std::string log = logged([&] { update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, std::span(&ram, 1)); });
    EXPECT_EQ(log.rfind("Failed to upload the memory views to ", 0), 0u) << log;
    EXPECT_TRUE(error.raised);
    // A raised error stops the next step before it writes anything.
    fake_platform().calls.clear();
    update_tbo_component_pin(error, pins(), nullptr, std::span(&ram, 1));
    update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, std::span(&ram, 1));
    EXPECT_TRUE(fake_platform().calls.empty());
}

}  // namespace
}  // namespace korvella
