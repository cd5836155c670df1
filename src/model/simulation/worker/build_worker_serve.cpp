#include "model/simulation/worker/build_worker_serve.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "model/core/added_texts.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/ordering/preorder.hpp"
#include "model/simulation/program/program_text.hpp"
#include "native/heap_warm_up.hpp"

namespace korvella {

namespace {

// The text of whatever a request threw; never empty.
std::string failure_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what()[0] == '\0' ? "unknown error" : error.what();
    } catch (...) {
        return "unknown error";
    }
}

CompileThreadResult failed_build(const CompileThreadInput& request, const std::string& reason) {
    log("Build", request.build_id, "failed:", reason);
    CompileThreadResult answer{};
    answer.build_id = request.build_id;
    answer.kind = tr_preordered;
    answer.error_message = translate(TEXT_BUILD_FAILED, {{"reason", reason}});
    return answer;
}

// The error of an assembly that could not run, on the program's first line.
AssemblyResult failed_assembly(const AsmSource& source, const std::string& reason) {
    log("Assembly of", source.path, "failed:", reason);
    const std::string message = translate(TEXT_REQUEST_FAILED, {{"reason", reason}});
    AssemblyResult result{};
    result.top_file_errors.push_back({1, message});
    Error error{};
    error.loc.file = source.path;
    error.loc.line = 1;
    error.message = message;
    result.errors.push_back(std::move(error));
    return result;
}

bool is_assembler_memory(const LiveBuffer& record) { return get_init_data(record) == ini_assembler; }

// Loads a program into one memory; a memory that cannot take it is logged and left as it was.
void load_program(LiveBuffer& record, const ByteString& machine_code) {
    try {
        reload_reset_data(record, machine_code);
    } catch (const std::exception& error) {
        log("Failed to load a program into memory", to_text(record.info.init_data), ":", error.what());
    }
}

PreorderServices worker_services(CompileContext& glob) {
    PreorderServices services{};
    services.state_base = int64_t(reinterpret_cast<uintptr_t>(shared_areas().simulation_state));
    services.spare_point_entries = &glob.spare_point_entries;
    BufferTable& buffers = glob.buffers;
    services.create_missing_buffers = [&buffers](std::vector<Component>& components, const std::string& save_path,
                                                 const std::string& level_path, const std::string& level_id,
                                                 int64_t build_id) {
        create_missing_buffers(buffers, components, save_path, level_path, level_id, build_id);
    };
    return services;
}

// Every buffer still in the table, after this build has freed what it frees: an answer never
// carries a range of memory that is gone.
void record_live_buffers(const BufferTable& buffers, PreorderResult& result) {
    result.live_buffer_refs.clear();
    for (const auto& [key, record] : buffers) result.live_buffer_refs[PermanentId{key}] = get_reset_data_range(record);
}

bool is_large_ordering(const PreorderResult& result) {
    return result.components.size() >= large_ordering_components.load(std::memory_order_relaxed);
}

// The text needs only the ordered components and their order, and the compile none of the ordering's lists. Those
// of a large board go as soon as they are not needed: the wires and the points before the text is written (at a
// million components some 0.26 and 0.4 GB beside the text's peak), the ordered copy of the board (some 0.8 GB)
// and its order before the compile. Once the answer is back the worker makes them again, as for a board just
// loaded (build_worker). A smaller board keeps them: its next request copies the board into the elements' own lists.
void free_wires_and_points(CompileContext& glob, PreorderResult& result) {
    if (!is_large_ordering(result)) return;
    std::vector<Wire>().swap(result.wires);
    std::vector<WiresAtEntry>().swap(glob.spare_point_entries);
}

void free_ordering_lists(CompileContext& glob, PreorderResult& result) {
    if (!is_large_ordering(result)) return;
    free_wires_and_points(glob, result);
    std::vector<Component>().swap(result.components);
    std::vector<int64_t>().swap(result.solve_order);
}

// Program text, compiling and starting; "" or why the circuit does not run. The old simulation keeps
// running on its buffers until a new program replaces it, so the sweep of unused buffers waits for that too.
std::string start_program(CompileContext& glob, const CompileThreadInput& request, PreorderResult& result) {
    if (!result.build_error.empty()) return result.build_error;
    free_wires_and_points(glob, result);
    GeneratedSource source =
        generate_source(request.campaign_name, request.level, result.components, result.solve_order,
                        result.max_value_index, result.gates, result.delay, request.level_source);
    if (!source.error.empty()) return source.error;
    const std::vector<int64_t> held_buffers = held_buffer_keys(glob.buffers, result.components);
    free_ordering_lists(glob, result);
    SimulatorRequest start{};
    start.kind = SimulatorRequestKind::compile_and_run;
    start.code = std::move(source.text);
    const std::string error = compile_and_start(glob.host, std::move(start));
    dealloc_dead_buffers(glob.buffers, held_buffers, request.build_id);
    return error;
}

