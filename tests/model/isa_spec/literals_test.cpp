#include "model/isa_spec/literals.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

constexpr int64_t INVALID_INT = 3133764926004981217;
constexpr int64_t TOO_BIG = 3133733551107641907;
constexpr int64_t INVALID_UNSIGNED = 3133751855228989260;

struct ConvertCase {
    const char* text;
    int64_t value;
    int64_t error_id;  // 0 for success
};

class Converters : public WithTexts {};

TEST_F(Converters, ParseSigned) {
    const ConvertCase cases[] = {
        {"-0x10", -16, 0},
        {"+0b101", 5, 0},
        {"0o17", 15, 0},
        {"1_000", 1000, 0},
        {"0x_1__2_", 18, 0},
        {"#x10", 16, 0},
        {"1x10", 16, 0},  // the prefix's first character is not looked at
        {"0123", 123, 0},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), 0},
        {"9223372036854775808", 0, TOO_BIG},
        {"-9223372036854775809", 0, TOO_BIG},
        {"", 0, 0},
        {"-", 0, 0},
        {"___", 0, 0},
        {"0x", 0, INVALID_INT},
        {"#x", 0, INVALID_INT},
        {"0x1", 1, 0},
        {"1b", 0, INVALID_INT},
        {"0b2", 0, INVALID_INT},
        {"0o8", 0, INVALID_INT},
        {"0X1F", 0, INVALID_INT},
        {"99999999999999999999x", 0, TOO_BIG},  // the overflow comes before the bad character
        {"1 ", 0, INVALID_INT},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice text = new_stream_slice(c.text, false);
        ReadResult<int64_t> result = parse_signed(text);
        EXPECT_EQ(result.value, c.value);
        if (c.error_id == 0) {
            EXPECT_EQ(result.error, "");
            continue;
        }
        EXPECT_EQ(result.error, c.error_id == TOO_BIG ? "Int literal too big" : "Invalid int literal");
        mark_text(c.error_id);
        EXPECT_EQ(parse_signed(text).error, marker_text(c.error_id));
        replace_translation_entries({});
    }
}

struct UnsignedCase {
    const char* text;
    uint64_t value;
    const char* error;
};

TEST_F(Converters, ParseUnsigned) {
    const UnsignedCase cases[] = {
        {"18446744073709551615", std::numeric_limits<uint64_t>::max(), ""},
        {"0xFFFF_FFFF_FFFF_FFFF", std::numeric_limits<uint64_t>::max(), ""},
        {"0b1111", 15, ""},
        {"+7", 7, ""},
        {"18446744073709551616", 0, "Int literal too big"},
        {"0x1_0000_0000_0000_0000", 0, "Int literal too big"},
        {"-1", 0, "Invalid unsigned int literal"},
        {"-", 0, "Invalid unsigned int literal"},
        {"12a", 0, "Invalid int literal"},
    };
    for (const UnsignedCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice text = new_stream_slice(c.text, false);
        ReadResult<uint64_t> result = parse_unsigned(text);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.value, c.value);
    }
    mark_text(INVALID_UNSIGNED);
    EXPECT_EQ(parse_unsigned(new_stream_slice("-1", false)).error, marker_text(INVALID_UNSIGNED));
}

TEST_F(Converters, ReadOnlyTheirSlice) {
    StreamSlice s = get_slice(new_stream_slice("x1234y", false), 1, 3);
    EXPECT_EQ(parse_unsigned(s).value, 12u);
}

TEST(XdigitToValue, DigitsAndLettersOfEitherCase) {
    EXPECT_EQ(xdigit_to_value('0'), 0u);
    EXPECT_EQ(xdigit_to_value('9'), 9u);
    EXPECT_EQ(xdigit_to_value('A'), 10u);
    EXPECT_EQ(xdigit_to_value('f'), 15u);
    EXPECT_EQ(xdigit_to_value('Z'), 35u);
    EXPECT_EQ(xdigit_to_value('z'), 35u);
}

