// verilog_ram_fragments: the pieces of a generated memory module that depend on
// its port list: the bytes all store ports write per cycle, a load port's read
// expression (with the bytes that earlier store ports write in the same cycle
// forwarded), the store ports' writes, the storage's initial block and one step
// of the reset state machine. Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

// A number as the module text writes it.
std::string decimal(int64_t value);

// Bytes of a port: its word size divided by 8.
int64_t port_bytes(const ram_port& port);

// The bytes all store ports write in one cycle; 0 without store ports.
int64_t store_bytes_per_cycle(const std::vector<ram_port>& ports);

// The read value of load port `load_index`: one term per byte, each the storage or a forwarded store byte, and 0
// for a byte at MEM_SIZE or above.
std::string gen_bypass_expr(const std::vector<ram_port>& ports, int64_t load_index, int64_t word_size,
                            bool is_little_endian);

// The conditional writes of all store ports, every line behind `indent`; a byte at MEM_SIZE or above is dropped.
std::string gen_write_block(const std::vector<ram_port>& ports, const std::string& indent, bool is_little_endian);

// The storage's initial block: loaded from MEM_FILE, or zeroed (and the reset machine armed).
std::string gen_initial_block(bool has_memory_image, bool with_reset_state);

// The lines that clear one slice of the storage in one step of the reset state machine.
std::string gen_sm_reset_write(const std::vector<ram_port>& ports, const std::string& indent);

}  // namespace korvella::verilog
