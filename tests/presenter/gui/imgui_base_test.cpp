/*
 * Checks the vector arithmetic, the colour conversions and the text helpers that the interface
 * code builds on. Colours come in three forms: RRGGBBAA constants, four floats from 0 to 1, and
 * packed integers with red in the low byte. The last packing check ties the forms together by
 * going through the floats and directly.
 */
#include "presenter/gui/imgui_base.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

TEST(ImVec2Arithmetic, ComponentwiseAndWithScalars) {
    // These values and results are exact in binary, so the comparisons need no tolerance.
    ImVec2 a{6.0f, -4.0f};
    ImVec2 b{2.0f, 8.0f};
    EXPECT_EQ(a + b, (ImVec2{8.0f, 4.0f}));
    EXPECT_EQ(a - b, (ImVec2{4.0f, -12.0f}));
    EXPECT_EQ(a * b, (ImVec2{12.0f, -32.0f}));
    EXPECT_EQ(a / b, (ImVec2{3.0f, -0.5f}));
    EXPECT_EQ(a * 0.5f, (ImVec2{3.0f, -2.0f}));
    EXPECT_EQ(0.5f * a, a * 0.5f);
    EXPECT_EQ(a / 2.0f, (ImVec2{3.0f, -2.0f}));
    EXPECT_EQ(a + 1.0f, (ImVec2{7.0f, -3.0f}));
    EXPECT_EQ(a - 1.0f, (ImVec2{5.0f, -5.0f}));
    a += b;
    EXPECT_EQ(a, (ImVec2{8.0f, 4.0f}));
    a -= b;
    EXPECT_EQ(a, (ImVec2{6.0f, -4.0f}));
    EXPECT_EQ(tuple_to_imvec2({1.5f, 2.5f}), (ImVec2{1.5f, 2.5f}));
    EXPECT_EQ(DESIGN_RESOLUTION, (ImVec2{1920.0f, 1080.0f}));
}

TEST(GuiColors, FromRrggbbaa) {
    EXPECT_EQ(igColor(0xFFFFFFFFu), (ImVec4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(igColor(0u), (ImVec4{}));
    EXPECT_EQ(igColor(0x8AFF70FFu).y, 1.0f);
    // Divided in double and rounded once to float; dividing in another precision could miss the
    // last bit.
    EXPECT_EQ(igColor(0x8AFF70FFu).x, static_cast<float>(0x8A / 255.0));
    EXPECT_EQ(igColor(0x2E2B3CAEu).w, static_cast<float>(0xAE / 255.0));
    // A Color's own alpha is not used: always opaque.
    EXPECT_EQ(igColor(Color{0.1f, 0.2f, 0.3f, 0.25f}), (ImVec4{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(with_alpha(ImVec4{0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), (ImVec4{0.1f, 0.2f, 0.3f, 0.5f}));
    // Scaling a colour scales its alpha too, unlike with_alpha, which replaces alpha alone.
    EXPECT_EQ((ImVec4{0.5f, 0.25f, 1.0f, 1.0f}) * 0.5f, (ImVec4{0.25f, 0.125f, 0.5f, 0.5f}));
}

TEST(GuiColors, PackedWithRedInTheLowByte) {
    EXPECT_EQ(igPackedColor32(0x2C486EFFu), 0xFF6E482Cu);
    EXPECT_EQ(igPackedColor32(0x2C, 0x48, 0x6E, 0xFF), 0xFF6E482Cu);
    EXPECT_EQ(color_to_uint32({1.0f, 1.0f, 1.0f, 1.0f}), 0xFFFFFFFFu);
    EXPECT_EQ(color_to_uint32({0.0f, 0.0f, 0.0f, 0.0f}), 0u);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(color_to_uint32({0.5f, 0.5f, 0.5f, 0.5f}), 0x7F7F7F7Fu);  // 127 per channel, not 128
    EXPECT_EQ(color_to_uint32({1.0f, 0.0f, 0.0f, 1.0f}), 0xFF0000FFu);
    // Round trip of a constant through both forms.
    EXPECT_EQ(color_to_uint32(igColor(0x2C486EFFu)), igPackedColor32(0x2C486EFFu));
}

TEST(GuiText, SanitizeDoublesEveryPercentSign) {
    EXPECT_EQ(igSanitizeText("50% done"), "50%% done");
    // Signs already in pairs are doubled as well, so sanitizing a text twice changes it again.
    EXPECT_EQ(igSanitizeText("%%"), "%%%%");
    EXPECT_EQ(igSanitizeText("no signs"), "no signs");
    // A null pointer reads as empty text.
    EXPECT_EQ(to_text(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(to_text("from the library"), "from the library");
}

}  // namespace
}  // namespace korvella