struct NumberCase {
    const char* text;
    const char* literal;  // nullptr when the read fails
    int64_t stop;
};

TEST(GetNumber, FindsTheLiteralsEnd) {
    const NumberCase cases[] = {
        {"0X1F", "0", 1},   {"0123 ", "0123", 4}, {"0x1F_g", "0x1F_", 5}, {"#b102", "#b10", 4},
        {"0o78", "0o7", 3}, {"0x", "0x", 2},      {"-12+", "-12", 3},     {"+1_0", "+1_0", 4},
        {"#5", nullptr, 0}, {"-a", nullptr, 1},   {"", nullptr, 0},       {"x1", nullptr, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, true);
        ReadResult<StreamSlice> result = get_signed(s);
        EXPECT_EQ(get_index(s), c.stop);
        if (c.literal == nullptr) {
            EXPECT_EQ(result.error, "Expected a signed number literal");
            EXPECT_EQ(len(result.value), 0);
            EXPECT_EQ(result.value.index, c.stop);
            EXPECT_TRUE(collect_tokens(s).empty());
            continue;
        }
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(to_text(result.value), c.literal);
        EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{c.literal, tk_number}}));
    }
}

class LiteralMessages : public WithTexts {};

TEST_F(LiteralMessages, EachReaderHasItsOwnText) {
    struct Case {
        ReadResult<StreamSlice> (*reader)(StreamSlice&);
        const char* text;
        const char* error;
        int64_t id;
    };
    auto plain_number = [](StreamSlice& s) { return get_number(s, NO_SIGNS); };
    const Case cases[] = {
        {plain_number, "-1", "Expected a number literal", 3133722452670489981},
        {get_signed, "x", "Expected a signed number literal", 3133773973243772156},
        {get_unsigned, "-1", "Expected an unsigned number literal", 3133771666516845083},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, false);
        EXPECT_EQ(c.reader(s).error, c.error);
        mark_text(c.id);
        StreamSlice again = new_stream_slice(c.text, false);
        EXPECT_EQ(c.reader(again).error, marker_text(c.id));
        replace_translation_entries({});
    }
}

TEST_F(LiteralMessages, GetSize) {
    struct Case {
        const char* text;
        SizeDecl size;
        const char* error;
        int64_t stop;
    };
    const Case cases[] = {
        {"U8", {8, false}, "", 2},
        {"S0x10", {16, true}, "", 5},
        {"S1_6 ", {16, true}, "", 4},
        {"U65", {65, false}, "", 3},  // the width is bounded by the callers
        {"u8", {}, "Expected an U for unsigned or S for signed here", 0},
        {"Ux", {}, "Expected an unsigned number literal", 1},
        {"U99999999999999999999", {}, "Int literal too big", 21},
        {"U0b", {}, "Invalid int literal", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StreamSlice s = new_stream_slice(c.text, true);
        ReadResult<SizeDecl> result = get_size(s);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.value, c.size);
        EXPECT_EQ(get_index(s), c.stop);
    }
    StreamSlice s = new_stream_slice("U8", true);
    get_size(s);
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"U8", tk_type_name}}));
    mark_text(3133743326454052643);
    StreamSlice lower = new_stream_slice("s8", false);
    EXPECT_EQ(get_size(lower).error, marker_text(3133743326454052643));
}

TEST_F(LiteralMessages, GetHex) {
    StreamSlice s = new_stream_slice("0x1F_g", true);
    ReadResult<StreamSlice> digits = get_hex(s, "0x");
    EXPECT_EQ(to_text(digits.value), "0x1F_");
    EXPECT_EQ(peek(s), 'g');
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"0x1F_", tk_number}}));

    StreamSlice bare = new_stream_slice("ab", false);
    EXPECT_EQ(to_text(get_hex(bare, "").value), "ab");
    StreamSlice missing = new_stream_slice("12", false);
    EXPECT_EQ(get_hex(missing, "0x").error, "Expected 0x");
    EXPECT_EQ(get_index(missing), 0);
    mark_text(3133772110029133381);
    EXPECT_EQ(get_hex(missing, "0x").error, marker_text(3133772110029133381));
}

