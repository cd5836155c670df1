// bbcode_parser: the square-bracket tag language of every player-facing rich
// text, and its tokenizer. Reading never fails: each fault in the text becomes
// a bb_error token where it was found, and reading goes on to the end.
// Much of this text comes from other players, so every path it names stays
// below its image folder. Reads the colour-blind setting; keeps nothing
// between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/isa_spec/parse.hpp"

namespace korvella {

// The kinds in their stored order; the printable name of each is its identifier.
enum BBCodeTokenKind : uint8_t {
    bb_text,
    bb_bold_open,
    bb_bold_close,
    bb_large_open,
    bb_large_close,
    bb_size_open,
    bb_size_close,
    bb_color_open,
    bb_color_close,
    bb_color_weak_open,
    bb_color_weak_close,
    bb_image,
    bb_left_open,
    bb_left_close,
    bb_center_open,
    bb_center_close,
    bb_right_open,
    bb_right_close,
    bb_tip_open,
    bb_tip_close,
    bb_highlight_open,
    bb_highlight_close,
    bb_box_open,
    bb_box_close,
    bb_link_open,
    bb_link_close,
    bb_unrecognized,
    bb_error,
};

inline constexpr size_t BBCODE_TOKEN_KIND_COUNT = 28;

enum BBCodeScheme : uint8_t { bbs_default, bbs_info, bbs_warning, bbs_danger };

// Names that never enter the tag stack; their closing form means the opening one.
inline constexpr std::array<std::string_view, 5> SELF_CLOSING_TAGS{"image", "T", "F", "Z", "E"};
// The content of these tags is plain text up to their closing tag.
inline constexpr std::array<std::string_view, 1> PLAIN_TEXT_FORCING_TAGS{"link"};

// A token: its kind and that kind's fields; the other fields keep their defaults.
struct BBCodeToken {
    BBCodeTokenKind kind = bb_text;
    std::string text{};                 // bb_text; never empty
    uint8_t size = 0;                   // bb_size_open
    uint32_t color = 0;                 // bb_color_open, bb_color_weak_open; 0xRRGGBBAA
    std::string path{};                 // bb_image
    bool is_safe = false;               // bb_image; true for the built-in symbols
    BBCodeScheme scheme = bbs_default;  // bb_highlight_open, bb_box_open
    std::string url{};                  // bb_link_open; never empty
    std::string tag{};                  // bb_unrecognized; may be empty
    bool is_closing_tag = false;        // bb_unrecognized
    std::string message{};              // bb_error
    bool operator==(const BBCodeToken&) const = default;
};

bool read_color_blind_setting();

// One run of the tokenizer over one text: a pull reader handing out tokens in
// text order. A tag's tokens wait in `pending`, from `pending_next` on, until
// they are asked for.
struct BBCodeReader {
    StreamSlice s{};
    std::string image_folder{};
    std::vector<std::string> tag_stack{};  // the top is the last
    bool plain_text = false;
    std::vector<BBCodeToken> pending{};
    size_t pending_next = 0;
    bool (*is_color_blind)() = read_color_blind_setting;  // asked when an F or _0 tag is read
};

// Tokenizing. The image folder is put in front of image names unchanged.
BBCodeReader tokenize_bbcode(std::string_view text, std::string_view image_folder);
// The next token; false once the text and the errors for open tags are through.
bool next(BBCodeReader& reader, BBCodeToken& token);
// Every remaining token, for callers that keep them (the cached markup text).
std::vector<BBCodeToken> collect_bbcode_tokens(BBCodeReader reader);
std::vector<BBCodeToken> collect_bbcode_tokens(std::string_view text, std::string_view image_folder);

// Names for diagnostics and test output.
std::string to_text(BBCodeTokenKind kind);
std::string to_text(BBCodeScheme scheme);
std::string to_text(const BBCodeToken& token);  // "bb_text \"x\"", "bb_size_open 14", ...
std::ostream& operator<<(std::ostream& out, const BBCodeToken& token);

}  // namespace korvella
