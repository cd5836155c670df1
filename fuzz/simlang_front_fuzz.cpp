// The simulation-language front end, from text to C: a mistake in the text is one CompileError; an
// internal fault of the compiler (CompilerFault) or a crash is a finding.
#include "c_emitter.hpp"
#include "checker.hpp"
#include "diagnostics.hpp"
#include "fuzz_support.hpp"
#include "parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SimlangRuntime runtime{};
    try {
        simlang::emit_c(simlang::check_program(simlang::parse_program(korvella_fuzz::as_text(data, size))), &runtime);
    } catch (const simlang::CompileError&) {
    }
    return 0;
}
