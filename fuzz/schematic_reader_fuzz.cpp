// The schematic file reader (every format version, header and circuit) on any bytes: it never throws and
// keeps what it could read.
#include "fuzz_support.hpp"
#include "model/files/save_monger/save_monger.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvella::ByteString bytes(data, data + size);
    korvella::SchematicReadStatus status{};
    korvella::parse_state(bytes, true, status);
    korvella::parse_state(bytes, false, status);
    return 0;
}
