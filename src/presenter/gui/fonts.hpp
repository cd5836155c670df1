// fonts: the GUI fonts by file and by family and weight, and the Japanese and Chinese fallback files. The
// string form of each is its file below the asset folder, the name the platform layer installs it under.
// Fonts are loaded 5/3 times larger than the size a window font scale of 1 stands for, so text of
// relative size s is drawn at the window font scale s / igGetFontPremultipliedScale.
#pragma once

#include <cstdint>
#include <string>

namespace korvella {

inline constexpr float FONT_LOAD_PIXELS = 45.0f;

enum FontFile : uint8_t {
    font_icon = 0,  // pictograms used as button faces
    font_bold = 1,
    font_regular = 2,
};
inline constexpr int FONT_FILE_COUNT = 3;

// One family; its file pattern holds a "*" for the weight.
enum FontFamily : uint8_t {
    family_zavuzad_irid = 0,
};

enum FallbackFontFile : uint8_t {
    fallback_jp_bold = 0,
    fallback_jp_regular = 1,
    fallback_sc_bold = 2,
    fallback_sc_regular = 3,
    fallback_tc_bold = 4,
    fallback_tc_regular = 5,
};

// File names; a number that is no value gives "".
std::string to_text(FontFile font);
std::string to_text(FontFamily family);
std::string to_text(FallbackFontFile font);

// The family's file in the bold or the regular weight.
FontFile igGetDefinedFont(FontFamily family, bool bold);
// 5/3 as the nearest float, widened: 1.6666666269302368, the same for every font.
double igGetFontPremultipliedScale(FontFile font);

}  // namespace korvella
