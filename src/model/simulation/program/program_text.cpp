#include "model/simulation/program/program_text.hpp"

#include <memory>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/program/program_command_loop.hpp"
#include "model/simulation/program/program_context.hpp"
#include "model/simulation/program/program_emitters.hpp"
#include "model/simulation/program/program_header.hpp"
#include "model/simulation/program/program_reset.hpp"
#include "model/simulation/program/program_run_modes.hpp"
#include "model/simulation/program/program_script_api.hpp"
#include "model/simulation/program/program_ui_setters.hpp"
#include "native/memory_retention.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

// A program larger than this would take the compiler too long, and too much memory, to be worth the wait.
std::string check_circuit_size(const std::vector<int64_t>& solve_order) {
    const auto parts = int64_t(solve_order.size());
    if (parts <= MAX_SIMULATED_PARTS) return "";
    return translate(TEXT_TOO_MANY_SIMULATED_PARTS, {{"count", decimal(parts)}, {"max", decimal(MAX_SIMULATED_PARTS)}});
}

// The checks before any text: a level needs its test script to be simulated.
std::string check_level(const std::string& campaign_name, const Level& level, const std::string& level_source) {
    if (level.level_id.empty()) return "";
    const std::string level_path = campaign_name + "/" + level.level_id;
    log("LOADING:", level_path);
    if (!level_source.empty()) return "";
    std::string error = translate(TEXT_LEVEL_WITHOUT_TEST, {{"level", level_path}});
    log(error);
    return error;
}

// A text of tens of megabytes is mapped fresh at every build; its pages are backed side by side on the pool
// before it is written, rather than faulted in one at a time by the thread that writes it. Ranges of less than
// this would cost more in threads than the faults they spare.
constexpr size_t POPULATED_RANGE_MIN_BYTES = size_t(4) << 20;
constexpr size_t MAX_POPULATING_THREADS = 8;

void reserve_text(std::string& text, size_t bytes, unsigned threads) {
    text.reserve(bytes);
    char* const room = text.data();
    const size_t max_ranges = threads == 0 ? MAX_POPULATING_THREADS : threads;
    on_ranges(text.capacity(), POPULATED_RANGE_MIN_BYTES, max_ranges,
              [room](size_t begin, size_t end) { populate_pages(room + begin, end - begin); });
}

CodeGenContext start_context(const Level& level, const std::vector<int64_t>& solve_order, unsigned threads) {
    CodeGenContext context;
    context.level = level;
    context.solve_order = solve_order;
    context.circuit_threads = threads;
    reserve_text(context.text, PROGRAM_TEXT_RESERVE + PROGRAM_TEXT_PER_COMPONENT * solve_order.size(), threads);
    context.text += "\n";
    return context;
}

// Every driver of a bus in the solve order is one use the run pass counts down.
void count_bus_drivers(const std::vector<Component>& components, CodeGenContext& context) {
    for (int64_t position : context.solve_order) {
        if (position < 0 || position >= int64_t(components.size())) {
            throw IndexError("solve order entry " + decimal(position) + " not in 0 .. " +
                             decimal(int64_t(components.size()) - 1));
        }
        for (const ValueStructure& output : components[size_t(position)].outputs) {
            if (output.kind == wck_bus) context.bus_infos[output.index].fast_pass_uses_left += 1;
        }
    }
}

void add_memory_constants(const Component& component, CodeGenContext& context) {
    const std::string id = to_text(component.permanent_id);
    const std::string size = to_text(component.buffer.size);
    const std::string reserved_comment = " // \"\"\" & $(c_alloc(" + size + ") + 2048) & \"\\n\" & \"\"\"\n";
    context.text += "const #DATA_" + id + "       = Ptr " + decimal(component.buffer.data) + reserved_comment;
    context.text += "const #RESET_DATA_" + id + " = Ptr " + decimal(component.buffer.reset_data) + reserved_comment;
    context.text += "const #SETTINGS_" + id + "   = Ptr " + decimal(component.buffer.settings) +
                    " // \"\"\" & $c_alloc(4096) & \"\\n\" & \"\"\"\n";
}

// Returns the error for the player when two memories share one permanent id.
std::string add_memory_buffers(const std::vector<Component>& components, CodeGenContext& context) {
    auto positions = std::make_shared<IdIndexMap>();
    context.component_index_by_id = positions;
    reserve_keys(*positions, components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& component = components[i];
        if (component.buffer.data != 0) {
            if (find_key(*positions, component.permanent_id) != nullptr) {
                log("Error, the same memory component permanent_id was seen twice " + decimal(int64_t(i)) + " " +
                    to_text(component.parent_permanent_id) + " " + to_text(component.kind));
                // Both would name one memory; the circuit cannot be simulated as it stands.
                return translate(TEXT_MEMORY_ID_TWICE, {{"id", to_text(component.permanent_id)}});
            }
            add_memory_constants(component, context);
        }
        set_key(*positions, component.permanent_id, int64_t(i));
    }
    return "";
}

}  // namespace

GeneratedSource generate_source(const std::string& campaign_name, const Level& level,
                                const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                                int64_t max_value_index, int64_t gates, int64_t delay,
                                const std::string& level_source) {
    return generate_source(shared_areas(), campaign_name, level, components, solve_order, max_value_index, gates, delay,
                           level_source);
}

GeneratedSource generate_source(const SharedAreas& areas, const std::string& campaign_name, const Level& level,
                                const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                                int64_t max_value_index, int64_t gates, int64_t delay, const std::string& level_source,
                                unsigned threads) {
    const std::string level_error = check_level(campaign_name, level, level_source);
    if (!level_error.empty()) return {"", level_error};
    for (const std::string& error : {check_circuit_size(solve_order), check_input_numbers(components)}) {
        if (!error.empty()) return {"", error};
    }

    CodeGenContext context = start_context(level, solve_order, threads);
    add_program_header(areas, context);
    count_bus_drivers(components, context);
    const std::string memory_error = add_memory_buffers(components, context);
    if (!memory_error.empty()) return {"", memory_error};

    context.indent = 8;
    add_test_result_type(context);
    add_set_text(context);
    add_level_queries(components, gates, delay, context);
    add_ui_setters(context);
    add_script_accessors(components, context);
    const LevelPinFields fields = add_reset_section(areas, components, max_value_index, context);
    add_run_modes(components, fields, context);
    add_command_loop(level_source, context);
    return {std::move(context.text), ""};
}

}  // namespace korvella
