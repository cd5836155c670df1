// level_ui_frame: what the element kinds of a level UI file share: the parse
// state of one file (stream, slot counters, ids), slot allocation, the value
// forms of attributes and the attribute loop. A problem throws ParseError with
// the line where it was found; parse_level_ui turns it into the result.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "model/campaigns/level_ui.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Defaults of the text attributes: size, and the colours of plain and highlighted text.
inline constexpr uint32_t UI_DEFAULT_SIZE = 30;
inline constexpr uint32_t UI_WHITE = 0xFFFFFFFF;
inline constexpr uint32_t UI_ORANGE = 0xE49F44FF;

struct UiParse {
    StreamSlice s{};
    int64_t next_word = 0;
    int64_t next_text = UI_TEXT_AREA_START;
    std::set<std::string> ids{};
};

// Ends the parse with message on the line of the reading position.
[[noreturn]] void fail(const UiParse& p, const std::string& message);

// Slots; a file that needs more than the buffer holds fails.
int64_t next_int(UiParse& p);
int64_t next_str(UiParse& p);
template <typename T>
UiShared<T> shared_word(UiParse& p, T value) {
    return ui_shared(value, next_int(p));
}
UiInstruction instruction_slots(UiParse& p);
UiTableText as_table_text(UiParse& p, const std::string& text);
void check_text_fits(const UiParse& p, const std::string& text);

// Value forms; each but the flag first takes the "=".
void expect_equals(UiParse& p);
bool read_ui_bool(UiParse& p);
int16_t read_coordinate(UiParse& p);
uint32_t read_number(UiParse& p);
UiVerticalAlignment parse_vertical_alignment(UiParse& p);
UiHorizontalAlignment parse_horizontal_alignment(UiParse& p);
std::string read_quoted_text(UiParse& p);
std::string read_escaped_text(UiParse& p);
std::string parse_id(UiParse& p);

// The attribute loop: id and hidden for every kind, the rest by the kind's
// reader, which answers false for a key it does not know.
using AttributeReader = bool (*)(UiParse& p, UiElement& element, const std::string& key);
void read_attributes(UiParse& p, UiElement& element, std::string_view kind_word, AttributeReader reader);

}  // namespace korvella
