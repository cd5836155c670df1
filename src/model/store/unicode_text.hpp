// unicode_text: the project's one door to Unicode beyond ASCII, over ICU:
// case mapping and the transliteration to ASCII that searches use.
// Texts are UTF-8; bytes that do not form UTF-8 pass through unchanged, so two
// different malformed names never compare equal. Safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace korvella {

// Full Unicode case folding ("Straße" and "STRASSE" fold alike): the form to compare names in.
std::string fold_case(std::string_view text);
// Full Unicode upper- and lower-casing, locale-independent.
std::string to_upper_case(std::string_view text);
std::string to_lower_case(std::string_view text);

// Every character spelled in its closest ASCII ("Any-Latin; Latin-ASCII": "É" gives "E", "Æ" gives "AE"); a
// character without an ASCII spelling stays as it is.
std::string transliterate_to_ascii(std::string_view text);

// Names are equal ignoring letter case when their case foldings are equal.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace korvella
