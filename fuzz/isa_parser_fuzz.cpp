// The instruction-set parser with decoders and tokens: any text gives a spec or one error.
#include "fuzz_support.hpp"
#include "model/isa_spec/spec_parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvella::parse_isa_spec(korvella_fuzz::as_text(data, size), true, true);
    return 0;
}
