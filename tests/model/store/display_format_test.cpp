/*
 * Pins the exact texts shown for large numbers, byte sizes, elapsed times and Polish plurals,
 * mostly through tables of input and expected text. The language is passed by name, and some
 * Polish texts come from a translation table shared by the whole process. The test that fills this
 * table must empty it again, since others expect the English fallback.
 */
#include "model/store/display_format.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/store/language_files.hpp"

namespace korvella {
namespace {

constexpr int64_t INT64_LOWEST = std::numeric_limits<int64_t>::min();
constexpr int64_t INT64_HIGHEST = std::numeric_limits<int64_t>::max();

struct NumberCase {
    int64_t n;
    const char* expected;
};

// Below 100 of a unit there is one rounded decimal, so 99999 becomes "100.0k". From 100 on the
// decimals are cut off, so 999999 gives "999k" and not "1000k".
TEST(LocalizeNumber, ShortForms) {
    const NumberCase cases[] = {
        {0, "0"},           {999, "999"},          {1000, "1.0k"},         {1234, "1.2k"},
        {1260, "1.3k"},     {99999, "100.0k"},     {100000, "100k"},       {999999, "999k"},
        {1000000, "1.0m"},  {-1500, "-1.5k"},      {1000000000, "1.0b"},   {1000000000000000, "1.0q"},
        {999999999999999999, "999q"}, {INT64_HIGHEST, "9.2qt"}, {INT64_LOWEST, "-9.2qt"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(localize_number(c.n), c.expected);
    }
}

TEST(ByteSize, EnglishForms) {
    const NumberCase cases[] = {
        {1, "1 byte"},        {0, "0 bytes"},          {-5, "-5 bytes"},       {1023, "1023 bytes"},
        {1024, "1.0 KB"},     {1536, "1.5 KB"},        {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"}, {INT64_LOWEST, "-9223372036854775808 bytes"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(byte_size_fallback(c.n), c.expected);
        EXPECT_EQ(byte_size(c.n, "pl"), c.expected);  // only "Polish" picks the Polish forms
    }
}

TEST(ByteSize, PolishForms) {
    const NumberCase cases[] = {
        {1, "1 bajt"}, {2, "2 bajty"}, {5, "5 bajtów"}, {12, "12 bajtów"}, {22, "22 bajty"}, {0, "0 bajtów"},
        {2048, "2.0 KB"}, {INT64_LOWEST, "-9223372036854775808 bajtów"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(byte_size(c.n, "Polish"), c.expected);
    }
}

// Elapsed seconds are counted back from now; a negative value is a moment in the future.
struct TimeCase {
    int64_t elapsed;
    const char* english;
    const char* polish;
};

// Limits belong to the smaller unit: 60 seconds is still "Just now" and 61 is a minute, just as
// exactly 365 days is "12 months ago".
TEST(TimeAgo, EnglishAndPolishForms) {
    const int64_t now = 1'700'000'000;
    const TimeCase cases[] = {
        {60, "Just now", "Just now"},
        {61, "1 minute ago", "1 minuta temu"},
        {300, "5 minutes ago", "5 minut temu"},
        {7200, "2 hours ago", "2 godziny temu"},
        {86401, "1 day ago", "1 dzień temu"},
        {31536000, "12 months ago", "12 miesięcy temu"},
        {3 * 31536000 + 1, "3 years ago", "3 lata temu"},
        {-100, "Just now", "Just now"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(time_ago(now - c.elapsed, now, "English"), c.english);
        EXPECT_EQ(time_ago(now - c.elapsed, now, "Polish"), c.polish);
    }
}

// The true distance between the extremes does not fit in 64 signed bits, so it is capped:
// 9223372036854775807 / 31536000 gives 292471208677 years.
TEST(TimeAgo, ExtremeMomentsDoNotThrow) {
    EXPECT_EQ(time_ago_fallback(INT64_LOWEST, INT64_HIGHEST), "292471208677 years ago");
    EXPECT_EQ(time_ago_fallback(INT64_HIGHEST, INT64_LOWEST), "Just now");
    EXPECT_EQ(time_ago_pl(INT64_LOWEST, 1), "292471208677 lat temu");
    EXPECT_EQ(time_ago(seconds_since_epoch() - 120, "English"), "2 minutes ago");
}

// A small Polish language file of our own supplies the texts Polish takes from the table.
TEST(PolishFixture, LanguageFileTextsForLargeSizesAndJustNow) {
    replace_translation_entries(parse_language_file("$16391754618645 {size} KiB\n$21685594109067 Przed chwil\xC4\x85\n"));
    EXPECT_EQ(byte_size(2048, "Polish"), "2.0 KiB");
    EXPECT_EQ(byte_size(3, "Polish"), "3 bajty");
    EXPECT_EQ(time_ago(100, 130, "Polish"), "Przed chwil\xC4\x85");
    EXPECT_EQ(time_ago(100, 100 + 2 * SECONDS_PER_DAY + 5, "Polish"), "2 dni temu");
    // Emptying the table restores the fallback texts, such as "2.0 KB", that the other Polish
    // tests expect.
    replace_translation_entries({});
}

// "One" is for 1 and -1 alone, so 21 takes "many". "Few" needs a last digit of 2 to 4, except when
// the last two digits are 12 to 14: 22 and 102 qualify, 12 and 112 do not.
TEST(ChooseWordCase, PolishPluralForms) {
    const int64_t one[] = {1, -1};
    const int64_t few[] = {2, 3, 4, 22, 23, 24, 102, -2};
    const int64_t many[] = {0, 5, 11, 12, 13, 14, 15, 21, 25, 112, 111, INT64_LOWEST, INT64_HIGHEST};
    for (int64_t n : one) EXPECT_EQ(choose_word_case_for_integer_pl(n, "one", "few", "many"), "one") << n;
    for (int64_t n : few) EXPECT_EQ(choose_word_case_for_integer_pl(n, "one", "few", "many"), "few") << n;
    for (int64_t n : many) EXPECT_EQ(choose_word_case_for_integer_pl(n, "one", "few", "many"), "many") << n;
}

}  // namespace
}  // namespace korvella
