/*
 * Turns tagged text into a flat sequence of tokens, one small step at a time. A call of next hands
 * out a token that is already waiting; when none is left, read_step reads one text run or one tag
 * and queues what it gives, errors included. Tags are looked up in a table whose value kind
 * decides which function reads the rest of the tag. The reader struct carries the state: the
 * position, the names of open tags, the waiting tokens, and whether a link's content is being read
 * as plain text. The stack of open tags serves error reports alone.
 */
#include "presenter/gui/markup/bbcode_parser.hpp"

#include <algorithm>
#include <optional>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/text_values.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

// Indexed by kind, so the rows must follow the enum's order. A kind added to the enum needs a row
// here and a higher BBCODE_TOKEN_KIND_COUNT; a row left out would be a null pointer.
constexpr std::array<const char*, BBCODE_TOKEN_KIND_COUNT> TOKEN_KIND_NAMES{
    "bb_text",           "bb_bold_open",       "bb_bold_close",       "bb_large_open",
    "bb_large_close",    "bb_size_open",       "bb_size_close",       "bb_color_open",
    "bb_color_close",    "bb_color_weak_open", "bb_color_weak_close", "bb_image",
    "bb_left_open",      "bb_left_close",      "bb_center_open",      "bb_center_close",
    "bb_right_open",     "bb_right_close",     "bb_tip_open",         "bb_tip_close",
    "bb_highlight_open", "bb_highlight_close", "bb_box_open",         "bb_box_close",
    "bb_link_open",      "bb_link_close",      "bb_unrecognized",     "bb_error",
};

// An index found here is cast straight to BBCodeScheme, so the order must match the enum.
constexpr std::array<const char*, 4> SCHEME_NAMES{"bbs_default", "bbs_info", "bbs_warning", "bbs_danger"};

// What a known tag reads after its name.
enum TagValue : uint8_t {
    tv_none,
    tv_size,    // a number, opening tag only
    tv_color,   // a "#" hex literal, opening tag only
    tv_link,    // a quoted target, opening tag only
    tv_image,   // a quoted name, both forms
    tv_symbol,  // no value; a built-in image
    tv_bit,     // no value; five tokens
    tv_scheme,  // an optional scheme name, both forms
};

// For images, symbols and bits the open and close kinds are not consulted; the functions that read
// them pick the tokens themselves.
struct TagRule {
    std::string_view name{};
    TagValue value = tv_none;
    BBCodeTokenKind open = bb_text;
    BBCodeTokenKind close = bb_text;
};

// Names match exactly, including case. b and bold give the same tokens but remain different names
// on the tag stack, so [b]x[/bold] ends the bold and still reports errors.
constexpr std::array<TagRule, 21> TAG_RULES{{
    {"b", tv_none, bb_bold_open, bb_bold_close},
    {"bold", tv_none, bb_bold_open, bb_bold_close},
    {"large", tv_none, bb_large_open, bb_large_close},
    {"size", tv_size, bb_size_open, bb_size_close},
    {"color", tv_color, bb_color_open, bb_color_close},
    {"color_weak", tv_color, bb_color_weak_open, bb_color_weak_close},
    {"link", tv_link, bb_link_open, bb_link_close},
    {"image", tv_image, bb_image, bb_image},
    {"T", tv_symbol, bb_image, bb_image},
    {"F", tv_symbol, bb_image, bb_image},
    {"Z", tv_symbol, bb_image, bb_image},
    {"E", tv_symbol, bb_image, bb_image},
    {"_0", tv_bit, bb_text, bb_text},
    {"_1", tv_bit, bb_text, bb_text},
    {"_z", tv_bit, bb_text, bb_text},
    {"tip", tv_none, bb_tip_open, bb_tip_close},
    {"highlight", tv_scheme, bb_highlight_open, bb_highlight_close},
    {"box", tv_scheme, bb_box_open, bb_box_close},
    {"left", tv_none, bb_left_open, bb_left_close},
    {"center", tv_none, bb_center_open, bb_center_close},
    {"right", tv_none, bb_right_open, bb_right_close},
}};

// An empty colour-blind file: the symbol has no variant, and the setting is not read.
struct SymbolImage {
    std::string_view tag{};
    std::string_view file{};
    std::string_view color_blind_file{};
};

