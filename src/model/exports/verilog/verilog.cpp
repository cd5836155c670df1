/*
 * Exports a circuit as a hardware-description module with its side file, memory images and the
 * library modules it instantiates. build_verilog_module turns the components into a module record,
 * render makes the text from it, and write_files puts everything into the target folder.
 * Generation failures travel as exceptions up to export_verilog, while file failures travel as
 * optional WriteFailure values; both end as the returned message, and an empty string means
 * success.
 */
#include "model/exports/verilog/verilog.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "model/core/checked_math.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/exports/verilog/verilog_components.hpp"
#include "model/exports/verilog/verilog_ports.hpp"
#include "model/exports/verilog/verilog_prototypes.hpp"
#include "model/exports/verilog/verilog_render.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/text_files.hpp"

namespace korvella::verilog {

namespace {

// Lines of a memory image handed to the file at a time: large memories are never held whole.
constexpr int64_t IMAGE_CHUNK_BYTES = 1 << 16;

// A failure of the file system, with the path it concerns.
struct WriteFailure {
    std::string path{};
    std::string reason{};
};

// The first index behind the slot: index 64 with size 8 gives 72. NO_ALLOC counts as 0, so an
// unused slot never raises the maximum.
int64_t slot_end(const Allocation& slot) { return slot == NO_ALLOC ? 0 : checked_add(slot.index, slot.size.amount); }

int64_t slots_end(const ValueStructure& value) { return std::max(slot_end(value.index), slot_end(value.replay_index)); }

// Past every slot the circuit uses, so the export's own ports never meet one of its nets.
int64_t highest_slot(const std::vector<Component>& components) {
    int64_t top = 0;
    for (const Component& component : components) {
        for (const ValueStructure& pin : component.inputs) top = std::max(top, slots_end(pin));
        for (const ValueStructure& pin : component.outputs) top = std::max(top, slots_end(pin));
        top = std::max(top, slots_end(component.memory));
    }
    return top;
}

// Both ports are keyed by their slot ids, and insert_entry leaves an entry that is already there
// as it is.
void add_clock_ports(verilog_module& module) {
    if (!module.uses_clock) return;
    insert_entry(module.io_wires, module.clk_id, verilog_wire{"clk", 1, vwk_input});
    insert_entry(module.io_wires, module.rst_id, verilog_wire{"rst", 1, vwk_input});
}

// Copies names and widths by value, so a port added or resized afterwards would not reach the side
// file. An inout port is listed in neither table.
void fill_side_info(verilog_module& module) {
    module.side_info.needs_clock = module.uses_clock;
    for (const auto* port : port_order(module)) {
        const verilog_wire& net = port->second;
        if (net.kind == vwk_input) insert_entry(module.side_info.inputs, net.name, net.width);
        if (net.kind == vwk_output) insert_entry(module.side_info.outputs, net.name, net.width);
    }
}

std::string json_widths(const WidthTable& table) {
    std::string text = "{";
    for (const auto& [name, width] : table.entries) {
        // Port names are identifiers (letters, digits, "_"): nothing in them needs escaping.
        text += (text.size() == 1 ? "\"" : ",\"") + name + "\":" + std::to_string(width);
    }
    return text + "}";
}

const uint8_t* memory_at(int64_t address) { return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(address)); }

// A big-endian buffer holds address k at position size - 1 - k.
void append_image_lines(std::string& text, const Buffer& buffer, int64_t first, int64_t count) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    const uint8_t* bytes = memory_at(buffer.reset_data);
    const int64_t size = buffer.size.amount;
    for (int64_t address = first; address < first + count; ++address) {
        // In a big-endian buffer of 4 bytes, address 0 is read from position 3 and address 3 from
        // position 0. The lines come out in address order either way.
        const uint8_t byte = bytes[buffer.is_little_endian ? address : size - 1 - address];
        // One byte makes one line of two digits, high half first: 60 is written as "3C".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
        text += '\n';
    }
}

