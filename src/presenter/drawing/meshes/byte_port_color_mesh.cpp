/*
 * Writes the marks of one RAM into consecutive instances of a mesh with a static and a stream
 * buffer. draw_port_marks makes room, then write_mark sets the four attributes of each instance
 * through the public setters, which all take their offsets from the one blueprint.
 */
#include "byte_port_color_mesh.hpp"

#include <algorithm>

#include "presenter/values/mesh_layouts.hpp"

namespace korvella {

namespace {

constexpr MeshBlueprint BYTE_PORT_COLOR_MESH = {
    "Created BytePortColorMesh with ",
    {{}, {}, BYTE_PORT_COLOR_MESH_INSTANCE_ATTRIBUTES, BYTE_PORT_COLOR_MESH_STREAM_ATTRIBUTES},
    {},
    STATIC_AND_STREAM_BUFFERS,
};

constexpr MeshFiles BYTE_PORT_COLOR_MESH_FILES = {"shader/byte_port_color.vert", "shader/byte_port_color.frag"};

// The slot rule of the passes: a slot at or past the count is made first.
void make_room(BytePortColorMesh& mesh, uint32_t index, uint32_t count) {
    // Only the first index is compared. With 5 instances, index 5 and 3 ports give 8 instances,
    // while index 2 adds none and the marks are rewritten in place.
    if (index >= get_instance_count(mesh)) increment_instance_count(mesh, count);
}

void write_mark(const BytePortColorMesh& mesh, const PortMarkSource& port, Vector2 offset, int64_t color, bool program,
                uint32_t index) {
    // The offset is turned with the port before it is added, so the mark keeps its side of the
    // component in each rotation.
    set_translation(mesh, toPackedVector2(port.position + rotate(offset, port.rotation)), index);
    set_color(mesh, color, index);
    set_enabled(mesh, program, index);
    set_breakpoint(mesh, program, index);
}

}  // namespace

std::optional<BytePortColorMesh> byte_port_color_mesh::create(bool snapshot_mode, uint32_t capacity) {
    return create_mesh_from_files<BytePortColorMesh>(BYTE_PORT_COLOR_MESH_FILES, BYTE_PORT_COLOR_MESH,
                                                     BYTE_PORT_COLOR_MESH_LAYER, capacity, snapshot_mode);
}

bool expand(BytePortColorMesh& mesh, uint32_t capacity) { return expand_mesh(mesh, BYTE_PORT_COLOR_MESH, capacity); }

void move_instances(BytePortColorMesh& mesh, uint32_t to, uint32_t from, uint32_t count) {
    move_mesh_instances(mesh, BYTE_PORT_COLOR_MESH, to, from, count);
}

void set_translation(const BytePortColorMesh& mesh, PackedVector2 translation, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, BYTE_PORT_COLOR_MESH.layout, 0, index, translation);
}

void set_color(const BytePortColorMesh& mesh, int64_t color, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, BYTE_PORT_COLOR_MESH.layout, 1, index, static_cast<uint8_t>(color));
}

void set_breakpoint(const BytePortColorMesh& mesh, bool breakpoint, uint32_t index) {
    set_instance_attribute(mesh.vbo_static, BYTE_PORT_COLOR_MESH.layout, 2, index, uint8_t{breakpoint});
}

void set_enabled(const BytePortColorMesh& mesh, bool enabled, uint32_t index) {
    set_stream_attribute(mesh.vbo_stream, BYTE_PORT_COLOR_MESH.layout, 0, index, uint8_t{enabled});
}

uint32_t draw_port_marks(BytePortColorMesh& mesh, uint32_t index, std::span<const PortMarkSource> ports,
                         bool assembled_program) {
    make_room(mesh, index, static_cast<uint32_t>(ports.size()));
    for (const PortMarkSource& port : ports) {
        write_mark(mesh, port, PORT_MARK_OFFSET, port.port_index_on_ram, false, index);
        ++index;
    }
    // The first loading port in list order carries the program mark; further loading ports get
    // none.
    auto loading = std::find_if(ports.begin(), ports.end(), [](const PortMarkSource& port) { return port.is_load; });
    if (!assembled_program || loading == ports.end()) return index;
    // The index now stands after the port marks. Appending 3 ports at a count of 10 fills 10 to 12
    // and leaves the count at 13, so index 13 needs one more instance and the function returns 14.
    make_room(mesh, index, 1);
    write_mark(mesh, *loading, PROGRAM_MARK_OFFSET, PROGRAM_MARK_COLOR, true, index);
    return index + 1;
}

}  // namespace korvella
