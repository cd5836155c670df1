// fake_mesh_engine: the platform library's instanced meshes for unit tests, in place of the GL ones. Meshes
// and buffers live in memory with the engine's rules: new vertex buffers are zero but for the bytes copied
// from their source (as many as both hold); a texture buffer given texels gets new storage under the same
// buffer id that keeps its first bytes, while 0 texels only attach it; a write that does not fit inside its
// buffer changes nothing; destroying a mesh releases its vertex buffers. Every call is recorded in
// fake_platform().calls like the other fakes'. A test makes one engine call answer failure once with
// `refuse` (its name, e.g. "multi_mesh_2d_allocate_vbo", and how many such calls succeed before).
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "presenter/values/c_ffi.hpp"
#include "support/fake_platform.hpp"

namespace korvella {

// One attribute block as a define call stored it. The field order is what the braces in
// fake_define_block fill, and the defaulted equality compares every field, the buffer id included,
// so two blocks with the same layout in different buffers are not equal.
struct FakeBlock {
    std::string kind{};  // "scalar", "vertex", "instanced"
    uint32_t buffer = 0;
    uint32_t offset = 0;
    std::vector<std::array<uint32_t, 3>> attributes{};  // type, location, end offset
    bool operator==(const FakeBlock&) const = default;
};

// What the engine would know of one mesh, filled in by the entries of install_fake_meshes for a
// test to read back. multi_mesh_2d_create sets the first three fields by position, so their order
// must stay; the rest keep these defaults until their own setter is called.
struct FakeEngineMesh {
    int32_t draw_layer = 0;
    uint32_t shader = 0;
    bool snapshot = false;
    uint32_t mode = 0;
    uint32_t vertices = 0;
    uint32_t instance_count = 0;
    float min_view_scale = 0.0f;
    std::optional<std::array<uint32_t, 2>> culling{};          // position and corner locations
    std::vector<float> cull_boxes{};                           // x0, y0, x1, y1 per run
    std::vector<std::pair<std::string, uint32_t>> textures{};  // sampler, texture
    std::vector<uint32_t> tbos{};                              // attached texture buffers
    std::vector<FakeBlock> blocks{};
    std::vector<uint32_t> buffers{};  // vertex buffers it owns
};

// Storage behind one buffer id, for vertex buffers and texture buffers alike. It is built by
// position as bytes, usage, owner; the size of `bytes` is the buffer's capacity, which
// fake_write_fits checks against.
struct FakeEngineBuffer {
    std::vector<uint8_t> bytes{};
    int32_t usage = 0;
    uint32_t owner_mesh = 0;  // 0: a texture buffer's storage
};

// A pending failure: `after` counts down in refused() with each matching call that is let through,
// and the entry is removed once it has fired.
struct FakeRefusal {
    std::string call{};
    int after = 0;
};

// The whole state of the fake. Ids start at 1 because 0 is the answer for a failed creation, and
// they are not reused after a destroy, so a stale id finds nothing rather than a newer object.
struct FakeMeshEngine {
    std::map<uint32_t, FakeEngineMesh> meshes{};  // the live ones
    std::map<uint32_t, FakeEngineBuffer> buffers{};
    std::map<uint32_t, uint32_t> tbo_buffers{};  // texture buffer handle -> buffer id
    std::vector<FakeRefusal> refusals{};
    uint32_t next_mesh = 1;
    uint32_t next_buffer = 1;
};

// One instance shared by all callers in the process. Its content outlives a test until the next
// FakeMeshEngineScope resets it.
inline FakeMeshEngine& fake_mesh_engine() {
    static FakeMeshEngine fake;
    return fake;
}

// Has an effect only on calls whose fake asks refused() for that exact name. Set it after the
// FakeMeshEngineScope is built, since the scope drops pending refusals.
inline void refuse(const std::string& call, int after = 0) { fake_mesh_engine().refusals.push_back({call, after}); }

// Asking uses up the count, so a fake must ask at most once per call. With refuse("x", 2) the
// first two calls lower `after` from 2 to 0 and pass, and the third finds 0, removes the entry and
// fails; the fourth passes again. Of two entries for one name only the earlier counts down until
// it has fired.
inline bool refused(const std::string& call) {
    std::vector<FakeRefusal>& refusals = fake_mesh_engine().refusals;
    auto found = std::find_if(refusals.begin(), refusals.end(), [&](const FakeRefusal& r) { return r.call == call; });
    if (found == refusals.end()) return false;
    if (found->after-- > 0) return false;
    refusals.erase(found);
    return true;
}

// The pointer goes straight into the map: it survives the creation of other meshes, but not the
// destruction of this one or a reset of the fake. Null for an unknown or destroyed id.
inline FakeEngineMesh* fake_mesh(uint32_t id) {
    auto found = fake_mesh_engine().meshes.find(id);
    return found != fake_mesh_engine().meshes.end() ? &found->second : nullptr;
}

// A buffer's bytes; empty for an unknown id.
inline std::vector<uint8_t> fake_buffer_bytes(uint32_t id) {
    auto found = fake_mesh_engine().buffers.find(id);
    return found != fake_mesh_engine().buffers.end() ? found->second.bytes : std::vector<uint8_t>{};
}

// False for an unknown buffer too, so callers may index `buffers` afterwards without creating an
// entry by accident. The 64-bit count makes the sum 64-bit, so it cannot wrap. In a buffer of 16
// bytes, offset 8 with count 8 fits and count 9 does not; a count of 0 at offset 16 still fits.
inline bool fake_write_fits(uint32_t buffer, uint32_t offset, uint64_t count) {
    auto found = fake_mesh_engine().buffers.find(buffer);
    return found != fake_mesh_engine().buffers.end() && offset + count <= found->second.bytes.size();
}

// The storage of a texture buffer, made empty on first use.
inline uint32_t fake_tbo_buffer(uint32_t tbo) {
    FakeMeshEngine& fake = fake_mesh_engine();
    auto found = fake.tbo_buffers.find(tbo);
    if (found != fake.tbo_buffers.end()) return found->second;
    // Drawn from the same counter as vertex buffers, so one id never names both kinds and the
    // buffer writers work on either.
    uint32_t id = fake.next_buffer++;
    fake.buffers[id] = {};
    fake.tbo_buffers[tbo] = id;
    return id;
}

// Shared body of the three define calls. Checks come before changes: an unknown mesh or buffer, or
// initial data that does not fit, returns FAIL with neither the bytes nor the mesh's blocks
// touched.
inline int32_t fake_define_block(const char* kind, uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                 const void* list, uint32_t count) {
    FakeEngineMesh* target = fake_mesh(mesh);
    if (target == nullptr || !fake_mesh_engine().buffers.contains(buffer)) return FAIL;
    FakeBlock block{kind, buffer, offset, {}};
    for (uint32_t k = 0; k < count; ++k) {
        std::array<uint32_t, 3> entry{};
        // The list arrives untyped, as three 32-bit words per attribute, hence 12 bytes per entry;
        // entry 2 starts at byte 24.
        std::memcpy(entry.data(), static_cast<const uint8_t*>(list) + 12 * k, 12);
        block.attributes.push_back(entry);
    }
    // Per-vertex data needs the vertex count, so multi_mesh_2d_set_primitive_mode must come before
    // a define with initial data; until then `vertices` is 0 and nothing would be copied.
    uint32_t records = block.kind == "scalar" ? 1 : target->vertices;
    // The end offset of the last attribute serves as the size of one record, so the list must end
    // with the attribute that lies furthest. An end offset of 12 with 4 vertices gives 48 bytes.
    uint32_t bytes = block.attributes.empty() ? 0 : block.attributes.back()[2] * records;
    if (initial != nullptr) {
        if (!fake_write_fits(buffer, offset, bytes)) return FAIL;
        std::memcpy(fake_mesh_engine().buffers[buffer].bytes.data() + offset, initial, bytes);
    }
    target->blocks.push_back(block);
    return SUCCESS;
}

// Overwrites the mesh entries of an engine record already filled by fake_game_engine, and its
// tbo_clear_and_set_data as well. The lambdas capture nothing and keep all state in
// fake_mesh_engine(). Calls are recorded before they are checked, so failed ones show in the log
// too.
inline void install_fake_meshes(GameEngine& e) {
    e.multi_mesh_2d_create = [](int32_t layer, uint32_t shader, uint8_t snapshot) {
        record_call("multi_mesh_2d_create", layer, shader, int(snapshot));
        // A refused creation uses up no id, so the next mesh is numbered as if the call had not
        // been made. The braces give both returns the same type, which the lambda's deduced return
        // type needs.
        if (refused("multi_mesh_2d_create")) return uint32_t{0};
        uint32_t id = fake_mesh_engine().next_mesh++;
        fake_mesh_engine().meshes[id] = {layer, shader, snapshot != 0};
        return id;
    };
    e.multi_mesh_2d_set_min_view_scale = [](uint32_t mesh, float scale) {
        record_call("multi_mesh_2d_set_min_view_scale", mesh, scale);
        FakeEngineMesh* target = fake_mesh(mesh);
        // The mesh is looked up first: a call on an unknown mesh fails without using up a pending
        // refusal. The other setters keep this order.
        if (target == nullptr || refused("multi_mesh_2d_set_min_view_scale")) return FAIL;
        target->min_view_scale = scale;
        return SUCCESS;
    };
    e.multi_mesh_2d_set_culling = [](uint32_t mesh, uint32_t position_location, uint32_t corner_location) {
        record_call("multi_mesh_2d_set_culling", mesh, position_location, corner_location);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_set_culling")) return FAIL;
        target->culling = {position_location, corner_location};
        return SUCCESS;
    };
    e.multi_mesh_2d_set_cull_boxes = [](uint32_t mesh, const float* boxes, uint32_t runs) {
        record_call("multi_mesh_2d_set_cull_boxes", mesh, runs);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_set_cull_boxes")) return FAIL;
        // Four floats per run, so 3 runs read 12 floats. The new list replaces the old one whole,
        // and the widening keeps the product from wrapping in 32 bits.
        target->cull_boxes.assign(boxes, boxes + static_cast<size_t>(runs) * 4);
        return SUCCESS;
    };
    e.multi_mesh_2d_set_primitive_mode = [](uint32_t mesh, uint32_t mode, uint32_t vertices) {
        record_call("multi_mesh_2d_set_primitive_mode", mesh, mode, vertices);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_set_primitive_mode")) return FAIL;
        target->mode = mode;
        target->vertices = vertices;
        return SUCCESS;
    };
    e.multi_mesh_2d_allocate_vbo = [](uint32_t mesh, uint32_t size, int32_t usage, uint32_t source, uint32_t copy) {
        record_call("multi_mesh_2d_allocate_vbo", mesh, size, usage, source, copy);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_allocate_vbo")) return uint32_t{0};
        // The vector's constructor zeroes the bytes, which gives the part beyond the copy its
        // promised zeros.
        FakeEngineBuffer buffer{std::vector<uint8_t>(size), usage, mesh};
        if (source != 0) {
            std::vector<uint8_t> old = fake_buffer_bytes(source);
            // Bounded by the request, the old buffer and the new one: copy 64 from a source of 48
            // bytes into 32 copies 32. An unknown source reads as empty and copies nothing. The
            // source itself stays alive until its mesh is destroyed.
            size_t copied = std::min<size_t>({copy, old.size(), size});
            std::copy_n(old.begin(), copied, buffer.bytes.begin());
        }
        uint32_t id = fake_mesh_engine().next_buffer++;
        fake_mesh_engine().buffers[id] = std::move(buffer);
        // This list is what multi_mesh_2d_destroy releases.
        target->buffers.push_back(id);
        return id;
    };
    e.multi_mesh_2d_allocate_tbo = [](uint32_t mesh, uint32_t tbo, uint32_t texels, int32_t usage, uint32_t keep) {
        record_call("multi_mesh_2d_allocate_tbo", mesh, tbo, texels, usage, keep);
        FakeEngineMesh* target = fake_mesh(mesh);
        // Only handles made by the fake tbo_create have a format here; others fail, as does a size
        // above max_tbo_texels. refused() comes last, so an invalid call leaves a pending refusal
        // in place.
        auto format = fake_platform().tbo_formats.find(tbo);
        if (target == nullptr || format == fake_platform().tbo_formats.end() ||
            texels > fake_platform().max_tbo_texels || refused("multi_mesh_2d_allocate_tbo")) {
            return uint32_t{0};
        }
        // Runs for 0 texels too, so attaching a texture buffer that has no data yet still answers
        // a valid id, with empty storage.
        uint32_t id = fake_tbo_buffer(tbo);
        if (texels > 0) {
            FakeEngineBuffer& storage = fake_mesh_engine().buffers[id];
            std::vector<uint8_t> renewed(size_t{texels} * texel_bytes(static_cast<InternalFormat>(format->second)));
            // `keep` counts bytes, not texels. Keeping 64 bytes of a storage of 48 in a new one of
            // 160 copies 48 and leaves the other 112 zero.
            size_t kept = std::min<size_t>({keep, storage.bytes.size(), renewed.size()});
            std::copy_n(storage.bytes.begin(), kept, renewed.begin());
            // Assigning in place keeps the buffer id, so ids handed out earlier reach the new
            // storage. Owner 0 marks it as belonging to no mesh.
            storage = {std::move(renewed), usage, 0};
        }
        // Growing a texture buffer calls this again for the same mesh; it must stay listed once.
        if (std::find(target->tbos.begin(), target->tbos.end(), tbo) == target->tbos.end()) target->tbos.push_back(tbo);
        return id;
    };
    e.multi_mesh_2d_define_vbo_scalar = [](uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                           const void* list, uint32_t count) {
        // The log says whether initial data was given, not its address, so the recorded text is
        // the same on every run.
        record_call("multi_mesh_2d_define_vbo_scalar", mesh, buffer, offset, initial != nullptr ? "data" : "null",
                    count);
        return fake_define_block("scalar", mesh, buffer, offset, initial, list, count);
    };
    e.multi_mesh_2d_define_vbo = [](uint32_t mesh, uint32_t buffer, uint32_t offset, const void* initial,
                                    const void* list, uint32_t count) {
        record_call("multi_mesh_2d_define_vbo", mesh, buffer, offset, initial != nullptr ? "data" : "null", count);
        return fake_define_block("vertex", mesh, buffer, offset, initial, list, count);
    };
    e.multi_mesh_2d_define_vbo_instanced = [](uint32_t mesh, uint32_t buffer, uint32_t offset, const void* list,
                                              uint32_t count) {
        record_call("multi_mesh_2d_define_vbo_instanced", mesh, buffer, offset, count);
        // Instanced blocks only describe a layout; their bytes come later through the buffer
        // writers.
        return fake_define_block("instanced", mesh, buffer, offset, nullptr, list, count);
    };
    e.multi_mesh_2d_set_instance_count = [](uint32_t mesh, uint32_t count) {
        record_call("multi_mesh_2d_set_instance_count", mesh, count);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_set_instance_count")) return FAIL;
        target->instance_count = count;
        return SUCCESS;
    };
    e.multi_mesh_2d_set_buffer = [](uint32_t buffer, uint32_t offset, const void* bytes, uint32_t count) {
        record_call("multi_mesh_2d_set_buffer", buffer, offset, count);
        if (!fake_write_fits(buffer, offset, count)) return FAIL;
        // The lookup by index is sound only after the check above, as it would otherwise add an
        // empty buffer. The guard lets an empty write pass without touching `bytes`.
        if (count > 0) std::memcpy(fake_mesh_engine().buffers[buffer].bytes.data() + offset, bytes, count);
        return SUCCESS;
    };
    e.multi_mesh_2d_fill_buffer = [](uint32_t buffer, uint32_t offset, const void* value, uint32_t size,
                                     uint32_t repeat) {
        record_call("multi_mesh_2d_fill_buffer", buffer, offset, size, repeat);
        // Widened before multiplying: 65536 bytes repeated 65536 times would wrap to 0 in 32 bits
        // and pass the check.
        if (!fake_write_fits(buffer, offset, uint64_t{size} * repeat)) return FAIL;
        for (uint32_t k = 0; k < repeat; ++k) {
            std::memcpy(fake_mesh_engine().buffers[buffer].bytes.data() + offset + size_t{k} * size, value, size);
        }
        return SUCCESS;
    };
    e.multi_mesh_2d_move_buffer = [](uint32_t buffer, uint32_t to, uint32_t from, uint32_t count) {
        record_call("multi_mesh_2d_move_buffer", buffer, to, from, count);
        // Both ranges are checked before a byte moves. They may overlap, which is why the copy is
        // a memmove.
        if (!fake_write_fits(buffer, to, count) || !fake_write_fits(buffer, from, count)) return FAIL;
        uint8_t* bytes = fake_mesh_engine().buffers[buffer].bytes.data();
        if (count > 0) std::memmove(bytes + to, bytes + from, count);
        return SUCCESS;
    };
    // Orphaned storage holds no promised bytes; the fake shows that as 0xEE.
    e.multi_mesh_2d_orphan_buffer = [](uint32_t buffer, int32_t usage) {
        record_call("multi_mesh_2d_orphan_buffer", buffer, usage);
        auto found = fake_mesh_engine().buffers.find(buffer);
        if (found == fake_mesh_engine().buffers.end()) return FAIL;
        std::fill(found->second.bytes.begin(), found->second.bytes.end(), uint8_t{0xEE});
        found->second.usage = usage;
        return SUCCESS;
    };
    e.multi_mesh_2d_clear_buffer = [](uint32_t buffer) {
        record_call("multi_mesh_2d_clear_buffer", buffer);
        auto found = fake_mesh_engine().buffers.find(buffer);
        if (found == fake_mesh_engine().buffers.end()) return FAIL;
        // Size and usage stay as they were; only the content is zeroed.
        std::fill(found->second.bytes.begin(), found->second.bytes.end(), uint8_t{0});
        return SUCCESS;
    };
    e.multi_mesh_2d_bind_texture = [](uint32_t mesh, uint32_t texture, const char* sampler) {
        record_call("multi_mesh_2d_bind_texture", mesh, texture, sampler);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr || refused("multi_mesh_2d_bind_texture")) return FAIL;
        // Appends without looking for an earlier entry, so binding one sampler twice leaves both
        // in call order.
        target->textures.emplace_back(sampler, texture);
        return SUCCESS;
    };
    e.multi_mesh_2d_destroy = [](uint32_t mesh) {
        record_call("multi_mesh_2d_destroy", mesh);
        FakeEngineMesh* target = fake_mesh(mesh);
        if (target == nullptr) return FAIL;
        // Must precede the erase of the mesh, since `target` points into that map. Texture buffers
        // in `tbos` are not released: their storage outlives the meshes that attach it.
        for (uint32_t buffer : target->buffers) fake_mesh_engine().buffers.erase(buffer);
        fake_mesh_engine().meshes.erase(mesh);
        return SUCCESS;
    };
    // The named buffers' writers replace the storage's whole content.
    e.tbo_clear_and_set_data = [](uint32_t tbo, const void* bytes, uint32_t count, int32_t usage) {
        record_call("tbo_clear_and_set_data", tbo, count, usage);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // The storage takes exactly `count` bytes as its new size under the unchanged id, so
        // meshes that hold that id see the new content.
        fake_mesh_engine().buffers[fake_tbo_buffer(tbo)] = {{begin, begin + count}, usage, 0};
        return SUCCESS;
    };
}

// The fake platform of fake_platform.hpp with these meshes, all fresh.
struct FakeMeshEngineScope {
    FakePlatformScope platform{};

    FakeMeshEngineScope() {
        // The platform member is built before this body, so the plain fakes are already in place
        // and `calls` is empty. Clearing the state also restarts mesh and buffer ids at 1, which
        // lets tests expect fixed ids.
        fake_mesh_engine() = {};
        install_fake_meshes(platform.engine);
    }
};

}  // namespace korvella
