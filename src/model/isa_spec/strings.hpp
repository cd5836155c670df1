// strings: quoted strings in three quote characters, and their backslash
// escapes. Finding a string (get_string) and resolving its escapes
// (descape_string_content) are separate steps; parse_string does both.
// Failures come back as translated texts, never as exceptions.
#pragma once

#include <string>

#include "model/isa_spec/parse.hpp"

namespace korvella {

// The raw content between the quotes; on failure the stream is where it was.
ReadResult<StreamSlice> get_string(StreamSlice& s, TokenKind content_kind, TokenKind quote_kind);
// The bytes the content denotes; any byte value, NUL included.
ReadResult<std::string> descape_string_content(const StreamSlice& content);
// Reads on a copy: the caller's stream does not move, its token list may grow.
ReadResult<std::string> parse_string(const StreamSlice& s);

}  // namespace korvella
