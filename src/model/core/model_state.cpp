/*
 * Reads memory settings from a component, picks the board message to show and compares the
 * build-id counters.
 */
#include "model/core/model_state.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Upper limit applied to the depth a component asks for.
constexpr uint64_t MAX_RAM_PIPELINE_DEPTH = 32;

}  // namespace

InitialDataKind initial_data(const Component& component) { return component.buffer_info.init_data; }

int64_t get_ram_pipeline_depth(const Component& component) {
    // Only a first setting of 1 turns the pipeline on; the depth then has to follow as the second.
    if (component.settings.empty() || component.settings[0] != 1) return 0;
    if (component.settings.size() < 2) throw IndexError("index 1 not in 0 .. 0");
    uint64_t depth = component.settings[1];
    // Checked before the cap, so 40 gives 32 while a value beyond int64_t throws instead of being
    // capped.
    if (depth > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        throw RangeError("pipeline depth " + std::to_string(depth) + " out of range");
    }
    return static_cast<int64_t>(std::min(depth, MAX_RAM_PIPELINE_DEPTH));
}

void clear_messages(ModelMessages& messages) {
    // Only the texts are emptied, which is what get_message goes by; `values` stay.
    messages.static_error.text.clear();
    messages.short_circuit.text.clear();
}

ModelMessage get_message(const ModelMessages& messages) {
    return messages.static_error.text.empty() ? messages.short_circuit : messages.static_error;
}

// Also true before the first request, as both counters start at 0.
bool compile_thread_synced() { return waiting_for_sim_version == sim_current_version; }

std::string to_text(CompileThreadInputKind kind) {
    return enum_text(std::array<const char*, 5>{"tm_compile_and_run", "tm_do", "tm_asm", "tm_isa", "tm_save_buffers"},
                     kind);
}

std::string to_text(CompileThreadResultKind kind) {
    return enum_text(std::array<const char*, 5>{"tr_sync", "tr_preordered", "tr_asm", "tr_isa", "tr_save_buffers"},
                     kind);
}

}  // namespace korvella
