#include "model/isa_spec/lists.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

std::vector<std::string> texts_of(const std::vector<StreamSlice>& slices) {
    std::vector<std::string> texts;
    for (const StreamSlice& slice : slices) texts.push_back(to_text(slice));
    return texts;
}

std::vector<std::pair<std::string, std::string>> texts_of(const SliceTable& table) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [key, value] : table.entries) texts.emplace_back(to_text(key), to_text(value));
    return texts;
}

struct ListCase {
    const char* text;
    std::vector<std::string> elements;
    const char* rest;
};

TEST(GetWholeList, ElementsAreRawSlicesInTextOrder) {
    const ListCase cases[] = {
        {"[]", {}, ""},
        {"( )x", {}, "x"},
        {"[ ; note\n]", {}, ""},
        {"[a b c]", {"a", "b", "c"}, ""},
        {"[a, b, c]", {"a", "b", "c"}, ""},
        {"[a,b,c,] tail", {"a", "b", "c"}, " tail"},
        {"[\n  a\n  b // two\n  c\n]", {"a", "b", "c"}, ""},
        {"['x, y', (1, [2]), z]", {"'x, y'", "(1, [2])", "z"}, ""},
        {"{\"]\" `a]`}", {"\"]\"", "`a]`"}, ""},
        {"[a ; ]\n]", {"a"}, "\n]"},  // the scan does not know comments
        {"[[a] [b]]", {"[a]", "[b]"}, ""},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(texts_of(get_whole_list(s)), c.elements);
        EXPECT_EQ(to_text(s), c.rest);
    }
}

TEST(GetWholeList, ActionsRunBeforeTheNextSeparatorSoTokensStayInOrder) {
    StreamSlice s = new_stream_slice("[\"a\", 'b']", true);
    std::vector<std::string> values;
    each_list_value(s, [&](const StreamSlice& element) { values.push_back(unwrap(parse_string(element))); });
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"[", tk_bracket},
                                                                  {"\"a\"", tk_string},
                                                                  {",", tk_separator},
                                                                  {" ", tk_whitespace},
                                                                  {"'b'", tk_string},
                                                                  {"]", tk_bracket}}));
}

TEST(GetWholeList, AnActionsErrorPassesOutUnchanged) {
    StreamSlice s = new_stream_slice("[a b]", false);
    EXPECT_THROW(each_list_value(s, [](const StreamSlice&) { throw KeyError("mine"); }), KeyError);
}

struct ListErrorCase {
    const char* text;
    const char* error;
    int64_t id;
    int64_t stop;  // where the stream stands afterwards
};

class ListErrors : public WithTexts {};

TEST_F(ListErrors, RaiseWithTheStreamBackAtTheList) {
    const ListErrorCase cases[] = {
        {"[a,,b]", "Expected a list value", 3133764743950507593, 0},
        {"[,a]", "Expected a list value", 3133764743950507593, 0},
        {"[a:b]", "Expected a list value", 3133764743950507593, 0},
        {"[a", "Expected ']', got EOF", 3133725983481845150, 0},
        {"<a>", "Expected an opening parantheses (one of '(', '[' or '{'), got '<'", 3133733400766069212, 0},
        {"['a]", "Unexpected EOF while parsing a string", 3133775565287060042, 0},
        // The group at '(' never closes inside the list: the content stands on it.
        {"[ ( ]", "Expected ')', got EOF", 3133725983481845150, 5},
    };
    for (const ListErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(parse_error_of([&] { get_whole_list(s); }), c.error);
        EXPECT_EQ(get_index(s), c.stop);
        mark_text(c.id);
        StreamSlice again = new_stream_slice(c.text, false);
        EXPECT_EQ(parse_error_of([&] { get_whole_list(again); }).substr(0, marker_text(c.id).size()),
                  marker_text(c.id));
        replace_translation_entries({});
    }
}

TEST_F(ListErrors, AFailedGroupScanDropsItsTokens) {
    StreamSlice s = new_stream_slice(" [a", true);
    skip(s, 1, tk_whitespace);
    EXPECT_EQ(parse_error_of([&] { get_whole_list(s); }), "Expected ']', got EOF");
    EXPECT_EQ(collect_tokens(s), (TokenList{{0, 1, tk_whitespace}}));
}

