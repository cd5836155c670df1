/*
 * Turns UI text into either a list of elements or a single error message. parse_level_ui holds the
 * parse state, read_elements walks the bracketed elements, and read_element picks a reader by kind
 * word and passes it the same UiParse, so slot counters and ids run on from one element to the
 * next. Problems travel as exceptions and become text only in parse_level_ui.
 */
#include "model/campaigns/level_ui.hpp"

#include <array>

#include "model/campaigns/level_ui_elements.hpp"
#include "model/campaigns/level_ui_tables.hpp"
#include "model/isa_spec/whitespace.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

namespace {

using ElementReader = void (*)(UiParse& p, UiElement& element);

struct UiKindWord {
    std::string_view word{};
    ElementReader read = nullptr;
};

const std::array<UiKindWord, 7> UI_KIND_WORDS = {{
    {"text", read_text_element},
    {"disassembly_text", read_disassembly_text_element},
    {"disassembly_text_address", read_disassembly_text_address_element},
    {"disassembly_text_description", read_disassembly_text_description_element},
    {"image", read_image_element},
    {"disassembly_table", read_disassembly_table_element},
    {"table", read_table_element},
}};

// One element after its "[", up to and including its "]".
UiElement read_element(UiParse& p) {
    std::string kind_word = to_text(get_identifier(p.s, tk_identifier));
    UiElement element{};
    // Taken before the kind's reader runs, so the hidden word lies ahead of the element's other
    // slots: offset 0 for the first element of a file.
    element.hidden = ui_shared(false, next_int(p));
    ElementReader reader = nullptr;
    for (const UiKindWord& kind : UI_KIND_WORDS) {
        if (kind.word == kind_word) reader = kind.read;
    }
    if (reader == nullptr) fail(p, "UI kind should be either: 'image', 'text', 'sound' or 'table', not " + kind_word);
    reader(p, element);
    // A reader stops at the first thing that is not an attribute, so leftovers such as the "= 1"
    // in "bold = 1" are caught here.
    if (peek(p.s) != ']') fail(p, "Expected a closing ] here");
    read(p.s, tk_bracket);
    return element;
}

std::vector<UiElement> read_elements(UiParse& p) {
    std::vector<UiElement> elements;
    skip_newlines(p.s);
    while (read(p.s, tk_bracket) == '[') {
        elements.push_back(read_element(p));
        skip_newlines(p.s);
    }
    return elements;
}

std::string line_prefixed(int64_t line, const std::string& message) {
    return "Line " + std::to_string(line) + ": " + message;
}

}  // namespace

std::string ui_image_path(const std::string& campaign_folder, const std::string& level_id, std::string_view file) {
    SanitizedFolder level = sanitize<SanitizedFolder>(campaign_folder) / sanitize<SanitizedFolder>(level_id);
    return to_string(level / sanitize<SanitizedFolder>(file));
}

LevelUi parse_level_ui(std::string_view text) {
    // Stands outside the try block because the last handler takes the line number from it.
    UiParse p{new_stream_slice(text, false)};
    try {
        return {"", read_elements(p)};
    } catch (const ParseError& error) {
        return {line_prefixed(error.line, error.what()), {}};
    } catch (const InternalError&) {
        // An InternalError leaves the function instead of becoming a message about the text.
        throw;
    } catch (const ModelError& error) {
        return {line_prefixed(get_line_number(p.s), error.what()), {}};
    }
}

}  // namespace korvella
