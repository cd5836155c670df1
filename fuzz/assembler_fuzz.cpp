// The assembler. An input is an instruction set, a NUL byte, then a program; an input without a NUL is a
// program for the instruction set of the seeds. Includes look in an empty scratch folder.
#include <cstdlib>

#include "fuzz_support.hpp"
#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/spec_parser.hpp"

namespace {

const char* const DEFAULT_SPEC = R"([settings]
name = "Fuzz"
line_comments = [";"]
block_comments = {"/*": "*/"}

[fields]
reg
 r0 00
 r1 01
 r2 10
 r3 11

[instructions]
nop
#x00

li %r(reg), %v:S8(immediate)
0010 00 %r[1:0] %v[7:0]

add %a(reg), %b(reg)
0001 %a[1:0] %b[1:0]

jmp %t(label)
1000 0000 %t[15:0]
)";

std::string scratch{};
korvella::IsaSpec default_spec{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    scratch = korvella_fuzz::scratch_folder();
    korvella::SpecParseResult parsed = korvella::parse_isa_spec(DEFAULT_SPEC, true, false);
    default_spec = parsed.spec;
    if (!parsed.error.message.empty()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = korvella_fuzz::as_text(data, size);
    size_t nul = input.find('\0');
    if (nul == std::string_view::npos) {
        korvella::assemble(scratch, "main.asm", default_spec, std::string(input));
        return 0;
    }
    korvella::SpecParseResult parsed = korvella::parse_isa_spec(input.substr(0, nul), true, false);
    if (!parsed.error.message.empty()) return 0;
    korvella::assemble(scratch, "main.asm", parsed.spec, std::string(input.substr(nul + 1)));
    return 0;
}
