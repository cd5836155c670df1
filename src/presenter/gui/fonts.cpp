/*
 * Maps font enums to asset file names and picks the file for a family and weight. The selection
 * works through the names: the family's pattern gets its weight filled in, and the result is
 * searched for among the defined files.
 */
#include "fonts.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Indexed by FontFile, so the order must follow the enum; igGetDefinedFont also turns the index
// back into the enum.
constexpr std::array<const char*, FONT_FILE_COUNT> FONT_FILE_NAMES = {
    "font/Icon_Korvella.ttf",
    "font/ZavuzadIrid_Bold.ttf",
    "font/ZavuzadIrid_Regular.ttf",
};

constexpr std::array<const char*, 1> FONT_FAMILY_PATTERNS = {"font/ZavuzadIrid_*.ttf"};

constexpr std::array<const char*, 6> FALLBACK_FONT_FILE_NAMES = {
    "font/NotoSansJP_Bold.ttf",    "font/NotoSansJP_Regular.ttf", "font/NotoSansSC_Bold.ttf",
    "font/NotoSansSC_Regular.ttf", "font/NotoSansTC_Bold.ttf",    "font/NotoSansTC_Regular.ttf",
};

std::string with_weight(std::string pattern, bool bold) {
    const std::string weight = bold ? "Bold" : "Regular";
    // The search resumes behind the inserted weight, so inserted text is never scanned again.
    for (size_t star = pattern.find('*'); star != std::string::npos; star = pattern.find('*', star + weight.size())) {
        pattern.replace(star, 1, weight);
    }
    return pattern;
}

}  // namespace

std::string to_text(FontFile font) { return enum_text(FONT_FILE_NAMES, font); }

std::string to_text(FontFamily family) { return enum_text(FONT_FAMILY_PATTERNS, family); }

std::string to_text(FallbackFontFile font) { return enum_text(FALLBACK_FONT_FILE_NAMES, font); }

// Bold turns "font/ZavuzadIrid_*.ttf" into "font/ZavuzadIrid_Bold.ttf", found at index 1,
// font_bold. A new family needs both its weights in FONT_FILE_NAMES, or the call ends in
// internal_fault.
FontFile igGetDefinedFont(FontFamily family, bool bold) {
    std::string file = with_weight(to_text(family), bold);
    for (int font = 0; font < FONT_FILE_COUNT; ++font) {
        if (file == FONT_FILE_NAMES[static_cast<size_t>(font)]) return static_cast<FontFile>(font);
    }
    internal_fault("no font file for " + file);
}

// The division is done in float on purpose of the value: 5.0 / 3.0 in double would differ from the
// eighth decimal on.
double igGetFontPremultipliedScale(FontFile) { return static_cast<double>(5.0f / 3.0f); }

}  // namespace korvella
