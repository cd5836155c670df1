#include "compiler.hpp"

#include <cstdlib>
#include <new>

#include "c_emitter.hpp"
#include "checker.hpp"
#include "diagnostics.hpp"
#include "parser.hpp"
#include "pic_check.hpp"
#include "stack_use.hpp"
#include "tcc_driver.hpp"

namespace simlang {
namespace {

// libtcc names the line of the C text ("<string>:123: error: ..."); report the source line.
std::string c_error_message(const std::string& tcc_error, const std::vector<int>& source_lines) {
    std::string first = tcc_error.substr(0, tcc_error.find('\n'));
    int line = 0;
    size_t colon = first.find(':');
    if (colon != std::string::npos) {
        int c_line = std::atoi(first.c_str() + colon + 1);
        if (c_line >= 1 && size_t(c_line) <= source_lines.size()) line = source_lines[size_t(c_line) - 1];
    }
    return line_message(line, "internal compiler error: " + first);
}

CProgram front_end(std::string_view source, const SimlangRuntime* runtime) {
    SyntaxTree tree = parse_program(source);
    Program program = check_program(tree);
    return emit_c(program, runtime);
}

CompileOutcome back_end(const CProgram& c) {
    CompileOutcome outcome;
    TccObject object = compile_c_to_object(c.text);
    if (object.fd < 0) {
        outcome.error = c_error_message(object.error, c.source_lines);
        return outcome;
    }
    // The needs go into the object's table before it is linked.
    StackUse stack = settle_stack_use(object, c.stack_table, C_ENTRY_NAME);
    MovableCode code = stack.error.empty() ? link_position_independent(object, C_ENTRY_NAME) : MovableCode{};
    close_object(object);
    if (!stack.error.empty() || !code.error.empty()) {
        outcome.error = line_message(0, "internal compiler error: " + (stack.error.empty() ? code.error : stack.error));
        return outcome;
    }
    outcome.code = std::move(code.bytes);
    outcome.entry = code.entry;
    outcome.stack_bytes = stack.entry_bytes;
    return outcome;
}

}  // namespace

CompileOutcome compile_program(std::string_view source, const SimlangRuntime* runtime) {
    try {
        return back_end(front_end(source, runtime));
    } catch (const CompileError& e) {
        return {{}, 0, 0, line_message(e.line, e.what())};
    } catch (const CompilerFault& e) {
        return {{}, 0, 0, line_message(0, e.what())};
    } catch (const std::bad_alloc&) {
        return {{}, 0, 0, line_message(0, "out of memory while compiling")};
    }
}

}  // namespace simlang
