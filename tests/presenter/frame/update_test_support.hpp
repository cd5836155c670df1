// What the update tests share: the fake engine with the renderer's texture buffers and the board's meshes made
// as start-up makes them (every sprite present), the fake glyph layout, and readers of instance bytes, glyphs
// and texture buffers.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "model/core/serialize.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/startup/collections.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/frame/wire_buffers.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

// Clears two caches that outlive a test, installs fake pictures and a fake glyph layout, and then
// builds the buffers, meshes and add-ons against the fake engine. The base for the pass tests adds
// the targets and short names for the wire meshes. A test fills a model, runs a pass on those
// targets and decodes what the fake engine received with the readers below. The readers repeat the
// packed layouts by hand, so a layout change must be made here too.
struct UpdateMeshTest : testing::Test {
    // Declared first, so it is constructed before the collections and destroyed after them.
    FakeMeshEngineScope engine{};
    TboCollection tbos{};
    MeshCollection meshes{};
    ComponentAddOns add_ons{};
    UpdateError error{};

    UpdateMeshTest() {
        // Both stores are reached through free functions and not held by the fixture, so without
        // this an earlier test's entries would still be there.
        shader_cache().clear();
        texture_store() = {};
        // The pictures are registered before initMeshCollection runs, so each sprite is already
        // present when the meshes are made.
        for (const char* picture : {"state_text.png", "wire/bit_drone.png", "component_addon/buttons.png",
                                    "component_addon/segment_display.png", "io_state/io_state.png",
                                    "backgrounds/0.png", "backgrounds/1.png"}) {
            add_fake_picture(picture, 64, 64);
        }
        add_fake_picture("component_addon/console_font.png", 256, 320);
        // Walks the kinds as consecutive integers from 0, so a kind added below
        // COMPONENT_KIND_COUNT gets its sprite without a change here.
        for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) {
            add_fake_picture(component_sprite_path(static_cast<ComponentKind>(kind)), 40, 40);
        }
        engine.platform.engine.texture_2d_get_glyph_coordinates = fake_glyph_layout;
        tbos = initTboCollection();
        meshes = initMeshCollection();
        // Reads the finished meshes, so it has to follow the assignment above.
        add_ons = component_add_ons(meshes);
    }
    ~UpdateMeshTest() override {
        // A destructor's body runs before the members are destroyed, so the stores are emptied
        // while the fake engine is still in place.
        shader_cache().clear();
        texture_store() = {};
    }

    ComponentMeshFactory& board_factory() { return meshes.component_mesh_factories[MeshFactoryBoard]; }
};

// A component of a kind at a place; by default (4, -2), one quarter turn.
inline Component placed(ComponentKind kind, Point position = {4, -2}, uint8_t rotation = 1) {
    Component component;
    component.kind = kind;
    component.position = position;
    component.rotation = rotation;
    return component;
}

// The passes' targets over the fixture's collections, and the wire meshes and buffers by name.
struct UpdatePassTestBase : UpdateMeshTest {
    // The base constructor has finished by now, so tbos and meshes are filled. The two references
    // after it point into targets and rely on this declaration order.
    UpdateTargets targets = board_update_targets(tbos, meshes);
    TextureBufferGroup& buffers = targets.buffers;
    WireBundle& bundle = targets.wires;
    WireSegmentMesh& segments = meshes.wire_segment_mesh;
    WireHeadMesh& heads = meshes.wire_head_mesh;
    WireHeadBgMesh& head_backgrounds = meshes.wire_head_bg_mesh;
    WireDroneMesh& drones = meshes.wire_drone_mesh;
    LabelMesh& comments = meshes.wire_comment_mesh;
};

// The mesh types' layouts, as their blueprints declare them.
inline constexpr MeshLayout STATIC_VALUE_LAYOUT{{}, {}, STATIC_VALUE_MESH_INSTANCE_ATTRIBUTES, {}};
inline constexpr MeshLayout STATIC_VALUE_BG_LAYOUT{{}, {}, STATIC_VALUE_BG_MESH_INSTANCE_ATTRIBUTES, {}};
inline constexpr MeshLayout BIT_WATCHEE_LAYOUT{{}, {}, BIT_WATCHEE_MESH_INSTANCE_ATTRIBUTES,
                                               BIT_WATCHEE_MESH_STREAM_ATTRIBUTES};
inline constexpr MeshLayout WORD_WATCHEE_LAYOUT{{}, {}, WORD_WATCHEE_MESH_INSTANCE_ATTRIBUTES,
                                                WORD_WATCHEE_MESH_STREAM_ATTRIBUTES};
inline constexpr MeshLayout BUTTON_LAYOUT{{}, {}, COMPONENT_BUTTON_MESH_INSTANCE_ATTRIBUTES,
                                          COMPONENT_BUTTON_MESH_STREAM_ATTRIBUTES};
inline constexpr MeshLayout SEGMENT_DISPLAY_LAYOUT{SEGMENT_DISPLAY_MESH_SCALAR_ATTRIBUTES, {},
                                                   SEGMENT_DISPLAY_MESH_INSTANCE_ATTRIBUTES,
                                                   SEGMENT_DISPLAY_MESH_STREAM_ATTRIBUTES};
