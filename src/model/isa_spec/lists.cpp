/*
 * Reads a bracket group in two passes. scan_group first runs to the matching closing bracket, so
 * an unclosed group fails before an element is handed out; each_list_value and each_table_item
 * then walk the content between the brackets as a slice of its own and give each element to the
 * action. get_whole_list and get_whole_table run these walks with actions that collect. fail_group
 * and fail_element put the stream back to the opening bracket before they raise, but elements
 * already given to an action are not taken back.
 */
#include "model/isa_spec/lists.hpp"

#include "model/core/translations.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_EXPECTED_OPENING{3133733400766069212,
                                             "Expected an opening parantheses (one of '(', '[' or '{{'), got '{open}'"};
const TranslatableText TEXT_EXPECTED_CLOSING{3133725983481845150, "Expected '{symbol}', got EOF"};
const TranslatableText TEXT_EXPECTED_LIST_VALUE{3133764743950507593, "Expected a list value"};
const TranslatableText TEXT_EXPECTED_KEY{3133713040813748160, "Expected a key"};
const TranslatableText TEXT_LIST_EXPECTED_COLON{3133766187706284192, "Expected ':' after the key"};
const TranslatableText TEXT_EXPECTED_VALUE{3133749180229055343, "Expected a value"};
const TranslatableText TEXT_LIST_EXPECTED_COMMA{3133712492443144951, "Expected a ',' or end of table"};

constexpr CharSet OPENING_BRACKETS = char_set("([{");
// NUL included: peek gives it at the slice end, where a bare word ends too.
constexpr CharSet WORD_STOPS = char_set(std::string_view("\0\t\n\r ,:", 7));

char closing_bracket(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return '\0';
    }
}

// Content positions of one bracket group: from after the opening bracket and
// the blanks behind it up to the closing bracket.
struct GroupExtent {
    int64_t content_start = 0;
    int64_t content_end = 0;
};

[[noreturn]] void fail_group(StreamSlice& s, const RestorePoint& cp, const std::string& message) {
    restore(s, cp);
    throw newParseError(s, message);
}

// Leaves s after the closing bracket; the caller records the closing token.
// Only brackets of the opening kind nest; comments are not recognised here.
GroupExtent scan_group(StreamSlice& s, TokenKind k) {
    RestorePoint cp = checkpoint(s);
    char open = read(s, k);
    char close = closing_bracket(open);
    if (close == '\0') fail_group(s, cp, translate(TEXT_EXPECTED_OPENING, {{"open", std::string(1, open)}}));
    skip_newlines(s);
    // Blanks before the closing bracket stay in the content: ( a ) at index 0 gives 2 to 4, the a
    // and a blank. An empty or blank group gives two equal positions, so the loops over its
    // content do not run.
    GroupExtent extent{s.index, 0};
    // depth starts at 1 for the bracket already read. With only one kind counted, ([)] ends at the
    // first ) and leaves ] unread.
    for (int64_t depth = 1; depth > 0;) {
        char c = read(s, tk_none);
        if (c == open) {
            ++depth;
        } else if (c == close) {
            --depth;
        } else if (has_char(QUOTE_CHARS, c)) {
            // get_string must stand on the quote itself, which has been read already. Brackets
            // inside quoted text are passed over this way and do not count.
            --s.index;
            ReadResult<StreamSlice> quoted = get_string(s, tk_none, tk_none);
            if (!quoted.error.empty()) fail_group(s, cp, quoted.error);
        } else if (finished(s)) {
            fail_group(s, cp, translate(TEXT_EXPECTED_CLOSING, {{"symbol", std::string(1, close)}}));
        }
    }
    extent.content_end = s.index - 1;
    return extent;
}

// Element errors put the stream back where the list or table began.
[[noreturn]] void fail_element(StreamSlice& s, const StreamSlice& entry, const std::string& message) {
    s = entry;
    throw newParseError(s, message);
}

void read_list_content(StreamSlice& s, const StreamSlice& entry, StreamSlice& content,
                       const std::function<void(const StreamSlice&)>& action) {
    while (!finished(content)) {
        skip_newlines(content);
        int64_t before = content.index;
        ReadResult<StreamSlice> element = get_list_value(content);
        if (!element.error.empty()) fail_element(s, entry, element.error);
        // A stop character where an element should begin reads as nothing, as at the second comma
        // of [a,,b] or the colon of [a:b]; without this test the loop would stand still there.
        if (content.index == before) fail_element(s, entry, translate(TEXT_EXPECTED_LIST_VALUE));
        action(element.value);
        skip_newlines(content);
        // The comma is optional: [a b] gives two elements, and [a,] gives one.
        if (matches(content, ',', true, tk_separator)) skip_newlines(content);
    }
}