constexpr std::array<SymbolImage, 4> SYMBOL_IMAGES{{
    {"T", "bbcode/ON.png", ""},
    {"F", "bbcode/OFF.png", "bbcode/OFF_colorblind.png"},
    {"Z", "bbcode/Z.png", ""},
    {"E", "bbcode/E.png", ""},
}};

// A colour-blind colour of 0: the bit has no variant, and the setting is not read.
struct BitValue {
    std::string_view tag{};
    char character = '0';
    uint32_t color = 0;
    uint32_t color_blind_color = 0;
};

constexpr std::array<BitValue, 3> BIT_VALUES{{
    {"_0", '0', 0xCE5760FF, 0xD468FFFF},
    {"_1", '1', 0x169426FF, 0},
    {"_z", 'Z', 0x828171FF, 0},
}};

const TagRule* find_tag_rule(std::string_view name) {
    auto found = std::ranges::find(TAG_RULES, name, &TagRule::name);
    return found == TAG_RULES.end() ? nullptr : &*found;
}

bool is_self_closing(std::string_view name) {
    return std::ranges::find(SELF_CLOSING_TAGS, name) != SELF_CLOSING_TAGS.end();
}

bool is_plain_text_forcing(std::string_view name) {
    return std::ranges::find(PLAIN_TEXT_FORCING_TAGS, name) != PLAIN_TEXT_FORCING_TAGS.end();
}

// Delivering tokens.

void deliver(BBCodeReader& r, BBCodeToken token) { r.pending.push_back(std::move(token)); }

void deliver_kind(BBCodeReader& r, BBCodeTokenKind kind) { deliver(r, {.kind = kind}); }

void deliver_error(BBCodeReader& r, std::string message) {
    deliver(r, {.kind = bb_error, .message = std::move(message)});
}

void deliver_image(BBCodeReader& r, std::string path, bool is_safe) {
    deliver(r, {.kind = bb_image, .path = std::move(path), .is_safe = is_safe});
}

// Text runs.

// Everything up to the next byte of `stops`, or to the end; the reader moves past it.
std::string_view take_until(StreamSlice& s, std::string_view stops) {
    std::string_view rest = slice_view(s);
    size_t length = std::min(rest.find_first_of(stops), rest.size());
    skip(s, static_cast<int64_t>(length), tk_none);
    return rest.substr(0, length);
}

void read_normal_run(BBCodeReader& r, std::string& run) {
    while (true) {
        run += take_until(r.s, "[\\");
        if (finished(r.s) || peek(r.s) == '[') return;
        read(r.s, tk_none);
        // A backslash escapes whatever follows, except at the very end of the text.
        run.push_back(finished(r.s) ? '\\' : read(r.s, tk_none));
    }
}

// Looks for "[/link]" at the bracket without moving the reader.
bool stands_on_plain_text_end(BBCodeReader& r) {
    RestorePoint start = checkpoint(r.s);
    read(r.s, tk_none);
    bool closing = take(r.s, '/');
    std::string name = to_text(get_identifier(r.s, tk_none));
    bool found = closing && is_plain_text_forcing(name) && take(r.s, ']');
    // Whatever was found, the reader goes back to the bracket: read_tag must see the whole closing
    // tag, and any other bracket becomes text.
    restore(r.s, start);
    return found;
}

// Inside a link a backslash matters just before a bracket: a\[b] gives "a[b]", while a\b keeps its
// backslash. Other tags, such as [b], come out as written.
void read_plain_run(BBCodeReader& r, std::string& run) {
    while (true) {
        run += take_until(r.s, "[");
        if (finished(r.s)) return;
        // The backslash is already in the run; the bracket takes its place.
        if (!run.empty() && peek(r.s, -1) == '\\') {
            run.back() = read(r.s, tk_none);
            continue;
        }
        if (stands_on_plain_text_end(r)) return;
        run.push_back(read(r.s, tk_none));
    }
}

// Tag values.

// A missing "=" is reported, and the value is still read where it stands.
void expect_equals(BBCodeReader& r, std::string_view name) {
    if (!take(r.s, '=')) deliver_error(r, "Missing = after '[" + std::string(name) + "'");
}