inline constexpr MeshLayout PORT_MARK_LAYOUT{{}, {}, BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES,
                                             BYTE_PORT_COLOR_MESH_STREAM_ATTRIBUTES};

// Skips to the instance block, then index strides into it. Widening index first keeps the product
// from being computed in 32 bits.
inline std::vector<uint8_t> instance_bytes(uint32_t vbo, const MeshLayout& layout, uint32_t index) {
    return bytes_of(vbo, instance_block_offset(layout) + size_t{index} * instance_stride(layout),
                    instance_stride(layout));
}

// Stream records start at byte 0 of their own buffer, so no block offset is added.
inline std::vector<uint8_t> stream_bytes(uint32_t vbo, const MeshLayout& layout, uint32_t index) {
    return bytes_of(vbo, size_t{index} * stream_stride(layout), stream_stride(layout));
}

// The bytes of several values, in order.
template <typename... Values>
std::vector<uint8_t> joined(const Values&... values) {
    std::vector<uint8_t> bytes;
    (
        [&] {
            std::vector<uint8_t> part;
            // Values is deduced without const or reference, so a const byte vector matches too.
            // Its contents are appended as they are, while other values go through raw_bytes.
            if constexpr (std::is_same_v<Values, std::vector<uint8_t>>) {
                part = values;
            } else {
                part = raw_bytes(values);
            }
            bytes.insert(bytes.end(), part.begin(), part.end());
        }(),
        ...);
    return bytes;
}

// What a texture buffer was last given.
inline std::vector<uint8_t> tbo_bytes(const Tbo& tbo) {
    return fake_buffer_bytes(fake_tbo_buffer(static_cast<uint32_t>(tbo.id)));
}

// Segment record k of the uploaded bytes, its fields read back.
struct SegmentRecord {
    uint32_t state = 0;
    // Word index of a list in the flow buffer: 0 is the empty list, 1 the wire's own value, and -1
    // means no list, as for the clipboard.
    int32_t forward = 0;
    int32_t backward = 0;
    Point cell{};
    uint16_t length = 0;
    uint8_t direction = 0;
    // Two signed nibbles: the turn back to the previous segment is low, the turn on to the next is
    // high.
    uint8_t turn = 0;
    // x + y of the whole wire's start, repeated in each of its segments; finish_sum is the same
    // for its end.
    int16_t start_sum = 0;
    int16_t finish_sum = 0;
    // Length covered before this segment in even directions; diagonal counts the odd ones.
    uint16_t straight = 0;
    uint16_t diagonal = 0;
    uint16_t word_size = 0;
    int64_t delay = 0;
    uint8_t color = 0;
    uint8_t flags = 0;
    bool operator==(const SegmentRecord&) const = default;
};

// Each get call moves pos on, so the order of these lines is the layout. A record is 40 packed
// bytes, with delay at byte 30, so it cannot be copied straight over the struct.
inline SegmentRecord segment_record(const std::vector<uint8_t>& bytes, size_t k) {
    int64_t pos = static_cast<int64_t>(k * WIRE_SEGMENT_RECORD_BYTES);
    SegmentRecord r;
    r.state = get_u32(bytes, pos);
    r.forward = static_cast<int32_t>(get_u32(bytes, pos));
    r.backward = static_cast<int32_t>(get_u32(bytes, pos));
    r.cell.x = get_i16(bytes, pos);
    r.cell.y = get_i16(bytes, pos);
    r.length = get_u16(bytes, pos);
    r.direction = get_u8(bytes, pos);
    r.turn = get_u8(bytes, pos);
    r.start_sum = get_i16(bytes, pos);
    r.finish_sum = get_i16(bytes, pos);
    r.straight = get_u16(bytes, pos);
    r.diagonal = get_u16(bytes, pos);
    r.word_size = get_u16(bytes, pos);
    r.delay = get_i64(bytes, pos);
    r.color = get_u8(bytes, pos);
    r.flags = get_u8(bytes, pos);
    return r;
}

// Eight bytes. A wire has two in a row, start then finish, both naming the wire's first segment
// record.
struct HeadRecord {
    uint32_t first_segment = 0;
    Point point{};
    bool operator==(const HeadRecord&) const = default;
};

inline std::vector<HeadRecord> head_records(const std::vector<uint8_t>& bytes) {
    std::vector<HeadRecord> records;
    // No step in the loop header: the three reads advance pos by 8. The bytes must hold whole
    // records.
    for (int64_t pos = 0; pos < static_cast<int64_t>(bytes.size());) {
        HeadRecord r;
        r.first_segment = get_u32(bytes, pos);
        r.point.x = get_i16(bytes, pos);
        r.point.y = get_i16(bytes, pos);
        records.push_back(r);
    }
    return records;
}

// Stops at the last whole word, so one to three trailing bytes would be dropped.
inline std::vector<uint32_t> words_of(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> words;
    for (int64_t pos = 0; pos + 4 <= static_cast<int64_t>(bytes.size());) words.push_back(get_u32(bytes, pos));
    return words;
}

// A wire along `segments` from `start`, its value at state index 300.
inline Wire wire_along(Point start, const std::vector<Segment>& segments) {
    Wire wire;
    wire.path = new_path(start, segments);
    wire.value_index = Allocation{300, Bytes{1}, false};
    wire.word_size = Bits{1};
    return wire;
}

}  // namespace korvella
