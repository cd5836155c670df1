/*
 * Pins the font files behind each enumeration value, the choice of a file by family and weight,
 * and the scale the text sizes are divided by. The numbers matter because the tests cast plain
 * integers to the enumerations.
 */
#include "presenter/gui/fonts.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

TEST(Fonts, FileNamesInEnumerationOrder) {
    EXPECT_EQ(to_text(font_icon), "font/Icon_Korvella.ttf");
    EXPECT_EQ(to_text(font_bold), "font/ZavuzadIrid_Bold.ttf");
    EXPECT_EQ(to_text(font_regular), "font/ZavuzadIrid_Regular.ttf");
    // Past the last file the name is empty.
    EXPECT_EQ(to_text(static_cast<FontFile>(3)), "");
    EXPECT_EQ(to_text(family_zavuzad_irid), "font/ZavuzadIrid_*.ttf");
    const char* fallbacks[] = {"font/NotoSansJP_Bold.ttf", "font/NotoSansJP_Regular.ttf",
                               "font/NotoSansSC_Bold.ttf", "font/NotoSansSC_Regular.ttf",
                               "font/NotoSansTC_Bold.ttf", "font/NotoSansTC_Regular.ttf"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(to_text(static_cast<FallbackFontFile>(k)), fallbacks[k]);
}

TEST(Fonts, DefinedFontOfAFamilyAndWeight) {
    EXPECT_EQ(igGetDefinedFont(family_zavuzad_irid, true), font_bold);
    EXPECT_EQ(igGetDefinedFont(family_zavuzad_irid, false), font_regular);
}

TEST(Fonts, PremultipliedScaleIsFiveThirdsAsAFloat) {
    // 5/3 rounded to a float and widened to a double, hence the digits after 1.6666666; a value
    // computed in double would fail this exact comparison.
    EXPECT_EQ(igGetFontPremultipliedScale(font_regular), 1.6666666269302368);
    EXPECT_EQ(igGetFontPremultipliedScale(font_icon), 1.6666666269302368);
    // The editors' text scale: 1 / (5/3) as a float.
    EXPECT_EQ(static_cast<float>(1.0 / igGetFontPremultipliedScale(font_regular)), 0.6000000238418579f);
}

}  // namespace
}  // namespace korvella