void read_size(BBCodeReader& r) {
    expect_equals(r, "size");
    ReadResult<StreamSlice> literal = get_unsigned(r.s);
    if (!literal.error.empty()) return deliver_error(r, "Could not parse size: " + literal.error);
    ReadResult<uint64_t> value = parse_unsigned(literal.value);
    // Sizes keep their low 8 bits; 256 would draw every later character at size 0.
    auto size = static_cast<uint8_t>(value.value);
    // Zero is refused after the cast, so 256 fails like 0, while 300 passes as 44. The name is
    // already on the tag stack by now, so [/size] still gives its closing token; users of the
    // tokens must accept a close without its open.
    if (!value.error.empty() || size == 0) return deliver_error(r, "Could not parse size: " + value.error);
    deliver(r, {.kind = bb_size_open, .size = size});
}

// Only the low bits survive the shift into 0xRRGGBBAA, so overlong colours wrap.
uint32_t hex_color(const StreamSlice& digits) {
    uint32_t number = 0;
    for (char c : slice_view(digits)) {
        // Underscores just separate digits. "CE5760" ends as 0xCE5760FF; the seven digits
        // "1234567" lose the first and give 0x234567FF; "FFF" is not widened and gives 0x000FFFFF.
        if (c != '_') number = (number << 4) | static_cast<uint32_t>(xdigit_to_value(c));
    }
    return (number << 8) | 0xFF;
}

void read_color(BBCodeReader& r, const TagRule& rule) {
    expect_equals(r, rule.name);
    ReadResult<StreamSlice> literal = get_hex(r.s, "#");
    if (!literal.error.empty()) return deliver_error(r, "Could not parse color: " + literal.error);
    deliver(r, {.kind = rule.open, .color = hex_color(sub_slice(literal.value, 1, 1))});
}

ReadResult<std::string> read_quoted(BBCodeReader& r) {
    ReadResult<StreamSlice> content = get_string(r.s, tk_none, tk_none);
    if (!content.error.empty()) return {content.error, ""};
    return {"", to_text(content.value)};
}

// "/a/b/" gives "a/b" and "///" gives "", which read_link refuses. Slashes inside stay.
std::string trim_slashes(const std::string& text) {
    auto is_slash = [](char c) { return c == '/' || c == '\\'; };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && is_slash(text[first])) ++first;
    while (last > first && is_slash(text[last - 1])) --last;
    return text.substr(first, last - first);
}

void read_link(BBCodeReader& r) {
    expect_equals(r, "link");
    ReadResult<std::string> target = read_quoted(r);
    if (!target.error.empty()) return deliver_error(r, "Could not parse link path: " + target.error);
    std::string url = trim_slashes(target.value);
    if (url.empty()) return deliver_error(r, "Link path cannot be empty.");
    // Set only for an accepted target: after a refused one the content is read as ordinary markup.
    // The rest of this tag is unaffected, since the flag matters when the next run starts.
    r.plain_text = true;
    deliver(r, {.kind = bb_link_open, .url = std::move(url)});
}

