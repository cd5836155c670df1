/*
 * Generates the Verilog text of a multi-port byte memory and keeps it in the caller's table, so
 * that memories of the same shape share one module. generate_multiport_ram first reduces its
 * arguments to a RamShape and derives the module name from that; a name already in the table ends
 * the work early. Otherwise module_text joins the sections, and each helper decides from the shape
 * whether its section is needed, returning empty text if not. Apart from the table passed in,
 * nothing is modified.
 */
#include "model/exports/verilog/verilog_ram.hpp"

#include <algorithm>

#include "model/exports/verilog/verilog_ram_fragments.hpp"

namespace korvella::verilog {

namespace {

// Matches statements inside the if or else branch of the always block; the reset step sits one
// level deeper, inside "if (resetting)".
const std::string WRITE_INDENT(12, ' ');
const std::string RESET_STEP_INDENT(16, ' ');

// What one call generates from, derived once.
struct RamShape {
    // The position in this list numbers the signals (en0, addr0, out0 for the first port), and the
    // order also shapes the module name.
    std::vector<ram_port> ports{};
    bool has_memory_image = false;
    bool is_little_endian = true;
    ram_reset_style style = rrs_loop;
    int64_t reset_bytes = 0;  // R: bytes the reset machine clears per cycle
    // Stricter than the style alone: reset_bytes must also be above 0, as it is the step of the
    // machine and the divisor for its cycle count.
    bool has_reset_machine = false;
    int64_t pipeline_depth = 0;  // 0: reads are not pipelined
};

// Any port that is not a load is written out as a store by the functions below.
bool is_load(const ram_port& port) { return port.kind == com_load_port; }

std::string width(const ram_port& port) { return decimal(port.word_size); }

// Around what the memory never reads: the address width of a memory without ports, the storage of one without
// a load port.
std::string unread_when(bool is_unread, const std::string& warning, const std::string& lines) {
    if (!is_unread) return lines;
    return "    // verilator lint_off " + warning + "\n" + lines + "    // verilator lint_on " + warning + "\n";
}

// ADDR_WIDTH and MEM_SIZE are parameters rather than numbers in the text, which lets one module
// serve memories of different sizes. Port widths are fixed in the text and therefore belong in the
// name.
std::string header(const std::string& name, const RamShape& shape) {
    std::string text = "module " + name + " #(\n" +
                       unread_when(shape.ports.empty(), "UNUSEDPARAM", "    parameter ADDR_WIDTH = 8,\n") +
                       "    parameter MEM_SIZE = 256";
    if (shape.has_memory_image) text += ",\n    parameter MEM_FILE = \"\"";
    text += "\n) (\n    input clk,\n    input rst";
    for (size_t p = 0; p < shape.ports.size(); ++p) {
        const ram_port& port = shape.ports[p];
        const std::string index = decimal(int64_t(p));
        // Each port opens with its own comma, since clk and rst always come before it; a memory
        // without ports thus ends cleanly after rst.
        text += ",\n    input en" + index + ",\n    input [ADDR_WIDTH-1:0] addr" + index + ",\n";
        text += is_load(port) ? "    output [" + width(port) + "-1:0] out" + index
                              : "    input [" + width(port) + "-1:0] in" + index;
    }
    return text + "\n);\n";
}

std::string declarations(const RamShape& shape) {
    const bool has_load_port = std::ranges::any_of(shape.ports, is_load);
    std::string text = unread_when(!has_load_port, "UNUSEDSIGNAL", "    reg [7:0] ram [0:MEM_SIZE-1];\n");
    // The clearing loop needs rst_i, and with a memory image ram_reset_mode never picks that loop.
    if (!shape.has_memory_image) text += "    integer rst_i;\n";
    if (shape.has_reset_machine) text += "    reg resetting;\n    reg [ADDR_WIDTH:0] rst_addr;\n";
    return text;
}

// Direct and pipelined reads both take their value from here, so they differ only in delay.
std::string bypass(const RamShape& shape, size_t p) {
    return gen_bypass_expr(shape.ports, int64_t(p), shape.ports[p].word_size, shape.is_little_endian);
}

// For a 32-bit load port 0 and a depth of 2 this declares the wire bypass_0 and the registers
// en0_s1, data0_s1, en0_s2 and data0_s2. pipeline_advance assigns these names, so both have to be
// changed together.
std::string pipeline_declarations(const RamShape& shape) {
    if (shape.pipeline_depth == 0) return "";
    std::string text;
    for (size_t p = 0; p < shape.ports.size(); ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        text += "    wire [" + width(shape.ports[p]) + "-1:0] bypass_" + index + " = en" + index + " ? " +
                bypass(shape, p) + " : " + width(shape.ports[p]) + "'b0;\n";
    }
    for (size_t p = 0; p < shape.ports.size(); ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        for (int64_t s = 1; s <= shape.pipeline_depth; ++s) {
            text += "    reg en" + index + "_s" + decimal(s) + ";\n";
            text += "    reg [" + width(shape.ports[p]) + "-1:0] data" + index + "_s" + decimal(s) + ";\n";
        }
    }
    return text;
}

std::string unpipelined_reads(const RamShape& shape) {
    // The opposite test stands in pipelined_reads, so each output gets exactly one driver.
    if (shape.pipeline_depth != 0) return "";
    std::string text;
    for (size_t p = 0; p < shape.ports.size(); ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        text += "    assign out" + index + " = en" + index + " ? " + bypass(shape, p) + " : " + width(shape.ports[p]) +
                "'b0;\n";
    }
    return text + "\n";
}

// Reads from the last stage. The enable travels along with the data, so the output is zero unless
// the port was enabled when the read entered the pipeline.
std::string pipelined_reads(const RamShape& shape) {
    if (shape.pipeline_depth == 0) return "";
    std::string text;
    const std::string last = decimal(shape.pipeline_depth);
    for (size_t p = 0; p < shape.ports.size(); ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        text += "    assign out" + index + " = en" + index + "_s" + last + " ? data" + index + "_s" + last + " : " +
                width(shape.ports[p]) + "'b0;\n";
    }
    return text;
}

std::string pipeline_clear(const RamShape& shape) {
    std::string text;
    // The depth test in the loop condition keeps the text empty without a pipeline, when the stage
    // registers are not declared.
    for (size_t p = 0; p < shape.ports.size() && shape.pipeline_depth != 0; ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        for (int64_t s = 1; s <= shape.pipeline_depth; ++s) {
            text += "            en" + index + "_s" + decimal(s) + " <= 1'b0;\n";
            text += "            data" + index + "_s" + decimal(s) + " <= " + width(shape.ports[p]) + "'b0;\n";
        }
    }
    return text;
}

std::string pipeline_advance(const RamShape& shape) {
    std::string text;
    for (size_t p = 0; p < shape.ports.size() && shape.pipeline_depth != 0; ++p) {
        if (!is_load(shape.ports[p])) continue;
        const std::string index = decimal(int64_t(p));
        // Stage 1 samples the live enable and the bypass wire; the later stages copy their
        // predecessor.
        text += "            en" + index + "_s1 <= en" + index + ";\n";
        text += "            data" + index + "_s1 <= bypass_" + index + ";\n";
        // The assignments are non-blocking, so each stage receives what the one before it held
        // ahead of the clock edge. With a depth of 3 a value therefore takes three clocks to reach
        // the output.
        for (int64_t s = 2; s <= shape.pipeline_depth; ++s) {
            const std::string stage = index + "_s" + decimal(s);
            const std::string before = index + "_s" + decimal(s - 1);
            text += "            en" + stage + " <= en" + before + ";\n";
            text += "            data" + stage + " <= data" + before + ";\n";
        }
    }
    return text;
}

// Verilator refuses a non-blocking clear of the array inside a loop; rst holds every register meanwhile, so
// the blocking form is seen by nothing.
std::string loop_reset_body(const RamShape& shape) {
    // One clock with rst high clears all MEM_SIZE bytes, and the writes stand in the else branch
    // so that no store competes with the clearing.
    return "        if (rst) begin\n"
           "            // verilator lint_off BLKSEQ\n"
           "            for (rst_i = 0; rst_i < MEM_SIZE; rst_i = rst_i + 1)\n"
           "                ram[rst_i] = 8'h0;\n"
           "            // verilator lint_on BLKSEQ\n" +
           pipeline_clear(shape) + "        end else begin\n" + pipeline_advance(shape) +
           gen_write_block(shape.ports, WRITE_INDENT, shape.is_little_endian) + "        end\n";
}

// Clears reset_bytes bytes per clock while rst is high, so rst has to stay high for the
// reset_cycles reported to the caller; if it falls sooner, the remaining bytes keep their
// contents.
std::string state_machine_body(const RamShape& shape) {
    const std::string r = decimal(shape.reset_bytes);
    std::string text = "        if (rst) begin\n" + pipeline_clear(shape);
    if (shape.has_reset_machine) {
        text += "            if (resetting) begin\n" + gen_sm_reset_write(shape.ports, RESET_STEP_INDENT) +
                "                if (rst_addr + " + r +
                " >= MEM_SIZE)\n"
                "                    resetting <= 0;\n"
                "                else\n"
                "                    rst_addr <= rst_addr + " +
                r +
                ";\n"
                "            end\n";
    }
    text += "        end else begin\n";
    // Each clock with rst low rearms the machine, so the next reset starts again at address 0.
    if (shape.has_reset_machine) text += "            resetting <= 1;\n            rst_addr <= 0;\n";
    return text + pipeline_advance(shape) + gen_write_block(shape.ports, WRITE_INDENT, shape.is_little_endian) +
           "        end\n";
}

// The storage is never cleared; a pipeline still is, so its stages hold no unknown values after a reset.
std::string no_reset_body(const RamShape& shape) {
    const std::string writes =
        pipeline_advance(shape) + gen_write_block(shape.ports, WRITE_INDENT, shape.is_little_endian);
    // Without a pipeline there is nothing to clear, but stores are still held back while rst is
    // high.
    if (shape.pipeline_depth == 0) return "        if (!rst) begin\n" + writes + "        end\n";
    return "        if (rst) begin\n" + pipeline_clear(shape) + "        end else begin\n" + writes + "        end\n";
}

std::string clocked_body(const RamShape& shape) {
    switch (shape.style) {
    case rrs_loop: return loop_reset_body(shape);
    case rrs_state_machine: return state_machine_body(shape);
    case rrs_none: return no_reset_body(shape);
    }
    internal_fault("unknown reset style");
}

// The memory reads rst at the clock, as the reset machine counts the cycles it stays high, while the built-in
// modules clear at its edge; Verilator warns about a reset used both ways unless one of the blocks says so.
std::string module_text(const std::string& name, const RamShape& shape) {
    // Declarations come ahead of the blocks that use them. The direct and the pipelined reads both
    // have a place here, and one of the two is always empty.
    return header(name, shape) + declarations(shape) + pipeline_declarations(shape) + "\n" +
           gen_initial_block(shape.has_memory_image, shape.has_reset_machine) + "\n" + unpipelined_reads(shape) +
           "    // verilator lint_off SYNCASYNCNET\n    always @(posedge clk) begin\n" + clocked_body(shape) +
           "    end\n    // verilator lint_on SYNCASYNCNET\n" + pipelined_reads(shape) + "endmodule\n";
}

const char* style_suffix(ram_reset_style style, bool has_memory_image) {
    switch (style) {
    case rrs_loop: return "";
    case rrs_state_machine: return "_SM";
    // An image adds the MEM_FILE parameter, so the two texts differ and must not share a name. The
    // other styles need no such split, since ram_reset_mode never pairs them with an image.
    case rrs_none: return has_memory_image ? "_NRST" : "_NRSTZ";
    }
    internal_fault("unknown reset style");
}

}  // namespace

// An image comes first, as clearing at reset would wipe the loaded contents. Otherwise the limits
// are inclusive: a width of 8 still uses the loop, 12 the state machine, and 17 leaves the memory
// uncleared.
ram_reset_style ram_reset_mode(int64_t address_width, bool has_memory_image) {
    if (has_memory_image) return rrs_none;
    if (address_width <= 8) return rrs_loop;
    if (address_width <= 16) return rrs_state_machine;
    return rrs_none;
}

// The name is the key under which the text is reused, so whatever changes the text must show in
// it. A big-endian memory with depth 2, the state machine, a 32-bit load and an 8-bit store is
// called KR_RAM_BE_DRAM_P2_SM_L32_S8.
std::string ram_module_name(const std::vector<ram_port>& ports, ram_reset_style style, bool has_memory_image,
                            bool is_little_endian, int64_t pipeline_depth) {
    std::string name = "KR_RAM";
    if (!is_little_endian) name += "_BE";
    if (pipeline_depth > 0) name += "_DRAM_P" + decimal(pipeline_depth);
    name += style_suffix(style, has_memory_image);
    for (const ram_port& port : ports) name += (is_load(port) ? "_L" : "_S") + width(port);
    return name;
}

generated_ram generate_multiport_ram(InsertionTable<std::string, std::string>& ram_modules,
                                     const std::vector<ram_port>& ports, int64_t address_width, int64_t memory_size,
                                     InitialDataKind init_data, bool is_little_endian, bool pipeline_flag,
                                     int64_t pipeline_depth) {
    RamShape shape{.ports = ports, .has_memory_image = init_data != ini_zeroes, .is_little_endian = is_little_endian};
    // The order matters from here on: the style depends on has_memory_image, and has_reset_machine
    // on both the style and reset_bytes.
    shape.style = ram_reset_mode(address_width, shape.has_memory_image);
    shape.reset_bytes = store_bytes_per_cycle(ports);
    shape.has_reset_machine = shape.style == rrs_state_machine && shape.reset_bytes > 0;
    // A cleared flag and a depth of 0 or less both become 0, so they lead to the same name and
    // share one module.
    shape.pipeline_depth = pipeline_flag && pipeline_depth > 0 ? pipeline_depth : 0;

    generated_ram result{};
    result.name = ram_module_name(ports, shape.style, shape.has_memory_image, is_little_endian, shape.pipeline_depth);
    if (shape.has_reset_machine) {
        // Rounds up, so a last partial step is counted: at 8 bytes per cycle, 1000 bytes take 125
        // cycles and 1001 take 126.
        result.reset_cycles = (memory_size + shape.reset_bytes - 1) / shape.reset_bytes;
    }
    // Looked up only after reset_cycles is set, because that number depends on this memory's size
    // while the stored text does not.
    if (const std::string* known = find_entry(ram_modules, result.name)) {
        result.text = *known;
        return result;
    }
    result.text = module_text(result.name, shape);
    insert_entry(ram_modules, result.name, result.text);
    return result;
}

}  // namespace korvella::verilog
