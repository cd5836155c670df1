// The language file reader: any text gives an entry table.
#include "fuzz_support.hpp"
#include "model/store/language_files.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvella::parse_language_file(korvella_fuzz::as_text(data, size));
    return 0;
}
