#include "model/simulation/worker/build_results.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/board/board_copies.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/translations.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_requests.hpp"

namespace korvella {

namespace {

bool is_build_answer(CompileThreadResultKind kind) { return kind == tr_sync || kind == tr_preordered; }

// Nothing is changed before these pass, so a failed check leaves the bookkeeping as it was.
void check_build_answer(const CompileThreadResult& result) {
    KV_CHECK(result.build_id != 0, "an answer without a build id");
    if (!is_build_answer(result.kind)) return;
    KV_CHECK(waiting_for_sim_version >= result.build_id,
             std::to_string(waiting_for_sim_version) + " " + std::to_string(result.build_id));
    KV_CHECK(sim_current_version <= result.build_id,
             std::to_string(sim_current_version) + " " + std::to_string(result.build_id));
}

// Editor versions are 32-bit undo ids; the worker answers with the id plus 1.
bool answers_version(uint32_t version, int64_t build_id) {
    return static_cast<uint32_t>(version + 1u) == static_cast<uint32_t>(build_id);
}

// A simulation that stopped on its own is shown like a failed build, unless a newer build is on its way.
void take_run_answer(ModelContext& model_ctx, const CompileThreadResult& result) {
    if (result.error_message.empty() || result.build_id < waiting_for_build_result) return;
    model_ctx.build_error_text = result.error_message;
}

void take_assembly_answer(ModelContext& model_ctx, const CompileThreadResult& result) {
    if (!answers_version(model_ctx.code_editor_undo_id, result.build_id)) return;
    model_ctx.assembly_pending = false;
    model_ctx.last_assembly_result = result.assembly.parse_info;
}

void take_spec_answer(ModelContext& model_ctx, const CompileThreadResult& result) {
    if (!answers_version(model_ctx.isa_editor_undo_id, result.build_id)) return;
    model_ctx.spec_pending = false;
    model_ctx.last_spec_result = result.isa.parse_info;
}

// The same board under the campaign's "main" level; false when it could not be sent.
bool send_fallback_build(ModelContext& model_ctx, BoardLookups& lookups) {
    auto main_level = campaign.levels.find(to_text(bl_main));
    if (main_level == campaign.levels.end()) {
        log("Failed to build the circuit again: the campaign has no level", to_text(bl_main));
        return false;
    }
    try {
        CompileThreadInput request = get_preorder_input(model_ctx, lookups, main_level->second, "", "", false);
        compile_thread_send(std::move(request), model_ctx.schematic);
    } catch (const FileError& error) {
        log("Failed to build the circuit again:", error.what());
        return false;
    }
    model_ctx.fallback_build_id = waiting_for_build_result;
    return true;
}

// One retry only: a failed answer to the retry itself would otherwise start an endless loop of builds.
void take_failed_build(ModelContext& model_ctx, BoardLookups& lookups, const CompileThreadResult& result) {
    model_ctx.build_error_text = result.error_message;
    if (result.build_id == model_ctx.fallback_build_id) {
        log("Failed to build the circuit under the level", to_text(bl_main) + ":", result.error_message);
        model_ctx.fallback_build_id = 0;
        return;
    }
    send_fallback_build(model_ctx, lookups);
}

// Tables are swapped in where they can be, so that the ones they replace are freed with the answer, on the
// build worker.
void take_ordering_values(ModelContext& model_ctx, PreorderResult& ordering) {
    model_ctx.critical_path_custom = ordering.critical_path_custom;
    model_ctx.live_buffer_refs.swap(ordering.live_buffer_refs);
    std::swap(model_ctx.memory_buffers, ordering.memory_buffers);
    model_ctx.gate_score = ordering.gates;
    model_ctx.delay_score = ordering.delay;
    model_ctx.compile_error = ordering.compile_error;
    std::swap(model_ctx.bus_flows, ordering.bus_flows);
}

// The player's component stays on the board: deleting it unasked would lose their work.
void note_recursive_custom(ModelContext& model_ctx, const PreorderResult& ordering) {
    model_ctx.recursive_custom = ordering.recursive_custom;
    model_ctx.recursive_custom_error.clear();
    if (ordering.recursive_custom == 0) return;
    model_ctx.recursive_custom_error = translate(TEXT_RECURSIVE_CUSTOM);
    log("Failed to build the custom component at " + std::to_string(ordering.recursive_custom) +
        ": it contains itself");
}

void save_applied_circuit(ModelContext& model_ctx, const BuildResultServices& services) {
    if (model_ctx.no_save || model_ctx.recursive_custom != 0) return;
    if (services.save_circuit) services.save_circuit(model_ctx);
    if (loaded_level != to_text(bl_foundry) || !services.rebuild_custom_prototype) return;
    model_ctx.custom_prototype_invalid = !services.rebuild_custom_prototype(model_ctx);
}

void clear_test_run(ModelContext& model_ctx) {
    model_ctx.is_running = false;
    model_ctx.max_test_cycle = 0;
    model_ctx.max_test_cycle_test = 0;
    model_ctx.current_test = 0;
    model_ctx.awaiting_next_test = false;
}

void apply_ordering(ModelContext& model_ctx, const BuildResultServices& services, CompileThreadResult& result) {
    PreorderResult& ordering = result.preorder_result;
    sim_stop_and_refresh(model_ctx);
    clear_test_run(model_ctx);
    take_ordering_values(model_ctx, ordering);
    if (result.build_id != model_ctx.fallback_build_id) model_ctx.build_error_text.clear();
    note_recursive_custom(model_ctx, ordering);
    number_global_inputs(model_ctx.schematic);
    apply_component_results(model_ctx.schematic, ordering);
    apply_wire_results(model_ctx.schematic, ordering);
    top_and_inlined_component_memory.swap(ordering.top_and_inlined_component_memory);
    // The board now holds this build's memories; those older builds dropped may be released.
    note_build_results_taken(result.build_id);
    save_applied_circuit(model_ctx, services);
}

void take_ordering(ModelContext& model_ctx, BoardLookups& lookups, const BuildResultServices& services,
                   CompileThreadResult& result) {
    // A newer compile-and-run request is on its way; this ordering is already outdated.
    if (result.build_id != waiting_for_build_result) return;
    if (!result.error_message.empty()) {
        take_failed_build(model_ctx, lookups, result);
        return;
    }
    apply_ordering(model_ctx, services, result);
}

}  // namespace

BuildResultServices make_build_result_services(CircuitSaveServices save_services) {
    BuildResultServices services{};
    services.save_circuit = [save_services = std::move(save_services)](ModelContext& model_ctx) {
        LoadedCircuitState state{model_ctx.compile_error == circular_dependency, model_ctx.sync_state,
                                 model_ctx.custom_id};
        try {
            save(model_ctx.schematic, state, save_services);
            model_ctx.sync_state = state.sync_state;
        } catch (const FileError& error) {
            log("Failed to save the circuit:", error.what());
        } catch (const std::filesystem::filesystem_error& error) {
            log("Failed to save the circuit:", error.what());
        }
    };
    services.rebuild_custom_prototype = rebuild_edited_custom_prototype;
    return services;
}

bool rebuild_edited_custom_prototype(ModelContext& model_ctx) {
    const Prototype prototype = get_custom_prototype(model_ctx.custom_id);
    return reload_custom_prototype(model_ctx.custom_id, model_ctx.schematic, prototype.design,
                                   global_save_schematic_path + "/", prototype.name.default_text, model_ctx.description,
                                   model_ctx.menu_visible, model_ctx.delay_score);
}

CompileThreadResult try_update_preorder_result(ModelContext& model_ctx, BoardLookups& lookups,
                                               const BuildResultServices& services) {
    std::optional<CompileThreadResult> taken = try_receive(response_channel());
    if (!taken) return CompileThreadResult{};
    CompileThreadResult& result = *taken;
    check_build_answer(result);
    if (is_build_answer(result.kind)) sim_current_version = result.build_id;
    switch (result.kind) {
    case tr_sync: take_run_answer(model_ctx, result); break;
    case tr_save_buffers: break;
    case tr_asm: take_assembly_answer(model_ctx, result); break;
    case tr_isa: take_spec_answer(model_ctx, result); break;
    case tr_preordered: take_ordering(model_ctx, lookups, services, result); break;
    }
    return std::move(*taken);
}

void number_global_inputs(Schematic& schematic) { number_global_inputs(schematic, PROTOTYPES); }

// The components with global inputs are found first, as they are few.
void number_global_inputs(Schematic& schematic, const PrototypeTable& prototypes) {
    std::vector<Component>& components = schematic.components;
    const auto global_inputs = [&](const Component& component) -> uint16_t {
        if (is_level_gate(component.kind) || component.kind >= prototypes.size()) return 0;
        return prototypes[component.kind].global_input_count;
    };
    uint16_t next = 0;
    const auto has_global_inputs = [&](size_t k) { return global_inputs(components[k]) > 0; };
    for (size_t k : pick_in_board_ranges(components.size(), has_global_inputs)) {
        Component& component = components[k];
        note_component(schematic.journal, static_cast<int64_t>(k));
        const uint16_t count = global_inputs(component);
        component.global_input_start = next;
        next = static_cast<uint16_t>(next + count);  // wraps at 16 bits like the slot numbers it gives
    }
}

// A board edited while the build ran may differ in length; the next build brings it in line.
// Swapped rather than copied: the answer, freed on the build worker, takes the board's old lists with it.
void apply_component_results(Schematic& schematic, PreorderResult& result) {
    note_whole(schematic.journal);  // every component's ports and build values
    const size_t count = std::min(result.component_results.size(), schematic.components.size());
    on_board_ranges(count, BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            ComponentResult& from = result.component_results[k];
            Component& to = schematic.components[k];
            to.inputs.swap(from.inputs);
            to.outputs.swap(from.outputs);
            to.memory = from.memory;
            to.linked_indexes.swap(from.linked_indexes);
            to.computed_word_size = from.computed_word_size;
            to.connected_port_data.swap(from.connected_port_data);
            to.port_index_on_ram = from.port_index_on_ram;
            to.buffer = from.buffer;
            to.calculated_gate = from.calculated_gate;
            to.parent_ram_id = from.parent_ram_id;
            to.calculated_delay = from.calculated_delay;
        }
    });
}

void apply_wire_results(Schematic& schematic, const PreorderResult& result) {
    const size_t count = std::min(result.wire_results.size(), schematic.wires.size());
    on_board_ranges(count, BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const WireResult& from = result.wire_results[k];
            set_wire_static_data(schematic, static_cast<int64_t>(k), from.value_index, from.word_size, from.comp_kind,
                                 from.delay, from.circular_dependency, from.critical_path, from.reverse_flow);
        }
    });
    // Wires drawn while the build ran have no state in this program.
    for (size_t k = count; k < schematic.wires.size(); ++k) {
        set_wire_value_index(schematic, static_cast<int64_t>(k), NO_ALLOC);
    }
}

}  // namespace korvella
