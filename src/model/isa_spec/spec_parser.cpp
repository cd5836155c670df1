/*
 * Parses a whole specification in a fixed order: settings, fields, patterns, instructions. Every
 * section reader advances the same stream and fills the same spec, so later sections can use what
 * earlier ones stored. Expected failures travel up as IsaRead values and ParseErrors as
 * exceptions; parse_isa_spec turns both into a result with a line and a message.
 */
#include "model/isa_spec/spec_parser.hpp"

#include "model/core/added_texts.hpp"
#include "model/isa_spec/instruction_reader.hpp"
#include "model/isa_spec/spec_fields.hpp"
#include "model/isa_spec/spec_patterns.hpp"
#include "model/isa_spec/spec_settings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_EXPECTED_INSTRUCTIONS{3133725123045290962, "Was expecting the [instructions] header here"};
const TranslatableText TEXT_SPEC_EXPECTED_HEADER_NEWLINE{3133762103010038950, "Expected newline after section header"};
const TranslatableText TEXT_EXPECTED_SEPARATION{3133729837913233106, "Expected newline between instructions"};

IsaRead<> read_instructions_section(StreamSlice& s, IsaSpec& spec, bool generate_decoders) {
    if (!matches(s, "[instructions]", true, tk_header)) return read_failure(TEXT_EXPECTED_INSTRUCTIONS);
    if (!skip_newlines(s)) return read_failure(TEXT_SPEC_EXPECTED_HEADER_NEWLINE);
    // Only creates the empty container; nothing in this loop fills it.
    if (generate_decoders) spec.instruction_decoders.emplace();
    while (!finished(s)) {
        // Added before the instruction is read, so the marker precedes that instruction's own
        // tokens.
        add_token(s, tk_new_instruction);
        IsaRead<InstructionUnbranched> instruction = get_instruction(s, spec);
        if (!instruction.ok) return pass_failure<std::monostate>(instruction);
        spec.instructions.push_back(std::move(instruction.value));
        if (!skip_newlines(s)) return read_failure(TEXT_EXPECTED_SEPARATION);
    }
    return {};
}

IsaRead<> read_sections(StreamSlice& s, IsaSpec& spec, bool generate_decoders) {
    skip_newlines(s);
    IsaRead<> section = read_settings_section(s, spec);
    if (!section.ok) return section;
    // The built-in types must be present before the later sections, whose readers receive the same
    // spec.
    add_builtin_field_types(spec.field_types);
    section = read_fields_section(s, spec);
    if (!section.ok) return section;
    section = read_patterns_section(s, spec);
    if (!section.ok) return section;
    return read_instructions_section(s, spec, generate_decoders);
}

SpecParseResult failed_parse(const StreamSlice& s, std::string message) {
    // The message is the only sign of failure callers see.
    if (message.empty()) message = isa_message(TEXT_SPEC_UNREADABLE);
    // The spec and the tokens stay empty, so nothing read before the failure gets out. The line is
    // where the stream stopped.
    return {{get_line_number(s), std::move(message)}, {}, {}};
}

}  // namespace

IsaRead<SpecParseResult> parse_isa_spec_inner(StreamSlice& s, bool generate_decoders, bool record_tokens) {
    SpecParseResult result;
    // Set before any section is read, so the comment forms are there even when the settings do not
    // mention them.
    result.spec.line_comments = DEFAULT_LINE_COMMENTS;
    result.spec.block_comments = DEFAULT_BLOCK_COMMENTS;
    IsaRead<> sections = read_sections(s, result.spec, generate_decoders);
    if (!sections.ok) return pass_failure<SpecParseResult>(sections);
    // Runs after the last section, when the list is complete; a failed read never gets here.
    if (record_tokens) result.tokens = collect_token_strings(s);
    return {true, "", result};
}

SpecParseResult parse_isa_spec(std::string_view source, bool generate_decoders, bool record_tokens) {
    StreamSlice s = new_stream_slice(source, record_tokens);
    try {
        IsaRead<SpecParseResult> read = parse_isa_spec_inner(s, generate_decoders, record_tokens);
        // The inner parser works on s by reference, so its index still shows how far reading got.
        if (!read.ok) return failed_parse(s, read.error);
        return read.value;
    } catch (const ParseError& e) {
        // The line is again taken from s and not from the exception, so both kinds of failure
        // report it in the same way.
        return failed_parse(s, e.what());
    }
}

}  // namespace korvella
