/*
 * Maps, fills, stores and unmaps the memory blocks behind memory components.
 * create_buffer_for_component keeps a matching record, or allocates a new buffer, parks the old
 * record under another key and loads the file into the new one. After a build starts,
 * held_buffer_keys lists the keys still in use; dealloc_dead_buffers then stores the other records
 * and frees them once a later build runs and the main thread has reported through
 * note_build_results_taken. That report, one atomic build id, is the state shared between the two
 * threads; the table itself has no lock and belongs to one thread.
 */
#include "model/board/memory_manager.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <vector>

#include "model/board/board_files.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/store/file_ops.hpp"
#include "native/memory_block.hpp"

namespace korvella {

namespace {

constexpr int64_t DEFAULT_BLOCK_SIZE = DEFAULT_BUFFER_SIZE + 2 * BUFFER_MARGIN;

// Writable: a component that still holds the sentinel may be written through.
alignas(64) uint8_t default_live_block[DEFAULT_BLOCK_SIZE];
alignas(64) uint8_t default_reset_block[DEFAULT_BLOCK_SIZE];
alignas(64) uint8_t default_settings_block[SETTINGS_BLOCK_SIZE];

// Written by the main thread, read by the build worker.
std::atomic<int64_t> results_taken_build_id{0};

int64_t address_of(uint8_t* block) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(block)); }

uint8_t* at(int64_t address) { return reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)); }

int64_t block_size(Bytes size) { return checked_add(size.amount, 2 * BUFFER_MARGIN); }

// Punch card, file and hex editor are three editors of the same stored contents.
InitialDataKind comparable_kind(InitialDataKind kind) {
    return kind == ini_punch_card || kind == ini_file ? ini_hex_editor : kind;
}

// Decides whether a memory can be kept. Moving from a punch card to the hex editor passes, because
// both kinds compare as ini_hex_editor; a new generation number fails even when all else is equal.
bool describes(const Buffer& buffer, const BufferInitializeInfo& info) {
    return buffer.size == info.size && buffer.is_little_endian == info.is_little_endian &&
           comparable_kind(buffer.init_data) == comparable_kind(info.init_data) && buffer.generation == info.generation;
}

// A size of 7 or less becomes the default of the kind, which must then be listed in
// MEMORY_COMPONENTS; 8 stays 8, and anything above 1 << 34 is cut to that.
Bytes wanted_size(const Component& component) {
    int64_t size = component.buffer_info.size.amount;
    if (size <= UNSET_MEMORY_SIZE) return Bytes{MEMORY_COMPONENTS.at(component.kind)};
    return Bytes{std::min(size, MAX_MEMORY_SIZE)};
}

bool has_pending_store(const LiveBuffer& live_buffer) {
    return !live_buffer.immutable_data && !live_buffer.file_unreadable && is_stored_kind(live_buffer.store_kind);
}

// Stores a record's memory once; on failure the kind stays so a later sweep tries again.
void store_once(LiveBuffer& live_buffer) {
    InitialDataKind kind = live_buffer.store_kind;
    live_buffer.store_kind = ini_zeroes;
    try {
        store_buffer(live_buffer);
    } catch (const FileError& error) {
        log(std::string("Failed to store memory contents: ") + error.what());
        live_buffer.store_kind = kind;
    }
}

// A key no record holds, from permanent id + build id on; wrapping, since ids use all 63 bits.
int64_t parking_key(const BufferTable& table, int64_t permanent_id, int64_t build_id) {
    // Permanent id 5 parked by build 3 gets key 8, or 9 when 8 is taken. The sum is made unsigned
    // because signed overflow is undefined.
    auto key = static_cast<int64_t>(static_cast<uint64_t>(permanent_id) + static_cast<uint64_t>(build_id));
    while (table.contains(key)) key = static_cast<int64_t>(static_cast<uint64_t>(key) + 1);
    return key;
}

