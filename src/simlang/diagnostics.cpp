#include "diagnostics.hpp"

namespace simlang {

CompileError::CompileError(int line_, const std::string& message)
    : std::runtime_error(message), line(line_) {}

void fail_at(int line, const std::string& message) { throw CompileError(line, message); }

void compiler_fault(const std::string& sentence, std::source_location where) {
    throw CompilerFault(std::string("internal compiler error at ") + where.file_name() + ":" +
                        std::to_string(where.line()) + ": " + sentence);
}

std::string line_message(int line, const std::string& message) {
    return "Line " + std::to_string(line) + ": " + message;
}

}  // namespace simlang
