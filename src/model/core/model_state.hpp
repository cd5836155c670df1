// model_state: the model's globals (campaign, progress, loaded level,
// developer mode, word size for new components, build-id counters, save
// folders), the kinds of build-worker messages and the pair of board messages.
// Everything but the save folders belongs to the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

enum CompileThreadInputKind : uint8_t {
    tm_compile_and_run = 0,
    tm_do = 1,
    tm_asm = 2,
    tm_isa = 3,
    tm_save_buffers = 4,
};

enum CompileThreadResultKind : uint8_t {
    tr_sync = 0,
    tr_preordered = 1,
    tr_asm = 2,
    tr_isa = 3,
    tr_save_buffers = 4,
};

struct ModelMessage {
    std::string text{};
    std::vector<int64_t> values{};
    bool operator==(const ModelMessage&) const = default;
};

// The static-error message first, then the short-circuit message.
struct ModelMessages {
    ModelMessage static_error{};
    ModelMessage short_circuit{};
    bool operator==(const ModelMessages&) const = default;
};

// The player's progress in one level, as "levels.txt" keeps it.
struct LevelProgress {
    bool completed = false;
    std::string selected_schematic{};  // the selected schematic's folder, relative to the level's schematic folder
    int64_t best_gate = -1;            // the best stored score; -1 each when there is none
    int64_t best_delay = -1;
    int64_t best_cycle = -1;
    std::vector<Score> scores{};  // the score frontier
    bool needs_sync = false;      // not stored: the server has yet to hear of a change
    bool operator==(const LevelProgress&) const = default;
};

// The two words kept of one memory value while a custom component is opened in the foundry: the contents of
// its `index` state slot and of its `replay_index` state slot.
struct FoundryMemoryWords {
    uint64_t index_word = 0;
    uint64_t replay_index_word = 0;
    bool operator==(const FoundryMemoryWords&) const = default;
};

// The model's globals, one instance each.
inline Campaign campaign{};
inline std::map<std::string, LevelProgress> level_progress{};  // by level id
inline std::string campaign_name = "campaign";
inline std::string loaded_level = "introduction";
inline std::string loaded_architecture{};
inline bool is_campaign = false;
inline bool dev_mode = false;
inline Bits current_word_size{8};
inline int64_t new_wire_id = INVALID_WIRE_ID;
// The state places of the memories of the last applied build, top-level and inlined ones, by permanent id.
inline std::map<PermanentId, ValueStructure> top_and_inlined_component_memory{};
// Kept while a custom component of a running circuit is opened in the foundry, and written into the
// component's own simulation once it runs: the value last driven into each input pin, by the permanent id of
// the com_cc_input inside the component; the words of every memory value, by mix(memory key, the opened
// component's permanent id).
inline std::map<PermanentId, uint64_t> foundry_restore_inputs{};
inline std::map<PermanentId, FoundryMemoryWords> foundry_restore_memory{};

// Build ids: the next to give, the last request sent, the last compile-and-run sent, the last result taken.
// The last three start at 0, "none yet": starting them at 1 made the first build count as answered at once.
inline int64_t next_sim_version = 1;
inline int64_t waiting_for_sim_version = 0;
inline int64_t waiting_for_build_result = 0;
inline int64_t sim_current_version = 0;

// Save folders; each thread has its own copy and only the main thread sets them.
inline thread_local std::string global_save_base_path{};
inline thread_local std::string global_save_level_path{};
inline thread_local std::string global_save_arch_path{};
inline thread_local std::string global_save_schematic_path{};

// Component memory settings.
InitialDataKind initial_data(const Component& component);
int64_t get_ram_pipeline_depth(const Component& component);

// Board messages.
void clear_messages(ModelMessages& messages);
ModelMessage get_message(const ModelMessages& messages);

// True when the build worker has answered the last request.
bool compile_thread_synced();

std::string to_text(CompileThreadInputKind kind);
std::string to_text(CompileThreadResultKind kind);

}  // namespace korvella
