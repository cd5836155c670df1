/*
 * Walks a private cursor through one instruction's syntax chunks in two phases. Up to the first
 * operand each chunk must match right at the cursor; after it, each fixed text or required blank
 * is searched for from where the last one ended. The first chunk that fails ends the walk and
 * decides both the priority and the message.
 */
#include "model/isa_spec/fixed_syntax.hpp"

#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/isa_read.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_INVALID_INSTRUCTION{3133737770431994640, "Invalid instruction"};
const TranslatableText TEXT_FIXED_EXPECTED_SYNTAX{3133719581803133960,
                                                  "Expected '{syntax}' after '{partial_instruction}'"};
const TranslatableText TEXT_EXPECTED_SPACE{3133769537550553443,
                                           "Expected at least one whitespace character after '{partial_instruction}'"};

std::string partial_text(const StreamSlice& s, int64_t from, int64_t to) { return to_text(get_slice(s, from, to)); }

PreParseResult missing_chunk(const StreamSlice& s, const Syntax& chunk, int64_t priority, int64_t from, int64_t to) {
    std::string partial = partial_text(s, from, to);
    if (chunk.kind == SyntaxKind::sk_fixed) {
        return {priority,
                isa_message(TEXT_FIXED_EXPECTED_SYNTAX, {{"syntax", chunk.text}, {"partial_instruction", partial}})};
    }
    return {priority, isa_message(TEXT_EXPECTED_SPACE, {{"partial_instruction", partial}})};
}

bool skips_something(const IsaSpec& spec, StreamSlice& cursor) {
    int64_t before = get_index(cursor);
    skip_whitespaces(spec, cursor);
    return get_index(cursor) != before;
}

// The chunk right at the cursor; the chunks of an operand end the phase.
bool leading_chunk_matches(const IsaSpec& spec, StreamSlice& cursor, const Syntax& chunk) {
    switch (chunk.kind) {
    case SyntaxKind::sk_fixed: return matches(cursor, chunk.text, true, tk_none);
    case SyntaxKind::sk_any_number_of_spaces: skip_whitespaces(spec, cursor); return true;
    case SyntaxKind::sk_at_least_one_space: return skips_something(spec, cursor);
    case SyntaxKind::sk_field:
    case SyntaxKind::sk_pattern: return true;
    }
    internal_fault("unknown syntax kind");
}

// Searches the rest of the line, character by character.
bool later_chunk_found(const IsaSpec& spec, StreamSlice& cursor, const Syntax& chunk) {
    // Optional blanks, fields and patterns cannot be missing, so they pass without moving the
    // cursor, and the next search starts at the same place.
    if (chunk.kind != SyntaxKind::sk_fixed && chunk.kind != SyntaxKind::sk_at_least_one_space) return true;
    for (;;) {
        if (chunk.kind == SyntaxKind::sk_fixed ? matches(cursor, chunk.text, true, tk_none)
                                               : skips_something(spec, cursor)) {
            return true;
        }
        // The end is tested only after a try at the cursor, so a failed search has also tried the
        // last position.
        if (at_line_end(cursor)) return false;
        skip(cursor, 1, tk_none);
    }
}

}  // namespace

PreParseResult pre_parse_instruction(const StreamSlice& s, const std::vector<Syntax>& syntax, const IsaSpec& spec) {
    StreamSlice cursor = s;
    int64_t anchor = get_index(s);
    size_t i = 0;
    for (; i < syntax.size() && syntax[i].kind != SyntaxKind::sk_field && syntax[i].kind != SyntaxKind::sk_pattern;
         ++i) {
        if (leading_chunk_matches(spec, cursor, syntax[i])) continue;
        // Nothing was consumed. With 'add' and a required blank, the line 'sub' ends here with -1,
        // while 'addx' gets past 'add' and ends with priority 0 and 'add' as the partial text.
        if (get_index(cursor) == anchor) return {-1, isa_message(TEXT_INVALID_INSTRUCTION)};
        return missing_chunk(s, syntax[i], 0, anchor, get_index(cursor));
    }
    int64_t counter = 1;
    // The extra step passes the first operand's chunk. Without operands, i moves to size + 1 and
    // the loop does not run.
    for (++i; i < syntax.size(); ++i, ++counter) {
        // A failed search leaves the cursor at the line end, so the message needs the position
        // from before it.
        int64_t search_start = get_index(cursor);
        if (!later_chunk_found(spec, cursor, syntax[i])) {
            return missing_chunk(s, syntax[i], counter, anchor, search_start);
        }
    }
    return {};
}

}  // namespace korvella
