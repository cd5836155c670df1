/*
 * Turns numbers, byte sizes and elapsed times into short texts. The functions that take a language
 * send "Polish" to the _pl variants and everything else to the _fallback ones, which fill
 * translated templates. Both time variants share one path: elapsed gives a clamped difference,
 * largest_passed_unit picks a row of TIME_UNITS, and a division gives the count. The Polish
 * variants then let choose_word_case_for_integer_pl pick the noun form.
 */
#include "model/store/display_format.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <limits>

namespace korvella {

namespace {

// Each suffix stands for 1000 times the one before, starting at 1000; localize_magnitude walks
// them in step with its unit.
constexpr std::array<const char*, 5> NUMBER_SUFFIXES = {"k", "m", "b", "t", "q"};
constexpr uint64_t QUINTILLION = 1'000'000'000'000'000'000ULL;

constexpr PolishWord PL_BYTES{"bajt", "bajty", "bajtów"};

struct TimeUnit {
    int64_t seconds = 0;
    const TranslatableText* one = nullptr;
    const TranslatableText* many = nullptr;
    std::string_view placeholder{};
    PolishWord polish{};
};

// Must stay ordered from longest to shortest, because the first unit that fits is taken. Each
// placeholder must match the name in braces in its plural text.
const std::array<TimeUnit, 5> TIME_UNITS = {{
    {SECONDS_PER_YEAR, &TEXT_ONE_YEAR_AGO, &TEXT_YEARS_AGO, "years", {"rok", "lata", "lat"}},
    {SECONDS_PER_MONTH, &TEXT_ONE_MONTH_AGO, &TEXT_MONTHS_AGO, "months", {"miesiąc", "miesiące", "miesięcy"}},
    {SECONDS_PER_DAY, &TEXT_ONE_DAY_AGO, &TEXT_DAYS_AGO, "days", {"dzień", "dni", "dni"}},
    {SECONDS_PER_HOUR, &TEXT_ONE_HOUR_AGO, &TEXT_HOURS_AGO, "hours", {"godzina", "godziny", "godzin"}},
    {SECONDS_PER_MINUTE, &TEXT_ONE_MINUTE_AGO, &TEXT_MINUTES_AGO, "minutes", {"minuta", "minuty", "minut"}},
}};

// Fixed notation with one digit after a "." whatever the locale.
std::string one_decimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    for (char& c : text) {
        // snprintf follows the C locale, which may write a decimal comma.
        if (c == ',') c = '.';
    }
    return text;
}

// Works on the magnitude so that the most negative number has a text too.
std::string localize_magnitude(uint64_t n) {
    if (n <= 999) return std::to_string(n);
    uint64_t unit = 1000;
    for (const char* suffix : NUMBER_SUFFIXES) {
        // Below 100 units one decimal is shown, from there whole units, cut and not rounded: 12345
        // gives "12.3k" and 123456 gives "123k". The largest product formed here is 10^18, which
        // fits in 64 bits.
        if (n < unit * 100) return one_decimal(static_cast<double>(n) / static_cast<double>(unit)) + suffix;
        if (n < unit * 1000) return std::to_string(n / unit) + suffix;
        unit *= 1000;
    }
    return one_decimal(static_cast<double>(n) / static_cast<double>(QUINTILLION)) + "qt";
}

// Subtracting in unsigned arithmetic is defined for the lowest int64_t too, whose magnitude, 2^63,
// has no signed counterpart.
uint64_t magnitude(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// now - moment, held at the ends of the range instead of overflowing.
int64_t elapsed(int64_t moment, int64_t now) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(now, moment, &difference)) return difference;
    // The subtraction can only pass the upper end when moment is negative, and only the lower end
    // otherwise.
    return moment < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

const TimeUnit* largest_passed_unit(int64_t difference) {
    for (const TimeUnit& unit : TIME_UNITS) {
        // Strictly greater: 3600 seconds are still 60 minutes, and 3601 become 1 hour. Exactly 60
        // seconds, or a moment in the future, match no unit and read as "Just now". A unit that is
        // returned therefore gives a count of at least 1.
        if (difference > unit.seconds) return &unit;
    }
    return nullptr;
}

}  // namespace

std::string localize_number(int64_t n) {
    if (n < 0) return "-" + localize_magnitude(magnitude(n));
    return localize_magnitude(static_cast<uint64_t>(n));
}

std::string byte_size(int64_t size, std::string_view language) {
    return language == "Polish" ? byte_size_pl(size) : byte_size_fallback(size);
}

std::string byte_size_pl(int64_t size) {
    // From 1024 on the unit is an abbreviation that needs no plural form, so the shared texts
    // serve.
    if (size >= 1024) return byte_size_fallback(size);
    return std::to_string(size) + " " +
           std::string(choose_word_case_for_integer_pl(size, PL_BYTES.one, PL_BYTES.few, PL_BYTES.many));
}

std::string byte_size_fallback(int64_t size) {
    if (size == 1) return translate(TEXT_ONE_BYTE);
    // Zero and negative sizes also end here and are shown as plain bytes.
    if (size <= 1023) return translate(TEXT_BYTES, {{"size", std::to_string(size)}});
    double value = static_cast<double>(size);
    if (size <= 1048575) return translate(TEXT_KB, {{"size", one_decimal(value / 1024.0)}});
    if (size <= 1073741823) return translate(TEXT_MB, {{"size", one_decimal(value / 1048576.0)}});
    return translate(TEXT_GB, {{"size", one_decimal(value / 1073741824.0)}});
}

int64_t seconds_since_epoch() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string time_ago(int64_t moment, std::string_view language) {
    return time_ago(moment, seconds_since_epoch(), language);
}

std::string time_ago(int64_t moment, int64_t now, std::string_view language) {
    return language == "Polish" ? time_ago_pl(moment, now) : time_ago_fallback(moment, now);
}

std::string time_ago_pl(int64_t moment, int64_t now) {
    int64_t difference = elapsed(moment, now);
    const TimeUnit* unit = largest_passed_unit(difference);
    if (unit == nullptr) return translate(TEXT_JUST_NOW);
    // Whole units only, the rest dropped: 7199 seconds are 1 hour.
    int64_t count = difference / unit->seconds;
    std::string_view word =
        choose_word_case_for_integer_pl(count, unit->polish.one, unit->polish.few, unit->polish.many);
    return std::to_string(count) + " " + std::string(word) + " temu";
}

std::string time_ago_fallback(int64_t moment, int64_t now) {
    int64_t difference = elapsed(moment, now);
    const TimeUnit* unit = largest_passed_unit(difference);
    if (unit == nullptr) return translate(TEXT_JUST_NOW);
    int64_t count = difference / unit->seconds;
    if (count == 1) return translate(*unit->one);
    return translate(*unit->many, {{std::string(unit->placeholder), std::to_string(count)}});
}

std::string_view choose_word_case_for_integer_pl(int64_t n, std::string_view one, std::string_view few,
                                                 std::string_view many) {
    uint64_t m = magnitude(n);
    if (m == 1) return one;
    uint64_t last = m % 10;
    uint64_t last_two = m % 100;
    // The few-form goes with a last digit of 2 to 4, except in the teens: 3 and 22 take it, while
    // 12 and 112 take the many-form, as do 0, 5 and 21.
    if (last >= 2 && last <= 4 && (last_two < 10 || last_two > 19)) return few;
    return many;
}

}  // namespace korvella
