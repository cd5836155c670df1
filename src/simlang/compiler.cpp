#include "compiler.hpp"

#include <chrono>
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

// Adds the time since the last lap to `seconds`, when the caller asked for the phases.
struct Stopwatch {
    CompilePhases* phases = nullptr;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

void lap(Stopwatch& watch, double CompilePhases::*seconds) {
    if (watch.phases == nullptr) return;
    auto now = std::chrono::steady_clock::now();
    watch.phases->*seconds += std::chrono::duration<double>(now - watch.last).count();
    watch.last = now;
}

CProgram front_end(std::string_view source, const SimlangRuntime* runtime, Stopwatch& watch) {
    SyntaxTree tree = parse_program(source);
    lap(watch, &CompilePhases::parse_seconds);
    Program program = check_program(tree);
    lap(watch, &CompilePhases::check_seconds);
    CProgram c = emit_c(program, runtime);
    lap(watch, &CompilePhases::emit_seconds);
    return c;
}

CompileOutcome back_end(const CProgram& c, Stopwatch& watch) {
    CompileOutcome outcome;
    TccObject object = compile_c_to_object(c.text);
    lap(watch, &CompilePhases::c_compile_seconds);
    if (object.fd < 0) {
        outcome.error = c_error_message(object.error, c.source_lines);
        return outcome;
    }
    // The needs go into the object's table before it is linked.
    StackUse stack = settle_stack_use(object, c.stack_table, C_ENTRY_NAME);
    MovableCode code = stack.error.empty() ? link_position_independent(object, C_ENTRY_NAME) : MovableCode{};
    close_object(object);
    lap(watch, &CompilePhases::link_seconds);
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

CompileOutcome compile_program(std::string_view source, const SimlangRuntime* runtime, CompilePhases* phases) {
    Stopwatch watch{phases};
    try {
        CProgram c = front_end(source, runtime, watch);
        return back_end(c, watch);
    } catch (const CompileError& e) {
        return {{}, 0, 0, line_message(e.line, e.what())};
    } catch (const CompilerFault& e) {
        return {{}, 0, 0, line_message(0, e.what())};
    } catch (const std::bad_alloc&) {
        return {{}, 0, 0, line_message(0, "out of memory while compiling")};
    }
}

}  // namespace simlang
