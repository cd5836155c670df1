// translations: player-visible text constants and their lookup in the active
// language. The active table is replaced as a whole (start-up, language switch)
// and read from any thread; a reader always sees one complete table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvella {

// Entry number = text id - TEXT_ID_BASE; language files key texts by it.
inline constexpr int64_t TEXT_ID_BASE = 3133700000000000000;

struct TranslatableText {
    int64_t id = 0;
    std::string default_text{};  // English, may hold {name} placeholders
    bool operator==(const TranslatableText&) const = default;
};

struct RawText {
    int64_t id = 0;
    std::string text{};
    bool operator==(const RawText&) const = default;
};

// Fills "{name}" in a text with value.
struct Placeholder {
    std::string name{};
    std::string value{};
};

using TranslationEntries = std::unordered_map<int64_t, std::string>;

// Looking a text up in the active language.
std::string translate(int64_t id, std::string_view default_text, const std::vector<Placeholder>& placeholders = {});
std::string translate(const RawText& text, const std::vector<Placeholder>& placeholders = {});
std::string translate(const TranslatableText& text, const std::vector<Placeholder>& placeholders = {});
RawText to_raw(const TranslatableText& text);

// The text passes of the lookup, shared with the language-file reader.
std::string replace_nbsp(std::string_view text);
// "{{" gives a literal "{"; each "{name}" with a pair is filled once, left to right.
std::string fill_placeholders(const std::string& text, const std::vector<Placeholder>& placeholders);
// One left-to-right pass: at each position the first pair whose non-empty key
// starts there is replaced, and inserted text is never scanned again.
std::string replace_pairs(std::string_view text, const std::vector<std::pair<std::string, std::string>>& pairs);

// The active language's table; empty means English.
std::shared_ptr<const TranslationEntries> translation_entries();
void replace_translation_entries(TranslationEntries entries);

}  // namespace korvella
