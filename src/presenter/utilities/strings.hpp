// strings: text in and out of the fixed-size, NUL-terminated byte buffers that the GUI's text-input widgets
// edit in place. A buffer's text is its bytes before the first NUL, or all of them when it holds none.
// Text is UTF-8 handled as bytes. The buffers belong to the callers.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvella {

std::string buffer_to_string(std::span<const char> buffer);

// Writes as much of text as fits before a closing NUL (cutting even inside a UTF-8 sequence) and leaves
// the bytes after that NUL as they were. A buffer of no bytes is a caller's mistake: InternalError.
void copy_to_buffer(std::string_view text, std::span<char> buffer);

}  // namespace korvella
