// The texts of the 53 built-in modules that exported modules instantiate. Written here with line feeds; the
// table that serves them (verilog_prototypes.cpp) turns every line end into CR LF, as the files carry them.
// Each module computes what the simulation computes for its component kinds: where a kind reads only some
// bits of an input (shift amounts), divides by zero or resets, the module does the same. UUID and NAME, which no
// body reads, and inputs read only in part stand between Verilator's lint pragmas, so that every warning of
// both tools can stay on.
#include "model/exports/verilog/verilog_builtin_texts.hpp"

namespace korvella::verilog {

namespace {

// Everything between R"( and )" is module text, Verilog comments included, and a )" inside a body
// would end the literal early. WORD_WIDTH differs in meaning: at 16, KR_MakerWord joins two 8-bit
// inputs, while KR_SplitterWord cuts a 32-bit input into two 16-bit halves. Shift amounts depend
// on width: KR_Lsl by 9 gives 0 at width 8, but at width 12 only four amount bits count, so 17
// shifts by 1. KR_Clz keeps the last hit of a rising scan: 8'b00010000 gives 3, and zero gives 8,
// hence the $clog2(WORD_WIDTH + 1) output bits.
constexpr BuiltinModuleText BUILTIN_TEXTS[] = {
    {"KR_Constant", R"(
module KR_Constant(out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    parameter [63:0] value = 64'd0;
    output [WORD_WIDTH-1:0] out;

    assign out = value[WORD_WIDTH-1:0];
endmodule
)"},
    {"KR_Not", R"(module KR_Not(in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out;
    
    assign out = ~in;
endmodule
)"},
    {"KR_And", R"(module KR_And(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 & in1;
endmodule
)"},
    {"KR_And3", R"(module KR_And3(in0, in1, in2, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    input [WORD_WIDTH-1:0] in2;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 & in1 & in2;
endmodule
)"},
    {"KR_Nand", R"(module KR_Nand(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = ~(in0 & in1);
endmodule
)"},
    {"KR_Or", R"(module KR_Or(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 | in1;
endmodule
)"},
    {"KR_Or3", R"(module KR_Or3(in0, in1, in2, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    input [WORD_WIDTH-1:0] in2;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 | in1 | in2;
endmodule
)"},
    {"KR_Nor", R"(module KR_Nor(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = ~(in0 | in1);
endmodule
)"},
    {"KR_Xor", R"(module KR_Xor(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 ^ in1;
endmodule
)"},
    {"KR_Xnor", R"(module KR_Xnor(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 ~^ in1;
endmodule
)"},
    {"KR_Switch", R"(module KR_Switch(enable, in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input enable;
    input [WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out;

    assign out = (enable == 1'b1) ? in : {WORD_WIDTH{1'b0}};
endmodule
)"},
    {"KR_DelayLine", R"(module KR_DelayLine(clk, rst, in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input clk;
    input rst;
    input [WORD_WIDTH-1:0] in;
    output reg [WORD_WIDTH-1:0] out;

    always @(posedge clk or posedge rst) begin
        if (rst)
            out <= {WORD_WIDTH{1'b0}};
        else
            out <= in;
    end
endmodule
)"},
    // The stored bit is the output: a save shows in the next cycle, and reset clears it.
    {"KR_BitMemory", R"(module KR_BitMemory(clk, rst, save, in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input clk;
    input rst;
    input save;
    input [0:0] in;
    output reg [0:0] out;

    always @(posedge clk or posedge rst) begin
        if (rst)
            out <= 1'b0;
        else if (save == 1'b1)
            out <= in;
    end
endmodule
)"},
    {"KR_Add", R"(module KR_Add(cin, in0, in1, out, cout);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input cin;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;
    output cout;

    assign {cout, out} = {1'b0, in0} + {1'b0, in1} + {{WORD_WIDTH{1'b0}}, cin};
endmodule
)"},
    {"KR_MakerBit", R"(module KR_MakerBit(in0, in1, in2, in3, in4, in5, in6, in7, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input in0;
    input in1;
    input in2;
    input in3;
    input in4;
    input in5;
    input in6;
    input in7;
    output [7:0] out;

    assign out = {in7, in6, in5, in4, in3, in2, in1, in0};
endmodule
)"},
    {"KR_MakerBit2", R"(module KR_MakerBit2(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input in0;
    input in1;
    output [1:0] out;

    assign out = {in1, in0};
endmodule
)"},
    {"KR_MakerBit4", R"(module KR_MakerBit4(in0, in1, in2, in3, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input in0;
    input in1;
    input in2;
    input in3;
    output [3:0] out;

    assign out = {in3, in2, in1, in0};
endmodule
)"},
    {"KR_SplitterBit", R"(module KR_SplitterBit(in, out0, out1, out2, out3, out4, out5, out6, out7);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input [7:0] in;
    output out0;
    output out1;
    output out2;
    output out3;
    output out4;
    output out5;
    output out6;
    output out7;

    assign {out7, out6, out5, out4, out3, out2, out1, out0} = in;
endmodule
)"},
    {"KR_SplitterBit2", R"(module KR_SplitterBit2(in, out0, out1);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input [1:0] in;
    output out0;
    output out1;

    assign {out1, out0} = in;
endmodule
)"},
    {"KR_SplitterBit4", R"(module KR_SplitterBit4(in, out0, out1, out2, out3);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input [3:0] in;
    output out0;
    output out1;
    output out2;
    output out3;

    assign {out3, out2, out1, out0} = in;
endmodule
)"},
    {"KR_Equal", R"(module KR_Equal(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output out;

    assign out = (in0 ^ in1) == {WORD_WIDTH{1'b0}};
endmodule
)"},
    {"KR_LessU", R"(module KR_LessU(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output out;

    assign out = in0 < in1;
endmodule
)"},
    {"KR_LessS", R"(module KR_LessS(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input signed [WORD_WIDTH-1:0] in0;
    input signed [WORD_WIDTH-1:0] in1;
    output out;

    assign out = in0 < in1;
endmodule
)"},
    {"KR_Neg", R"(module KR_Neg(in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out;

    assign out = {WORD_WIDTH{1'b0}} - in;
endmodule
)"},
    {"KR_Mul", R"(module KR_Mul(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = in0 * in1;
endmodule
)"},
    // A zero divisor gives 0, as in the simulation.
    {"KR_Div", R"(module KR_Div(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = (in1 == {WORD_WIDTH{1'b0}}) ? {WORD_WIDTH{1'b0}} : in0 / in1;
endmodule
)"},
    {"KR_Mod", R"(module KR_Mod(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out = (in1 == {WORD_WIDTH{1'b0}}) ? {WORD_WIDTH{1'b0}} : in0 % in1;
endmodule
)"},
    // Logical shifts read the whole amount at 8, 16, 32 and 64 bits and only its low bits at other widths.
    {"KR_Lsl", R"(module KR_Lsl(in, amount, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    localparam WHOLE_AMOUNT = WORD_WIDTH == 8 || WORD_WIDTH == 16 || WORD_WIDTH == 32 || WORD_WIDTH == 64;
    localparam AMOUNT_BITS = WHOLE_AMOUNT ? WORD_WIDTH : WORD_WIDTH <= 2 ? 1 : WORD_WIDTH <= 4 ? 2 :
        WORD_WIDTH <= 8 ? 3 : WORD_WIDTH <= 16 ? 4 : WORD_WIDTH <= 32 ? 5 : 7;
    input [WORD_WIDTH-1:0] in;
    // verilator lint_off UNUSEDSIGNAL
    input [WORD_WIDTH-1:0] amount;
    // verilator lint_on UNUSEDSIGNAL
    output [WORD_WIDTH-1:0] out;

    assign out = in << amount[AMOUNT_BITS-1:0];
endmodule
)"},
    {"KR_Lsr", R"(module KR_Lsr(in, amount, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    localparam WHOLE_AMOUNT = WORD_WIDTH == 8 || WORD_WIDTH == 16 || WORD_WIDTH == 32 || WORD_WIDTH == 64;
    localparam AMOUNT_BITS = WHOLE_AMOUNT ? WORD_WIDTH : WORD_WIDTH <= 2 ? 1 : WORD_WIDTH <= 4 ? 2 :
        WORD_WIDTH <= 8 ? 3 : WORD_WIDTH <= 16 ? 4 : WORD_WIDTH <= 32 ? 5 : 7;
    input [WORD_WIDTH-1:0] in;
    // verilator lint_off UNUSEDSIGNAL
    input [WORD_WIDTH-1:0] amount;
    // verilator lint_on UNUSEDSIGNAL
    output [WORD_WIDTH-1:0] out;

    assign out = in >> amount[AMOUNT_BITS-1:0];
endmodule
)"},
    // Rotates left by the amount modulo the width.
    {"KR_Rol", R"(module KR_Rol(in, amount, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 8;
    localparam [WORD_WIDTH-1:0] WIDTH_VALUE = WORD_WIDTH;
    input [WORD_WIDTH-1:0] in;
    input [WORD_WIDTH-1:0] amount;
    output [WORD_WIDTH-1:0] out;

    wire [WORD_WIDTH-1:0] steps = amount % WIDTH_VALUE;
    assign out = (in << steps) | (in >> (WIDTH_VALUE - steps));
endmodule
)"},
    // Rotates right by the amount modulo the width.
    {"KR_Ror", R"(module KR_Ror(in, amount, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 8;
    localparam [WORD_WIDTH-1:0] WIDTH_VALUE = WORD_WIDTH;
    input [WORD_WIDTH-1:0] in;
    input [WORD_WIDTH-1:0] amount;
    output [WORD_WIDTH-1:0] out;

    wire [WORD_WIDTH-1:0] steps = amount % WIDTH_VALUE;
    assign out = (in >> steps) | (in << (WIDTH_VALUE - steps));
endmodule
)"},
    // The arithmetic shift reads only the low bits of its amount, at every width.
    {"KR_Asr", R"(module KR_Asr(in, amount, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    localparam AMOUNT_BITS = WORD_WIDTH <= 2 ? 1 : WORD_WIDTH <= 4 ? 2 : WORD_WIDTH <= 8 ? 3 :
        WORD_WIDTH <= 16 ? 4 : WORD_WIDTH <= 32 ? 5 : 7;
    input [WORD_WIDTH-1:0] in;
    // verilator lint_off UNUSEDSIGNAL
    input [WORD_WIDTH-1:0] amount;
    // verilator lint_on UNUSEDSIGNAL
    output [WORD_WIDTH-1:0] out;

    assign out = $signed(in) >>> amount[AMOUNT_BITS-1:0];
endmodule
)"},
    // value always holds out + count, so the count after a reset is 0, count, 2 * count, ...
    {"KR_Counter", R"(module KR_Counter(clk, rst, overwrite, overwrite_value, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 8;
    parameter [WORD_WIDTH-1:0] count = 1;
    input clk;
    input rst;
    input overwrite;
    input [WORD_WIDTH-1:0] overwrite_value;
    output reg [WORD_WIDTH-1:0] out;
    reg [WORD_WIDTH-1:0] value;

    initial begin
        out = {WORD_WIDTH{1'b0}};
        value = {WORD_WIDTH{1'b0}};
    end

    always @(posedge clk or posedge rst) begin
        if (rst) begin
            out <= {WORD_WIDTH{1'b0}};
            value <= count;
        end else if (overwrite == 1'b1) begin
            out <= overwrite_value;
            value <= overwrite_value + count;
        end else begin
            out <= value;
            value <= value + count;
        end
    end
endmodule
)"},
    {"KR_Register", R"(module KR_Register(clk, rst, save, save_value, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input clk;
    input rst;
    input save;
    input [WORD_WIDTH-1:0] save_value;
    output reg [WORD_WIDTH-1:0] out;

    always @(posedge clk or posedge rst) begin
        if (rst)
            out <= {WORD_WIDTH{1'b0}};
        else if (save == 1'b1)
            out <= save_value;
    end
endmodule
)"},
    {"KR_Mux", R"(module KR_Mux(select, in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input select;
    input [WORD_WIDTH-1:0] in0;
    input [WORD_WIDTH-1:0] in1;
    output reg [WORD_WIDTH-1:0] out;

    always @(*) begin
        if (select == 1'b0)
            out = in0;
        else
            out = in1;
    end
endmodule
)"},
    {"KR_Decoder1", R"(module KR_Decoder1(select, out0, out1);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input select;
    output reg out0;
    output reg out1;

    always @(*) begin
        if (select == 1'b0)
            {out1, out0} = 2'b01;
        else
            {out1, out0} = 2'b10;
    end
endmodule
)"},
    {"KR_Decoder2", R"(module KR_Decoder2(sel, out0, out1, out2, out3);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input [1:0] sel;
    output out0;
    output out1;
    output out2;
    output out3;

    assign {out3, out2, out1, out0} = 4'h1 << sel;
endmodule
)"},
    {"KR_Decoder3", R"(module KR_Decoder3(dis, sel, out0, out1, out2, out3, out4, out5, out6, out7);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    input dis;
    input [2:0] sel;
    output out0;
    output out1;
    output out2;
    output out3;
    output out4;
    output out5;
    output out6;
    output out7;

    assign {out7, out6, out5, out4, out3, out2, out1, out0} = (!dis) ? (8'h01 << sel) : 8'h00;
endmodule
)"},
    // WORD_WIDTH is the output's width; each input is WORD_WIDTH / 2 bits wide, and bits above the parts are 0.
    {"KR_MakerWord", R"(module KR_MakerWord(in0, in1, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 2;
    localparam PART = WORD_WIDTH / 2;
    input [PART-1:0] in0;
    input [PART-1:0] in1;
    output [WORD_WIDTH-1:0] out;

    assign out[2*PART-1:0] = {in1, in0};
    generate
        if (WORD_WIDTH > 2*PART) begin : padding
            assign out[WORD_WIDTH-1:2*PART] = {(WORD_WIDTH-2*PART){1'b0}};
        end
    endgenerate
endmodule
)"},
    {"KR_MakerWord4", R"(module KR_MakerWord4(in0, in1, in2, in3, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 4;
    localparam PART = WORD_WIDTH / 4;
    input [PART-1:0] in0;
    input [PART-1:0] in1;
    input [PART-1:0] in2;
    input [PART-1:0] in3;
    output [WORD_WIDTH-1:0] out;

    assign out[4*PART-1:0] = {in3, in2, in1, in0};
    generate
        if (WORD_WIDTH > 4*PART) begin : padding
            assign out[WORD_WIDTH-1:4*PART] = {(WORD_WIDTH-4*PART){1'b0}};
        end
    endgenerate
endmodule
)"},
    {"KR_MakerWord8", R"(module KR_MakerWord8(in0, in1, in2, in3, in4, in5, in6, in7, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 8;
    localparam PART = WORD_WIDTH / 8;
    input [PART-1:0] in0;
    input [PART-1:0] in1;
    input [PART-1:0] in2;
    input [PART-1:0] in3;
    input [PART-1:0] in4;
    input [PART-1:0] in5;
    input [PART-1:0] in6;
    input [PART-1:0] in7;
    output [WORD_WIDTH-1:0] out;

    assign out[8*PART-1:0] = {in7, in6, in5, in4, in3, in2, in1, in0};
    generate
        if (WORD_WIDTH > 8*PART) begin : padding
            assign out[WORD_WIDTH-1:8*PART] = {(WORD_WIDTH-8*PART){1'b0}};
        end
    endgenerate
endmodule
)"},
    {"KR_SplitterWord", R"(module KR_SplitterWord(in, out0, out1);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [2*WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out0;
    output [WORD_WIDTH-1:0] out1;

    assign {out1, out0} = in;
endmodule
)"},
    {"KR_SplitterWord4", R"(module KR_SplitterWord4(in, out0, out1, out2, out3);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [4*WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out0;
    output [WORD_WIDTH-1:0] out1;
    output [WORD_WIDTH-1:0] out2;
    output [WORD_WIDTH-1:0] out3;

    assign {out3, out2, out1, out0} = in;
endmodule
)"},
    {"KR_SplitterWord8", R"(module KR_SplitterWord8(in, out0, out1, out2, out3, out4, out5, out6, out7);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [8*WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out0;
    output [WORD_WIDTH-1:0] out1;
    output [WORD_WIDTH-1:0] out2;
    output [WORD_WIDTH-1:0] out3;
    output [WORD_WIDTH-1:0] out4;
    output [WORD_WIDTH-1:0] out5;
    output [WORD_WIDTH-1:0] out6;
    output [WORD_WIDTH-1:0] out7;

    assign {out7, out6, out5, out4, out3, out2, out1, out0} = in;
endmodule
)"},
    // Input k starts where input k - 1 ends; an input of width 0 takes no bits (its port keeps one bit that nothing
    // reads).
    {"KR_Concatenator2", R"(module KR_Concatenator2 #(
    parameter IN0_WIDTH = 1,
    parameter IN1_WIDTH = 1,
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0,
    parameter NAME = ""
    // verilator lint_on UNUSEDPARAM
) (in0, in1, out);
    localparam AT1 = IN0_WIDTH;
    localparam OUT_WIDTH = AT1 + IN1_WIDTH;
    // verilator lint_off UNUSEDSIGNAL
    input [(IN0_WIDTH > 0 ? IN0_WIDTH : 1)-1:0] in0;
    input [(IN1_WIDTH > 0 ? IN1_WIDTH : 1)-1:0] in1;
    // verilator lint_on UNUSEDSIGNAL
    output [(OUT_WIDTH > 0 ? OUT_WIDTH : 1)-1:0] out;

    generate
        if (OUT_WIDTH == 0) begin : empty
            assign out = 1'b0;
        end
        if (IN0_WIDTH > 0) begin : part0
            assign out[0 +: IN0_WIDTH] = in0;
        end
        if (IN1_WIDTH > 0) begin : part1
            assign out[AT1 +: IN1_WIDTH] = in1;
        end
    endgenerate
endmodule
)"},
    {"KR_Concatenator4", R"(module KR_Concatenator4 #(
    parameter IN0_WIDTH = 1,
    parameter IN1_WIDTH = 1,
    parameter IN2_WIDTH = 1,
    parameter IN3_WIDTH = 1,
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0,
    parameter NAME = ""
    // verilator lint_on UNUSEDPARAM
) (in0, in1, in2, in3, out);
    localparam AT1 = IN0_WIDTH;
    localparam AT2 = AT1 + IN1_WIDTH;
    localparam AT3 = AT2 + IN2_WIDTH;
    localparam OUT_WIDTH = AT3 + IN3_WIDTH;
    // verilator lint_off UNUSEDSIGNAL
    input [(IN0_WIDTH > 0 ? IN0_WIDTH : 1)-1:0] in0;
    input [(IN1_WIDTH > 0 ? IN1_WIDTH : 1)-1:0] in1;
    input [(IN2_WIDTH > 0 ? IN2_WIDTH : 1)-1:0] in2;
    input [(IN3_WIDTH > 0 ? IN3_WIDTH : 1)-1:0] in3;
    // verilator lint_on UNUSEDSIGNAL
    output [(OUT_WIDTH > 0 ? OUT_WIDTH : 1)-1:0] out;

    generate
        if (OUT_WIDTH == 0) begin : empty
            assign out = 1'b0;
        end
        if (IN0_WIDTH > 0) begin : part0
            assign out[0 +: IN0_WIDTH] = in0;
        end
        if (IN1_WIDTH > 0) begin : part1
            assign out[AT1 +: IN1_WIDTH] = in1;
        end
        if (IN2_WIDTH > 0) begin : part2
            assign out[AT2 +: IN2_WIDTH] = in2;
        end
        if (IN3_WIDTH > 0) begin : part3
            assign out[AT3 +: IN3_WIDTH] = in3;
        end
    endgenerate
endmodule
)"},
    {"KR_Concatenator8", R"(module KR_Concatenator8 #(
    parameter IN0_WIDTH = 1,
    parameter IN1_WIDTH = 1,
    parameter IN2_WIDTH = 1,
    parameter IN3_WIDTH = 1,
    parameter IN4_WIDTH = 1,
    parameter IN5_WIDTH = 1,
    parameter IN6_WIDTH = 1,
    parameter IN7_WIDTH = 1,
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0,
    parameter NAME = ""
    // verilator lint_on UNUSEDPARAM
) (in0, in1, in2, in3, in4, in5, in6, in7, out);
    localparam AT1 = IN0_WIDTH;
    localparam AT2 = AT1 + IN1_WIDTH;
    localparam AT3 = AT2 + IN2_WIDTH;
    localparam AT4 = AT3 + IN3_WIDTH;
    localparam AT5 = AT4 + IN4_WIDTH;
    localparam AT6 = AT5 + IN5_WIDTH;
    localparam AT7 = AT6 + IN6_WIDTH;
    localparam OUT_WIDTH = AT7 + IN7_WIDTH;
    // verilator lint_off UNUSEDSIGNAL
    input [(IN0_WIDTH > 0 ? IN0_WIDTH : 1)-1:0] in0;
    input [(IN1_WIDTH > 0 ? IN1_WIDTH : 1)-1:0] in1;
    input [(IN2_WIDTH > 0 ? IN2_WIDTH : 1)-1:0] in2;
    input [(IN3_WIDTH > 0 ? IN3_WIDTH : 1)-1:0] in3;
    input [(IN4_WIDTH > 0 ? IN4_WIDTH : 1)-1:0] in4;
    input [(IN5_WIDTH > 0 ? IN5_WIDTH : 1)-1:0] in5;
    input [(IN6_WIDTH > 0 ? IN6_WIDTH : 1)-1:0] in6;
    input [(IN7_WIDTH > 0 ? IN7_WIDTH : 1)-1:0] in7;
    // verilator lint_on UNUSEDSIGNAL
    output [(OUT_WIDTH > 0 ? OUT_WIDTH : 1)-1:0] out;

    generate
        if (OUT_WIDTH == 0) begin : empty
            assign out = 1'b0;
        end
        if (IN0_WIDTH > 0) begin : part0
            assign out[0 +: IN0_WIDTH] = in0;
        end
        if (IN1_WIDTH > 0) begin : part1
            assign out[AT1 +: IN1_WIDTH] = in1;
        end
        if (IN2_WIDTH > 0) begin : part2
            assign out[AT2 +: IN2_WIDTH] = in2;
        end
        if (IN3_WIDTH > 0) begin : part3
            assign out[AT3 +: IN3_WIDTH] = in3;
        end
        if (IN4_WIDTH > 0) begin : part4
            assign out[AT4 +: IN4_WIDTH] = in4;
        end
        if (IN5_WIDTH > 0) begin : part5
            assign out[AT5 +: IN5_WIDTH] = in5;
        end
        if (IN6_WIDTH > 0) begin : part6
            assign out[AT6 +: IN6_WIDTH] = in6;
        end
        if (IN7_WIDTH > 0) begin : part7
            assign out[AT7 +: IN7_WIDTH] = in7;
        end
    endgenerate
endmodule
)"},
    {"KR_Increment", R"(module KR_Increment(in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    input [WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out;

    assign out = in + 1'b1;
endmodule
)"},
    {"KR_Clz", R"(module KR_Clz(in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    localparam COUNT_WIDTH = $clog2(WORD_WIDTH + 1);
    input [WORD_WIDTH-1:0] in;
    output [COUNT_WIDTH-1:0] out;

    integer i;
    // verilator lint_off UNUSEDSIGNAL
    integer count;
    // verilator lint_on UNUSEDSIGNAL
    always @(*) begin
        count = WORD_WIDTH;
        for (i = 0; i < WORD_WIDTH; i = i + 1)
            if (in[i])
                count = WORD_WIDTH - 1 - i;
    end
    assign out = count[COUNT_WIDTH-1:0];
endmodule
)"},
    {"KR_Ctz", R"(module KR_Ctz(in, out);
    // verilator lint_off UNUSEDPARAM
    parameter UUID = 0;
    parameter NAME = "";
    // verilator lint_on UNUSEDPARAM
    parameter WORD_WIDTH = 1;
    localparam COUNT_WIDTH = $clog2(WORD_WIDTH + 1);
    input [WORD_WIDTH-1:0] in;
    output [COUNT_WIDTH-1:0] out;

    integer i;
    // verilator lint_off UNUSEDSIGNAL
    integer count;
    // verilator lint_on UNUSEDSIGNAL
    always @(*) begin
        count = WORD_WIDTH;
        for (i = WORD_WIDTH - 1; i >= 0; i = i - 1)
            if (in[i])
                count = i;
    end
    assign out = count[COUNT_WIDTH-1:0];
endmodule
)"},
    {"KR_Buffer", R"(module KR_Buffer #(parameter WORD_WIDTH = 8) (in, out);
    input [WORD_WIDTH-1:0] in;
    output [WORD_WIDTH-1:0] out;

    assign out = in;
endmodule
)"},
    // The shift works at the wider of the two widths, as a shift of the input into the output would; a width of
    // 0 (an open pin) keeps one bit.
    {"KR_StaticIndexer", R"(module KR_StaticIndexer #(
    parameter INPUT_WIDTH = 8,
    parameter OUTPUT_WIDTH = 8,
    parameter integer SHIFT = 0
) (in, out);
    localparam IN_BITS = INPUT_WIDTH > 0 ? INPUT_WIDTH : 1;
    localparam OUT_BITS = OUTPUT_WIDTH > 0 ? OUTPUT_WIDTH : 1;
    localparam WIDE = IN_BITS > OUT_BITS ? IN_BITS : OUT_BITS;
    input [IN_BITS-1:0] in;
    output [OUT_BITS-1:0] out;

    wire [WIDE-1:0] wide_in;
    // verilator lint_off UNUSEDSIGNAL
    wire [WIDE-1:0] shifted;
    // verilator lint_on UNUSEDSIGNAL
    generate
        if (WIDE > IN_BITS) begin : widen
            assign wide_in = {{(WIDE-IN_BITS){1'b0}}, in};
        end else begin : keep
            assign wide_in = in;
        end
    endgenerate
    // Positive SHIFT = right shift, negative SHIFT = left shift
    assign shifted = (SHIFT >= 0) ? (wide_in >> SHIFT) : (wide_in << (-SHIFT));
    assign out = shifted[OUT_BITS-1:0];
endmodule
)"},
    // An open probe's width of 0 keeps one bit.
    {"KR_WireProbe", R"(module KR_WireProbe #(
    parameter WORD_WIDTH = 8,
    parameter NAME = "Probe"
) (in);
    input [(WORD_WIDTH > 0 ? WORD_WIDTH : 1)-1:0] in;

    initial $display("Probe %s initialized.", NAME);

    always @(in) $display("Time %t | %s = %h", $time, NAME, in);
endmodule
)"},
};

}  // namespace

// The span views the table itself and copies nothing. The array has static storage, so the view
// stays valid for the whole run, and its entries are constant, so callers can share it without
// locking. Its length comes from the array type: a new entry is served without any count to update
// here. Entries come in the order they are written above, which is not alphabetical, so a lookup
// by name has to scan or build its own index. The array has internal linkage, which makes this
// function the way in for other source files.
std::span<const BuiltinModuleText> builtin_module_texts() { return BUILTIN_TEXTS; }

}  // namespace korvella::verilog
