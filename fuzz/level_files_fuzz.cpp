// The readers of a level folder's text files: description ("meta.txt"), labels ("label.txt") and level UI
// ("ui.txt"). None of them raises on bad text.
#include "fuzz_support.hpp"
#include "model/campaigns/level_labels.hpp"
#include "model/campaigns/level_text.hpp"
#include "model/campaigns/level_ui.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = korvella_fuzz::as_text(data, size);
    korvella::Level level{};
    korvella::parse_level_text(level, "fuzz", text);
    korvella::parse_level_localized_labels(level, "fuzz", text);
    korvella::parse_level_ui(text);
    return 0;
}
