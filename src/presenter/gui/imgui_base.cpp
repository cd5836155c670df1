/*
 * Implements vector arithmetic and colour conversion for the GUI's value types, plus two text
 * helpers. Colours travel between 0xRRGGBBAA constants, four floats and the GUI's packed form;
 * channel and channel_byte do the step between a byte and a float, and a byte taken through both
 * comes back unchanged.
 */
#include "imgui_base.hpp"

namespace korvella {

namespace {

float channel(uint32_t value, int shift) { return static_cast<float>(((value >> shift) & 0xFF) / 255.0); }

// 1.0 gives 255 and 0.0 gives 0, never 256.
uint32_t channel_byte(float channel) {
    // 0.5 gives 127.999999 and so 127; 1.0 gives 255.999999 and so 255. For 0.0 the slightly
    // negative value truncates towards zero. The subtraction has to be in double, as a float near
    // 256 would lose so small a step.
    return static_cast<uint32_t>(truncate_to_int32(static_cast<double>(256.0f * channel) - 0.000001));
}

}  // namespace

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

ImVec2 operator-(ImVec2 a, ImVec2 b) { return {a.x - b.x, a.y - b.y}; }

ImVec2 operator*(ImVec2 a, ImVec2 b) { return {a.x * b.x, a.y * b.y}; }

ImVec2 operator/(ImVec2 a, ImVec2 b) { return {a.x / b.x, a.y / b.y}; }

ImVec2 operator*(ImVec2 a, float s) { return {a.x * s, a.y * s}; }

ImVec2 operator*(float s, ImVec2 a) { return a * s; }

ImVec2 operator/(ImVec2 a, float s) { return {a.x / s, a.y / s}; }

ImVec2 operator+(ImVec2 a, float s) { return {a.x + s, a.y + s}; }

ImVec2 operator-(ImVec2 a, float s) { return {a.x - s, a.y - s}; }

ImVec2& operator+=(ImVec2& a, ImVec2 b) { return a = a + b; }

ImVec2& operator-=(ImVec2& a, ImVec2 b) { return a = a - b; }

ImVec2 tuple_to_imvec2(std::pair<float, float> pair) { return {pair.first, pair.second}; }

ImVec4 igColor(uint32_t rrggbbaa) {
    return {channel(rrggbbaa, 24), channel(rrggbbaa, 16), channel(rrggbbaa, 8), channel(rrggbbaa, 0)};
}

ImVec4 igColor(Color color) { return {color.r, color.g, color.b, 1.0f}; }

ImVec4 with_alpha(ImVec4 color, float alpha) { return {color.x, color.y, color.z, alpha}; }

ImVec4 operator*(ImVec4 color, float factor) {
    return {color.x * factor, color.y * factor, color.z * factor, color.w * factor};
}

uint32_t igPackedColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    // Each byte is widened before its shift: an alpha of 0xFF shifted by 24 would not fit a signed
    // int.
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(green) << 8 |
           red;
}

// Takes the constant apart from the top byte down, so 0x2C486EFF becomes 0xFF6E482C.
uint32_t igPackedColor32(uint32_t rrggbbaa) {
    return igPackedColor32(static_cast<uint8_t>(rrggbbaa >> 24), static_cast<uint8_t>(rrggbbaa >> 16),
                           static_cast<uint8_t>(rrggbbaa >> 8), static_cast<uint8_t>(rrggbbaa));
}

// Channels must lie within 0 to 1: at 1.5 the byte would be 383 and spill into the next channel's
// bits.
uint32_t color_to_uint32(ImVec4 color) {
    return channel_byte(color.x) | channel_byte(color.y) << 8 | channel_byte(color.z) << 16 |
           channel_byte(color.w) << 24;
}

// "50%" becomes "50%%", which a formatted-text call prints as "50%". Apply it once only, since a
// second pass doubles the signs again.
std::string igSanitizeText(std::string_view text) {
    std::string sanitized;
    sanitized.reserve(text.size());
    for (char c : text) {
        sanitized += c;
        if (c == '%') sanitized += '%';
    }
    return sanitized;
}

std::string to_text(const char* library_text) { return library_text == nullptr ? "" : library_text; }

}  // namespace korvella
