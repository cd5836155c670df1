/*
 * Moves a stream over blanks and comments and cuts out identifiers, recording a token for each
 * stretch passed. The two skipping functions alternate between a run of blanks and one comment
 * until no comment follows; they differ in whether an LF counts as a blank. The inner matches use
 * tk_none, so a stretch gets its kind in one add_token call at its end.
 */
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

constexpr CharSet LINE_BLANKS = char_set(" \t\r");
constexpr CharSet ALL_BLANKS = char_set(" \t\r\n");
constexpr CharSet IDENTIFIER_START = char_set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
// Digits and dots may follow but not lead: "r1.lo" is one identifier, "1r" is none.
constexpr CharSet IDENTIFIER_REST = char_set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789.");

// Runs to the end marker or, unterminated, to the slice end.
int64_t skip_block_body(StreamSlice& s, const std::string& finish) {
    int64_t newlines = 0;
    while (!finished(s) && !matches(s, finish, true, tk_none)) {
        if (peek(s) == '\n') ++newlines;
        ++s.index;
    }
    return newlines;
}

// Leaves the LF unread, so a line comment still ends its line for skip_newlines and for readers
// that require the LF.
void skip_line_body(StreamSlice& s) {
    while (!finished(s) && peek(s) != '\n') ++s.index;
}

}  // namespace

CommentSkip skip_comment(StreamSlice& s, const std::vector<std::string>& line_comments,
                         const std::vector<BlockComment>& block_comments) {
    for (const BlockComment& block : block_comments) {
        if (!matches(s, block.start, true, tk_none)) continue;
        int64_t newlines = skip_block_body(s, block.finish);
        add_token(s, tk_comment);
        return {true, newlines};
    }
    for (const std::string& marker : line_comments) {
        if (!matches(s, marker, true, tk_none)) continue;
        skip_line_body(s);
        add_token(s, tk_comment);
        return {true, 0};
    }
    return {};
}

void skip_whitespaces(StreamSlice& s, const std::vector<std::string>& line_comments,
                      const std::vector<BlockComment>& block_comments) {
    do {
        while (matches(s, LINE_BLANKS, true, tk_none)) {
        }
        // Blanks first, so that a comment token holds only the comment.
        add_token(s, tk_whitespace);
    } while (skip_comment(s, line_comments, block_comments).found);
}

bool skip_newlines(StreamSlice& s, const std::vector<std::string>& line_comments,
                   const std::vector<BlockComment>& block_comments) {
    bool saw_newline = false;
    do {
        // There is no test for the slice end here: the loop relies on peek returning a character
        // outside ALL_BLANKS there.
        for (char c = peek(s); has_char(ALL_BLANKS, c); c = peek(s)) {
            saw_newline |= read(s, tk_none) == '\n';
        }
        add_token(s, tk_whitespace);
    } while (skip_comment(s, line_comments, block_comments).found);
    return saw_newline || finished(s);
}

StreamSlice get_identifier(StreamSlice& s, TokenKind k) {
    // Starts empty at the current position and gets its end only after a match, so the failing
    // path returns it unchanged and consumes nothing.
    StreamSlice identifier = empty_slice(s);
    if (!matches(s, IDENTIFIER_START, true, tk_none)) return identifier;
    while (matches(s, IDENTIFIER_REST, true, tk_none)) {
    }
    identifier.end = s.index;
    add_token(s, k);
    return identifier;
}

}  // namespace korvella