TEST(SkipEncapsulation, SkipsOneGroupOfItsBracketKind) {
    StreamSlice s = new_stream_slice("( [ )x", false);
    skip_encapsulation(s);
    EXPECT_EQ(to_text(s), "x");
    StreamSlice nested = new_stream_slice("{a {b} ')'}}", false);
    skip_encapsulation(nested);
    EXPECT_EQ(to_text(nested), "}");
}

TEST(GetListValue, OneElementWithoutSkippingBlanks) {
    struct Case {
        const char* text;
        const char* value;
        const char* error;
    };
    const Case cases[] = {
        {", a", "", ""},
        {" a", "", ""},
        {"word,", "word", ""},
        {"a:b", "a", ""},
        {"`q q` x", "`q q`", ""},
        {"[1 [2]] x", "[1 [2]]", ""},
        {"'open", "", "Unexpected EOF while parsing a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, true);
        ReadResult<StreamSlice> result = get_list_value(s);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(to_text(result.value), c.value);
        EXPECT_TRUE(collect_tokens(s).empty());
    }
}

struct TableCase {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;
};

TEST(GetWholeTable, KeysInFirstInsertionOrderWithTheirLastValue) {
    const TableCase cases[] = {
        {"{}", {}},
        {"{a: 1, b: 2}", {{"a", "1"}, {"b", "2"}}},
        {"{b: 2, a: 1, b: 3}", {{"b", "3"}, {"a", "1"}}},
        {"{a:b}", {{"a", "b"}}},
        {"{'k 1': [1, 2]}", {{"'k 1'", "[1, 2]"}}},
        {"{\n  a: 1,\n  b: 2,\n}", {{"a", "1"}, {"b", "2"}}},
        {"( a : 1 , b:2 )", {{"a", "1"}, {"b", "2"}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(texts_of(get_whole_table(s)), c.entries);
        EXPECT_TRUE(finished(s));
    }
    StreamSlice s = new_stream_slice("{name: 'x', size: 4}", false);
    SliceTable table = get_whole_table(s);
    ASSERT_NE(find_entry(table, "size"), nullptr);
    EXPECT_EQ(to_text(*find_entry(table, "size")), "4");
    EXPECT_EQ(find_entry(table, "siz"), nullptr);
}

TEST_F(ListErrors, TableEntriesLieOnOneLine) {
    const ListErrorCase cases[] = {
        {"{a: 1\n}", "Expected a ',' or end of table", 3133712492443144951, 0},
        {"{a: 1 b: 2}", "Expected a ',' or end of table", 3133712492443144951, 0},
        {"{a}", "Expected ':' after the key", 3133766187706284192, 0},
        {"{a\n: 1}", "Expected ':' after the key", 3133766187706284192, 0},
        {"{a:}", "Expected a value", 3133749180229055343, 0},
        {"{: 1}", "Expected a key", 3133713040813748160, 0},
        {"{a: 'x}", "Unexpected EOF while parsing a string", 3133775565287060042, 0},
        {"{a: (x}", "Expected ')', got EOF", 3133725983481845150, 7},  // a nested group leaves s after the table
        {"{\n a: 1,\n b: 2,\n c 3\n}", "Expected ':' after the key", 3133766187706284192, 0},
    };
    for (const ListErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(parse_error_of([&] { get_whole_table(s); }), c.error);
        EXPECT_EQ(get_index(s), c.stop);
        mark_text(c.id);
        StreamSlice again = new_stream_slice(c.text, false);
        EXPECT_EQ(parse_error_of([&] { get_whole_table(again); }), marker_text(c.id));
        replace_translation_entries({});
    }
}

TEST(GetWholeTable, RecordsBracketsAndSeparators) {
    StreamSlice s = new_stream_slice("{a: 1}", true);
    get_whole_table(s);
    // Unrecorded elements join the next token, here the blanks after them.
    EXPECT_EQ(
        collect_token_strings(s),
        (std::vector<TokenString>{
            {"{", tk_bracket}, {"a", tk_whitespace}, {":", tk_separator}, {" 1", tk_whitespace}, {"}", tk_bracket}}));
}

}  // namespace
}  // namespace korvella
