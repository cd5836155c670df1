/*
 * Checks the generated memory modules, first as complete texts, then by name and reset cycles, and
 * last through the fragments they are built from. The order of the ports matters throughout: a
 * port's position numbers its signals, and a load sees only the stores listed before it. Generated
 * texts are kept in a table under the module name, so whatever changes the text must show in the
 * name. Size and address width are Verilog parameters instead, which lets memories of different
 * sizes share a module.
 */
#include "model/exports/verilog/verilog_ram.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/exports/verilog/verilog_ram_fragments.hpp"

namespace korvella::verilog {
namespace {

// These constants are spelled like the port part of a module name, so {S16, L16} gives a name
// ending in _S16_L16.
const ram_port L8{com_load_port, 8};
const ram_port L16{com_load_port, 16};
const ram_port L32{com_load_port, 32};
const ram_port L64{com_load_port, 64};
const ram_port S8{com_store_port, 8};
const ram_port S16{com_store_port, 16};
const ram_port S32{com_store_port, 32};

// These are the indents of the clocked block, 12 blanks for the store writes and 16 for the reset
// writes.
const std::string TWELVE(12, ' ');
const std::string SIXTEEN(16, ' ');

// A memory of 2^address_width bytes.
generated_ram generate(const std::vector<ram_port>& ports, int64_t address_width, InitialDataKind init,
                       bool little_endian = true, bool pipeline_flag = false, int64_t depth = 0) {
    // Each call starts with an empty table, so no text is served from an earlier call.
    InsertionTable<std::string, std::string> modules;
    return generate_multiport_ram(modules, ports, address_width, int64_t{1} << address_width, init, little_endian,
                                  pipeline_flag, depth);
}

// Counts line feeds, so a last line without one would not count.
int64_t count_lines(const std::string& text) { return int64_t(std::count(text.begin(), text.end(), '\n')); }

// ---- the complete modules ----

// The clearing loop of the clocked block writes the array blocking: Verilator refuses the non-blocking form.
TEST(GenerateMultiportRam, StoreThenLoadSixteenBitsLittleEndian) {
    const generated_ram ram = generate({S16, L16}, 8, ini_zeroes);
    EXPECT_EQ(ram.name, "KR_RAM_S16_L16");
    // The loop clears the whole storage at a single clock edge, so no extra reset cycles are
    // reported.
    EXPECT_EQ(ram.reset_cycles, 0);
    // Take a store at addr0 = 10 and a load at addr1 = 11 in the same cycle. The load's byte 0 at
    // address 11 lies within 10 to 11 and comes from in0[(11 - 10)*8 +: 8], its upper byte; byte 1
    // at address 12 lies outside and comes from ram[12]. Without this forwarding the load would
    // return the old byte, as the store lands only at the clock edge.
    EXPECT_EQ(ram.text, R"(module KR_RAM_S16_L16 #(
    parameter ADDR_WIDTH = 8,
    parameter MEM_SIZE = 256
) (
    input clk,
    input rst,
    input en0,
    input [ADDR_WIDTH-1:0] addr0,
    input [16-1:0] in0,
    input en1,
    input [ADDR_WIDTH-1:0] addr1,
    output [16-1:0] out1
);
    reg [7:0] ram [0:MEM_SIZE-1];
    integer rst_i;

    initial begin
        for (rst_i = 0; rst_i < MEM_SIZE; rst_i = rst_i + 1)
            ram[rst_i] = 8'h0;
    end

    assign out1 = en1 ? {((addr1 + 1 < MEM_SIZE) ? ((en0 && addr0 <= addr1 + 1 && addr1 + 1 < addr0 + 2) ? in0[(addr1 + 1 - addr0)*8 +: 8] : ram[addr1 + 1]) : 8'h0), ((en0 && addr0 <= addr1 + 0 && addr1 + 0 < addr0 + 2) ? in0[(addr1 + 0 - addr0)*8 +: 8] : ram[addr1 + 0])} : 16'b0;

    // verilator lint_off SYNCASYNCNET
    always @(posedge clk) begin
        if (rst) begin
            // verilator lint_off BLKSEQ
            for (rst_i = 0; rst_i < MEM_SIZE; rst_i = rst_i + 1)
                ram[rst_i] = 8'h0;
            // verilator lint_on BLKSEQ
        end else begin
            if (en0) begin
                ram[addr0 + 0] <= in0[0 +: 8];
                if (addr0 + 1 < MEM_SIZE) ram[addr0 + 1] <= in0[8 +: 8];
            end
        end
    end
    // verilator lint_on SYNCASYNCNET
endmodule
)");
}

TEST(GenerateMultiportRam, BigEndianPipelinedWithTheResetStateMachine) {
    const generated_ram ram = generate({S16, L16}, 12, ini_zeroes, false, true, 2);
    EXPECT_EQ(ram.name, "KR_RAM_BE_DRAM_P2_SM_S16_L16");
    // 2^12 = 4096 bytes, cleared two per clock by the 16-bit store port, take 2048 cycles.
    EXPECT_EQ(ram.reset_cycles, 2048);
    // The state machine works only while rst is high: each clock clears two bytes, and at the
    // default size it stops after address 254, since 254 + 2 reaches 256. With rst low it is armed
    // again for the next reset. A load passes through two stages, so out1 follows two clock edges
    // later and is gated by the delayed enable. Big-endian order puts the byte at the lowest
    // address into the top bits.
    EXPECT_EQ(ram.text, R"(module KR_RAM_BE_DRAM_P2_SM_S16_L16 #(
    parameter ADDR_WIDTH = 8,
    parameter MEM_SIZE = 256
) (
    input clk,
    input rst,
    input en0,
    input [ADDR_WIDTH-1:0] addr0,
    input [16-1:0] in0,
    input en1,
    input [ADDR_WIDTH-1:0] addr1,
    output [16-1:0] out1
);
    reg [7:0] ram [0:MEM_SIZE-1];
    integer rst_i;
    reg resetting;
    reg [ADDR_WIDTH:0] rst_addr;
    wire [16-1:0] bypass_1 = en1 ? {((en0 && addr0 <= addr1 + 0 && addr1 + 0 < addr0 + 2) ? in0[(1 - (addr1 + 0 - addr0))*8 +: 8] : ram[addr1 + 0]), ((addr1 + 1 < MEM_SIZE) ? ((en0 && addr0 <= addr1 + 1 && addr1 + 1 < addr0 + 2) ? in0[(1 - (addr1 + 1 - addr0))*8 +: 8] : ram[addr1 + 1]) : 8'h0)} : 16'b0;
    reg en1_s1;
    reg [16-1:0] data1_s1;
    reg en1_s2;
    reg [16-1:0] data1_s2;

    initial begin
        for (rst_i = 0; rst_i < MEM_SIZE; rst_i = rst_i + 1)
            ram[rst_i] = 8'h0;
        resetting = 1;
        rst_addr = 0;
    end

    // verilator lint_off SYNCASYNCNET
    always @(posedge clk) begin
        if (rst) begin
            en1_s1 <= 1'b0;
            data1_s1 <= 16'b0;
            en1_s2 <= 1'b0;
            data1_s2 <= 16'b0;
            if (resetting) begin
                ram[rst_addr + 0] <= 8'h0;
                ram[rst_addr + 1] <= 8'h0;
                if (rst_addr + 2 >= MEM_SIZE)
                    resetting <= 0;
                else
                    rst_addr <= rst_addr + 2;
            end
        end else begin
            resetting <= 1;
            rst_addr <= 0;
            en1_s1 <= en1;
            data1_s1 <= bypass_1;
            en1_s2 <= en1_s1;
            data1_s2 <= data1_s1;
            if (en0) begin
                ram[addr0 + 0] <= in0[8 +: 8];
                if (addr0 + 1 < MEM_SIZE) ram[addr0 + 1] <= in0[0 +: 8];
            end
        end
    end
    // verilator lint_on SYNCASYNCNET
    assign out1 = en1_s2 ? data1_s2 : 16'b0;
endmodule
)");
}

TEST(GenerateMultiportRam, LoadThenStoreWithAMemoryImage) {
    const generated_ram ram = generate({L8, S8}, 20, ini_assembler);
    EXPECT_EQ(ram.name, "KR_RAM_NRST_L8_S8");
    EXPECT_EQ(ram.reset_cycles, 0);
    // The load comes before the store, so it reads the array directly and sees the old byte in a
    // cycle where both use one address. rst holds back the store but clears nothing, since zeroing
    // would destroy the loaded image.
    EXPECT_EQ(ram.text, R"(module KR_RAM_NRST_L8_S8 #(
    parameter ADDR_WIDTH = 8,
    parameter MEM_SIZE = 256,
    parameter MEM_FILE = ""
) (
    input clk,
    input rst,
    input en0,
    input [ADDR_WIDTH-1:0] addr0,
    output [8-1:0] out0,
    input en1,
    input [ADDR_WIDTH-1:0] addr1,
    input [8-1:0] in1
);
    reg [7:0] ram [0:MEM_SIZE-1];

    initial $readmemh(MEM_FILE, ram);

    assign out0 = en0 ? {(ram[addr0 + 0])} : 8'b0;

    // verilator lint_off SYNCASYNCNET
    always @(posedge clk) begin
        if (!rst) begin
            if (en1) begin
                ram[addr1 + 0] <= in1[0 +: 8];
            end
        end
    end
    // verilator lint_on SYNCASYNCNET
endmodule
)");
}

// rst leaves the storage alone, but the pipeline stages are cleared, so they never hold unknown values.
TEST(GenerateMultiportRam, APipelineWithoutResetOfTheStorageIsStillCleared) {
    const generated_ram ram = generate({L8}, 8, ini_file, true, true, 1);
    EXPECT_EQ(ram.name, "KR_RAM_DRAM_P1_NRST_L8");
    // The reset branch clears the stages only; no write to the array appears in it.
    EXPECT_NE(ram.text.find("        if (rst) begin\n"
                            "            en0_s1 <= 1'b0;\n"
                            "            data0_s1 <= 8'b0;\n"
                            "        end else begin\n"
                            "            en0_s1 <= en0;\n"
                            "            data0_s1 <= bypass_0;\n"
                            "        end\n"),
              std::string::npos)
        << ram.text;
}

// ---- names, styles and reset cycles ----

TEST(RamResetMode, ByWidthUnlessThereIsAnImage) {
    // The borders lie between 8 and 9 and between 16 and 17 address bits. An image overrides the
    // width in every case.
    const std::pair<int64_t, ram_reset_style> widths[] = {
        {8, rrs_loop}, {9, rrs_state_machine}, {16, rrs_state_machine}, {17, rrs_none}};
    for (auto [width, style] : widths) {
        EXPECT_EQ(ram_reset_mode(width, false), style) << width;
        EXPECT_EQ(ram_reset_mode(width, true), rrs_none) << width;
    }
}

// The fields up to `depth` are the arguments of generate in its own order; the last two are the
// expected results.
struct NameCase {
    std::vector<ram_port> ports;
    int64_t width;
    InitialDataKind init;
    bool little;
    bool pipeline_flag;
    int64_t depth;
    const char* name;
    int64_t reset_cycles;
};

// The third row clears 2 + 1 = 3 bytes per cycle, and 1024 / 3 is rounded up to 342 so the last
// byte is cleared too. Above 16 address bits rst clears nothing, and the name tells zero-filled
// memories (NRSTZ) from those with an image (NRST). DRAM and the stage count appear only when the
// flag is set and the depth is above 0.
const NameCase NAME_CASES[] = {
    {{S8}, 9, ini_zeroes, true, false, 0, "KR_RAM_SM_S8", 512},
    {{S8}, 16, ini_zeroes, true, false, 0, "KR_RAM_SM_S8", 65536},
    {{S16, S8}, 10, ini_zeroes, true, false, 0, "KR_RAM_SM_S16_S8", 342},
    {{L16}, 12, ini_zeroes, true, false, 0, "KR_RAM_SM_L16", 0},  // no store port: no reset machine
    {{L8, S8}, 17, ini_zeroes, true, false, 0, "KR_RAM_NRSTZ_L8_S8", 0},
    {{L8, S8}, 17, ini_punch_card, true, false, 0, "KR_RAM_NRST_L8_S8", 0},
    {{L16, S16}, 8, ini_zeroes, false, true, 0, "KR_RAM_BE_L16_S16", 0},  // flag with depth 0
    {{L16, S16}, 8, ini_zeroes, true, false, 5, "KR_RAM_L16_S16", 0},     // depth without the flag
    {{}, 8, ini_zeroes, true, false, 0, "KR_RAM", 0},
};

TEST(GenerateMultiportRam, NamesAndResetCycles) {
    for (const NameCase& c : NAME_CASES) {
        SCOPED_TRACE(c.name);
        const generated_ram ram = generate(c.ports, c.width, c.init, c.little, c.pipeline_flag, c.depth);
        EXPECT_EQ(ram.name, c.name);
        EXPECT_EQ(ram.reset_cycles, c.reset_cycles);
        EXPECT_TRUE(ram.text.starts_with("module " + std::string(c.name) + " #(")) << ram.text;
    }
}

// The width still selects the state machine and puts SM in the name, but clearing goes through the
// store ports' bytes, and here there are none. The reset branch stays, empty.
TEST(GenerateMultiportRam, AStateMachineWithoutStorePortHasNoRegistersOfItsOwn) {
    const std::string text = generate({L16}, 12, ini_zeroes).text;
    EXPECT_EQ(text.find("resetting"), std::string::npos);
    EXPECT_EQ(text.find("rst_addr"), std::string::npos);
    EXPECT_NE(text.find("        if (rst) begin\n        end else begin\n        end\n"), std::string::npos) << text;
}

TEST(GenerateMultiportRam, WithoutPortsTheHeaderEndsAtRst) {
    // rst is the last port here, so it must not be followed by a comma.
    EXPECT_NE(generate({}, 8, ini_zeroes).text.find("    input rst\n);\n"), std::string::npos);
}

TEST(GenerateMultiportRam, LoadPortsOnlyWithAnImageHaveAnEmptyClockedBlock) {
    EXPECT_NE(generate({L8}, 8, ini_file)
                  .text.find("    always @(posedge clk) begin\n"
                             "        if (!rst) begin\n"
                             "        end\n"
                             "    end\n"),
              std::string::npos);
}

// The first call generates, the second is served from the table but answers its own reset cycles.
TEST(GenerateMultiportRam, ModulesOfOneShapeAreGeneratedOnce) {
    // Both calls share this table, unlike calls through generate.
    InsertionTable<std::string, std::string> modules;
    const generated_ram first = generate_multiport_ram(modules, {S8}, 10, 1024, ini_zeroes, true, false, 0);
    // 3000 bytes have 11 address bits by rounding down, but 2^11 = 2048 cycles would leave the end
    // of the memory uncleared at one byte per cycle.
    const generated_ram second = generate_multiport_ram(modules, {S8}, 11, 3000, ini_zeroes, true, false, 0);
    EXPECT_EQ(modules.entries.size(), 1u);
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(first.reset_cycles, 1024);
    EXPECT_EQ(second.reset_cycles, 3000);  // the memory's bytes, not 2^12
    // A memory with an image of the same ports has a name of its own, so it never gets the zero-filled text.
    const generated_ram zeroed = generate_multiport_ram(modules, {L8}, 20, 1 << 20, ini_zeroes, true, false, 0);
    const generated_ram loaded = generate_multiport_ram(modules, {L8}, 20, 1 << 20, ini_assembler, true, false, 0);
    EXPECT_NE(zeroed.name, loaded.name);
    EXPECT_NE(loaded.text.find("$readmemh"), std::string::npos);
    EXPECT_EQ(zeroed.text.find("$readmemh"), std::string::npos);
}

// ---- the fragments ----

TEST(StoreBytesPerCycle, SumsTheStorePorts) {
    EXPECT_EQ(store_bytes_per_cycle({}), 0);
    EXPECT_EQ(store_bytes_per_cycle({L8, L16}), 0);
    // The two store ports add 1 + 4 = 5 bytes; the load port between them does not count.
    EXPECT_EQ(store_bytes_per_cycle({S8, L32, S32}), 5);
}

TEST(GenBypassExpr, ForwardsTheBytesOfEarlierStorePorts) {
    // A byte past the end reads 0, forwarded or not: the store port's write never lands there.
    EXPECT_EQ(gen_bypass_expr({S16, L16}, 1, 16, true),
              "{((addr1 + 1 < MEM_SIZE) ? ((en0 && addr0 <= addr1 + 1 && addr1 + 1 < addr0 + 2) ? "
              "in0[(addr1 + 1 - addr0)*8 +: 8] : ram[addr1 + 1]) : 8'h0), ((en0 && addr0 <= addr1 + 0 && addr1 + 0 "
              "< addr0 + 2) ? in0[(addr1 + 0 - addr0)*8 +: 8] : ram[addr1 + 0])}");
    // The store's bytes are mirrored as well. With a store at 10 and a load at 11, the load's
    // first byte is the store's second, taken from in0[(1 - 1)*8 +: 8], the low byte, and placed
    // in the top half of the result.
    EXPECT_EQ(gen_bypass_expr({S16, L16}, 1, 16, false),
              "{((en0 && addr0 <= addr1 + 0 && addr1 + 0 < addr0 + 2) ? in0[(1 - (addr1 + 0 - addr0))*8 +: 8] : "
              "ram[addr1 + 0]), ((addr1 + 1 < MEM_SIZE) ? ((en0 && addr0 <= addr1 + 1 && addr1 + 1 < addr0 + 2) ? "
              "in0[(1 - (addr1 + 1 - addr0))*8 +: 8] : ram[addr1 + 1]) : 8'h0)}");
    EXPECT_EQ(gen_bypass_expr({L8}, 0, 8, true), "{(ram[addr0 + 0])}");
    // Only store ports before the load port take part; a later one and other load ports do not.
    EXPECT_EQ(gen_bypass_expr({L8, L8, S8}, 1, 8, true), "{(ram[addr1 + 0])}");
}

TEST(GenBypassExpr, TheStorePortWithTheHighestIndexComesFirst) {
    // When several stores hit one address in a cycle, the last non-blocking write wins, and that
    // is the port with the highest index. Testing it first makes the forwarded byte equal to what
    // the array holds after the edge.
    EXPECT_EQ(gen_bypass_expr({S8, S8, S8, L8}, 3, 8, true),
              "{((en2 && addr2 <= addr3 + 0 && addr3 + 0 < addr2 + 1) ? in2[(addr3 + 0 - addr2)*8 +: 8] : "
              "(en1 && addr1 <= addr3 + 0 && addr3 + 0 < addr1 + 1) ? in1[(addr3 + 0 - addr1)*8 +: 8] : "
              "(en0 && addr0 <= addr3 + 0 && addr3 + 0 < addr0 + 1) ? in0[(addr3 + 0 - addr0)*8 +: 8] : "
              "ram[addr3 + 0])}");
    const std::string wide = gen_bypass_expr({L64}, 0, 64, true);
    // Each of the eight bytes opens one parenthesis around its value, and the seven above offset 0
    // open two more for the bounds check: 8 + 14 = 22.
    EXPECT_EQ(std::count(wide.begin(), wide.end(), '('), 8 + 7 * 2);
    EXPECT_TRUE(wide.starts_with("{((addr0 + 7 < MEM_SIZE) ? (ram[addr0 + 7]) : 8'h0), ")) << wide;
    EXPECT_TRUE(wide.ends_with(", (ram[addr0 + 0])}")) << wide;
}

TEST(GenWriteBlock, WritesEveryStorePortInOrder) {
    // Offset 1 is checked against the size, so a 16-bit store at the last address writes its first
    // byte and drops the second instead of wrapping to address 0.
    EXPECT_EQ(gen_write_block({S16}, TWELVE, true),
              "            if (en0) begin\n"
              "                ram[addr0 + 0] <= in0[0 +: 8];\n"
              "                if (addr0 + 1 < MEM_SIZE) ram[addr0 + 1] <= in0[8 +: 8];\n"
              "            end\n");
    // Big-endian: byte offset 0 comes from the top bits.
    const std::string big = gen_write_block({L8, S32}, "", false);
    EXPECT_NE(big.find("    ram[addr1 + 0] <= in1[24 +: 8];\n"), std::string::npos) << big;
    EXPECT_NE(big.find("    if (addr1 + 3 < MEM_SIZE) ram[addr1 + 3] <= in1[0 +: 8];\n"), std::string::npos) << big;
    EXPECT_EQ(gen_write_block({L8, L16}, TWELVE, true), "");
}

TEST(GenInitialBlock, FromTheImageOrZeroed) {
    EXPECT_EQ(gen_initial_block(true, false), "    initial $readmemh(MEM_FILE, ram);\n");
    // The zeroing form has four lines: begin, the loop, its assignment and end. The state machine
    // adds one line each for resetting and rst_addr.
    EXPECT_EQ(count_lines(gen_initial_block(false, false)), 4);
    EXPECT_EQ(count_lines(gen_initial_block(false, true)), 6);
    EXPECT_NE(gen_initial_block(false, false).find("rst_i < MEM_SIZE"), std::string::npos);
}

TEST(GenSmResetWrite, ClearsTheBytesOfEveryStorePort) {
    // The stores of 2 and 1 bytes give one run of offsets 0 to 2, the same 3 bytes per cycle that
    // the reset cycles are computed from. Without a store port nothing is written.
    EXPECT_EQ(gen_sm_reset_write({S16, S8, L8}, SIXTEEN),
              "                ram[rst_addr + 0] <= 8'h0;\n"
              "                ram[rst_addr + 1] <= 8'h0;\n"
              "                ram[rst_addr + 2] <= 8'h0;\n");
    EXPECT_EQ(gen_sm_reset_write({L8}, SIXTEEN), "");
}

}  // namespace
}  // namespace korvella::verilog
