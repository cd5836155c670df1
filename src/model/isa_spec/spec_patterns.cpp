/*
 * Reads each definition under "[patterns]" into a name, a parameter count and a body cut at its
 * parameter references, and appends it to the instruction set. read_patterns_section repeats
 * read_definition until a "[" comes up. The parameter names are read first, because
 * read_pattern_body needs them to tell a reference from plain text. A failure stops the section at
 * once, and patterns appended before it stay in the spec.
 */
#include "model/isa_spec/spec_patterns.hpp"

#include <algorithm>
#include <optional>

#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_PATTERN_SECTION_EXPECTED_HEADER_NEWLINE{3133745267257140327,
                                                                    "Expected newline after section header"};
const TranslatableText TEXT_EXPECTED_KEYWORD{3133773627734748417, "Expected keyword 'pattern' before the pattern name"};
const TranslatableText TEXT_EXPECTED_NAME{3133772958581072457, "Expected a name for the pattern"};
const TranslatableText TEXT_PATTERN_SECTION_EXPECTED_OPEN{3133761772889138477,
                                                          "Expected a '(' before the pattern parameter list"};
const TranslatableText TEXT_PATTERN_SECTION_EXPECTED_CLOSE{3133742907704133778,
                                                           "Expected a ')' after the pattern parameter list"};
const TranslatableText TEXT_PATTERN_SECTION_EXPECTED_COMMA{3133747258389995911,
                                                           "Expected ',' between pattern parameters"};
const TranslatableText TEXT_EXPECTED_PARAMETER{3133775146029145419, "Expected a name for the pattern parameter"};
const TranslatableText TEXT_EXPECTED_BODY_NEWLINE{3133763072912015761, "Expected newline before pattern body"};
const TranslatableText TEXT_NO_BODY{3133743708359021513, "Pattern must have a body"};
const TranslatableText TEXT_TOO_MANY_PATTERNS{3133735053289858864,
                                              "Too many patterns, at most {max_patterns} are allowed"};

// After "(": names separated by "," up to ")", which may not follow a blank.
IsaRead<std::vector<std::string>> read_parameters(StreamSlice& s) {
    using Names = std::vector<std::string>;
    Names parameters;
    // For "(a, b)" the first pass reads a, the second takes the comma and reads b, and the third
    // finds ")". "(a,)" fails for want of a name.
    while (!matches(s, ')', true, tk_bracket)) {
        if (peek(s) == '\n' || finished(s)) return read_failure<Names>(TEXT_PATTERN_SECTION_EXPECTED_CLOSE);
        skip_whitespaces(s);
        if (!parameters.empty()) {
            if (!matches(s, ',', true, tk_separator)) return read_failure<Names>(TEXT_PATTERN_SECTION_EXPECTED_COMMA);
            skip_whitespaces(s);
        }
        std::string name = to_text(get_identifier(s, tk_pattern_variable));
        if (name.empty()) return read_failure<Names>(TEXT_EXPECTED_PARAMETER);
        parameters.push_back(name);
    }
    return {true, "", parameters};
}

// "{name}" of a parameter: its position; anything else stays text.
std::optional<int64_t> read_reference(StreamSlice& s, const std::vector<std::string>& parameters) {
    // The whole "{name}" has to match before it counts. The stream returns to the brace when the
    // name is empty, unknown or not followed by "}". With parameters a and b, "{b}" gives 1.
    RestorePoint brace = checkpoint(s);
    matches(s, '{', true, tk_bracket);
    StreamSlice name = get_identifier(s, tk_pattern_variable_ref);
    if (matches(s, '}', true, tk_bracket)) {
        auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const std::string& parameter) { return name == parameter; });
        if (len(name) > 0 && found != parameters.end()) return found - parameters.begin();
    }
    restore(s, brace);
    return std::nullopt;
}

// A line that begins with "pattern" or "[" ends the body.
bool body_ends_here(StreamSlice& s) { return matches(s, "pattern", false, tk_none) || peek(s) == '['; }

IsaRead<> read_definition(StreamSlice& s, IsaSpec& spec) {
    add_token(s, tk_new_instruction);
    if (!matches(s, "pattern", true, tk_keyword)) return read_failure(TEXT_EXPECTED_KEYWORD);
    skip_whitespaces(s);
    std::string name = to_text(get_identifier(s, tk_pattern_name));
    if (name.empty()) return read_failure(TEXT_EXPECTED_NAME);
    skip_whitespaces(s);
    if (!matches(s, '(', true, tk_bracket)) return read_failure(TEXT_PATTERN_SECTION_EXPECTED_OPEN);
    IsaRead<std::vector<std::string>> parameters = read_parameters(s);
    if (!parameters.ok) return pass_failure<std::monostate>(parameters);
    skip_whitespaces(s);
    if (!matches(s, '\n', true, tk_whitespace)) return read_failure(TEXT_EXPECTED_BODY_NEWLINE);
    IsaRead<ParametrizedPattern> body = read_pattern_body(s, parameters.value);
    if (!body.ok) return pass_failure<std::monostate>(body);
    // An operand refers to a pattern by its index in spec.patterns, so definitions are appended in
    // text order.
    spec.patterns.push_back({name, static_cast<int64_t>(parameters.value.size()), body.value});
    // Tested after the append: exactly MAX_PATTERNS definitions pass and the next one fails.
    if (spec.patterns.size() > static_cast<size_t>(MAX_PATTERNS)) {
        return read_failure(TEXT_TOO_MANY_PATTERNS, {{"max_patterns", std::to_string(MAX_PATTERNS)}});
    }
    skip_newlines(s);
    return {};
}

}  // namespace

// Gathers characters in piece and closes a text at each reference. With the parameter a, the line
// "add {a}, 1" gives the texts "add " and ", 1" plus its newline, and the parameter list holds 0.
IsaRead<ParametrizedPattern> read_pattern_body(StreamSlice& s, const std::vector<std::string>& parameters) {
    ParametrizedPattern body;
    std::string piece;
    for (;;) {
        if (finished(s)) return read_failure<ParametrizedPattern>(TEXT_NO_BODY);
        char c = peek(s);
        if (c == '\n') {
            // The newline is part of the body, and the end test runs only after one, so a "[" in
            // the middle of a line is plain text.
            piece += read(s, tk_whitespace);
            if (body_ends_here(s)) break;
            continue;
        }
        // Comments are tried before references, so a "{a}" inside one cuts nothing.
        if (skip_comment(s, DEFAULT_LINE_COMMENTS, DEFAULT_BLOCK_COMMENTS).found) continue;
        if (c == '{') {
            if (std::optional<int64_t> parameter = read_reference(s, parameters)) {
                body.texts.push_back(std::exchange(piece, ""));
                body.parameters.push_back(*parameter);
                continue;
            }
        }
        // A "{" that began no reference is read here as text, since read_reference has put the
        // stream back on it.
        piece += read(s, tk_text);
    }
    // Pushed even when empty, which keeps one text more than there are references.
    body.texts.push_back(piece);
    return {true, "", body};
}

IsaRead<> read_patterns_section(StreamSlice& s, IsaSpec& spec) {
    if (!matches(s, "[patterns]", true, tk_header)) return {};
    if (!skip_newlines(s)) return read_failure(TEXT_PATTERN_SECTION_EXPECTED_HEADER_NEWLINE);
    // Only "[" ends the loop. A text that stops before the next section fails in read_definition
    // or read_pattern_body.
    while (peek(s) != '[') {
        IsaRead<> definition = read_definition(s, spec);
        if (!definition.ok) return definition;
    }
    return {};
}

}  // namespace korvella
