// diagnostics: the compiler's own small error type. A mistake in the program text stops the
// compile with one CompileError; the C entry turns it into "Line N: message".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace simlang {

// A mistake in the program text, at a 1-based source line.
struct CompileError : std::runtime_error {
    CompileError(int line, const std::string& message);
    int line = 0;
};

// A broken invariant of the compiler itself; reported to the host like a CompileError.
struct CompilerFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail_at(int line, const std::string& message);
// At the caller's position (the builtins, as clang 14 with libstdc++ 12 has no std::source_location).
[[noreturn]] void compiler_fault(const std::string& sentence, const char* file = __builtin_FILE(),
                                 int line = __builtin_LINE());

// "Line 7: message", always one line: unprintable bytes of the message (source text quoted in it) are
// shown escaped.
std::string line_message(int line, const std::string& message);

// Control bytes as \n, \t, \r or \xHH; every other byte as it is.
std::string printable(std::string_view text);

}  // namespace simlang
