// errors: the model's one error hierarchy and the internal-check helpers.
// Checked arithmetic and lookups throw OverflowError, KeyError, RangeError and
// IndexError; player or content text throws ParseError; a broken invariant of
// our own throws InternalError with where and what failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvella {

struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct IndexError : ModelError {
    using ModelError::ModelError;
};

struct OverflowError : ModelError {
    using ModelError::ModelError;
};

struct KeyError : ModelError {
    using ModelError::ModelError;
};

struct RangeError : ModelError {
    using ModelError::ModelError;
};

// A failed internal check: our mistake, never the player's.
struct InternalError : ModelError {
    InternalError(std::string file, int line, std::string expression, std::string sentence);
    std::string file{};
    int line = 0;
    std::string expression{};
    std::string sentence{};
};

// Player or content text that cannot be read; `line` is 1-based, 0 when unknown.
struct ParseError : ModelError {
    ParseError(std::string message, int line = 0);
    int line = 0;
};

// Throws InternalError for the caller's position. (The builtins rather than std::source_location: clang 14
// with libstdc++ 12 has no std::source_location.)
[[noreturn]] void internal_fault(const std::string& sentence, const char* file = __builtin_FILE(),
                                 int line = __builtin_LINE());

[[noreturn]] void internal_check_failed(const char* file, int line, const char* expression,
                                        const std::string& sentence);

// "Line 7: message", the one-line form of a parse error.
std::string line_message(const ParseError& error);

}  // namespace korvella

// Checks an invariant of our own; the text of the expression goes into the error.
#define KV_CHECK(expression, sentence)                                                    \
    do {                                                                                  \
        if (!(expression)) {                                                              \
            ::korvella::internal_check_failed(__FILE__, __LINE__, #expression, sentence); \
        }                                                                                 \
    } while (false)
