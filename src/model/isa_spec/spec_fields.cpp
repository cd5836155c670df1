/*
 * Reads the field types one after another until the "[" of the next section. read_field_type takes
 * the name, read_values loops over the lines below it, and read_value_line reads a name and passes
 * it to read_value_bits, which appends the value to the type. A failure at any level is handed up
 * unchanged and ends the section. A type enters the spec only after all its values have been read,
 * so a failed one leaves no partial entry.
 */
#include "model/isa_spec/spec_fields.hpp"

#include <algorithm>

#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_FIELDS_EXPECTED_HEADER_NEWLINE{3133772620639818015,
                                                           "Expected newline after section header"};
const TranslatableText TEXT_EXPECTED_TYPE_NAME{3133757773886232356, "Expected a name for the field type"};
const TranslatableText TEXT_DUPLICATE_TYPE{3133762712568576067, "Duplicate field type name: {name}"};
const TranslatableText TEXT_WHITESPACE_IN_NAME{3133767219559926029,
                                               "Field names can not contain whitespace characters"};
const TranslatableText TEXT_EXPECTED_VALUE_NAME{3133768587613470552, "Expected a field value name"};
const TranslatableText TEXT_EXPECTED_BITS{3133740392382190976, "Expected a bit pattern for {field_name}"};
const TranslatableText TEXT_TOO_WIDE{3133772400465574342, "Only up to {max_field_width}-bit field lengths supported"};
const TranslatableText TEXT_WIDTH_MISMATCH{
    3133768462760531745, "The bit pattern of {field_name} is {actual} bits long, expected {expected}"};
const TranslatableText TEXT_TOO_MANY_TYPES{3133733645913580119,
                                           "Too many field types, at most {max_field_types} are allowed"};

constexpr std::string_view NAME_BLANKS = " \t\v\r\n\f";

// A quoted name may hold what an identifier cannot, but no blank.
IsaRead<std::string> read_quoted_name(StreamSlice& s) {
    ReadResult<StreamSlice> quoted = get_string(s, tk_field_name, tk_string);
    if (!quoted.error.empty()) return read_failure<std::string>(quoted.error);
    ReadResult<std::string> text = descape_string_content(quoted.value);
    if (!text.error.empty()) return read_failure<std::string>(text.error);
    // Tested on the text after its escapes are resolved, so a blank written as an escape is
    // refused too.
    if (text.value.find_first_of(NAME_BLANKS) != std::string::npos) {
        return read_failure<std::string>(TEXT_WHITESPACE_IN_NAME);
    }
    return {true, "", text.value};
}

// The longest run of 0 and 1 as a number, first character most significant.
IsaRead<> read_value_bits(StreamSlice& s, const std::string& value_name, FieldType& type) {
    skip_whitespaces(s);
    uint64_t value = 0;
    size_t width = 0;
    // The text "101" gives value 5 and width 3. An overlong run is read to its end before its
    // width is judged, and the unsigned shift merely drops high bits meanwhile.
    for (char c = peek(s); c == '0' || c == '1'; c = peek(s)) {
        read(s, tk_number);
        value = (value << 1) | static_cast<uint64_t>(c - '0');
        ++width;
    }
    // The width decides and not the value, because "0" is a valid pattern with value 0.
    if (width == 0) return read_failure(TEXT_EXPECTED_BITS, {{"field_name", value_name}});
    if (width > static_cast<size_t>(MAX_FIELD_WIDTH)) {
        return read_failure(TEXT_TOO_WIDE, {{"max_field_width", std::to_string(MAX_FIELD_WIDTH)}});
    }
    // A bit_length of 0 means that no value has been read yet, so the first one sets the width for
    // the type. After "01" a pattern "100" is refused as 3 bits where 2 are expected. The cast
    // comes after the upper limit has been checked.
    if (type.bit_length == 0) type.bit_length = static_cast<uint8_t>(width);
    if (width != type.bit_length) {
        return read_failure(TEXT_WIDTH_MISMATCH, {{"field_name", value_name},
                                                  {"actual", std::to_string(width)},
                                                  {"expected", std::to_string(type.bit_length)}});
    }
    type.values.push_back({value_name, value});
    return {};
}