TEST_F(LiteralMessages, GetBool) {
    StreamSlice s = new_stream_slice("trueish", true);
    ReadResult<bool> yes = get_bool(s);
    EXPECT_EQ(yes.error, "");
    EXPECT_TRUE(yes.value);
    EXPECT_EQ(to_text(s), "ish");
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"true", tk_literal}}));
    StreamSlice no = new_stream_slice("false", false);
    EXPECT_FALSE(get_bool(no).value);
    StreamSlice upper = new_stream_slice("True", false);
    EXPECT_EQ(get_bool(upper).error, "Expected a bool here.");
    EXPECT_EQ(get_index(upper), 0);
    mark_text(3133729112746104375);
    EXPECT_EQ(get_bool(upper).error, marker_text(3133729112746104375));
}

enum ByteOrder : uint8_t { bo_big, bo_little };
constexpr std::array<OptionEntry<ByteOrder>, 2> BYTE_ORDERS{{{"big", bo_big}, {"little", bo_little}}};

TEST_F(LiteralMessages, GetEnum) {
    StreamSlice little = new_stream_slice("little", true);
    EXPECT_EQ(get_enum(little, BYTE_ORDERS, tk_keyword).value, bo_little);
    EXPECT_EQ(collect_token_strings(little), (std::vector<TokenString>{{"little", tk_keyword}}));

    StreamSlice bigger = new_stream_slice("bigger", false);
    EXPECT_EQ(get_enum(bigger, BYTE_ORDERS, tk_keyword).value, bo_big);
    EXPECT_EQ(to_text(bigger), "ger");  // no test that the word ends

    StreamSlice middle = new_stream_slice("middle x", true);
    EXPECT_EQ(get_enum(middle, BYTE_ORDERS, tk_keyword).error, "Expected one of {big, little}, got {middle}");
    EXPECT_EQ(to_text(middle), " x");
    EXPECT_EQ(collect_token_strings(middle), (std::vector<TokenString>{{"middle", tk_keyword}}));

    StreamSlice number = new_stream_slice("123", false);
    EXPECT_EQ(get_enum(number, BYTE_ORDERS, tk_keyword).error, "Expected one of {big, little}");
    EXPECT_EQ(get_index(number), 0);

    // The words are replaced in the translated text; the names are not searched again.
    replace_translation_entries({{3133719807940646400 - TEXT_ID_BASE, "{actual}? expected: {expected}"},
                                 {3133773113688099439 - TEXT_ID_BASE, "not expected"}});
    constexpr std::array<OptionEntry<int>, 1> TRICKY{{{"actual", 1}}};
    StreamSlice word = new_stream_slice("expected", false);
    EXPECT_EQ(get_enum(word, TRICKY, tk_none).error, "{expected}? actual: {actual}");
    EXPECT_EQ(get_enum(number, TRICKY, tk_none).error, "not actual");
}

TEST(Find, FirstMatchingEntryInTableOrder) {
    constexpr std::array<OptionEntry<int>, 3> OPS{{{"<=", 1}, {"<", 2}, {"", 3}}};
    StreamSlice s = new_stream_slice("<=<x", true);
    EXPECT_EQ(find(s, OPS, tk_operator), 1);
    EXPECT_EQ(find_index(s, OPS, tk_operator), 1);
    EXPECT_EQ(find_index(s, OPS, tk_operator), 2);  // the empty text always matches
    constexpr std::array<OptionEntry<int>, 1> NONE{{{"y", 1}}};
    EXPECT_EQ(find(s, NONE, tk_operator), std::nullopt);
    EXPECT_EQ(to_text(s), "x");
    EXPECT_EQ(collect_token_strings(s), (std::vector<TokenString>{{"<=<", tk_operator}}));
}

}  // namespace
}  // namespace korvella
