#include "model/simulation/program/program_text.hpp"

#include <algorithm>
#include <array>
#include <exception>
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

// The text's room is made before anything is written into it. A text of tens of megabytes is mapped fresh at
// every build; its pages are backed on the pool, in chunks of this size, beside the board's sections rather than
// faulted in one at a time by the thread that writes it.
constexpr size_t POPULATED_CHUNK_BYTES = size_t(4) << 20;
constexpr size_t MAX_BOARD_THREADS = 8;
// Below this many components the sections are written in turn on this thread: the pool would cost more.
constexpr size_t SIDE_BY_SIDE_MIN_COMPONENTS = 2048;

CodeGenContext start_context(const Level& level, const std::vector<int64_t>& solve_order, unsigned threads) {
    CodeGenContext context;
    context.level = level;
    context.solve_order = solve_order;
    context.circuit_threads = threads;
    context.text.reserve(PROGRAM_TEXT_RESERVE + PROGRAM_TEXT_PER_COMPONENT * solve_order.size());
    context.text += "\n";
    return context;
}

// The bus outputs of the solve order's entries [begin, end), in order.
std::vector<Allocation> list_bus_drivers(const std::vector<Component>& components,
                                         const std::vector<int64_t>& solve_order, size_t begin, size_t end) {
    std::vector<Allocation> drivers{};
    for (size_t step = begin; step < end; ++step) {
        const int64_t position = solve_order[step];
        if (position < 0 || position >= int64_t(components.size())) {
            throw IndexError("solve order entry " + decimal(position) + " not in 0 .. " +
                             decimal(int64_t(components.size()) - 1));
        }
        for (const ValueStructure& output : components[size_t(position)].outputs) {
            if (output.kind == wck_bus) drivers.push_back(output.index);
        }
    }
    return drivers;
}

