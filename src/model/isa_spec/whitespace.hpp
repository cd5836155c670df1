// whitespace: blanks, comments and identifiers shared by every text format.
// Comment markers are arguments, so that assembly programs can use the markers
// their instruction set defines; everything else passes the defaults.
// Blanks within a line are space, TAB and CR; LF ends a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/parse.hpp"

namespace korvella {

struct BlockComment {
    std::string start{};
    std::string finish{};
    bool operator==(const BlockComment&) const = default;
};

struct CommentSkip {
    bool found = false;
    int64_t newlines = 0;  // LFs inside a block comment
    bool operator==(const CommentSkip&) const = default;
};

inline const std::vector<std::string> DEFAULT_LINE_COMMENTS{";", "//"};
inline const std::vector<BlockComment> DEFAULT_BLOCK_COMMENTS{{"/*", "*/"}};

// Skipping blanks and comments; none of them fails.
void skip_whitespaces(StreamSlice& s, const std::vector<std::string>& line_comments = DEFAULT_LINE_COMMENTS,
                      const std::vector<BlockComment>& block_comments = DEFAULT_BLOCK_COMMENTS);
// True when an LF outside comments was passed or the slice end was reached.
bool skip_newlines(StreamSlice& s, const std::vector<std::string>& line_comments = DEFAULT_LINE_COMMENTS,
                   const std::vector<BlockComment>& block_comments = DEFAULT_BLOCK_COMMENTS);
// One comment starting exactly at the position; block markers are tried first.
CommentSkip skip_comment(StreamSlice& s, const std::vector<std::string>& line_comments,
                         const std::vector<BlockComment>& block_comments);

// A letter or "_", then letters, digits, "_" and "."; an empty slice when none starts here.
StreamSlice get_identifier(StreamSlice& s, TokenKind k);

}  // namespace korvella
