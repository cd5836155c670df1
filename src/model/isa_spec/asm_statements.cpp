/*
 * Reads the statement forms that are not instructions: sized numbers, strings, '@' padding,
 * includes and constants. The data, string and padding readers return a default record when the
 * text is not of their form, and otherwise a failure with its message or the value read. They
 * write no machine code and change no table of the run; the records carry the results. Named
 * statements start with read_name_head, whose label token the include and const readers then turn
 * into a keyword. An include goes through read_include_statement, open_include and included_file
 * in that order.
 */
#include "model/isa_spec/asm_statements.hpp"

#include "model/core/added_texts.hpp"
#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/asm_state.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/include_files.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_SIZE_FIRST{3133745433710484419, "Expected a size before the number, like: U64 {number}"};
const TranslatableText TEXT_SIGNED_DATA{3133783649060120708, "Signed numbers are not supported"};
const TranslatableText TEXT_DATA_WIDTH{3133767922577781529, "Only positive multiples of 8 bits are supported for now"};
const TranslatableText TEXT_DATA_SPACE{
    3133780097289956044, "Expected some whitespace between the size and the number, like U{size} {number}"};
const TranslatableText TEXT_DATA_NUMBER{3133760515742509356, "Expected a number after a size declaration"};
const TranslatableText TEXT_PADDING_NUMBER{3133748895355188042, "Expect a number literal after '@'"};
const TranslatableText TEXT_AS_SPACE{3133735071857261934, "Expected some whitespace after 'as'"};
const TranslatableText TEXT_BAD_ALIAS{3133762050046600010,
                                      "The file name {name} cannot be used as referencable alias, declare another "
                                      "alias using the keyword 'as', e.g. 'include .A as A'"};
const TranslatableText TEXT_RECURSIVE{3133719131785861372, "Recursive inclusion of: "};
const TranslatableText TEXT_NO_FILE{3133766575346967082, "File does not exist: "};
const TranslatableText TEXT_INCLUDE_NEWLINE{3133758979769991732, "Expected a new line after 'include'"};
const TranslatableText TEXT_MISSING_EQUALS{3133747300717145684, "Missing '=' after 'const'"};
const TranslatableText TEXT_STATEMENT_CONSTANT_DECLARED{3133742442531119863, "{constant_name} is already declared"};
const TranslatableText TEXT_BAD_DEFINITION{3133790294506138532, "Definition value must be either a number or a field"};

constexpr CharSet PATH_CHARS = char_set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./\\_");
constexpr CharSet ALIAS_CHARS = char_set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

bool all_alias_chars(const std::string& text) {
    for (char c : text) {
        if (!has_char(ALIAS_CHARS, c)) return false;
    }
    return true;
}

// Consumes the longest run of the given characters; an empty result means that nothing was
// consumed.
std::string read_run(StreamSlice& s, const CharSet& chars, TokenKind kind) {
    std::string run;
    while (has_char(chars, peek(s))) run.push_back(read(s, kind));
    return run;
}

DataStatement data_failure(std::string message) { return {so_failed, std::move(message), 0, 0}; }

// Sets the error alone and leaves the other fields at their defaults, so a path or alias read
// earlier is dropped when this replaces a statement.
IncludeStatement include_failure(std::string message) {
    IncludeStatement include;
    include.error = std::move(message);
    return include;
}

ConstStatement const_failure(std::string message) { return {so_failed, std::move(message), "", {}}; }

ConstStatement const_read(std::string name, ConstantValue value) { return {so_read, "", std::move(name), value}; }

// The value of a constant line; a sign no digit followed is not dropped
// before a name.
ConstStatement read_const_value(const IsaSpec& spec, StreamSlice& s, const ConstantTable& constants, std::string name,
                                bool is_pub) {
    RestorePoint start = checkpoint(s);
    // The forms are tried in the order unsigned, signed, name. A literal that is recognised but
    // does not parse fails at once instead of being tried as the next form. A plain 200 takes the
    // tightest unsigned kind, and -3 the tightest signed one.
    ReadResult<StreamSlice> literal = get_unsigned(s);
    if (literal.error.empty()) {
        ReadResult<uint64_t> value = parse_unsigned(literal.value);
        if (!value.error.empty()) return const_failure(value.error);
        return const_read(std::move(name), {get_tighest_uimm(value.value), is_pub, value.value});
    }
    literal = get_signed(s);
    if (literal.error.empty()) {
        ReadResult<int64_t> value = parse_signed(literal.value);
        if (!value.error.empty()) return const_failure(value.error);
        // The cast keeps the two's complement bits, so -3 is stored as 0xFFFFFFFFFFFFFFFD, and the
        // signed kind tells how to read them.
        return const_read(std::move(name), {get_tighest_simm(value.value), is_pub, static_cast<uint64_t>(value.value)});
    }
    restore(s, start);
    StreamSlice source = get_identifier(s, tk_const);
    auto constant = constants.find(slice_view(source));
    if (constant != constants.end()) return const_read(std::move(name), constant->second);
    // An empty identifier is not looked up, as it could match a field value whose name is empty.
    if (len(source) > 0) {
        if (std::optional<ConstantValue> field = find_field_value(spec, slice_view(source), is_pub)) {
            return const_read(std::move(name), *field);
        }
    }
    return const_failure(isa_message(TEXT_BAD_DEFINITION));
}

}  // namespace

