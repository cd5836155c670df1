#include "model/simulation/program/program_loads.hpp"

#include <algorithm>

#include "model/core/checked_math.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

std::string unsigned_type(int64_t width) { return "U" + std::to_string(width); }

std::string allocation_slot(const Allocation& allocation) {
    return "#SIMULATION_STATE + " + std::to_string(get_state_index(allocation, 0));
}

}  // namespace

std::string input(const Component& component, int64_t input_position, Bits width, bool z_aware,
                  const CodeGenContext& context) {
    const ValueStructure& value = get_pin(component.inputs, input_position, "input");
    const int64_t wanted = std::max<int64_t>(1, width.amount);
    if (value.index == NO_ALLOC) return "(" + unsigned_type(wanted) + " 0x0)";

    const std::string read_type = unsigned_type(std::max<int64_t>(1, std::min(value.word_size.amount, wanted)));
    const std::string id = get_id(value.index);
    std::string text;
    if (context.refresh_pass) {
        text = "load(<" + read_type + ">, " + allocation_slot(value.index) + ")";
    } else if (context.declared_values.contains(value.index)) {
        text = "(" + read_type + " v" + id + ")";
    } else {
        text = "(" + read_type + " 0)";
        if (z_aware) return text;
    }

    if (z_aware && value.kind == wck_bus) {
        if (context.refresh_pass) {
            text = "(load(<U8>, #SIMULATION_STATE + " + std::to_string(get_z_state_index(value.index)) +
                   ") != 0 ? U64 " + text + " : U64 0)";
        } else if (context.declared_z_values.contains(value.index)) {
            text = "(z" + id + " ? " + text + " : 0)";
        } else {
            return read_type + " 0";
        }
    }
    if (wanted != value.word_size.amount) text = "(" + unsigned_type(wanted) + " (" + text + "))";
    return text;
}

std::string input(const Component& component, int64_t input_position, int64_t width, bool z_aware,
                  const CodeGenContext& context) {
    return input(component, input_position, bits(width), z_aware, context);
}

std::string load_memory_word(const Component& component, Bits width) {
    KV_CHECK(component.memory.index != NO_ALLOC, "");
    const std::string load =
        "load(<" + unsigned_type(width.amount) + ">, " + allocation_slot(component.memory.index) + ")";
    if (width.amount == 64) return load;
    return load + " & " + std::to_string(get_max_size(width.amount));
}

std::string get_address(const ValueStructure& memory, const std::string& entry, int64_t byte_offset,
                        const CodeGenContext& context) {
    const int64_t entries = checked_add(context.pipeline_depth, int64_t{1});
    const int64_t entry_bytes = checked_add(to_bytes(context.pipeline_word_size).amount, int64_t{1});
    return allocation_slot(memory.index) + " + ((" + entry + ") % " + std::to_string(entries) + ") * " +
           std::to_string(entry_bytes) + " + " + std::to_string(byte_offset);
}

}  // namespace korvella