// One value line; false in `value` when a blank line ends the type.
IsaRead<bool> read_value_line(StreamSlice& s, FieldType& type) {
    skip_whitespaces(s);
    std::string value_name;
    if (has_char(QUOTE_CHARS, peek(s))) {
        IsaRead<std::string> quoted = read_quoted_name(s);
        if (!quoted.ok) return pass_failure<bool>(quoted);
        value_name = quoted.value;
    } else {
        value_name = to_text(get_identifier(s, tk_field_name));
        if (value_name.empty()) {
            // The newline is left in the stream for the skip_newlines call in read_field_type. Any
            // other character here, or the end of the text, is an error and not the end of the
            // type.
            if (peek(s) == '\n') return {true, "", false};
            return read_failure<bool>(TEXT_EXPECTED_VALUE_NAME);
        }
        skip_whitespaces(s);
    }
    IsaRead<> bits = read_value_bits(s, value_name, type);
    if (!bits.ok) return pass_failure<bool>(bits);
    return {true, "", true};
}

// Value lines follow the type line until a line without a value; a comment in
// the first column is passed over.
IsaRead<> read_values(StreamSlice& s, FieldType& type) {
    for (;;) {
        skip_whitespaces(s);
        // Each value must start on a new line. If something else follows, the type ends without an
        // error here, and the caller goes on from that character.
        if (!matches(s, '\n', true, tk_whitespace)) return {};
        // After a comment the loop asks for a newline again before it reads a value.
        if (skip_comment(s, DEFAULT_LINE_COMMENTS, DEFAULT_BLOCK_COMMENTS).found) continue;
        IsaRead<bool> line = read_value_line(s, type);
        if (!line.ok) return pass_failure<std::monostate>(line);
        if (!line.value) return {};
    }
}

// taken and next_kind are shared by all calls for one section: the first collects the names in
// use, the second gives the next free kind and moves on only when a type is stored.
IsaRead<> read_field_type(StreamSlice& s, IsaSpec& spec, std::vector<std::string>& taken, int& next_kind) {
    skip_whitespaces(s);
    std::string name = to_text(get_identifier(s, tk_type_name));
    if (name.empty()) return read_failure(TEXT_EXPECTED_TYPE_NAME);
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) {
        return read_failure(TEXT_DUPLICATE_TYPE, {{"name", name}});
    }
    taken.push_back(name);
    FieldType type{name, {}, 0};
    // A type without values is accepted and keeps a bit_length of 0.
    IsaRead<> values = read_values(s, type);
    if (!values.ok) return values;
    skip_newlines(s);
    // Checked before fk_var receives the index, so it never gets one of MAX_FIELD_TYPES or more.
    if (next_kind >= MAX_FIELD_TYPES) {
        return read_failure(TEXT_TOO_MANY_TYPES, {{"max_field_types", std::to_string(MAX_FIELD_TYPES)}});
    }
    spec.field_types[fk_var(next_kind++)] = std::move(type);
    return {};
}

}  // namespace

IsaRead<> read_fields_section(StreamSlice& s, IsaSpec& spec) {
    // The section is optional: without its header this is a success that consumes nothing and adds
    // no types.
    if (!matches(s, "[fields]", true, tk_header)) return {};
    if (!skip_newlines(s)) return read_failure(TEXT_FIELDS_EXPECTED_HEADER_NEWLINE);
    // These two names count as used from the start, so a section that defines either gets the
    // duplicate error.
    std::vector<std::string> taken{"immediate", "label"};
    int next_kind = 0;
    // At the end of the text peek gives NUL, so the loop goes on into read_field_type, which fails
    // for want of a name. Each pass takes a name or fails, so the loop cannot run forever.
    while (peek(s) != '[') {
        IsaRead<> type = read_field_type(s, spec, taken, next_kind);
        if (!type.ok) return type;
    }
    return {};
}

}  // namespace korvella
