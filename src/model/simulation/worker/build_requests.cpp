#include "model/simulation/worker/build_requests.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "model/board/board_copies.hpp"
#include "model/board/budget.hpp"
#include "model/board/level_local.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_channels.hpp"

namespace korvella {

namespace {

constexpr uint64_t NO_BEST_DELAY = std::numeric_limits<uint64_t>::max();
// What the worker's first build of a board takes of its heap, measured on the benchmark boards: about 3 KiB a
// component, besides the compiler's own tables.
constexpr size_t FIRST_BUILD_HEAP_BYTES = size_t(2) << 20;
constexpr size_t FIRST_BUILD_HEAP_BYTES_PER_COMPONENT = 3 << 10;
constexpr int64_t DEFAULT_SWITCHED_INPUT_BITS = 8;

// A value that cannot be read counts as none; the build must still go out.
std::string read_level_local_or_empty(const std::string& key) {
    try {
        return get_level_local(key);
    } catch (const FileError& error) {
        log("Failed to read the level's local values:", error.what());
        return "";
    }
}

void store_level_local_or_log(const std::string& key, const std::string& value) {
    try {
        store_level_local(key, value);
    } catch (const FileError& error) {
        log("Failed to store the level's local values:", error.what());
    }
}

// Schematics from files or the hub may carry fewer settings than the catalogue gives.
void ensure_settings(Component& component, size_t count) {
    if (component.settings.size() < count) component.settings.resize(count, 0);
}

bool is_architecture(LevelKind kind) {
    return kind == LevelKind::architecture || kind == LevelKind::preview_architecture;
}

}  // namespace

void compile_thread_send(CompileThreadInput request, const Schematic&) {
    KV_CHECK(request.kind == tm_compile_and_run || request.kind == tm_do,
             "only compile-and-run and do requests are numbered");
    int64_t following = 0;
    if (__builtin_add_overflow(next_sim_version, 1, &following)) {
        throw OverflowError("build id " + std::to_string(next_sim_version) + " has no successor");
    }
    waiting_for_sim_version = next_sim_version;
    request.build_id = next_sim_version;
    if (request.kind == tm_compile_and_run) waiting_for_build_result = next_sim_version;
    next_sim_version = following;
    send(request_channel(), std::move(request));
}

void compile_thread_send(CompileThreadInput request) {
    KV_CHECK(request.kind != tm_compile_and_run && request.kind != tm_do,
             "input.kind notin {tm_compile_and_run, tm_do}");
    send(request_channel(), std::move(request));
}

void sim_do(ModelContext& model_ctx, SimCommand command, int64_t target_cycle) {
    CompileThreadInput request{};
    request.kind = tm_do;
    request.command = command;
    request.target_cycle = target_cycle;
    compile_thread_send(std::move(request), model_ctx.schematic);
}

int64_t sim_get_cycle() { return get_simulation_setting(sim_cycle); }

void sim_stop_and_refresh(ModelContext& model_ctx) { sim_do(model_ctx, SimCommand::refresh, sim_get_cycle()); }

std::optional<uint64_t> parse_unsigned_decimal(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

uint64_t get_best_delay(int64_t component_index, const std::string& level_id) {
    uint64_t best = NO_BEST_DELAY;
    std::optional<uint64_t> stored = parse_unsigned_decimal(read_level_local_or_empty(std::to_string(component_index)));
    if (stored) best = *stored;
    if (!is_score_unlocked() || !is_complete(level_id)) return best;
    for (const Score& score : level_progress.at(level_id).scores) {
        best = std::min(best, static_cast<uint64_t>(score.delay));
    }
    return best;
}

// The gates are found first, as they are few.
void update_level_gates(Schematic& schematic) {
    std::vector<Component>& components = schematic.components;
    const auto is_gate = [&](size_t k) { return is_level_gate(components[k].kind); };
    for (size_t i : pick_in_board_ranges(components.size(), is_gate)) {
        Component& component = components[i];
        note_component(schematic.journal, static_cast<int64_t>(i));
        const bool is_delay_gate = component.kind == com_level_delay_gate;
        ensure_settings(component, is_delay_gate ? 2 : 1);
        component.settings[0] = is_complete(component.user_label) ? 1 : 0;
        if (!is_delay_gate) continue;
        // Keyed by board index, not id: that is how the values were stored so far.
        const int64_t index = static_cast<int64_t>(i);
        const uint64_t best = get_best_delay(index, component.user_label);
        component.settings[1] = best;
        store_level_local_or_log(std::to_string(index), std::to_string(best));
    }
}

void update_switched_input_widths(Schematic& schematic, const Level& level) {
    if (!is_architecture(level.kind)) return;
    const Bits width =
        level.arch_input_word_size == Bits{} ? bits(DEFAULT_SWITCHED_INPUT_BITS) : level.arch_input_word_size;
    for (size_t i = 0; i < schematic.components.size(); ++i) {
        Component& component = schematic.components[i];
        if (component.kind != com_level_input_switched || component.word_size == width) continue;
        component.word_size = width;
        note_component(schematic.journal, static_cast<int64_t>(i));
    }
}

const Level& get_loaded_level() {
    auto found = campaign.levels.find(loaded_level);
    if (found == campaign.levels.end()) throw KeyError("no level " + loaded_level + " in the campaign");
    return found->second;
}

std::string get_build_save_path(const Level& level) {
    if (level.kind == LevelKind::architecture) return global_save_level_path + loaded_architecture;
    return global_save_level_path;
}

// The lists the worker handed back or made for a board just loaded, taken just before the copy; fresh ones
// when none waits.
CopyStorage take_spare_lists() {
    std::optional<CopyStorage> spare = try_receive(spare_list_channel());
    return spare ? std::move(*spare) : CopyStorage{};
}

void ready_first_build(size_t components, size_t wires) {
    send(heap_warm_up_channel(),
         BoardWarmUp{FIRST_BUILD_HEAP_BYTES + FIRST_BUILD_HEAP_BYTES_PER_COMPONENT * components, components, wires});
}

bool preorder(ModelContext& model_ctx, BoardLookups& lookups, const std::string& language) {
    Schematic& schematic = model_ctx.schematic;
    on_board_ranges(schematic.wires.size(), BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        for (size_t wire_id = begin; wire_id < end; ++wire_id) {
            set_wire_runtime_kind(schematic, static_cast<int64_t>(wire_id), r_normal);
        }
    });
    model_ctx.probe_overlap = false;
    const Level& level = get_loaded_level();
    // After a load: the worker faults in heap for the board and makes lists for its copy while this thread makes
    // the request.
    if (!lookups.is_filed) ready_first_build(schematic.components.size(), schematic.wires.size());
    update_level_gates(schematic);
    update_switched_input_widths(schematic, level);
    CompileThreadInput request{};
    try {
        request = get_preorder_input(model_ctx, lookups, level, get_build_save_path(level), language, false,
                                     CopyStorage{.take = take_spare_lists}, WireFiling::after_send);
    } catch (const FileError& error) {
        log("Failed to read the level's scripts:", error.what());
        return false;
    }
    compile_thread_send(std::move(request), schematic);
    // After a load, the wires of the lookups' whole pass are filed while the worker builds, on a thread of their
    // own: on a board of long wires that takes longer than the build, whose answer this thread then applies.
    file_pending_wires_aside(lookups, schematic);
    return true;
}

}  // namespace korvella
