// display_format: short display texts for numbers (1.2k), byte sizes (1.5 KB)
// and elapsed times (3 hours ago). Polish gets its three plural forms in code;
// every other language goes through the translatable English texts.
// No value, however extreme, makes a formatter throw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/translations.hpp"

namespace korvella {

inline const TranslatableText TEXT_ONE_BYTE{3133711567406591202, "1 byte"};
inline const TranslatableText TEXT_BYTES{3133718683857303458, "{size} bytes"};
inline const TranslatableText TEXT_KB{3133716391754618645, "{size} KB"};
inline const TranslatableText TEXT_MB{3133710792411581963, "{size} MB"};
inline const TranslatableText TEXT_GB{3133712729457392140, "{size} GB"};
inline const TranslatableText TEXT_ONE_YEAR_AGO{3133795018143828198, "1 year ago"};
inline const TranslatableText TEXT_YEARS_AGO{3133770945526841433, "{years} years ago"};
inline const TranslatableText TEXT_ONE_MONTH_AGO{3133718300496139706, "1 month ago"};
inline const TranslatableText TEXT_MONTHS_AGO{3133717901039729248, "{months} months ago"};
inline const TranslatableText TEXT_ONE_DAY_AGO{3133784076931764831, "1 day ago"};
inline const TranslatableText TEXT_DAYS_AGO{3133714036822471924, "{days} days ago"};
inline const TranslatableText TEXT_ONE_HOUR_AGO{3133798363990684104, "1 hour ago"};
inline const TranslatableText TEXT_HOURS_AGO{3133786244493049244, "{hours} hours ago"};
inline const TranslatableText TEXT_ONE_MINUTE_AGO{3133798703677236827, "1 minute ago"};
inline const TranslatableText TEXT_MINUTES_AGO{3133742553566189409, "{minutes} minutes ago"};
inline const TranslatableText TEXT_JUST_NOW{3133721685594109067, "Just now"};

// Seconds in each unit of time_ago; a year is 365 days, a month 30.
inline constexpr int64_t SECONDS_PER_YEAR = 31536000;
inline constexpr int64_t SECONDS_PER_MONTH = 2592000;
inline constexpr int64_t SECONDS_PER_DAY = 86400;
inline constexpr int64_t SECONDS_PER_HOUR = 3600;
inline constexpr int64_t SECONDS_PER_MINUTE = 60;

// The three Polish forms of a counted word: for 1, for the few-numbers, for the rest.
struct PolishWord {
    std::string_view one{};
    std::string_view few{};
    std::string_view many{};
};

// Numbers: 999, 1.2k, 100k, 1.0m ... 9.2qt.
std::string localize_number(int64_t n);

// Byte sizes; language is an English name from LANGUAGE_CODES.
std::string byte_size(int64_t size, std::string_view language);
std::string byte_size_pl(int64_t size);
std::string byte_size_fallback(int64_t size);

// Elapsed time since moment (seconds since 1970 UTC); now defaults to the clock.
int64_t seconds_since_epoch();
std::string time_ago(int64_t moment, std::string_view language);
std::string time_ago(int64_t moment, int64_t now, std::string_view language);
std::string time_ago_pl(int64_t moment, int64_t now = seconds_since_epoch());
std::string time_ago_fallback(int64_t moment, int64_t now = seconds_since_epoch());

std::string_view choose_word_case_for_integer_pl(int64_t n, std::string_view one, std::string_view few,
                                                 std::string_view many);

}  // namespace korvella