// The old memory keeps its contents until no thread can reach it; its unsaved edits go to its file first,
// so the new memory starts from them.
void park_record(BufferTable& table, LiveBuffer& old_record, const Component& component, const std::string& level_id,
                 int64_t build_id) {
    if (has_pending_store(old_record)) store_once(old_record);
    LiveBuffer parked{};
    parked.info = component.buffer_info;
    parked.buffer = old_record.buffer;
    parked.parked_build_id = build_id;
    parked.store_kind = old_record.store_kind;  // ini_zeroes once stored
    parked.file_path = old_record.file_path;
    parked.in_sandbox = level_id == "sandbox";
    parked.immutable_data = is_immutable_data(component);
    parked.dead_since_build_id = build_id;
    table[parking_key(table, component.permanent_id.value, build_id)] = parked;
}

void ensure_folder(const std::string& folder) {
    if (is_folder_at(folder)) return;
    try {
        make_folders(folder);
    } catch (const FileError& error) {
        log(std::string("Failed to create the memory folder: ") + error.what());
    }
}

void zero_whole_block(int64_t area, Bytes size) {
    zero_block(area - BUFFER_MARGIN, static_cast<uint64_t>(block_size(size)));
}

// A file that cannot be read leaves the memory zero and is never stored over.
void load_or_mark_unreadable(LiveBuffer& live_buffer) {
    try {
        load_reset_data_from_file(live_buffer, live_buffer.file_path);
    } catch (const FileError& error) {
        log(std::string("Failed to load memory contents: ") + error.what());
        live_buffer.file_unreadable = true;
        // The read may have failed halfway, after some bytes were already copied, so both areas
        // are cleared, margins included.
        zero_whole_block(live_buffer.buffer.data, live_buffer.buffer.size);
        zero_whole_block(live_buffer.buffer.reset_data, live_buffer.buffer.size);
    }
}

// Byte i of the file goes to address i.
void read_into_area(const LiveBuffer& live_buffer, const std::string& path, int64_t area) {
    const int64_t size = live_buffer.buffer.size.amount;
    const bool little = live_buffer.info.is_little_endian;
    uint8_t* base = at(area);
    int64_t i = 0;
    // In a big-endian memory of 8 bytes, file byte 0 lands at position 7 and byte 1 at position 6.
    // The counter i runs on from chunk to chunk, so chunk borders do not affect the result.
    read_file_chunks(path, static_cast<uint64_t>(size), [&](const uint8_t* data, size_t count) {
        for (size_t k = 0; k < count; ++k, ++i) base[little ? i : size - 1 - i] = data[k];
    });
    // A file shorter than the memory ends with i below size; the remaining addresses are cleared
    // so that no earlier contents stay there.
    for (; i < size; ++i) base[little ? i : size - 1 - i] = 0;
}

// The number of bytes from address 0 up to the last non-zero one.
int64_t stored_length(const uint8_t* base, int64_t size, bool little) {
    if (little) {
        int64_t last = size - 1;
        while (last >= 0 && base[last] == 0) --last;
        return last + 1;
    }
    int64_t first = 0;
    while (first < size && base[first] == 0) ++first;
    return size - first;
}

// Writes addresses 0 to length - 1 in that order, the inverse of read_into_area. A big-endian area
// is mirrored through a buffer of at most 64 KiB, so a large memory needs no second copy of
// itself. With length 0 nothing is put.
void write_area(const ChunkSink& put, const uint8_t* base, int64_t size, int64_t length, bool little) {
    if (little) {
        if (length > 0) put(base, static_cast<size_t>(length));
        return;
    }
    std::vector<uint8_t> chunk{};
    constexpr int64_t CHUNK = 64 * 1024;
    for (int64_t address = 0; address < length; address += CHUNK) {
        int64_t count = std::min(CHUNK, length - address);
        chunk.resize(static_cast<size_t>(count));
        for (int64_t k = 0; k < count; ++k) chunk[static_cast<size_t>(k)] = base[size - 1 - (address + k)];
        put(chunk.data(), chunk.size());
    }
}

std::pair<int64_t, int64_t> in_address_order(int64_t start, Bytes size, bool little) {
    // For an area at 1000 with 256 bytes, little-endian gives 1000 and 1256, big-endian 1256 and
    // 1000.
    int64_t end = checked_add(start, size.amount);
    return little ? std::pair{start, end} : std::pair{end, start};
}

// A refused mapping fails the buffer like any other model error; a refused unmapping is only reported.
int64_t map_block(uint64_t length) {
    try {
        return c_alloc(length);
    } catch (const MemoryBlockError& error) {
        throw RangeError(error.what());
    }
}