// One entry lies on one line: only a comma lets a line break follow.
void read_table_entry(StreamSlice& s, const StreamSlice& entry, StreamSlice& content,
                      const std::function<void(bool, const StreamSlice&)>& action) {
    skip_whitespaces(content);
    ReadResult<StreamSlice> key = get_list_value(content);
    if (!key.error.empty()) fail_element(s, entry, key.error);
    if (len(key.value) == 0) fail_element(s, entry, translate(TEXT_EXPECTED_KEY));
    // Reported before the colon is checked, so an action may get a key whose value never follows.
    action(false, key.value);
    skip_whitespaces(content);
    if (read(content, tk_separator) != ':') fail_element(s, entry, translate(TEXT_LIST_EXPECTED_COLON));
    skip_whitespaces(content);
    ReadResult<StreamSlice> value = get_list_value(content);
    if (!value.error.empty()) fail_element(s, entry, value.error);
    if (len(value.value) == 0) fail_element(s, entry, translate(TEXT_EXPECTED_VALUE));
    action(true, value.value);
    skip_whitespaces(content);
    if (matches(content, ',', true, tk_separator)) {
        skip_newlines(content);
    } else if (!finished(content)) {
        fail_element(s, entry, translate(TEXT_LIST_EXPECTED_COMMA));
    }
}

}  // namespace

// positions keeps indices into entries, not pointers, so entries may grow but must not be
// reordered or shortened. Putting a, b and a again leaves a first, with its later value.
void put_entry(SliceTable& table, const StreamSlice& key, const StreamSlice& value) {
    auto found = table.positions.find(key);
    if (found != table.positions.end()) {
        table.entries[found->second].second = value;
        return;
    }
    table.positions.emplace(key, table.entries.size());
    table.entries.emplace_back(key, value);
}

const StreamSlice* find_entry(const SliceTable& table, std::string_view key) {
    auto found = table.positions.find(key);
    return found == table.positions.end() ? nullptr : &table.entries[found->second].second;
}

// Runs on a copy that does not record: the blanks after the opening bracket
// would otherwise become a token in the middle of an element.
void skip_encapsulation(StreamSlice& s) {
    StreamSlice scan = s;
    stop_tokenization(scan);
    scan_group(scan, tk_none);
    s.index = scan.index;
}

// Failures come in two ways: a bad quoted string returns an error text, while an unclosed bracket
// group raises ParseError through skip_encapsulation. An empty slice without an error means that a
// stop character or the end stands here, which the list and table readers test for.
ReadResult<StreamSlice> get_list_value(StreamSlice& s) {
    int64_t start = s.index;
    char c = peek(s);
    if (has_char(QUOTE_CHARS, c)) {
        ReadResult<StreamSlice> quoted = get_string(s, tk_none, tk_none);
        if (!quoted.error.empty()) return {quoted.error, empty_slice(s)};
    } else if (has_char(OPENING_BRACKETS, c)) {
        skip_encapsulation(s);
    } else {
        while (!has_char(WORD_STOPS, peek(s))) ++s.index;
    }
    return {"", get_slice(s, start, s.index)};
}

void each_list_value(StreamSlice& s, const std::function<void(const StreamSlice&)>& action) {
    StreamSlice entry = s;
    GroupExtent extent = scan_group(s, tk_bracket);
    StreamSlice content = get_slice(s, extent.content_start, extent.content_end);
    read_list_content(s, entry, content, action);
    // Recorded last, so the closing bracket's token comes after those that the action recorded for
    // the elements.
    add_token(s, tk_bracket);
}

void each_table_item(StreamSlice& s, const std::function<void(bool, const StreamSlice&)>& action) {
    StreamSlice entry = s;
    GroupExtent extent = scan_group(s, tk_bracket);
    StreamSlice content = get_slice(s, extent.content_start, extent.content_end);
    while (!finished(content)) read_table_entry(s, entry, content, action);
    add_token(s, tk_bracket);
}

std::vector<StreamSlice> get_whole_list(StreamSlice& s) {
    std::vector<StreamSlice> elements;
    each_list_value(s, [&elements](const StreamSlice& element) { elements.push_back(element); });
    return elements;
}

SliceTable get_whole_table(StreamSlice& s) {
    SliceTable table;
    StreamSlice key;
    // Key and value arrive in two calls, so key holds the one until the other comes.
    each_table_item(s, [&](bool is_value, const StreamSlice& item) {
        if (is_value) {
            put_entry(table, key, item);
        } else {
            key = item;
        }
    });
    return table;
}

}  // namespace korvella
