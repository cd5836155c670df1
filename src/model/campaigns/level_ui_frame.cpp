/*
 * Gives the element readers their shared helpers for one UiParse. Value readers advance its stream
 * and turn error results into exceptions through value_of and fail; slot helpers advance two
 * separate counters that only grow, so no slot is handed out twice. read_attributes reads keys
 * until none follows and leaves the stream at what comes next, for the caller to check.
 */
#include "model/campaigns/level_ui_frame.hpp"

#include "model/core/added_texts.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

template <class T>
T value_of(UiParse& p, const ReadResult<T>& result) {
    // An empty error means success; the value of a failed result is not used.
    if (!result.error.empty()) fail(p, result.error);
    return result.value;
}

StreamSlice read_string_slice(UiParse& p) { return value_of(p, get_string(p.s, tk_string, tk_string)); }

}  // namespace

void fail(const UiParse& p, const std::string& message) {
    throw ParseError(message, static_cast<int>(get_line_number(p.s)));
}

int64_t next_int(UiParse& p) {
    // Word offsets run from 0 to 9,992, so 1,250 fit; the next one would start at 10,000, inside
    // the text area, and fails.
    if (p.next_word + UI_WORD_SLOT_SIZE > UI_TEXT_AREA_START) fail(p, translate(TEXT_TOO_MANY_UI_VALUES));
    int64_t offset = p.next_word;
    p.next_word += UI_WORD_SLOT_SIZE;
    return offset;
}

int64_t next_str(UiParse& p) {
    // Room for 203 texts: the last ends at 2,040,000, and one more would end at 2,050,000, past
    // the 2,048,000 bytes.
    if (p.next_text + UI_TEXT_SLOT_SIZE > UI_BUFFER_SIZE) fail(p, translate(TEXT_TOO_MANY_UI_VALUES));
    int64_t offset = p.next_text;
    p.next_text += UI_TEXT_SLOT_SIZE;
    return offset;
}

UiInstruction instruction_slots(UiParse& p) {
    UiInstruction instruction{};
    instruction.machine_code = ui_readonly<uint64_t>(next_int(p));
    instruction.ip = ui_readonly<uint64_t>(next_int(p));
    return instruction;
}

void check_text_fits(const UiParse& p, const std::string& text) {
    if (static_cast<int64_t>(text.size()) <= UI_MAX_TEXT_LENGTH) return;
    fail(p, translate(TEXT_UI_TEXT_TOO_LONG, {{"max", std::to_string(UI_MAX_TEXT_LENGTH)}}));
}

UiTableText as_table_text(UiParse& p, const std::string& text) {
    // Each cell costs a word and a whole text slot, so the text slots limit how many cells a file
    // can have.
    check_text_fits(p, text);
    UiTableText cell{};
    cell.hidden = ui_shared(false, next_int(p));
    cell.text = ui_shared(text, next_str(p));
    return cell;
}

void expect_equals(UiParse& p) {
    if (!matches(p.s, '=', true, tk_none)) fail(p, "Was expecting '=' here");
}

bool read_ui_bool(UiParse& p) {
    expect_equals(p);
    return value_of(p, get_bool(p.s));
}

// The low 16 bits, without a range check.
int16_t read_coordinate(UiParse& p) {
    expect_equals(p);
    int64_t value = value_of(p, parse_signed(value_of(p, get_signed(p.s))));
    // The unsigned steps keep the low bits as they are: 65535 gives -1 and 70000 gives 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value)));
}

// The low 32 bits, without a range check.
uint32_t read_number(UiParse& p) {
    expect_equals(p);
    return static_cast<uint32_t>(value_of(p, parse_unsigned(value_of(p, get_unsigned(p.s)))));
}

UiVerticalAlignment parse_vertical_alignment(UiParse& p) {
    expect_equals(p);
    std::string word = to_text(get_identifier(p.s, tk_identifier));
    if (word == "top") return ui_top;
    if (word == "middle") return ui_middle;
    if (word == "bottom") return ui_bottom;
    fail(p, "Invalid alignment: " + word);
}

UiHorizontalAlignment parse_horizontal_alignment(UiParse& p) {
    expect_equals(p);
    std::string word = to_text(get_identifier(p.s, tk_identifier));
    if (word == "left") return ui_left;
    if (word == "center") return ui_center;
    if (word == "right") return ui_right;
    fail(p, "Invalid alignment: " + word);
}

std::string read_quoted_text(UiParse& p) {
    expect_equals(p);
    return to_text(read_string_slice(p));
}

std::string read_escaped_text(UiParse& p) {
    expect_equals(p);
    StreamSlice content = read_string_slice(p);
    return value_of(p, descape_string_content(content));
}

std::string parse_id(UiParse& p) {
    std::string id = read_quoted_text(p);
    // The set spans the whole file, so an id repeated in another element fails. Ids are compared
    // as written, with escapes unresolved.
    if (!p.ids.insert(id).second) fail(p, "Duplicate id " + id);
    return id;
}

void read_attributes(UiParse& p, UiElement& element, std::string_view kind_word, AttributeReader reader) {
    for (;;) {
        skip_whitespaces(p.s);
        std::string key = to_text(get_identifier(p.s, tk_identifier));
        if (key.empty()) return;
        // Tested first, so a kind's reader never sees id or hidden. A repeated key overwrites the
        // earlier value, but repeating the same id fails as a duplicate.
        if (key == "id") element.id = parse_id(p);
        else if (key == "hidden") element.hidden.value = read_ui_bool(p);
        else if (!reader(p, element, key)) fail(p, "'" + key + "' is not valid for " + std::string(kind_word));
    }
}

}  // namespace korvella