std::string path_in(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// FileError texts end in ": " and the system's reason.
WriteFailure failure_of(const std::string& path, const FileError& error) {
    const std::string message = error.what();
    // The last ": " is taken, so one inside the path does not cut the reason short. The path is
    // kept separately because the final message names it itself.
    const size_t colon = message.rfind(": ");
    return {path, colon == std::string::npos ? message : message.substr(colon + 2)};
}

std::optional<WriteFailure> make_folder(const std::string& folder) {
    std::error_code error;
    // A folder that already exists is not an error; the error_code overload reports failures
    // without throwing.
    std::filesystem::create_directories(folder, error);
    if (error) return WriteFailure{folder, error.message()};
    return std::nullopt;
}

std::optional<WriteFailure> write_text(const std::string& path, const std::string& text) {
    try {
        write_file_atomically(path, text);
    } catch (const FileError& error) {
        return failure_of(path, error);
    }
    return std::nullopt;
}

std::optional<WriteFailure> write_image(const std::string& path, const Buffer& buffer) {
    try {
        write_file_in_pieces(path, [&](const TextSink& put) {
            std::string chunk;
            // The step counts memory bytes, each of which becomes three characters. A buffer of
            // 100000 bytes goes out as pieces of 65536 and 34464 bytes.
            for (int64_t first = 0; first < buffer.size.amount; first += IMAGE_CHUNK_BYTES) {
                chunk.clear();
                append_image_lines(chunk, buffer, first, std::min(IMAGE_CHUNK_BYTES, buffer.size.amount - first));
                put(chunk);
            }
        });
    } catch (const FileError& error) {
        return failure_of(path, error);
    }
    return std::nullopt;
}

// An older export's file is replaced when its text differs, so it always carries the current module.
std::optional<WriteFailure> write_if_changed(const std::string& path, const std::string& text) {
    try {
        if (read_text_file(path) == text) return std::nullopt;
    } catch (const FileError&) {
        // Unreadable: written anew below, which reports what is wrong with it.
    }
    return write_text(path, text);
}

const std::string& module_text(const verilog_module& module, const std::string& name) {
    // Generated memory modules are looked up first, so one would win over a built-in module of the
    // same name.
    if (const std::string* generated = find_entry(module.ram_modules, name)) return *generated;
    const std::string* builtin = find_builtin_module(name);
    KV_CHECK(builtin != nullptr, "every instance names a built-in or generated module");
    return *builtin;
}

// Stops at the first failure and returns it; files written before that stay in the folder.
std::optional<WriteFailure> write_files(const verilog_module& module, const std::string& text,
                                        const std::vector<Component>& components) {
    const std::string& folder = module.settings.export_to;
    if (auto failure = make_folder(folder)) return failure;
    if (auto failure = write_text(path_in(folder, module.name + ".v"), text)) return failure;
    if (auto failure = write_text(path_in(folder, module.name + ".json"), side_file_text(module.side_info))) {
        return failure;
    }
    for (const Component& component : components) {
        // A memory that starts as zeroes gets no image file. The others are named by permanent id,
        // which keeps the images of several memories apart.
        if (component.kind != com_ram || initial_data(component) == ini_zeroes) continue;
        if (auto failure = write_image(path_in(folder, to_text(component.permanent_id) + ".hex"), component.buffer)) {
            return failure;
        }
    }
    const std::string builtin_folder = path_in(folder, BUILTIN_FOLDER);
    if (auto failure = make_folder(builtin_folder)) return failure;
    // The list covers generated memory modules too, so their text also lands in this folder, one
    // file per module name.
    for (const std::string& name : needed_builtins(module)) {
        if (auto failure = write_if_changed(path_in(builtin_folder, name + ".v"), module_text(module, name))) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace

verilog_module build_verilog_module(const std::vector<Component>& components, const verilog_export_settings& settings) {
    // The highest slot has to be known before any component is added, because the module hands out
    // its own slots from there upwards.
    verilog_module module = new_verilog_module(settings, highest_slot(components));
    for (size_t index = 0; index < components.size(); ++index) {
        const Component& component = components[index];
        // Skipped components still count in the index, so the one passed on remains the position
        // in the full list.
        if (component.kind == com_none || component.kind == com_custom) continue;
        add_comp(module, int64_t(index), component, components);
    }
    // The order matters from here: the side record is taken last, when the clock ports are in and
    // the net widths are settled.
    size_nets_by_drivers(module);
    add_clock_ports(module);
    fill_side_info(module);
    return module;
}

std::string export_verilog(const std::vector<Component>& components, const std::vector<int64_t>&,
                           const verilog_export_settings& settings) {
    verilog_module module{};
    std::string text;
    // The whole text is rendered before the first file is touched, so a VerilogGenError leaves the
    // target folder as it was.
    try {
        module = build_verilog_module(components, settings);
        text = render(module);
    } catch (const VerilogGenError& error) {
        log("VerilogGenError:", error.what());
        return error.what();
    }
    if (auto failure = write_files(module, text, components)) {
        const std::string message = "Failed to write " + failure->path + ": " + failure->reason;
        log(message);
        return message;
    }
    return "";
}

std::vector<std::string> needed_builtins(const verilog_module& module) {
    std::vector<std::string> names;
    for (const auto& [key, instance] : module.instances.entries) {
        // Keeps each name once, in order of first use: instances of A, B and A give A, B. This
        // fixed order makes the files come out in the same sequence on every run.
        if (std::find(names.begin(), names.end(), instance.module_name) == names.end()) {
            names.push_back(instance.module_name);
        }
    }
    return names;
}

std::string side_file_text(const verilog_side_info& side_info) {
    return std::string("{\"needs_clock\":") + (side_info.needs_clock ? "true" : "false") +
           ",\"inputs\":" + json_widths(side_info.inputs) + ",\"outputs\":" + json_widths(side_info.outputs) +
           ",\"max_ram_reset_cycles\":" + std::to_string(side_info.max_ram_reset_cycles) + "}";
}

// Builds in one string the same lines that write_image hands over in pieces, so the text takes
// three times the buffer's size in memory.
std::string memory_image_text(const Buffer& buffer) {
    std::string text;
    append_image_lines(text, buffer, 0, buffer.size.amount);
    return text;
}

}  // namespace korvella::verilog