// Every driver of a bus in the solve order is one use the run pass counts down.
void count_bus_drivers(const std::vector<std::vector<Allocation>>& drivers, CodeGenContext& context) {
    for (const std::vector<Allocation>& range : drivers) {
        for (const Allocation& bus : range) context.bus_infos[bus].fast_pass_uses_left += 1;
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

// The ids the table of list positions is asked for: the memories', none of which may come after a component of
// the same id, and each component's first link (a port's memory), which the component code looks up. A board
// has few of them, so the table keeps the last position of these alone rather than of every component.
using IdSet = FlatMap<PermanentId, bool, PermanentIdSpread>;

IdSet asked_ids(const std::vector<Component>& components) {
    IdSet asked{};
    for (const Component& component : components) {
        if (component.buffer.data != 0) set_key(asked, component.permanent_id, true);
        if (!component.linked_components.empty()) {
            set_key(asked, component.linked_components.front().permanent_id, true);
        }
    }
    return asked;
}

// Returns the error for the player when two memories share one permanent id.
std::string add_memory_buffers(const std::vector<Component>& components, CodeGenContext& context) {
    const IdSet asked = asked_ids(components);
    auto positions = std::make_shared<IdIndexMap>();
    context.component_index_by_id = positions;
    reserve_keys(*positions, asked.count);
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& component = components[i];
        if (find_key(asked, component.permanent_id) == nullptr) continue;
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

// The parts of the text before the component code that read nothing but the board and the level, in the order
// a single thread meets their failures.
enum BoardSection : uint8_t {
    bs_input_numbers,
    bs_bus_drivers,
    bs_memories,
    bs_level_queries,
    bs_script_accessors,
    bs_reset,
    BOARD_SECTION_COUNT
};

// The bus drivers are listed in ranges of the solve order: a walk over all of it takes longest of the sections.
constexpr size_t BUS_DRIVER_RANGES = 4;

// One task of writing the sections; `range` is the range of the solve order of a bs_bus_drivers task.
struct BoardTask {
    BoardSection section = bs_input_numbers;
    size_t range = 0;
};

// Each section is written into a context of its own; the program takes their texts in its own order.
struct BoardSections {
    std::vector<BoardTask> tasks{};                      // in the order a single thread would meet their failures
    std::vector<std::vector<Allocation>> bus_drivers{};  // bs_bus_drivers, by range
    std::array<CodeGenContext, BOARD_SECTION_COUNT> parts{};
    std::string input_error{};                 // bs_input_numbers
    std::string memory_error{};                // bs_memories
    LevelPinFields fields{};                   // bs_reset
    std::vector<std::exception_ptr> thrown{};  // by task, then by chunk of the text's room
};

struct BoardInput {
    const SharedAreas& areas;
    const std::vector<Component>& components;
    const std::vector<int64_t>& solve_order;
    int64_t max_value_index = 0;
    int64_t gates = 0;
    int64_t delay = 0;
};

std::vector<BoardTask> board_tasks(size_t bus_driver_ranges) {
    std::vector<BoardTask> tasks{};
    for (size_t section = 0; section < BOARD_SECTION_COUNT; ++section) {
        const size_t ranges = section == bs_bus_drivers ? bus_driver_ranges : 1;
        for (size_t range = 0; range < ranges; ++range) tasks.push_back({BoardSection(section), range});
    }
    return tasks;
}

void write_board_section(const BoardTask& task, const BoardInput& board, BoardSections& sections) {
    CodeGenContext& part = sections.parts[task.section];
    const size_t steps = board.solve_order.size();
    const size_t ranges = sections.bus_drivers.size();
    switch (task.section) {
    case bs_input_numbers: sections.input_error = check_input_numbers(board.components); return;
    case bs_bus_drivers:
        sections.bus_drivers[task.range] = list_bus_drivers(
            board.components, board.solve_order, steps * task.range / ranges, steps * (task.range + 1) / ranges);
        return;
    case bs_memories: sections.memory_error = add_memory_buffers(board.components, part); return;
    case bs_level_queries: add_level_queries(board.components, board.gates, board.delay, part); return;
    case bs_script_accessors: add_script_accessors(board.components, part); return;
    case bs_reset:
        sections.fields = add_reset_section(board.areas, board.components, board.max_value_index, part);
        return;
    case BOARD_SECTION_COUNT: break;
    }
    internal_fault("unknown board section");
}

// On a large board the threads take the tasks, then the chunks of the text's room to back, each the next one
// left; on a small board this thread does all of it.
BoardSections write_board_sections(const BoardInput& board, CodeGenContext& context) {
    const size_t max_threads = context.circuit_threads == 0 ? MAX_BOARD_THREADS : context.circuit_threads;
    const bool side_by_side = max_threads > 1 && board.components.size() >= SIDE_BY_SIDE_MIN_COMPONENTS;
    BoardSections sections{};
    sections.tasks = board_tasks(side_by_side ? BUS_DRIVER_RANGES : 1);
    sections.bus_drivers.resize(side_by_side ? BUS_DRIVER_RANGES : 1);
    for (CodeGenContext& part : sections.parts) {
        part.level = context.level;
        part.indent = 8;
    }
    sections.parts[bs_memories].indent = 0;
    char* const room = context.text.data();
    const size_t room_bytes = context.text.capacity();
    const size_t chunks = (room_bytes + POPULATED_CHUNK_BYTES - 1) / POPULATED_CHUNK_BYTES;
    const size_t board_tasks = sections.tasks.size();
    const size_t tasks = board_tasks + chunks;
    const auto write = [&](size_t k) {
        if (k < board_tasks) return write_board_section(sections.tasks[k], board, sections);
        const size_t begin = (k - board_tasks) * POPULATED_CHUNK_BYTES;
        populate_pages(room + begin, std::min(POPULATED_CHUNK_BYTES, room_bytes - begin));
    };
    const size_t threads = side_by_side ? std::min({max_threads, size_t(usable_cores()), tasks}) : 1;
    sections.thrown = on_tasks(tasks, threads, write);
    return sections;
}

// The room was reserved from the component count and backed whole before the text was written; what the text left
// unfilled would stay resident beside it through the compile and for as long as the program is kept (some 140 MB
// at a million components). A room the heap handed out goes back to it whole with the text.
void give_back_unfilled_room(std::string& text) {
    if (text.capacity() <= LARGEST_HEAP_BLOCK_BYTES) return;
    give_back_pages(text.data() + text.size() + 1, text.capacity() - text.size());
}

// The failure a single thread would have met first: an error for the player, or what a section threw.
std::string first_board_error(const BoardSections& sections) {
    for (size_t k = 0; k < sections.tasks.size(); ++k) {
        if (sections.thrown[k] != nullptr) std::rethrow_exception(sections.thrown[k]);
        const BoardSection section = sections.tasks[k].section;
        if (section == bs_input_numbers && !sections.input_error.empty()) return sections.input_error;
        if (section == bs_memories && !sections.memory_error.empty()) return sections.memory_error;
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
                                unsigned threads, RunPassForm run_pass) {
    const std::string level_error = check_level(campaign_name, level, level_source);
    if (!level_error.empty()) return {"", level_error};
    const std::string size_error = check_circuit_size(solve_order);
    if (!size_error.empty()) return {"", size_error};

    CodeGenContext context = start_context(level, solve_order, threads);
    context.run_pass = run_pass;
    BoardSections sections =
        write_board_sections({areas, components, solve_order, max_value_index, gates, delay}, context);
    const std::string board_error = first_board_error(sections);
    if (!board_error.empty()) return {"", board_error};

    add_program_header(areas, context);
    count_bus_drivers(sections.bus_drivers, context);
    context.text += sections.parts[bs_memories].text;
    context.component_index_by_id = std::move(sections.parts[bs_memories].component_index_by_id);
    context.indent = 8;
    add_test_result_type(context);
    add_set_text(context);
    context.text += sections.parts[bs_level_queries].text;
    add_ui_setters(context);
    context.text += sections.parts[bs_script_accessors].text;
    context.text += sections.parts[bs_reset].text;
    const LevelPinFields& fields = sections.fields;
    add_run_modes(components, fields, max_value_index, context);
    add_command_loop(level_source, context);
    give_back_unfilled_room(context.text);
    return {std::move(context.text), ""};
}

}  // namespace korvella
