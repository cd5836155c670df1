/*
 * Builds self-contained markup values, marking those that hold tokens as cached; source text given
 * without a folder gets "", which makes the tokenizer refuse [image] tags.
 */
#include "presenter/gui/markup/markup.hpp"

namespace korvella {

MarkupText to_markup_text(std::string_view text) { return to_markup_text(text, ""); }

MarkupText to_markup_text(const std::vector<BBCodeToken>& tokens) { return {.cached = true, .tokens = tokens}; }

MarkupText to_markup_text(std::string_view text, std::string_view folder) {
    return {.cached = false, .text = std::string(text), .path = std::string(folder)};
}

}  // namespace korvella
