/*
 * Reads "key = value" lines into the instruction set up to the next "[" or the end of the text,
 * and fills in the built-in field types. read_setting checks the key, and read_setting_value picks
 * the reader for its value. List and table walks report trouble by exceptions, which walk_value
 * turns into ordinary failed results. Settings read before a failure stay in the spec.
 */
#include "model/isa_spec/spec_settings.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "model/isa_spec/lists.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_SETTINGS_EXPECTED_HEADER_NEWLINE{3133735468867558322,
                                                             "Expected newline after section header"};
const TranslatableText TEXT_EXPECTED_OPTION{3133725249187420360,
                                            "Expected the name of an option or start of the next section"};
const TranslatableText TEXT_EXPECTED_EQUALS{3133779195048703101, "Expected an '=' here"};
const TranslatableText TEXT_DUPLICATE_SETTING{3133739427635035157, "Duplicate setting '{name}'"};
const TranslatableText TEXT_UNKNOWN_SETTING{3133711703098452145, "Unknown setting name {name}"};
const TranslatableText TEXT_EXPECTED_SETTING_NEWLINE{3133785972591916322, "Expected newline after setting assignment"};
const TranslatableText TEXT_EMPTY_LINE_COMMENT{3133718304638469397,
                                               "Expected a non-empty string to start line comments"};
const TranslatableText TEXT_EXPECTED_STRING_LIST{3133733890983338825, "Expected a list of strings"};
const TranslatableText TEXT_EMPTY_BLOCK_START{3133759115040206693,
                                              "Expected a non-empty string to start block comments"};
const TranslatableText TEXT_EMPTY_BLOCK_END{3133770205284263092, "Expected a non-empty string to end block comments"};
const TranslatableText TEXT_EXPECTED_STRING_TABLE{3133755929094649794, "Expected a table of strings"};

constexpr std::array<OptionEntry<Endianness>, 2> ENDIANNESS_NAMES{{{"big", end_big}, {"little", end_little}}};

// A failure that an element handler found itself: it keeps its own message,
// where a malformed list is reported as a whole.
struct ElementFailure {
    std::string message{};
};

// Throws because the walk's handler returns nothing, so an exception is how a bad element stops
// the walk; call it only under walk_value. Emptiness is judged after the escapes are resolved.
std::string element_text(const StreamSlice& element, const TranslatableText& when_empty) {
    ReadResult<std::string> text = parse_string(element);
    if (!text.error.empty()) throw ElementFailure{text.error};
    if (text.value.empty()) throw ElementFailure{isa_message(when_empty)};
    return text.value;
}

// Runs a list or table walk; malformed values give `malformed`.
IsaRead<> walk_value(const TranslatableText& malformed, const std::function<void()>& walk) {
    try {
        walk();
    } catch (const ElementFailure& failure) {
        return read_failure(failure.message);
    } catch (const ParseError&) {
        return read_failure(malformed);
    }
    return {};
}

IsaRead<> read_line_comments(StreamSlice& s, IsaSpec& spec) {
    // Cleared first, so the list replaces the markers held before instead of adding to them. After
    // a failure the elements read up to it remain.
    spec.line_comments.clear();
    return walk_value(TEXT_EXPECTED_STRING_LIST, [&] {
        each_list_value(s, [&](const StreamSlice& element) {
            spec.line_comments.push_back(element_text(element, TEXT_EMPTY_LINE_COMMENT));
        });
    });
}

IsaRead<> read_block_comments(StreamSlice& s, IsaSpec& spec) {
    spec.block_comments.clear();
    return walk_value(TEXT_EXPECTED_STRING_TABLE, [&] {
        std::string start;
        each_table_item(s, [&](bool is_value, const StreamSlice& item) {
            if (!is_value) {
                start = element_text(item, TEXT_EMPTY_BLOCK_START);
                return;
            }
            spec.block_comments.push_back({start, element_text(item, TEXT_EMPTY_BLOCK_END)});
        });
    });
}

