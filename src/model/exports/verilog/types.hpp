// types: the records of the hardware-description export: how a component kind
// is exported (its built-in module prototype), the module under construction
// with its nets, assignments and instances, the caller's settings, the side
// file's record, the memory generator's ports and result, and the export's error.
// Plain values; every table keeps insertion order, so an export repeats byte for
// byte from run to run.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_types.hpp"

namespace korvella::verilog {

// A failure of the export (a kind without prototype, a net nobody declared, a memory it cannot write);
// caught only by the export entry, which returns its message.
struct VerilogGenError : ModelError {
    using ModelError::ModelError;
};

// A table that iterates in the order its keys were first inserted.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
struct InsertionTable {
    std::vector<std::pair<Key, Value>> entries{};
    std::unordered_map<Key, size_t, Hash> positions{};
};

template <typename Key, typename Value, typename Hash>
const Value* find_entry(const InsertionTable<Key, Value, Hash>& table, const Key& key) {
    auto found = table.positions.find(key);
    return found == table.positions.end() ? nullptr : &table.entries[found->second].second;
}

template <typename Key, typename Value, typename Hash>
Value* find_entry(InsertionTable<Key, Value, Hash>& table, const Key& key) {
    auto found = table.positions.find(key);
    return found == table.positions.end() ? nullptr : &table.entries[found->second].second;
}

template <typename Key, typename Value, typename Hash>
bool contains_key(const InsertionTable<Key, Value, Hash>& table, const Key& key) {
    return table.positions.contains(key);
}

// Adds the entry unless the key is there already; false, and the table unchanged, when it is.
template <typename Key, typename Value, typename Hash>
bool insert_entry(InsertionTable<Key, Value, Hash>& table, const Key& key, Value value) {
    if (table.positions.contains(key)) return false;
    table.positions.emplace(key, table.entries.size());
    table.entries.emplace_back(key, std::move(value));
    return true;
}

struct AllocationHash {
    size_t operator()(const Allocation& allocation) const noexcept {
        return std::hash<int64_t>{}(allocation.index) ^ (std::hash<int64_t>{}(allocation.size.amount) << 1) ^
               size_t(allocation.can_be_z);
    }
};

// ---- built-in module prototypes ----

// How wide a port of a built-in module is, read from the instance's parameters: each connection is made exactly
// as wide as its port.
enum verilog_port_width : uint8_t {
    vpw_word = 0,       // the parameter WORD_WIDTH
    vpw_bits = 1,       // `bits`
    vpw_words = 2,      // `bits` × WORD_WIDTH: a word splitter's input
    vpw_word_part = 3,  // WORD_WIDTH / `bits`: a word maker's input
    vpw_count = 4,      // enough bits to count 0 to WORD_WIDTH: a zero count
    vpw_parameter = 5,  // the parameter `parameter`, at least 1
    vpw_input_sum = 6,  // the sum of the parameters IN0_WIDTH, IN1_WIDTH, ..., at least 1: a concatenator's output
};

struct verilog_port {
    std::string name{};
    bool omitted = false;  // the pin configures the component; its value reaches the module as a parameter
    verilog_port_width width = vpw_word;
    int64_t bits = 0;         // vpw_bits, vpw_words, vpw_word_part
    std::string parameter{};  // vpw_parameter
    bool operator==(const verilog_port&) const = default;
};

enum verilog_param_kind : uint8_t {
    vpk_fixed = 0,
    vpk_word_width = 1,
    vpk_setting_or_width = 2,
    vpk_setting = 3,
    vpk_signed_setting = 4,
    vpk_input_width = 5,
    vpk_output_width = 6,
    vpk_user_label = 7,
};

struct verilog_param {
    std::string name{};
    verilog_param_kind kind = vpk_fixed;
    std::string value{};       // vpk_fixed
    int64_t index = 0;         // vpk_setting, vpk_signed_setting
    int64_t input_index = 0;   // vpk_input_width
    int64_t output_index = 0;  // vpk_output_width
    bool operator==(const verilog_param&) const = default;
};

struct verilog_prototype {
    bool is_io = false;  // the kind becomes ports of the module; no other field is used
    bool needs_clock = false;
    std::string module_name{};
    std::vector<verilog_port> inputs{};   // in the kind's pin order: early inputs, then late ones
    std::vector<verilog_port> outputs{};  // in pin order
    std::vector<verilog_param> parameters{};
    bool operator==(const verilog_prototype&) const = default;
};

// ---- the module under construction ----

enum verilog_value_kind : uint8_t { vvk_constant = 0, vvk_wire = 1 };

struct verilog_value {
    bool is_output = false;  // an instance output: it drives its net
    verilog_value_kind kind = vvk_constant;
    std::string value{};            // vvk_constant
    Allocation wire_id = NO_ALLOC;  // vvk_wire: the net's state slot, its identity
    bool operator==(const verilog_value&) const = default;
};

enum verilog_wire_kind : uint8_t { vwk_wire = 0, vwk_input = 1, vwk_output = 2, vwk_inout = 3 };

struct verilog_wire {
    std::string name{};
    int64_t width = 1;
    verilog_wire_kind kind = vwk_wire;
    bool operator==(const verilog_wire&) const = default;
};

struct verilog_connection {
    std::string port{};
    verilog_value value{};
    int64_t width = 0;  // the port's width in the instantiated module, which the value is cut or widened to; 0: as is
    bool operator==(const verilog_connection&) const = default;
};

struct verilog_instance {
    std::string module_name{};
    std::string instance_name{};
    std::vector<std::pair<std::string, std::string>> parameters{};
    std::vector<verilog_connection> connections{};
    bool operator==(const verilog_instance&) const = default;
};

// A continuous assignment; its sources are ORed together. One whose target is a constant is never written.
struct verilog_assign {
    verilog_value target{};
    std::vector<verilog_value> sources{};
    bool operator==(const verilog_assign&) const = default;
};

struct verilog_export_settings {
    std::string export_to{};       // the folder that receives every file
    std::string schematic_name{};  // the module's name is made from it
    bool use_wor = false;          // nets with several drivers are declared wired-or instead of ORed explicitly
    bool operator==(const verilog_export_settings&) const = default;
};

using WidthTable = InsertionTable<std::string, int64_t>;

// The side file's record, its fields in the order of the file's keys.
struct verilog_side_info {
    bool needs_clock = false;
    WidthTable inputs{};
    WidthTable outputs{};
    int64_t max_ram_reset_cycles = 0;
};

using WireTable = InsertionTable<Allocation, verilog_wire, AllocationHash>;

struct verilog_module {
    std::string name{};
    verilog_export_settings settings{};
    bool uses_clock = false;
    Allocation clk_id = NO_ALLOC;
    Allocation rst_id = NO_ALLOC;
    WireTable io_wires{};        // the module's ports
    WireTable internal_wires{};  // its internal nets
    std::vector<verilog_assign> assigns{};
    InsertionTable<int64_t, verilog_instance> instances{};   // by permanent id, see add_comp
    InsertionTable<std::string, std::string> ram_modules{};  // generated memory modules by name
    verilog_side_info side_info{};
    // The export's own slots for ports and the clock, above every slot of the circuit it exports. The build
    // worker's allocator is not touched, and the numbering repeats from export to export.
    SlotAllocator slots{};
};

// ---- the memory generator ----

// One port of a memory as the generator sees it; its place in the list is its port index.
struct ram_port {
    ComponentKind kind = com_load_port;  // com_load_port or com_store_port
    int64_t word_size = 8;               // bits, whole bytes
    bool operator==(const ram_port&) const = default;
};

struct generated_ram {
    std::string name{};
    std::string text{};
    int64_t reset_cycles = 0;  // cycles rst must stay high to clear the memory; 0 without a reset machine
    bool operator==(const generated_ram&) const = default;
};

}  // namespace korvella::verilog
