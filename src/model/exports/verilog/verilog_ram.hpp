// verilog_ram: the generator of multi-port memory modules. One memory
// configuration (ports in order with their word sizes, byte order, image or
// not, read pipeline, reset scheme) becomes one module; memories of the same
// configuration share it through the export's table of generated modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella::verilog {

enum ram_reset_style : uint8_t {
    rrs_loop = 0,           // rst clears the whole storage in every cycle
    rrs_state_machine = 1,  // rst clears R bytes per cycle, R the bytes the store ports write per cycle
    rrs_none = 2,           // rst never clears the storage
};

// With a memory image: rrs_none; otherwise up to 8 address bits rrs_loop, up to 16 rrs_state_machine.
ram_reset_style ram_reset_mode(int64_t address_width, bool has_memory_image);

// The module's name: "KR_RAM", "_BE" for big-endian, "_DRAM_P<depth>" when pipelined, the style's suffix
// ("_SM", "_NRST" with an image, "_NRSTZ" without), then "_L<bits>" or "_S<bits>" per port in order.
std::string ram_module_name(const std::vector<ram_port>& ports, ram_reset_style style, bool has_memory_image,
                            bool is_little_endian, int64_t pipeline_depth);

// Generates the module, or takes it from ram_modules when that holds the name already, and enters it there.
// The module's storage is MEM_SIZE bytes and its addresses ADDR_WIDTH bits, both parameters that the instance
// sets (memory_size and address_width): the address width only picks the reset style, and the size the reset
// cycles, which are ceil(memory_size / R) with the reset state machine and 0 otherwise.
generated_ram generate_multiport_ram(InsertionTable<std::string, std::string>& ram_modules,
                                     const std::vector<ram_port>& ports, int64_t address_width, int64_t memory_size,
                                     InitialDataKind init_data, bool is_little_endian, bool pipeline_flag,
                                     int64_t pipeline_depth);

}  // namespace korvella::verilog
