// asm_scan: the blank, comment and line-end skipping of assembly programs,
// with the comment markers that the program's instruction set defines. Shared
// by the matchers, the assembly pass and the look-ahead.
#pragma once

#include <cstdint>

#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Blanks and comments on the current line; an LF is passed only inside a block comment.
void skip_whitespaces(const IsaSpec& spec, StreamSlice& s);
// One comment starting at the position: (found, LFs inside it).
CommentSkip skip_comment(const IsaSpec& spec, StreamSlice& s);
// Up to, not including, the line's LF or the end of the text. A NUL byte is
// passed like any other character, so that a line holding one can be left.
// Records nothing; the caller decides what the dropped text becomes.
void skip_rest_of_line(StreamSlice& s);
// Blanks, LFs and comments up to the next statement; returns the LFs passed,
// those inside block comments included.
int64_t skip_blank_lines(const IsaSpec& spec, StreamSlice& s);
// The line ends here: LF or the end of the text (an embedded NUL is no end).
bool at_line_end(const StreamSlice& s);

}  // namespace korvella
