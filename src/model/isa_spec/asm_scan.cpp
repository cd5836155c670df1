/*
 * Moves a stream past blanks, comments and line ends, handing the instruction set's comment
 * markers to the shared whitespace routines.
 */
#include "model/isa_spec/asm_scan.hpp"

#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

constexpr CharSet STATEMENT_GAP = char_set(" \t\r\n");

}  // namespace

void skip_whitespaces(const IsaSpec& spec, StreamSlice& s) {
    skip_whitespaces(s, spec.line_comments, spec.block_comments);
}

CommentSkip skip_comment(const IsaSpec& spec, StreamSlice& s) {
    return skip_comment(s, spec.line_comments, spec.block_comments);
}

void skip_rest_of_line(StreamSlice& s) {
    while (!finished(s) && peek(s) != '\n') ++s.index;
}

int64_t skip_blank_lines(const IsaSpec& spec, StreamSlice& s) {
    int64_t newlines = 0;
    // More blanks may follow a comment, so the loop ends only when no comment starts after a blank
    // run. LFs are added up from both.
    for (;;) {
        while (has_char(STATEMENT_GAP, peek(s))) {
            if (peek(s) == '\n') ++newlines;
            ++s.index;
        }
        add_token(s, tk_whitespace);
        CommentSkip comment = skip_comment(spec, s);
        if (!comment.found) return newlines;
        newlines += comment.newlines;
    }
}

bool at_line_end(const StreamSlice& s) { return finished(s) || peek(s) == '\n'; }

}  // namespace korvella