// Image names come from other players' texts: the file opened must lie below the folder.
bool is_confined_image_name(std::string_view folder, const std::string& name) {
    // Without the final slash, folder "img" and name "s/x.png" would join to "imgs/x.png", outside
    // the folder. An empty folder therefore lets no [image] tag through.
    if (folder.empty() || folder.back() != '/') return false;
    // A backslash separates folders on Windows, and a zero byte ends the path early for C file
    // calls, so the name opened would differ from the one checked.
    if (name.starts_with('/') || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    std::vector<std::string> names = split_names(name);
    // Parts are compared whole: a/../b.png is refused though it would stay inside, while a..b.png
    // passes.
    return std::ranges::find(names, "..") == names.end();
}

void read_image(BBCodeReader& r) {
    expect_equals(r, "image");
    ReadResult<std::string> name = read_quoted(r);
    if (!name.error.empty()) return deliver_error(r, "Could not parse image path: " + name.error);
    if (!is_confined_image_name(r.image_folder, name.value)) {
        return deliver_error(r, "Could not parse image path: " + name.value);
    }
    deliver_image(r, r.image_folder + name.value, false);
}

void deliver_symbol(BBCodeReader& r, std::string_view tag) {
    auto symbol = std::ranges::find(SYMBOL_IMAGES, tag, &SymbolImage::tag);
    // Fails when a symbol tag is in TAG_RULES but has no row in SYMBOL_IMAGES; the two tables must
    // grow together.
    KV_CHECK(symbol != SYMBOL_IMAGES.end(), "a symbol tag without its image");
    bool variant = !symbol->color_blind_file.empty() && r.is_color_blind();
    deliver_image(r, get_asset_path(std::string(variant ? symbol->color_blind_file : symbol->file)), true);
}

// [_0] comes out as bold open, colour open, text "0", colour close, bold close. Because it closes
// what it opens, the style around it is unchanged afterwards.
void deliver_bit(BBCodeReader& r, std::string_view tag) {
    auto bit = std::ranges::find(BIT_VALUES, tag, &BitValue::tag);
    KV_CHECK(bit != BIT_VALUES.end(), "a bit tag without its value");
    bool variant = bit->color_blind_color != 0 && r.is_color_blind();
    deliver_kind(r, bb_bold_open);
    deliver(r, {.kind = bb_color_open, .color = variant ? bit->color_blind_color : bit->color});
    deliver(r, {.kind = bb_text, .text = std::string(1, bit->character)});
    deliver_kind(r, bb_color_close);
    deliver_kind(r, bb_bold_close);
}

// The name after "bbs_", first letter exact and the rest ignoring case and "_".
void read_scheme(BBCodeReader& r, const TagRule& rule, bool closing) {
    BBCodeScheme scheme = bbs_default;
    if (take(r.s, '=')) {
        std::string name = to_text(get_identifier(r.s, tk_none));
        // [box=info] searches for "bbs_info", finds index 1 and so bbs_info. An unknown name
        // reports an error and keeps the default scheme, so the box still opens.
        std::optional<size_t> found = find_style_insensitive("bbs_" + name, SCHEME_NAMES);
        if (found)
            scheme = static_cast<BBCodeScheme>(*found);
        else
            deliver_error(r, "Could not parse highlight scheme: " + name);
    }
    // The name was read in the closing form too, or [/box=info] would stop at its "="; the scheme
    // itself is dropped.
    if (closing) return deliver_kind(r, rule.close);
    deliver(r, {.kind = rule.open, .scheme = scheme});
}

// Tags.

void deliver_known_tag(BBCodeReader& r, const TagRule& rule, bool closing) {
    switch (rule.value) {
    case tv_none: return deliver_kind(r, closing ? rule.close : rule.open);
    // The closing form reads no value. [/size=3] therefore gives bb_size_close, then the error for
    // the missing bracket, and "=3]" follows as text.
    case tv_size: return closing ? deliver_kind(r, rule.close) : read_size(r);
    case tv_color: return closing ? deliver_kind(r, rule.close) : read_color(r, rule);
    case tv_link:
        if (!closing) return read_link(r);
        r.plain_text = false;
        return deliver_kind(r, rule.close);
    case tv_image: return read_image(r);
    case tv_symbol: return deliver_symbol(r, rule.name);
    case tv_bit: return deliver_bit(r, rule.name);
    case tv_scheme: return read_scheme(r, rule, closing);
    }
    internal_fault("unknown tag value kind");
}

// The stack only produces errors; it never changes which tokens a tag gives.
void check_tag_stack(BBCodeReader& r, const std::string& name, bool closing) {
    if (!closing) return r.tag_stack.push_back(name);
    if (!r.tag_stack.empty() && r.tag_stack.back() == name) return r.tag_stack.pop_back();
    // A wrong closing name leaves the stack as it is. [b][large][/b][/large] reports /b here, pops
    // large, and reports b once more at the end of the text.
    deliver_error(r, "[/" + name + "] without [" + name + "]");
}

void read_tag(BBCodeReader& r) {
    read(r.s, tk_none);
    bool closing = take(r.s, '/');
    std::string name = to_text(get_identifier(r.s, tk_none));
    // Runs before the tag is looked up: its error comes ahead of the tag's own tokens, and unknown
    // names take part in the matching too.
    if (!is_self_closing(name)) check_tag_stack(r, name, closing);
    if (const TagRule* rule = find_tag_rule(name))
        deliver_known_tag(r, *rule, closing);
    else
        deliver(r, {.kind = bb_unrecognized, .tag = name, .is_closing_tag = closing});
    // Whatever stands here instead is read as text.
    if (!take(r.s, ']')) deliver_error(r, "Expected closing bracket.");
}

// One step: a text run, a tag, or one error for a tag left open. False at the very end.
bool read_step(BBCodeReader& r) {
    std::string run;
    if (r.plain_text)
        read_plain_run(r, run);
    else
        read_normal_run(r, run);
    if (!run.empty()) {
        deliver(r, {.kind = bb_text, .text = std::move(run)});
        return true;
    }
    // An empty run here means the reader stands on a tag's bracket or at the end, since both run
    // functions return empty-handed for nothing else.
    if (!finished(r.s)) {
        read_tag(r);
        return true;
    }
    if (r.tag_stack.empty()) return false;
    // One name per call, innermost first: [b][large] left open reports large, then b.
    deliver_error(r, "Missing closing tag for [" + r.tag_stack.back() + "]");
    r.tag_stack.pop_back();
    return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string hex32(uint32_t value) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(DIGITS[(value >> shift) & 0xF]);
    return text;
}

}  // namespace

