// imgui_base: arithmetic on the GUI layer's two- and four-float vectors (platform/gui/gui_values; positions
// and sizes in pixels, colours as red, green, blue, alpha in 0 to 1), the colour conversions, the design
// resolution and two small text helpers. No GUI library headers. Colour constants are written
// 0xRRGGBBAA everywhere; the GUI's packed colour has red in the low byte and alpha in the high byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gui/gui_values.hpp"
#include "presenter/values/color.hpp"

namespace korvella {

// Every layout of the presenter is designed for this screen size.
inline constexpr ImVec2 DESIGN_RESOLUTION{1920.0f, 1080.0f};

// Vector arithmetic, componentwise; a scalar applies to both components.
ImVec2 operator+(ImVec2 a, ImVec2 b);
ImVec2 operator-(ImVec2 a, ImVec2 b);
ImVec2 operator*(ImVec2 a, ImVec2 b);
ImVec2 operator/(ImVec2 a, ImVec2 b);
ImVec2 operator*(ImVec2 a, float s);
ImVec2 operator*(float s, ImVec2 a);
ImVec2 operator/(ImVec2 a, float s);
ImVec2 operator+(ImVec2 a, float s);
ImVec2 operator-(ImVec2 a, float s);
ImVec2& operator+=(ImVec2& a, ImVec2 b);
ImVec2& operator-=(ImVec2& a, ImVec2 b);
ImVec2 tuple_to_imvec2(std::pair<float, float> pair);

// Colours.
ImVec4 igColor(uint32_t rrggbbaa);
ImVec4 igColor(Color color);  // always opaque: the colour's own alpha is not used
ImVec4 with_alpha(ImVec4 color, float alpha);
ImVec4 operator*(ImVec4 color, float factor);  // all four channels
uint32_t igPackedColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
uint32_t igPackedColor32(uint32_t rrggbbaa);
// Channels in 0 to 1; 0.5 gives 127. Combined without clamping.
uint32_t color_to_uint32(ImVec4 color);

// Text.
std::string igSanitizeText(std::string_view text);  // every "%" doubled, for the formatted-text calls
std::string to_text(const char* library_text);      // an owned copy; a null pointer gives ""

}  // namespace korvella