void unmap_block(int64_t address, uint64_t length) {
    std::string error = c_free(address, length);
    if (!error.empty()) log(error);
}

}  // namespace

const Buffer DEFAULT_BUFFER{
    .size = Bytes{DEFAULT_BUFFER_SIZE},
    .is_little_endian = false,
    .data = address_of(default_live_block) + BUFFER_MARGIN,
    .reset_data = address_of(default_reset_block) + BUFFER_MARGIN,
    .settings = address_of(default_settings_block),
    .init_data = ini_zeroes,
    .generation = 0,
};

// Makes three mappings: live area, reset area and settings. The two areas start 2048 bytes into
// their blocks, while settings has no margin. The caller owns the result and must hand it to
// dealloc; size 0 maps nothing.
Buffer buf_alloc(const BufferInitializeInfo& info) {
    if (info.size.amount == 0) return Buffer{};
    if (info.size.amount < 0) throw RangeError("memory size " + to_text(info.size) + " out of range");
    auto length = static_cast<uint64_t>(block_size(info.size));
    int64_t live = map_block(length);
    int64_t reset = 0;
    int64_t settings = 0;
    try {
        reset = map_block(length);
        settings = map_block(SETTINGS_BLOCK_SIZE);
    } catch (...) {
        unmap_block(live, length);
        unmap_block(reset, length);
        throw;
    }
    return {info.size, info.is_little_endian, live + BUFFER_MARGIN, reset + BUFFER_MARGIN,
            settings,  info.init_data,        info.generation};
}

// The block length is worked out again from buffer.size, so the value must be as buf_alloc
// returned it. The margin is taken off because the block starts before the area.
void dealloc(const Buffer& buffer) {
    if (buffer.data == 0) {
        KV_CHECK(buffer.reset_data == 0, "a buffer without a live area has no reset area");
        KV_CHECK(buffer.settings == 0, "a buffer without a live area has no settings block");
        return;
    }
    if (buffer == DEFAULT_BUFFER) return;  // static, never mapped
    auto length = static_cast<uint64_t>(block_size(buffer.size));
    unmap_block(buffer.data - BUFFER_MARGIN, length);
    unmap_block(buffer.reset_data - BUFFER_MARGIN, length);
    unmap_block(buffer.settings, SETTINGS_BLOCK_SIZE);
}

// The component's own path comes first, then the kind. With permanent id 7, folder
// "save/schematics/a/" and custom path "x.bin", the result is "save/x.bin"; a folder without
// "schematics" is used whole. Without a custom path, a persistent memory gets
// "save/schematics/7.bin" and other kinds "save/schematics/a/7.bin", which is why the folder must
// end in a slash.
std::string default_file_path(const std::string& folder, const Component& component) {
    std::string id_file = std::to_string(component.permanent_id.value) + ".bin";
    if (!component.inlined_ram_custom_path.empty()) {
        return folder.substr(0, folder.find("schematics")) + component.inlined_ram_custom_path;
    }
    if (component.buffer_info.init_data == ini_persistent) {
        // parent_path of "a/b/" is "a/b", so the slashes at the end must go before it can step up
        // to "a".
        std::string trimmed = folder;
        while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
        return std::filesystem::path(trimmed).parent_path().string() + "/" + id_file;
    }
    return folder + id_file;
}

void create_missing_buffers(BufferTable& table, std::vector<Component>& components, const std::string& schematic_folder,
                            const std::string& level_folder, const std::string& level_id, int64_t build_id) {
    for (Component& component : components) {
        create_buffer_for_component(table, component, schematic_folder, level_folder, level_id, build_id);
    }
}