// Moves the stream past the closing quote, which the newline check in read_setting needs;
// parse_string would leave it in place.
IsaRead<std::string> read_quoted(StreamSlice& s) {
    ReadResult<StreamSlice> quoted = get_string(s, tk_string, tk_string);
    if (!quoted.error.empty()) return read_failure<std::string>(quoted.error);
    ReadResult<std::string> text = descape_string_content(quoted.value);
    if (!text.error.empty()) return read_failure<std::string>(text.error);
    return {true, "", text.value};
}

// The field changes only once the whole string is read and its escapes are resolved. Unlike a
// comment marker, the text may be empty.
IsaRead<> read_text_setting(StreamSlice& s, std::string& field) {
    IsaRead<std::string> text = read_quoted(s);
    if (!text.ok) return pass_failure<std::monostate>(text);
    field = text.value;
    return {};
}

IsaRead<> read_endianness(StreamSlice& s, IsaSpec& spec) {
    ReadResult<Endianness> value = get_enum(s, ENDIANNESS_NAMES, tk_literal);
    if (!value.error.empty()) return read_failure(value.error);
    spec.endianness = value.value;
    return {};
}

// Keys are compared exactly, case included. A new setting needs a branch here whose reader stops
// right after the value.
IsaRead<> read_setting_value(StreamSlice& s, const std::string& key, IsaSpec& spec) {
    if (key == "name") return read_text_setting(s, spec.name);
    if (key == "variant") return read_text_setting(s, spec.variant);
    if (key == "endianness") return read_endianness(s, spec);
    if (key == "line_comments") return read_line_comments(s, spec);
    if (key == "block_comments") return read_block_comments(s, spec);
    return read_failure(TEXT_UNKNOWN_SETTING, {{"name", key}});
}

IsaRead<> read_setting(StreamSlice& s, IsaSpec& spec, std::vector<std::string>& given) {
    std::string key = to_text(get_identifier(s, tk_identifier));
    if (key.empty()) return read_failure(TEXT_EXPECTED_OPTION);
    skip_whitespaces(s);
    if (!matches(s, '=', true, tk_operator)) return read_failure(TEXT_EXPECTED_EQUALS);
    skip_whitespaces(s);
    // Tested after the "=", so a repeated key without one is reported for the missing sign. A
    // repeat fails even when both values are equal.
    if (std::find(given.begin(), given.end(), key) != given.end()) {
        return read_failure(TEXT_DUPLICATE_SETTING, {{"name", key}});
    }
    given.push_back(key);
    IsaRead<> value = read_setting_value(s, key, spec);
    if (!value.ok) return value;
    if (!skip_newlines(s)) return read_failure(TEXT_EXPECTED_SETTING_NEWLINE);
    return {};
}

}  // namespace

IsaRead<> read_settings_section(StreamSlice& s, IsaSpec& spec) {
    if (!matches(s, "[settings]", true, tk_header)) return {};
    if (!skip_newlines(s)) return read_failure(TEXT_SETTINGS_EXPECTED_HEADER_NEWLINE);
    std::vector<std::string> given;
    // The end of the text ends this section without an error; a section that has to follow is the
    // caller's concern.
    while (!finished(s) && peek(s) != '[') {
        IsaRead<> setting = read_setting(s, spec, given);
        if (!setting.ok) return setting;
    }
    return {};
}

// The sized kinds get empty names, which find_field_kind passes over. They are reached by writing
// "immediate" with a size, which sized_kind translates.
void add_builtin_field_types(FieldTypes& field_types) {
    field_types[fk_label] = {"label", {}, MAX_FIELD_WIDTH};
    field_types[fk_imm_0] = {"immediate", {}, MAX_FIELD_WIDTH};
    // Widths start at 1 because fk_imm_0 serves for width 0, and MAX_FIELD_WIDTH itself is
    // included.
    for (int width = 1; width <= MAX_FIELD_WIDTH; ++width) {
        field_types[fk_uimm(width)] = {"", {}, static_cast<uint8_t>(width)};
        field_types[fk_simm(width)] = {"", {}, static_cast<uint8_t>(width)};
    }
}

}  // namespace korvella
