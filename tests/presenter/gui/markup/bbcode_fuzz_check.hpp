// bbcode_fuzz_check: what must hold for any text the tokenizer reads, whatever
// it holds. One entry for the randomized test and a coverage-guided fuzzer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "presenter/gui/markup/bbcode_parser.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

inline const std::string FUZZ_IMAGE_FOLDER = "images/";

inline bool is_symbol_image_path(const std::string& path) {
    static const std::string folder = get_asset_path("bbcode/");
    if (!path.starts_with(folder)) return false;
    std::string file = path.substr(folder.size());
    return file == "ON.png" || file == "OFF.png" || file == "OFF_colorblind.png" || file == "Z.png" || file == "E.png";
}

// Checked by the file system's own path rules, not by the tokenizer's.
inline bool stays_in_fuzz_folder(const std::string& path) {
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    return std::filesystem::path(path).lexically_normal().string().starts_with(FUZZ_IMAGE_FOLDER);
}

// A fault in one token, or "".
inline std::string check_token(const BBCodeToken& token) {
    if (token.kind == bb_text && token.text.empty()) return "an empty bb_text";
    if (token.kind == bb_link_open && token.url.empty()) return "an empty url";
    if (token.kind == bb_image && token.is_safe && !is_symbol_image_path(token.path)) return "a safe image of the text";
    if (token.kind == bb_image && !token.is_safe && !stays_in_fuzz_folder(token.path))
        return "an image outside its folder";
    if (token.kind == bb_error && token.message.empty()) return "an error without a message";
    return "";
}

inline bool is_missing_tag_error(const BBCodeToken& token) {
    return token.kind == bb_error && token.message.starts_with("Missing closing tag for [");
}

// Empty when every property holds; otherwise what went wrong. The names still open once the text is read
// must come back as errors, top first, once each, and only then.
inline std::string check_bbcode_input(std::string_view text) {
    // At most three tokens per byte ("[" alone gives three) and one per open tag.
    const size_t token_limit = 4 * text.size() + 4;
    BBCodeReader reader = tokenize_bbcode(text, FUZZ_IMAGE_FOLDER);
    // Both colour-blind answers, by the text's length.
    reader.is_color_blind = text.size() % 2 == 0 ? +[] { return false; } : +[] { return true; };
    size_t count = 0;
    bool text_read = text.empty();
    std::vector<std::string> open_tags;  // once the text is read: the names still to report, top last
    try {
        BBCodeToken token;
        while (next(reader, token)) {
            if (++count > token_limit) return "too many tokens: the reader does not end";
            if (reader.s.index < 0 || reader.s.index > reader.s.end) return "the reader left the text";
            std::string fault = check_token(token);
            if (!fault.empty()) return fault + ": " + to_text(token);
            if (!text_read) {
                if (is_missing_tag_error(token)) return "a missing-tag error before the end of the text";
                text_read = finished(reader.s) && reader.pending_next == reader.pending.size();
                if (text_read) open_tags = reader.tag_stack;
                continue;
            }
            if (open_tags.empty() || token.message != "Missing closing tag for [" + open_tags.back() + "]") {
                return "not the missing-tag error of the top open tag: " + to_text(token);
            }
            open_tags.pop_back();
        }
    } catch (const std::exception& e) {
        return std::string("the tokenizer threw: ") + e.what();
    }
    if (!open_tags.empty()) return "an open tag without its missing-tag error";
    return "";
}

}  // namespace korvella