void create_buffer_for_component(BufferTable& table, Component& component, const std::string& schematic_folder,
                                 const std::string& level_folder, const std::string& level_id, int64_t build_id) {
    if (!MEMORY_COMPONENTS.contains(component.kind)) return;
    component.buffer_info.size = wanted_size(component);
    const bool immutable = is_immutable_data(component);
    const std::string folder = immutable ? level_folder + "/" : schematic_folder;
    const int64_t key = component.permanent_id.value;
    auto found = table.find(key);
    if (found != table.end() && buffer_matches(found->second.buffer, component)) {
        LiveBuffer& record = found->second;
        component.buffer = record.buffer;
        // Back in use (an undo): when it dies again, its newer contents must be stored again.
        if (record.dead_since_build_id != 0) record.store_kind = record.info.init_data;
        record.dead_since_build_id = 0;
        return;
    }
    // Allocation comes before any change to the table: when it throws RangeError, the old record
    // is still in place under its key.
    Buffer fresh = buf_alloc(component.buffer_info);
    if (found != table.end()) {
        LiveBuffer old_record = found->second;
        table.erase(found);
        park_record(table, old_record, component, level_id, build_id);
    }
    component.buffer = fresh;
    ensure_folder(folder);
    LiveBuffer record{};
    record.info = component.buffer_info;
    record.buffer = fresh;
    record.file_path = default_file_path(folder, component);
    record.store_kind = component.buffer_info.init_data;
    record.in_sandbox = level_id == "sandbox";
    record.immutable_data = immutable;
    load_or_mark_unreadable(record);
    table[key] = record;
}

bool is_stored_kind(InitialDataKind kind) {
    return kind == ini_punch_card || kind == ini_file || kind == ini_hex_editor || kind == ini_persistent;
}

void load_reset_data_from_file(LiveBuffer& live_buffer, const std::string& path) {
    if (live_buffer.buffer == DEFAULT_BUFFER) return;
    InitialDataKind kind = live_buffer.info.init_data;
    if (!is_stored_kind(kind) || !is_file_at(path)) return;
    // A persistent memory also gets the file in its live area, since that is the area store_buffer
    // writes back for it.
    if (kind == ini_persistent) read_into_area(live_buffer, path, live_buffer.buffer.data);
    read_into_area(live_buffer, path, live_buffer.buffer.reset_data);
}

void store_buffer(const LiveBuffer& live_buffer) {
    if (live_buffer.file_unreadable) {
        log("Failed to store memory contents to " + live_buffer.file_path + ": the file could not be read before");
        return;
    }
    const Buffer& buffer = live_buffer.buffer;
    const int64_t size = buffer.size.amount;
    // Persistent memories store the live area; the other kinds store the reset area, so what a
    // simulation writes to their live area does not reach their files.
    const uint8_t* base =
        size == 0 ? nullptr : at(buffer.init_data == ini_persistent ? buffer.data : buffer.reset_data);
    const int64_t length = size == 0 ? 0 : stored_length(base, size, buffer.is_little_endian);
    replace_file(live_buffer.file_path,
                 [&](const ChunkSink& put) { write_area(put, base, size, length, buffer.is_little_endian); });
}

std::vector<int64_t> held_buffer_keys(const BufferTable& table, const std::vector<Component>& components) {
    // The table holds a few memories, the board thousands of components: each component is looked up among
    // the table's keys, rather than the board's ids gathered into a set.
    std::vector<int64_t> keys{};
    keys.reserve(table.size());
    // A std::map is walked in ascending key order, so keys is sorted as lower_bound needs, and the
    // keys returned are sorted as the binary search in dealloc_dead_buffers needs.
    for (const auto& [key, record] : table) keys.push_back(key);
    std::vector<uint8_t> held(keys.size(), 0);
    for (const Component& component : components) {
        auto found = std::lower_bound(keys.begin(), keys.end(), component.permanent_id.value);
        if (found != keys.end() && *found == component.permanent_id.value) held[size_t(found - keys.begin())] = 1;
    }
    std::vector<int64_t> held_keys{};
    for (size_t index = 0; index < keys.size(); ++index) {
        if (held[index] != 0) held_keys.push_back(keys[index]);
    }
    return held_keys;
}