// Tries the size and the number before it picks an error, so that the message fits the missing
// part. "U16 5" gives width 16 and value 5; "12" alone asks for a size; "U12 5" is refused because
// 12 % 8 is 4; "U8" with a blank but no number after it asks for the number.
DataStatement read_data_statement(const IsaSpec& spec, StreamSlice& s) {
    RestorePoint start = checkpoint(s);
    ReadResult<SizeDecl> size = get_size(s);
    bool sized = size.error.empty();
    bool separated = false;
    if (sized) {
        // The separator is detected by the change of position, so a comment between the size and
        // the number counts as well as a blank.
        int64_t before = get_index(s);
        skip_whitespaces(spec, s);
        separated = get_index(s) != before;
    }
    ReadResult<StreamSlice> number = get_unsigned(s);
    bool has_number = number.error.empty();
    // With neither part found the text belongs to another form, so the stream is put back and the
    // default record returned. Once either part is there, the statement can only be read or fail.
    if (!sized && !has_number) {
        restore(s, start);
        return {};
    }
    std::string number_text = has_number ? to_text(number.value) : "";
    if (!sized) return data_failure(isa_message(TEXT_SIZE_FIRST, {{"number", number_text}}));
    if (size.value.is_signed) return data_failure(isa_message(TEXT_SIGNED_DATA));
    if (size.value.width == 0 || size.value.width % 8 != 0) return data_failure(isa_message(TEXT_DATA_WIDTH));
    if (!separated) {
        return data_failure(
            isa_message(TEXT_DATA_SPACE, {{"size", std::to_string(size.value.width)}, {"number", number_text}}));
    }
    if (!has_number) return data_failure(isa_message(TEXT_DATA_NUMBER));
    ReadResult<uint64_t> value = parse_unsigned(number.value);
    if (!value.error.empty()) return data_failure(value.error);
    return {so_read, "", size.value.width, value.value};
}

// Without a quote the stream is left untouched for the other forms. Behind a quote a failure is
// final: the position is not restored, and the caller gets the message of the step that failed,
// reading the string or resolving its escapes.
StringStatement read_string_statement(StreamSlice& s) {
    if (!has_char(QUOTE_CHARS, peek(s))) return {};
    ReadResult<StreamSlice> content = get_string(s, tk_string, tk_string);
    if (!content.error.empty()) return {so_failed, content.error, ""};
    ReadResult<std::string> bytes = descape_string_content(content.value);
    if (!bytes.error.empty()) return {so_failed, bytes.error, ""};
    return {so_read, "", std::move(bytes.value)};
}

PaddingStatement read_padding_statement(StreamSlice& s) {
    if (peek(s) != '@') return {};
    read(s, tk_operator);
    ReadResult<StreamSlice> number = get_unsigned(s);
    if (!number.error.empty()) return {so_failed, isa_message(TEXT_PADDING_NUMBER), 0};
    // The digits were recorded as a number, but here they name an address, so their token becomes
    // a label.
    change_token_kind(s, tk_number, tk_label);
    ReadResult<uint64_t> target = parse_unsigned(number.value);
    // A number that does not parse gets the same message as a missing one, not the parser's own
    // text.
    if (!target.error.empty()) return {so_failed, isa_message(TEXT_PADDING_NUMBER), 0};
    return {so_read, "", target.value};
}

// The restore point is taken before "pub", so going back to it gives up the keyword too. "pub
// const" yields the name "const" with is_pub set, while "loop" yields "loop" without it. The name
// is empty when no identifier follows.
NameHead read_name_head(const IsaSpec& spec, StreamSlice& s) {
    NameHead head;
    head.start = checkpoint(s);
    head.name = to_text(get_identifier(s, tk_label));
    if (head.name != "pub") return head;
    change_token_kind(s, tk_label, tk_keyword);
    skip_whitespaces(spec, s);
    head.name = to_text(get_identifier(s, tk_label));
    head.is_pub = true;
    return head;
}

