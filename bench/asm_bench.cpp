// Assembly speed: a program of 10,000 lines against an instruction set with
// nested patterns, once without forward references and once with a forward
// jump in every block, so that the look-ahead runs for each of them.
#include <benchmark/benchmark.h>

#include <string>

#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/spec_parser.hpp"

namespace korvella {
namespace {

const char* const BENCH_SPEC = R"([settings]
line_comments = [";"]

[fields]
reg
 r0 000
 r1 001
 r2 010
 r3 011
 sp 111

[patterns]
pattern off(sign)
 {sign}%d:U8(immediate)
 %d[7:0]
pattern based()
 [%b(reg)]
 0 0000 %b[2:0]
pattern based_off()
 [%b(reg)%o[off("+")]]
 1 0000 %b[2:0] %o

[instructions]
nop
#x00

li %r(reg), %v:S8(immediate)
0010 0 %r[2:0] %v[7:0]
# Loads %v into %r.

add %a(reg), %b(reg)
0001 0000 00 %a[2:0] %b[2:0]

ld %r(reg), %m[based_off()|based()]
0100 0 %r[2:0] %m

st %m[based_off()|based()], %r(reg)
0101 0 %r[2:0] %m

jz %r(reg), %t(label)
%d = %t - $end
when %d >= -128 && %d < 128: 1001 0 %r[2:0] %d[7:0]
1001 1 %r[2:0] %t[15:0]

jmp %t(label)
1000 0000 %t[15:0]
)";

constexpr int BLOCK_LINES = 10;
constexpr int PROGRAM_LINES = 10000;

// Ten lines per block; with forward jumps each block jumps to its end.
std::string program(bool forward) {
    std::string text;
    for (int block = 0; block < PROGRAM_LINES / BLOCK_LINES; ++block) {
        std::string n = std::to_string(block);
        text += "top" + n + ":\n";
        text += "    li r1, " + std::to_string(block % 100) + " ; counter\n";
        text += "    add r2, r1\n";
        text += "    ld r3, [r2+4]\n";
        text += "    ld r0, [sp]\n";
        text += "    st [r3+16], r0\n";
        text += forward ? "    jz r1, end" + n + "\n" : "    jz r1, top" + n + "\n";
        text += "    U16 0x1234\n";
        text += "    jmp top" + n + "\n";
        text += "end" + n + ": nop\n";
    }
    return text;
}

void run(benchmark::State& state, bool forward) {
    IsaSpec spec = parse_isa_spec(BENCH_SPEC, true, false).spec;
    std::string text = program(forward);
    for (auto _ : state) {
        AssemblyResult result = assemble("", "main.asm", spec, text);
        if (!result.errors.empty()) state.SkipWithError(result.errors.front().message.c_str());
        benchmark::DoNotOptimize(result.machine_code.data());
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(PROGRAM_LINES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AssembleBackwardJumps(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_AssembleBackwardJumps)->Unit(benchmark::kMillisecond);

void BM_AssembleForwardJumps(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_AssembleForwardJumps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