// Ordering, program text, compiling and starting. Throws what its steps throw.
CompileThreadResult build_and_start(CompileContext& glob, CompileThreadInput& request) {
    CompileThreadResult answer{};
    answer.build_id = request.build_id;
    answer.kind = tr_preordered;
    // A large board's build would hold its peak beside the running program's optimizing compile (5-7 GB at two
    // million components), whose code the new program replaces.
    if (request.components.size() >= large_ordering_components.load(std::memory_order_relaxed)) {
        cancel_optimizing(glob.host.optimizing);
    }
    PreorderResult& result = answer.preorder_result;
    result.component_results = std::move(glob.spare_component_results);
    // The request's lists are not needed afterwards; the ordering takes them over.
    preorder(request.campaign_name, std::move(request.components), std::move(request.wires), worker_services(glob),
             request.save_path, request.level.level_id, request.build_id, result);
    for (size_t i = 0; i < result.component_results.size() && i < result.components.size(); ++i) {
        result.component_results[i].buffer = result.components[i].buffer;
    }
    result.memory_buffers = memory_buffers_of(result.components);
    answer.error_message = start_program(glob, request, result);
    record_live_buffers(glob.buffers, result);
    return answer;
}

}  // namespace

CompileContext init_compile_context() { return CompileContext{}; }

void destroy_compile_context(CompileContext&) {}

void release_compile_context(CompileContext& glob) {
    end_simulation(glob.host);
    release_all_buffers(glob.buffers);
}

namespace {

// Writes the list's room from its end up to its capacity, a piece at a time until `stop()`, and empties it:
// its pages are backed, its storage kept. The build that stops it waits for the piece (heap_warm_up.hpp).
template <typename Element>
void back_room(std::vector<Element>& list, bool (*stop)()) {
    const size_t step = std::max<size_t>(1, HEAP_WARM_UP_PIECE_BYTES / sizeof(Element));
    while (list.size() < list.capacity() && (stop == nullptr || !stop()))
        list.resize(std::min(list.capacity(), list.size() + step));
    list.clear();
}

}  // namespace

void ready_ordering_lists(CompileContext& glob, size_t components, size_t wires, bool (*stop)()) {
    if (glob.spare_component_results.capacity() < components) {
        std::vector<ComponentResult> records{};
        records.reserve(components);
        glob.spare_component_results = std::move(records);
        back_room(glob.spare_component_results, stop);
    }
    std::vector<WiresAtEntry>& points = glob.spare_point_entries;
    const size_t capacity = points.capacity();
    reserve_point_entries(points, wires);
    if (points.capacity() != capacity) back_room(points, stop);
}

std::map<PermanentId, Buffer> memory_buffers_of(const std::vector<Component>& components) {
    std::map<PermanentId, Buffer> buffers{};
    for (const Component& component : components) {
        if (component.buffer.reset_data != 0 && MEMORY_COMPONENTS.contains(component.kind)) {
            buffers[component.permanent_id] = component.buffer;
        }
    }
    return buffers;
}

SpecParseResult compile_isa(const std::string& file_name, const std::string& source, bool record_tokens) {
    // The file name only labels the text; the parser reads the text it is given.
    (void)file_name;
    return parse_isa_spec(source, true, record_tokens);
}

AssemblyResult compile_asm(const std::string& base_path, const std::string& path, const std::string& source,
                           const IsaSpec& spec) {
    return assemble(base_path, path, spec, source);
}

CompileThreadResult serve_compile_and_run(CompileContext& glob, CompileThreadInput& request) {
    try {
        return build_and_start(glob, request);
    } catch (...) {
        return failed_build(request, failure_text(std::current_exception()));
    }
}

void serve_after_answer(CompileContext& glob) {
    try {
        keep_and_optimize(glob.host);
    } catch (...) {
        log("Keeping the program or starting its optimizing compile failed:", failure_text(std::current_exception()));
    }
}

