// The assembler. An input is an instruction set, a NUL byte, then a program; the program is assembled when
// the instruction set parses. Includes look in an empty scratch folder.
#include "fuzz_support.hpp"
#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/spec_parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    korvella_fuzz::scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = korvella_fuzz::as_text(data, size);
    size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    korvella::SpecParseResult parsed = korvella::parse_isa_spec(input.substr(0, nul), true, false);
    if (!parsed.error.message.empty()) return 0;
    korvella::assemble(korvella_fuzz::scratch_folder(), "main.asm", parsed.spec, std::string(input.substr(nul + 1)));
    return 0;
}
