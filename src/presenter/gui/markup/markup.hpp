// markup: the two values every caller hands to the markup renderer: the text
// to show (source text in the tag language with the folder its images are in,
// or tokens read once and kept) and the style to show it in. Both are plain
// values built just before each call and dropped after it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"

namespace korvella {

// Copies are deep; a move hands the storage over and leaves the source empty.
struct MarkupText {
    bool cached = false;                // true: tokens; false: text and path
    std::string text{};                 // not cached; in the tag language
    std::string path{};                 // not cached; the image folder, ending in "/", or empty
    std::vector<BBCodeToken> tokens{};  // cached; in source order
    bool operator==(const MarkupText&) const = default;
};

// Callers start from these defaults and override a few fields.
struct MarkupStyle {
    FontFamily font = family_zavuzad_irid;  // the family's first value
    uint32_t color = 0xffffffff;            // 0xRRGGBBAA, the bottom of the colour stack
    double alpha = 1.0;                     // multiplies the alpha byte of every text colour
    uint32_t link_color = 0xc5e2ffff;
    uint32_t link_underline_color = 0x4c4c4cff;  // while the mouse is not over the link
    uint32_t link_pressed_color = 0xa0c0d0ff;
    double line_spacing = 0.0;
    ImVec2 margin{};                                          // x at both sides of every line, y above and below
    double origin_x = 0.0;                                    // window x of the left edge when drawing
    int64_t max_lines = std::numeric_limits<int64_t>::max();  // lines in full; then "..." and nothing more
    bool ignore_links = false;
    bool safe_images_only = false;  // images whose token is not safe show their path as text
    bool ignore_boxes = false;      // highlights and boxes too
    bool operator==(const MarkupStyle&) const = default;
};

// Making markup texts; each copies its arguments.
MarkupText to_markup_text(std::string_view text);
MarkupText to_markup_text(const std::vector<BBCodeToken>& tokens);
MarkupText to_markup_text(std::string_view text, std::string_view folder);

}  // namespace korvella