CompileThreadResult serve_do(CompileContext& glob, const CompileThreadInput& request) {
    CompileThreadResult answer{};
    answer.build_id = request.build_id;
    answer.kind = tr_sync;
    try {
        SimulatorRequest command{};
        command.kind = SimulatorRequestKind::sim_do;
        command.command = request.command;
        command.target_cycle = request.target_cycle;
        // A simulation that has stopped on its own says why with every answer until the next build.
        answer.error_message = handle_request_do(glob.host, command);
        if (!answer.error_message.empty()) log("Run command", request.build_id, ":", answer.error_message);
    } catch (...) {
        // The answer carries nothing else; the main thread only needs to know the command was dealt with.
        log("Run command", request.build_id, "failed:", failure_text(std::current_exception()));
    }
    return answer;
}

CompileThreadResult serve_isa(CompileContext& glob, const CompileThreadInput& request, BatchState& batch) {
    const ProgramIsaInput& isa = request.isa;
    batch.last_isa = isa;
    batch.last_isa_build_id = request.build_id;
    SpecParseResult parsed{};
    try {
        parsed = compile_isa(isa.file_name, isa.source, isa.index != uint32_t(-1));
    } catch (...) {
        const std::string reason = failure_text(std::current_exception());
        log("Instruction set", isa.file_name, "failed:", reason);
        parsed = SpecParseResult{};
        parsed.error = {1, translate(TEXT_REQUEST_FAILED, {{"reason", reason}})};
    }
    const bool failed = !parsed.error.message.empty();
    if (failed)
        log_silent("Assembly spec error (line " + std::to_string(parsed.error.line) + "): " + parsed.error.message);
    const bool changed = isa.overwrite_always || (!failed && isa.source != glob.last_isa_source);
    if (changed) {
        glob.isa_spec = parsed.spec;
        glob.last_isa_source = isa.source;
        batch.need_reset = true;
    }
    CompileThreadResult answer{};
    answer.build_id = request.build_id + 1;
    answer.kind = tr_isa;
    answer.isa.index = isa.index;
    answer.isa.parse_info = std::move(parsed);
    answer.isa.need_reset = batch.need_reset;
    return answer;
}

CompileThreadResult serve_asm(CompileContext& glob, const CompileThreadInput& request, BatchState& batch) {
    const ProgramAsmInput& input = request.assembly;
    const AsmSource& source = input.assembly;
    auto found = glob.buffers.find(input.permanent_id.value);
    if (found != glob.buffers.end() && found->second.assembly != source) {
        if (input.need_reset) batch.need_reset = true;
        found->second.assembly = source;
    }
    AssemblyResult result{};
    try {
        result = compile_asm(source.base_path, source.path, source.source, glob.isa_spec);
        // Two folders can hold a program of the same name; only memories of this very file take the code.
        for (auto& [key, record] : glob.buffers) {
            if (is_assembler_memory(record) && record.assembly.path == source.path &&
                record.assembly.base_path == source.base_path) {
                load_program(record, result.machine_code);
            }
        }
    } catch (...) {
        result = failed_assembly(source, failure_text(std::current_exception()));
    }
    result.machine_code.clear();  // already in the memories
    CompileThreadResult answer{};
    answer.build_id = request.build_id + 1;
    answer.kind = tr_asm;
    answer.assembly.index = input.index;
    answer.assembly.parse_info = std::move(result);
    answer.assembly.need_reset = batch.need_reset;
    return answer;
}

void reassemble_all(CompileContext& glob, const BatchState& batch) {
    if (batch.last_isa_build_id == 0) return;
    for (const auto& [id, source] : batch.last_isa.asm_source) {
        auto found = glob.buffers.find(id.value);
        if (found != glob.buffers.end()) found->second.assembly = source;
    }
    for (auto& [key, record] : glob.buffers) {
        if (!is_assembler_memory(record)) continue;
        try {
            const AsmSource& source = record.assembly;
            load_program(record, compile_asm(source.base_path, source.path, source.source, glob.isa_spec).machine_code);
        } catch (const std::exception& error) {
            log("Failed to assemble", record.assembly.path, ":", error.what());
        }
    }
}

std::vector<int64_t> save_sandbox_buffers(CompileContext& glob) {
    std::vector<int64_t> stored{};
    for (const auto& [key, record] : glob.buffers) {
        const InitialDataKind kind = get_init_data(record);
        if (!record.in_sandbox || (kind != ini_punch_card && kind != ini_hex_editor && kind != ini_persistent)) {
            continue;
        }
        try {
            store_buffer(record);
            stored.push_back(key);
        } catch (const std::exception& error) {
            log("Failed to store memory contents to", record.file_path, ":", error.what());
        }
    }
    return stored;
}

}  // namespace korvella
