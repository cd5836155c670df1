#include "model/store/unicode_text.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

using Utf8CaseMapping = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

// The root locale's mapping: the same result whatever language the player chose.
const UCaseMap* root_case_map() {
    static const UCaseMap* const map = [] {
        UErrorCode error = U_ZERO_ERROR;
        UCaseMap* opened = ucasemap_open("", U_FOLD_CASE_DEFAULT, &error);
        if (U_FAILURE(error)) internal_fault(std::string("ICU case map: ") + u_errorName(error));
        return opened;
    }();
    return map;
}

// A mapping may lengthen the text (one character can become three), so the first try guesses and a
// second one takes the length ICU asks for.
std::string map_case(std::string_view text, Utf8CaseMapping mapping) {
    KV_CHECK(text.size() <= INT32_MAX / 4, "a text too long for ICU's 32-bit lengths");
    const auto length = static_cast<int32_t>(text.size());
    std::string result(text.size() + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode error = U_ZERO_ERROR;
        int32_t needed = mapping(root_case_map(), result.data(), static_cast<int32_t>(result.size()), text.data(),
                                 length, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            result.assign(static_cast<size_t>(needed), '\0');
            continue;
        }
        if (U_FAILURE(error)) internal_fault(std::string("ICU case mapping: ") + u_errorName(error));
        result.resize(static_cast<size_t>(needed));
        return result;
    }
    internal_fault("ICU asked for more room twice");
}

}  // namespace

std::string fold_case(std::string_view text) { return map_case(text, ucasemap_utf8FoldCase); }

std::string to_upper_case(std::string_view text) { return map_case(text, ucasemap_utf8ToUpper); }

bool equal_ignoring_case(std::string_view a, std::string_view b) { return fold_case(a) == fold_case(b); }

}  // namespace korvella