IncludeStatement read_include_statement(const IsaSpec& spec, StreamSlice& s, const std::string& dir) {
    change_token_kind(s, tk_label, tk_keyword);
    skip_whitespaces(spec, s);
    IncludeStatement include;
    include.outcome = so_read;
    // The including file's folder is put in front before normalising, so paths are relative to
    // that file. From "lib/", the text "io/uart" gives the folder "lib/io/", the file name "uart"
    // and the path "lib/io/uart.asm". The extension is added only after the file name is cut out,
    // which keeps it out of the default alias.
    std::string written = dir + read_run(s, PATH_CHARS, tk_string);
    include.path = normalize_program_path(written);
    include.dir = folder_of(include.path);
    std::string file_name = include.path.substr(include.dir.size());
    include.path += ".asm";
    skip_whitespaces(spec, s);
    if (matches(s, "as", true, tk_keyword)) {
        int64_t before = get_index(s);
        skip_whitespaces(spec, s);
        // The keyword has to be set off from the alias by a blank or comment, so "include uart
        // asx" fails here.
        if (get_index(s) == before) return include_failure(isa_message(TEXT_AS_SPACE));
        include.alias = read_run(s, ALIAS_CHARS, tk_label);
        return include;
    }
    // Without "as" the file name doubles as the alias and must fit the narrower alias characters:
    // "uart" does, while "uart.v2" holds a dot and needs an alias of its own.
    if (!all_alias_chars(file_name)) return include_failure(isa_message(TEXT_BAD_ALIAS, {{"name", file_name}}));
    include.alias = file_name;
    return include;
}

void open_include(const IsaSpec& spec, StreamSlice& s, const std::string& base_path,
                  const std::vector<SourceFile>& sources, IncludeStatement& include) {
    // Only files still open are compared. A file that reaches itself through others is refused,
    // while including the same path again after it was closed passes this test.
    for (const SourceFile& open : sources) {
        if (open.path == include.path) {
            include = include_failure(isa_message(TEXT_RECURSIVE) + include.path);
            return;
        }
    }
    IncludeLookup lookup = read_include(base_path, include.path);
    switch (lookup.kind) {
    case il_found: break;
    case il_missing: include = include_failure(isa_message(TEXT_NO_FILE) + include.path); return;
    case il_outside: include = include_failure(isa_message(TEXT_INCLUDE_OUTSIDE) + include.path); return;
    case il_unreadable: include = include_failure(isa_message(TEXT_INCLUDE_UNREADABLE) + include.path); return;
    }
    // The rest of the line is checked after the lookup, so a missing file is reported ahead of
    // trailing text. The file's text is stored only once both have passed.
    skip_whitespaces(spec, s);
    if (!at_line_end(s)) {
        include = include_failure(isa_message(TEXT_INCLUDE_NEWLINE));
        return;
    }
    include.text = std::move(lookup.text);
}

// The line and the counted position stay 0, which suits a stream not read yet. The serial stays 0
// too; this function does not number the inclusion.
SourceFile included_file(const IncludeStatement& include) {
    SourceFile opened;
    opened.alias = include.alias;
    // Only the top program's tokens are kept.
    opened.stream = new_stream_slice(include.text, false);
    opened.dir = include.dir;
    opened.path = include.path;
    return opened;
}

ConstStatement read_const_statement(const IsaSpec& spec, StreamSlice& s, const ConstantTable& constants, bool is_pub) {
    change_token_kind(s, tk_label, tk_keyword);
    skip_whitespaces(spec, s);
    std::string name = to_text(get_identifier(s, tk_const));
    skip_whitespaces(spec, s);
    if (!matches(s, '=', true, tk_operator)) return const_failure(isa_message(TEXT_MISSING_EQUALS));
    // Both kinds of name are refused because read_const_value looks in the constants first: a
    // constant named like a field value would hide that value from later lines. The test runs
    // before the value is read, so a duplicate is reported even if its value is faulty.
    if (constants.contains(std::string_view(name)) || find_field_value(spec, name, false)) {
        return const_failure(isa_message(TEXT_STATEMENT_CONSTANT_DECLARED, {{"constant_name", name}}));
    }
    skip_whitespaces(spec, s);
    return read_const_value(spec, s, constants, std::move(name), is_pub);
}

// The lowest field kind that has the name wins, and within a field its first entry. Kinds the
// instruction set does not define are skipped. The loop counts through the enumerators, so
// fk_var_0 to fk_var_125 have to stay consecutive.
std::optional<ConstantValue> find_field_value(const IsaSpec& spec, std::string_view name, bool is_pub) {
    for (int k = fk_var_0; k <= fk_var_125; ++k) {
        auto type = spec.field_types.find(static_cast<FieldKind>(k));
        if (type == spec.field_types.end()) continue;
        for (const FieldValue& value : type->second.values) {
            if (value.name == name) return ConstantValue{static_cast<FieldKind>(k), is_pub, value.value};
        }
    }
    return std::nullopt;
}

// Compares by subtraction because a sum could wrap: with 10 bytes present and 2^64 - 1 added, the
// sum would be 9 and pass, whereas the remaining 67108854 refuses it. The first test keeps the
// subtraction itself from wrapping. Reaching the limit exactly is allowed.
bool fits_output(uint64_t current, uint64_t added) {
    return current <= MAX_MACHINE_CODE_BYTES && added <= MAX_MACHINE_CODE_BYTES - current;
}

}  // namespace korvella
