/*
 * Finds the active language's text for an id and fills in its placeholders. Each translate
 * overload ends in the one that takes an id, which reads the shared table, falls back to the
 * default text and passes the result to fill_placeholders. The table sits behind an atomic shared
 * pointer and is swapped whole, so lookups take no lock of their own.
 */
#include "model/core/translations.hpp"

#include <atomic>

#include "model/core/checked_math.hpp"

namespace korvella {

namespace {

constexpr std::string_view NBSP_TAG = "[nbsp]";
constexpr std::string_view NBSP = "\xC2\xA0";

// Created on first use and holding an empty table rather than null, so a lookup made before any
// language is loaded can dereference it and gets the default text.
std::atomic<std::shared_ptr<const TranslationEntries>>& active_table() {
    static std::atomic<std::shared_ptr<const TranslationEntries>> table{std::make_shared<const TranslationEntries>()};
    return table;
}

}  // namespace

std::string replace_nbsp(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    for (size_t found = text.find(NBSP_TAG); found != std::string_view::npos; found = text.find(NBSP_TAG, pos)) {
        result.append(text.substr(pos, found - pos)).append(NBSP);
        pos = found + NBSP_TAG.size();
    }
    result.append(text.substr(pos));
    return result;
}

// "{{" is taken before any key, so a name right after it is never filled.
std::string fill_placeholders(const std::string& text, const std::vector<Placeholder>& placeholders) {
    std::vector<std::string> keys;
    keys.reserve(placeholders.size());
    for (const Placeholder& placeholder : placeholders) keys.push_back("{" + placeholder.name + "}");

    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t brace = text.find('{', pos);
        if (brace == std::string::npos) break;
        result.append(text, pos, brace - pos);
        pos = brace;
        // With n = 5, "{{n} {n}" becomes "{n} 5": the pair is consumed whole, so the search for
        // the next brace starts at the "n" behind it.
        if (text.compare(pos, 2, "{{") == 0) {
            result.push_back('{');
            pos += 2;
            continue;
        }
        size_t matched = 0;
        for (; matched < keys.size(); ++matched) {
            if (text.compare(pos, keys[matched].size(), keys[matched]) == 0) break;
        }
        // An unknown name is no error. Just the brace is copied and the scan goes on one character
        // later, so with n = 5 "{a{n}" still gives "{a5".
        if (matched == keys.size()) {
            result.push_back('{');
            pos += 1;
            continue;
        }
        result.append(placeholders[matched].value);
        pos += keys[matched].size();
    }
    if (pos < text.size()) result.append(text, pos, std::string::npos);
    return result;
}

std::string replace_pairs(std::string_view text, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const std::pair<std::string, std::string>* hit = nullptr;
        for (const auto& pair : pairs) {
            // An empty key would match everywhere and advance by nothing, so the loop would never
            // end. List order decides between keys that share a start: with "a" listed before
            // "ab", "ab" is never reached.
            if (!pair.first.empty() && text.substr(pos).starts_with(pair.first)) {
                hit = &pair;
                break;
            }
        }
        if (hit == nullptr) {
            result.push_back(text[pos++]);
            continue;
        }
        result.append(hit->second);
        pos += hit->first.size();
    }
    return result;
}

std::string translate(int64_t id, std::string_view default_text, const std::vector<Placeholder>& placeholders) {
    // Id 3133700000000000042 looks up entry 42.
    int64_t entry = checked_sub(id, TEXT_ID_BASE);
    // Holding the pointer keeps this table alive until the text is copied, even if another thread
    // switches the language meanwhile.
    std::shared_ptr<const TranslationEntries> table = translation_entries();
    auto found = table->find(entry);
    // Only the default text has its "[nbsp]" tags replaced here; a table entry is used as stored.
    std::string text = found != table->end() ? found->second : replace_nbsp(default_text);
    return fill_placeholders(text, placeholders);
}

std::string translate(const RawText& text, const std::vector<Placeholder>& placeholders) {
    return translate(text.id, text.text, placeholders);
}

std::string translate(const TranslatableText& text, const std::vector<Placeholder>& placeholders) {
    return translate(text.id, text.default_text, placeholders);
}

RawText to_raw(const TranslatableText& text) { return {text.id, text.default_text}; }

std::shared_ptr<const TranslationEntries> translation_entries() { return active_table().load(); }

// The new table is complete before it is published and is const from then on. The old one is freed
// when its last reader lets go.
void replace_translation_entries(TranslationEntries entries) {
    active_table().store(std::make_shared<const TranslationEntries>(std::move(entries)));
}

}  // namespace korvella
