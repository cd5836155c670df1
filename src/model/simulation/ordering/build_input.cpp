#include "model/simulation/ordering/build_input.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/board/board_copies.hpp"
#include "model/core/model_state.hpp"
#include "model/core/path.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/localized_files.hpp"

namespace korvella {

namespace {

// The simulation reads a push button's state at the byte its number names. Found first, as they are few.
void number_push_buttons(Schematic& schematic) {
    std::vector<Component>& components = schematic.components;
    uint64_t next_number = 0;
    const auto is_push_button = [&](size_t k) { return components[k].kind == com_push_button; };
    for (size_t k : pick_in_board_ranges(components.size(), is_push_button)) {
        Component& component = components[k];
        note_component(schematic.journal, static_cast<int64_t>(k));
        if (component.settings.empty()) component.settings.push_back(0);
        component.settings[0] = next_number;
        next_number += 1;
    }
}

void append_script(std::string& source, const std::string& folder, const std::string& file_name) {
    std::optional<std::string> text = read_localized_file(folder, file_name, true);
    if (text) source += *text;
}

// The shared folder's include script, then the level's own test script or else the shared one. A level
// without a shared folder reads nothing there (its paths would point at the file-system root).
std::string read_level_source(const Level& level) {
    std::string source{};
    if (level.level_id.empty()) return source;
    const bool has_shared_folder = !level.shared_data_folder.empty();
    if (has_shared_folder) append_script(source, level.shared_data_folder, "include.si");
    const std::optional<std::string> own_test =
        read_localized_file(campaign_name + "/" + level.level_id, "test.si", true);
    if (own_test) {
        source += *own_test;
    } else if (has_shared_folder) {
        append_script(source, level.shared_data_folder, "test.si");
    }
    return source;
}

// The copies are assigned element by element, so that the elements of `to` lend their own lists' memory.
// Storage that must grow gets room to spare: the next board, a few elements longer, then fits, and the build
// worker can add the late copies in place (the storage kept from its last ordering has room for them).
template <typename Element>
void make_room(std::vector<Element>& to, size_t count) {
    if (to.capacity() < count) to.reserve(count + count / 8);
}

// The lists the last answer wrote into a component. The ordering starts them afresh, so the request leaves them
// out: chasing them through the heap was a fifth of the components' copy.
struct ResultLists {
    std::vector<ValueStructure> inputs{};
    std::vector<ValueStructure> outputs{};
    std::vector<LinkedIndex> linked_indexes{};
    std::vector<PortData> connected_port_data{};
};

void swap_result_lists(Component& component, ResultLists& lists) {
    component.inputs.swap(lists.inputs);
    component.outputs.swap(lists.outputs);
    component.linked_indexes.swap(lists.linked_indexes);
    component.connected_port_data.swap(lists.connected_port_data);
}

// Each board component lends its result lists away while it is copied and takes them back after, so that the
// copy's are empty (they keep their memory).
void copy_components_without_results(std::vector<Component>& to, std::vector<Component>& from) {
    make_room(to, from.size());
    to.resize(from.size());
    on_board_ranges(from.size(), BUILD_PASS_RANGE, [&](size_t begin, size_t end) {
        ResultLists held{};
        for (size_t k = begin; k < end; ++k) {
            swap_result_lists(from[k], held);
            to[k] = from[k];
            swap_result_lists(from[k], held);
        }
    });
}

// Copied only now, so the request carries this call's ghost marks and push-button numbers.
CompileThreadInput compile_and_run_request(Schematic& schematic, const Level& level, const std::string& save_data_path,
                                           const std::string& language, bool is_custom_component,
                                           CopyStorage copy_storage) {
    if (copy_storage.take != nullptr) copy_storage = copy_storage.take();
    CompileThreadInput request{};
    request.kind = tm_compile_and_run;
    request.campaign_name = campaign_name;
    request.level = level;
    request.components = std::move(copy_storage.components);
    copy_components_without_results(request.components, schematic.components);
    request.wires = std::move(copy_storage.wires);
    make_room(request.wires, schematic.wires.size());
    assign_board_list(request.wires, schematic.wires, BUILD_PASS_RANGE);
    request.breakpoint_component_ids = schematic.breakpoint_component_ids;
    request.is_custom_component = is_custom_component;
    request.save_data_path = save_data_path;
    request.language = language;
    request.save_path = global_save_schematic_path;
    return request;
}

}  // namespace

CompileThreadInput get_preorder_input(ModelContext& model_ctx, BoardLookups& lookups, const Level& level,
                                      const std::string& save_data_path, const std::string& language,
                                      bool is_custom_component, CopyStorage copy_storage, WireFiling wire_filing) {
    std::string level_source{};
    try {
        level_source = read_level_source(level);
    } catch (const FileError&) {
        // The marks are written all the same; the lookups stay as they were.
        BoardLookups scratch{};
        update_board_lookups(scratch, model_ctx.schematic);
        number_push_buttons(model_ctx.schematic);
        throw;
    }
    mark_overlap_ghosts(lookups, model_ctx.schematic);
    if (wire_filing == WireFiling::before_request) file_pending_wires(lookups, model_ctx.schematic);
    number_push_buttons(model_ctx.schematic);
    CompileThreadInput request = compile_and_run_request(model_ctx.schematic, level, save_data_path, language,
                                                         is_custom_component, std::move(copy_storage));
    request.level_source = std::move(level_source);
    return request;
}

// Elements filled between two looks at the stop rule: a few milliseconds of page faults at most.
constexpr size_t COPY_STORAGE_SLICE = 4096;

template <typename Element>
bool fill_in_slices(std::vector<Element>& list, size_t count, bool (*stop)()) {
    make_room(list, count);
    while (list.size() < count) {
        if (stop != nullptr && stop()) return false;
        list.resize(std::min(count, list.size() + COPY_STORAGE_SLICE));
    }
    return true;
}

std::optional<CopyStorage> make_copy_storage(size_t components, size_t wires, bool (*stop)()) {
    CopyStorage storage{};
    if (!fill_in_slices(storage.components, components, stop) || !fill_in_slices(storage.wires, wires, stop)) {
        return std::nullopt;
    }
    return storage;
}

}  // namespace korvella