void dealloc_dead_buffers(BufferTable& table, const std::vector<int64_t>& held_keys, int64_t build_id) {
    const int64_t taken = build_results_taken();
    for (auto it = table.begin(); it != table.end();) {
        LiveBuffer& record = it->second;
        if (std::binary_search(held_keys.begin(), held_keys.end(), it->first)) {
            ++it;
            continue;
        }
        if (record.dead_since_build_id == 0) record.dead_since_build_id = build_id;
        if (has_pending_store(record)) store_once(record);
        // The simulation of the build that dropped it has stopped, and the main thread holds newer results.
        bool unreachable = record.dead_since_build_id < build_id && taken >= record.dead_since_build_id;
        // A record whose store failed still has its kind and so stays mapped, which keeps the
        // contents for the next try.
        if (unreachable && !has_pending_store(record)) {
            dealloc(record.buffer);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
}

void release_all_buffers(BufferTable& table) {
    for (const auto& [key, record] : table) dealloc(record.buffer);
    table.clear();
}

void note_build_results_taken(int64_t build_id) {
    int64_t seen = results_taken_build_id.load(std::memory_order_relaxed);
    // Raises the number and never lowers it: with 9 noted, a late 8 ends the loop at once. A
    // failed exchange puts the current value into seen, and the test runs again.
    while (seen < build_id &&
           !results_taken_build_id.compare_exchange_weak(seen, build_id, std::memory_order_release)) {
    }
}

// Acquire pairs with the release in note_build_results_taken, so what the main thread did before
// its report comes before the frees that rely on it.
int64_t build_results_taken() { return results_taken_build_id.load(std::memory_order_acquire); }

// Addresses outside 0 to size are clamped, and the word may then reach into the margin. In a
// big-endian memory of 256 bytes, a two-byte word at address 0 has offset 254, and at address 256
// it has offset -2, which is still inside the block.
int64_t get_offset(const Buffer& buffer, int64_t address, Bits word_size) {
    const int64_t size = buffer.size.amount;
    int64_t clamped = std::clamp<int64_t>(address, 0, size);
    if (buffer.is_little_endian) return clamped;
    return checked_sub(checked_sub(size, clamped), to_bytes(word_size).amount);
}

int64_t get_address(const Buffer& buffer, int64_t address, Bits word_size) {
    return checked_add(buffer.data, get_offset(buffer, address, word_size));
}

int64_t get_reset_address(const Buffer& buffer, int64_t address, Bits word_size) {
    return checked_add(buffer.reset_data, get_offset(buffer, address, word_size));
}

std::pair<int64_t, int64_t> get_reset_data_range(const LiveBuffer& live_buffer) {
    const Buffer& buffer = live_buffer.buffer;
    return in_address_order(buffer.reset_data, buffer.size, buffer.is_little_endian);
}

std::pair<int64_t, int64_t> get_hex_editor_address_range(const Buffer& buffer) {
    int64_t start = buffer.init_data == ini_persistent ? buffer.data : buffer.reset_data;
    return in_address_order(start, buffer.size, buffer.is_little_endian);
}

// Replaces the whole reset contents: bytes beyond the memory's size are dropped, and a shorter
// program is followed by zeros.
void set_component_reset_data(const Buffer& buffer, const ByteString& bytes) {
    if (buffer.reset_data == 0) return;
    const int64_t size = buffer.size.amount;
    zero_whole_block(buffer.reset_data, buffer.size);
    uint8_t* base = at(buffer.reset_data);
    int64_t count = std::min<int64_t>(static_cast<int64_t>(bytes.size()), size);
    for (int64_t i = 0; i < count; ++i)
        base[buffer.is_little_endian ? i : size - 1 - i] = bytes[static_cast<size_t>(i)];
}

void reload_reset_data(LiveBuffer& live_buffer, const ByteString& bytes) {
    // The default buffer is one static block shared by its holders, so program bytes written here
    // would show up in unrelated components.
    if (live_buffer.buffer == DEFAULT_BUFFER) return;
    KV_CHECK(live_buffer.info.init_data == ini_assembler,
             "only assembler memories take program bytes, not " + to_text(live_buffer.info.init_data));
    set_component_reset_data(live_buffer.buffer, bytes);
}

bool buffer_matches(const Buffer& buffer, const Component& component) {
    // wanted_size is applied to a copy, so an unset size is compared as the kind's default and the
    // component itself stays as it was.
    BufferInitializeInfo info = component.buffer_info;
    info.size = wanted_size(component);
    return describes(buffer, info);
}

InitialDataKind get_init_data(const LiveBuffer& live_buffer) { return live_buffer.info.init_data; }

InitialDataKind get_init_data(const Component& component) { return component.buffer_info.init_data; }

bool is_little_endian(const Component& component) { return component.buffer_info.is_little_endian; }

}  // namespace korvella