bool read_color_blind_setting() { return get_progress_bool(setting_color_blind); }

BBCodeReader tokenize_bbcode(std::string_view text, std::string_view image_folder) {
    return BBCodeReader{.s = new_stream_slice(text, false), .image_folder = std::string(image_folder)};
}

bool next(BBCodeReader& reader, BBCodeToken& token) {
    // The queue and its index are reset together, once everything in it was handed out. With a
    // loop instead of an if, a step that queued nothing would just lead to another. Once false is
    // returned, further calls return false too, and token is left as it was.
    while (reader.pending_next == reader.pending.size()) {
        reader.pending.clear();
        reader.pending_next = 0;
        if (!read_step(reader)) return false;
    }
    token = std::move(reader.pending[reader.pending_next++]);
    return true;
}

std::vector<BBCodeToken> collect_bbcode_tokens(BBCodeReader reader) {
    std::vector<BBCodeToken> tokens;
    BBCodeToken token;
    while (next(reader, token)) tokens.push_back(std::move(token));
    return tokens;
}

std::vector<BBCodeToken> collect_bbcode_tokens(std::string_view text, std::string_view image_folder) {
    return collect_bbcode_tokens(tokenize_bbcode(text, image_folder));
}

std::string to_text(BBCodeTokenKind kind) { return enum_text(TOKEN_KIND_NAMES, kind); }

std::string to_text(BBCodeScheme scheme) { return enum_text(SCHEME_NAMES, scheme); }

std::string to_text(const BBCodeToken& token) {
    std::string name = to_text(token.kind);
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a kind is added. Quoted text is not escaped: a quote inside shows as it is.
    switch (token.kind) {
    case bb_text: return name + " " + quoted(token.text);
    case bb_size_open: return name + " " + std::to_string(token.size);
    case bb_color_open:
    case bb_color_weak_open: return name + " " + hex32(token.color);
    case bb_image: return name + " " + quoted(token.path) + (token.is_safe ? " safe" : " unsafe");
    case bb_highlight_open:
    case bb_box_open: return name + " " + to_text(token.scheme);
    case bb_link_open: return name + " " + quoted(token.url);
    case bb_unrecognized: return name + " " + quoted(token.tag) + (token.is_closing_tag ? " closing" : " opening");
    case bb_error: return name + " " + quoted(token.message);
    case bb_bold_open:
    case bb_bold_close:
    case bb_large_open:
    case bb_large_close:
    case bb_size_close:
    case bb_color_close:
    case bb_color_weak_close:
    case bb_left_open:
    case bb_left_close:
    case bb_center_open:
    case bb_center_close:
    case bb_right_open:
    case bb_right_close:
    case bb_tip_open:
    case bb_tip_close:
    case bb_highlight_close:
    case bb_box_close:
    case bb_link_close: return name;
    }
    internal_fault("unknown token kind");
}

std::ostream& operator<<(std::ostream& out, const BBCodeToken& token) { return out << to_text(token); }

}  // namespace korvella
