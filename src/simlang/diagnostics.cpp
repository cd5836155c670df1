/*
 * Builds and throws the compiler's errors and formats them for the host. line_message passes its
 * text through printable, so a newline quoted from the source cannot split the message.
 */
#include "diagnostics.hpp"

namespace simlang {

CompileError::CompileError(int line_, const std::string& message)
    : std::runtime_error(message), line(line_) {}

void fail_at(int line, const std::string& message) { throw CompileError(line, message); }

void compiler_fault(const std::string& sentence, const char* file, int line) {
    throw CompilerFault(std::string("internal compiler error at ") + file + ":" + std::to_string(line) + ": " +
                        sentence);
}

std::string line_message(int line, const std::string& message) {
    return "Line " + std::to_string(line) + ": " + printable(message);
}

std::string printable(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed; as unsigned, bytes from 0x80 up pass the test below, which
        // keeps UTF-8 text intact. Byte 0x01 comes out as \x01.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown.push_back(c);
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += {'\\', 'x', HEX[byte >> 4], HEX[byte & 15]};
        }
    }
    return shown;
}

}  // namespace simlang
