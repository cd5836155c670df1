// The rich-text tokenizer over other players' texts: it always ends, stays inside the text, reports every open tag
// once and never hands out an image path that leaves its folder. A broken rule stops the run with its reason.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.hpp"
#include "presenter/gui/markup/bbcode_fuzz_check.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string fault = korvella::check_bbcode_input(korvella_fuzz::as_text(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "markup tokenizer: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
