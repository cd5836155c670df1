// Memory ports: the load ports (plain and pipelined) and the store port. They
// reach their memory's bytes through its #DATA_ constant; the address is
// masked to the largest power of two within the memory, and a word that runs
// past an end meets the zero margin around the buffer, which the store port
// clears again after every wide store. A big-endian memory keeps address a at
// byte size - 1 - a, so a little-endian access at size - bytes - a reads the
// big-endian word.
#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

// The memory a port belongs to, null when the port's stack reaches none.
const Component* find_linked_memory(const ComponentCodeEntry& entry, const CodeGenContext& ctx) {
    const Component& port = *entry.component;
    if (port.linked_components.empty()) return nullptr;
    const PermanentId memory_id = port.linked_components.front().permanent_id;
    if (ctx.component_index_by_id != nullptr) {
        const int64_t* found = find_key(*ctx.component_index_by_id, memory_id);
        if (found != nullptr) return &get_list_entry(*entry.components, *found);
    }
    throw KeyError("key not found: " + to_text(memory_id));
}

const Component& get_linked_memory(const ComponentCodeEntry& entry, const CodeGenContext& ctx) {
    const Component* memory = find_linked_memory(entry, ctx);
    if (memory == nullptr) throw IndexError(to_text(entry.component->kind) + " is linked to no memory");
    return *memory;
}

// A memory without bytes has no #DATA_ constant to address, so its ports get no code.
bool has_bytes(const Component& memory) {
    return memory.permanent_id != NO_ID && memory.buffer.size.amount > 0 && memory.buffer.data != 0;
}

std::string load_port_variable(int64_t component_index) { return ".load_port_" + decimal(component_index); }

// The address input, masked into the memory: what load ports keep in their load_port_ variable.
std::string masked_address_line(const ComponentCodeEntry& entry, const Component& memory, const CodeGenContext& ctx) {
    return load_port_variable(entry.component_index) + " = Int " + plain_input(entry, 1, 32, ctx) + " & " +
           size_to_mask(memory.buffer.size.amount);
}

// The word at the address held in this entry's load_port_ variable.
std::string memory_word(const ComponentCodeEntry& entry, const Component& memory) {
    const Bits width = entry.component->word_size;
    const std::string start = "load(<U" + decimal(width) + ">, #DATA_" + to_text(memory.permanent_id) + " + ";
    if (is_little_endian(memory)) return start + load_port_variable(entry.component_index) + ")";
    const Bytes last_start = memory.buffer.size - to_bytes(width);
    return start + decimal(last_start.amount) + " - " + load_port_variable(entry.component_index) + ")";
}

std::string cached_word(const Component& port, int64_t offset) {
    return "load(<U" + decimal(port.word_size) + ">, " + state_slot(get_state_index(port.memory.replay_index, offset)) +
           ")";
}

}  // namespace

// Outputs the word at its address under its enable. Only the run pass reads the memory; the
// refresh pass shows the word the last cycle output, from the output cache.
void add_load_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& port = *entry.component;
    const std::string enable = plain_input(entry, 0, 1, ctx);
    const Component* memory = find_linked_memory(entry, ctx);
    if (memory == nullptr) {
        store_output(port, entry.component_index, 0, cached_word(port, 0), enable, ctx);
        return;
    }
    if (!has_bytes(*memory)) return;
    add_line(masked_address_line(entry, *memory, ctx), ctx);
    if (ctx.refresh_pass) {
        store_output(port, entry.component_index, 0, cached_word(port, 0), enable, ctx);
        return;
    }
    const std::string value = "value_" + decimal(entry.component_index);
    add_line("let " + value + " = " + memory_word(entry, *memory), ctx);
    store_output(port, entry.component_index, 0, value, enable, ctx);
    add_line("store(" + state_slot(get_state_index(port.memory.replay_index, 0)) + ", " + value + ") // Output cache",
             ctx);
}

// The late version reads the memory and parks the word with its enable in a ring of depth + 1
// slots in the early version's state; the early version takes it out depth cycles later.
void add_pipelined_load_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& port = *entry.component;
    const Component& memory = get_linked_memory(entry, ctx);
    const int64_t depth = get_ram_pipeline_depth(memory);
    if (!has_bytes(memory)) return;
    const PipelineRing ring{depth, port.word_size};
    const std::string cycle = "cycle_p2_" + decimal(entry.component_index);
    add_line("let " + cycle + " = .cycle + 2", ctx);
    if (!port.is_late_version) {
        const int64_t cache = get_state_index(port.memory.replay_index, 0);
        const int64_t cached_word_slot = get_state_index(port.memory.replay_index, 1);
        if (ctx.refresh_pass) {
            store_output(port, entry.component_index, 0, cached_word(port, 1), "load(<U8>, " + state_slot(cache) + ")",
                         ctx);
            return;
        }
        const std::string enable = "enable_" + decimal(entry.component_index);
        const std::string value = "value_" + decimal(entry.component_index);
        add_line("let " + enable + " = load(<U1>, " + get_address(port.memory, cycle, 0, ring) + ")", ctx);
        add_line("let " + value + " = load(<U" + decimal(port.word_size) + ">, " +
                     get_address(port.memory, cycle, 1, ring) + ")",
                 ctx);
        store_output(port, entry.component_index, 0, value, enable, ctx);
        add_line("store(" + state_slot(cache) + ", " + enable + ")", ctx);
        add_line("store(" + state_slot(cached_word_slot) + ", " + value + ")", ctx);
        return;
    }
    if (ctx.refresh_pass) return;
    const Component& early = get_list_entry(*entry.components, port.other_version);
    const std::string issued = "(" + cycle + " - 1)";
    add_line(masked_address_line(entry, memory, ctx), ctx);
    add_line("store(" + get_address(early.memory, issued, 0, ring) + ", " + plain_input(entry, 0, 1, ctx) + ")", ctx);
    add_line("store(" + get_address(early.memory, issued, 1, ring) + ", " + memory_word(entry, memory) + ")", ctx);
}

// Writes while its enable is 1, in the run pass only. After a word wider than a byte the bytes
// just past the memory (before it, when big-endian) are cleared, so nothing a word spilled there
// is read back later.
void add_store_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& port = *entry.component;
    const Component* memory = find_linked_memory(entry, ctx);
    if (memory == nullptr || memory->kind != com_ram || !has_bytes(*memory)) return;
    const std::string data = "#DATA_" + to_text(memory->permanent_id);
    const Bytes size = memory->buffer.size;
    const Bytes word_bytes = to_bytes(port.word_size);
    const std::string address = "(" + plain_input(entry, 1, 32, ctx) + " & " + size_to_mask(size.amount) + ")";
    const bool little = is_little_endian(*memory);
    const std::string target = little ? data + " + Int " + address
                                      : data + " + Int (" + decimal((size - word_bytes).amount) + " - " + address + ")";
    const std::string beyond = little ? data + " + " + decimal(size.amount) : data + " - " + decimal(word_bytes.amount);
    if (ctx.refresh_pass) return;
    add_line("if Bool " + plain_input(entry, 0, 1, ctx) + " {", ctx);
    add_line("    store(" + target + ", " + plain_input(entry, 2, port.word_size, ctx) + ")\n", ctx);
    if (port.word_size.amount > 8) add_line("    store(" + beyond + ", U" + decimal(port.word_size) + " 0)\n", ctx);
    add_line("}", ctx);
}

}  // namespace korvella
