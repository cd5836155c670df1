/*
 * Builds the texts of the model's exceptions and throws those for internal failures. Both throwing
 * helpers end in InternalError, which joins place, expression and sentence into its what() text
 * and also keeps them as separate fields.
 */
#include "model/core/errors.hpp"

#include <utility>

namespace korvella {

namespace {

std::string internal_error_text(const std::string& file, int line, const std::string& expression,
                                const std::string& sentence) {
    std::string text = file + "(" + std::to_string(line) + ") `" + expression + "`";
    if (!sentence.empty()) text += " " + sentence;
    return text;
}

}  // namespace

// The base is initialised first, so the text is built from the strings before the fields move them
// away.
InternalError::InternalError(std::string file_, int line_, std::string expression_, std::string sentence_)
    : ModelError(internal_error_text(file_, line_, expression_, sentence_)),
      file(std::move(file_)),
      line(line_),
      expression(std::move(expression_)),
      sentence(std::move(sentence_)) {}

ParseError::ParseError(std::string message, int line_) : ModelError(std::move(message)), line(line_) {}

// No condition was tested here, so the word false stands in for the expression.
void internal_fault(const std::string& sentence, const char* file, int line) {
    throw InternalError(file, line, "false", sentence);
}

void internal_check_failed(const char* file, int line, const char* expression, const std::string& sentence) {
    throw InternalError(file, line, expression, sentence);
}

std::string line_message(const ParseError& error) { return "Line " + std::to_string(error.line) + ": " + error.what(); }

}  // namespace korvella
