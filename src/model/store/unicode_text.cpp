#include "model/store/unicode_text.hpp"

#include <unicode/ucasemap.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <unicode/utrans.h>

#include <cstdint>
#include <memory>
#include <vector>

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

struct TransliteratorCloser {
    void operator()(UTransliterator* transliterator) const { utrans_close(transliterator); }
};

// A transliterator may not be shared between threads; opening one takes a while, so each thread keeps its own.
UTransliterator* to_ascii_transliterator() {
    thread_local const std::unique_ptr<UTransliterator, TransliteratorCloser> transliterator = [] {
        UErrorCode error = U_ZERO_ERROR;
        const std::u16string rules = u"Any-Latin; Latin-ASCII";
        UTransliterator* opened =
            utrans_openU(rules.data(), static_cast<int32_t>(rules.size()), UTRANS_FORWARD, nullptr, 0, nullptr, &error);
        if (U_FAILURE(error)) internal_fault(std::string("ICU transliterator: ") + u_errorName(error));
        return std::unique_ptr<UTransliterator, TransliteratorCloser>(opened);
    }();
    return transliterator.get();
}

std::u16string to_utf16(std::string_view text) {
    std::u16string wide(text.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &error);
    if (U_FAILURE(error)) internal_fault(std::string("ICU UTF-8 reading: ") + u_errorName(error));
    wide.resize(static_cast<size_t>(length));
    return wide;
}

std::string to_utf8(const std::u16string& wide) {
    std::string text(wide.size() * 3, '\0');  // at most three bytes per UTF-16 unit
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &length, wide.data(),
                static_cast<int32_t>(wide.size()), &error);
    if (U_FAILURE(error)) internal_fault(std::string("ICU UTF-8 writing: ") + u_errorName(error));
    text.resize(static_cast<size_t>(length));
    return text;
}

// One run of well-formed UTF-8. The result may be longer than the text, so a first try guesses the room and
// a second one takes what ICU asks for.
std::string transliterate_run(std::string_view run) {
    const std::u16string wide = to_utf16(run);
    std::u16string buffer{};
    int32_t capacity = static_cast<int32_t>(wide.size()) * 4 + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
        buffer = wide;
        buffer.resize(static_cast<size_t>(capacity));
        int32_t length = static_cast<int32_t>(wide.size());
        int32_t limit = length;
        UErrorCode error = U_ZERO_ERROR;
        utrans_transUChars(to_ascii_transliterator(), buffer.data(), &length, capacity, 0, &limit, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            capacity = length;
            continue;
        }
        if (U_FAILURE(error)) internal_fault(std::string("ICU transliteration: ") + u_errorName(error));
        buffer.resize(static_cast<size_t>(length));
        return to_utf8(buffer);
    }
    internal_fault("ICU asked for more room twice");
}

}  // namespace

std::string fold_case(std::string_view text) { return map_case(text, ucasemap_utf8FoldCase); }

std::string to_upper_case(std::string_view text) { return map_case(text, ucasemap_utf8ToUpper); }

std::string to_lower_case(std::string_view text) { return map_case(text, ucasemap_utf8ToLower); }

std::string transliterate_to_ascii(std::string_view text) {
    KV_CHECK(text.size() <= INT32_MAX / 4, "a text too long for ICU's 32-bit lengths");
    std::string result{};
    const auto length = static_cast<int32_t>(text.size());
    int32_t run_start = 0;
    int32_t position = 0;
    while (position < length) {
        const int32_t character_start = position;
        UChar32 character = 0;
        U8_NEXT(text.data(), position, length, character);
        if (character >= 0) continue;
        // A byte that is not UTF-8 ends the run and passes through as it is.
        result += transliterate_run(text.substr(size_t(run_start), size_t(character_start - run_start)));
        result += text.substr(size_t(character_start), size_t(position - character_start));
        run_start = position;
    }
    result += transliterate_run(text.substr(size_t(run_start)));
    return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) { return fold_case(a) == fold_case(b); }

}  // namespace korvella
