// memory_manager: the memory blocks of memory components. The build worker
// owns the table of live buffers: it gives each memory component a buffer,
// keeps it across builds while the component's description is unchanged,
// loads reset contents from the component's file and stores them back, and
// releases memory once no thread can reach it any more. The main thread only
// gets Buffer values through build results and reads the memory they point at.
// Areas hold words in little-endian form; a big-endian memory is mirrored,
// address k at position size - 1 - k.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/serialize.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

inline constexpr int64_t DEFAULT_BUFFER_SIZE = 256;
// Bytes before and after each area, so a word access clamped to an end stays inside its block.
inline constexpr int64_t BUFFER_MARGIN = 2048;
inline constexpr int64_t SETTINGS_BLOCK_SIZE = 4096;
// The largest memory a player can choose; larger sizes read from files are cut to it.
inline constexpr int64_t MAX_MEMORY_SIZE = int64_t{1} << 34;
// Sizes up to this many bytes are taken as unset and get the kind's default size.
inline constexpr int64_t UNSET_MEMORY_SIZE = 7;

// 256 bytes, big-endian, zero-filled, ini_zeroes, generation 0; its blocks live for the whole run.
// It is made during static initialisation: never read it from another file's static initialiser.
extern const Buffer DEFAULT_BUFFER;

// The program last assembled into a memory; kept for the build worker, never read here.
struct AsmSource {
    std::string source{};
    std::string base_path{};
    std::string path{};
    bool operator==(const AsmSource&) const = default;
};

// The build worker's record of one memory.
struct LiveBuffer {
    BufferInitializeInfo info{};
    Buffer buffer{};
    AsmSource assembly{};
    int64_t parked_build_id = 0;              // the build that set this record aside, 0 if none did
    InitialDataKind store_kind = ini_zeroes;  // what the dead sweep stores; ini_zeroes once stored
    std::string file_path{};
    bool in_sandbox = false;
    bool immutable_data = false;
    int64_t dead_since_build_id = 0;  // the first build without its component; 0 while in use
    bool file_unreadable = false;     // its file could not be read, so it is never stored over
    bool operator==(const LiveBuffer&) const = default;
};

// Keyed by permanent id; a record set aside sits under permanent id + build id.
using BufferTable = std::map<int64_t, LiveBuffer>;

// Blocks.
Buffer buf_alloc(const BufferInitializeInfo& info);  // RangeError when the system refuses the mapping
void dealloc(const Buffer& buffer);

// The reset-data file of a component's memory.
std::string default_file_path(const std::string& folder, const Component& component);

// Giving components their memory (build worker).
void create_missing_buffers(BufferTable& table, std::vector<Component>& components, const std::string& schematic_folder,
                            const std::string& level_folder, const std::string& level_id, int64_t build_id);
void create_buffer_for_component(BufferTable& table, Component& component, const std::string& schematic_folder,
                                 const std::string& level_folder, const std::string& level_id, int64_t build_id);

// Reset contents and their file. Both throw FileError; `store_buffer` leaves a file it could not read alone.
void load_reset_data_from_file(LiveBuffer& live_buffer, const std::string& path);
void store_buffer(const LiveBuffer& live_buffer);
bool is_stored_kind(InitialDataKind kind);  // punch card, file, hex editor, persistent

// Storing and releasing the memory no component of the build holds (build worker, after starting the build):
// the table's keys the build's components hold are noted first, so that the components may be gone by the sweep.
std::vector<int64_t> held_buffer_keys(const BufferTable& table, const std::vector<Component>& components);
void dealloc_dead_buffers(BufferTable& table, const std::vector<int64_t>& held_keys, int64_t build_id);
void release_all_buffers(BufferTable& table);  // when the build worker ends
// The newest build whose results the main thread has taken; memory older builds held is released only after.
void note_build_results_taken(int64_t build_id);
int64_t build_results_taken();

// Positions and addresses. A pair of addresses is given in the direction of increasing memory address.
int64_t get_offset(const Buffer& buffer, int64_t address, Bits word_size);
int64_t get_address(const Buffer& buffer, int64_t address, Bits word_size);
int64_t get_reset_address(const Buffer& buffer, int64_t address, Bits word_size);
std::pair<int64_t, int64_t> get_reset_data_range(const LiveBuffer& live_buffer);
std::pair<int64_t, int64_t> get_hex_editor_address_range(const Buffer& buffer);

// Program contents.
void set_component_reset_data(const Buffer& buffer, const ByteString& bytes);
void reload_reset_data(LiveBuffer& live_buffer, const ByteString& bytes);

// Queries.
// The buffer is the one a build gives the memory component as it stands: the same size, byte order, kind of
// contents and generation. A build keeps such a buffer; any other is replaced.
bool buffer_matches(const Buffer& buffer, const Component& component);
InitialDataKind get_init_data(const LiveBuffer& live_buffer);
InitialDataKind get_init_data(const Component& component);
bool is_little_endian(const Component& component);

}  // namespace korvella
