// compile_entry: the library's exported symbols, `compile`, `compile_optimized`, `compile_optimized_parts` and
// `warm_up` (simlang.h). Checks what the host hands over, runs the compiler and copies the result into malloc'ed
// memory for the host (or, for the parts, writes it out).
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler.hpp"
#include "diagnostics.hpp"
#include "native/heap_warm_up.hpp"
#include "optimized_parts.hpp"
#include "simlang.h"

namespace {

// The extra byte holds the terminating zero, so "abc" takes 4 bytes and an empty text still gets a
// block of 1. Gives null when malloc fails; otherwise the copy must be released with free.
char* copy_text(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Gives an empty string when the request can be compiled, else the message of the first check that
// fails. The option comes first, so an unknown one is reported even when the source is null too.
std::string check_request(const char* source, int64_t option, const SimlangRuntime* runtime) {
    if (option != 0 && option != SIMLANG_COMPILE_WHOLE)
        return simlang::line_message(0, "unknown compile option " + std::to_string(option));
    if (source == nullptr) return simlang::line_message(0, "no program text");
    // The table's own null test must stay first, as the two others read through the pointer.
    if (runtime == nullptr || runtime->clock_ns == nullptr || runtime->sleep_ns == nullptr)
        return simlang::line_message(0, "the runtime table lacks its clock or sleep function");
    return {};
}

// Frees what a half-finished hand-over left, then clears the record so that no freed pointer
// reaches the host. The pointers must be null or malloc'ed by then, which the entry points ensure
// by clearing the record first. The error text is not freed here, so call this before one is set.
int fail(SimlangOutput* output, const std::string& error) {
    std::free(output->machine_code);
    std::free(output->segments);
    *output = SimlangOutput{nullptr, 0, 0, nullptr, 0, nullptr, 0, 0};
    output->error = copy_text(error.empty() ? simlang::line_message(0, "compile failed") : error);
    return 1;
}

// Hands a compile's result over in malloc'ed memory.
int hand_over(const simlang::CompileOutcome& outcome, SimlangOutput* output) {
    if (!outcome.error.empty()) return fail(output, outcome.error);
    output->machine_code = static_cast<uint8_t*>(std::malloc(outcome.code.size()));
    if (output->machine_code == nullptr) return fail(output, simlang::line_message(0, "out of memory"));
    std::memcpy(output->machine_code, outcome.code.data(), outcome.code.size());
    output->machine_code_size = outcome.code.size();
    output->entry = outcome.entry;
    output->stack_bytes = outcome.stack_bytes;
    output->layout = outcome.layout;
    // Without segments the pointer stays null and the count 0, as the caller cleared them. The
    // count is of entries, not bytes: 3 segments take 12 bytes and are counted as 3.
    if (!outcome.segments.empty()) {
        output->segments = static_cast<uint32_t*>(std::malloc(outcome.segments.size() * sizeof(uint32_t)));
        if (output->segments == nullptr) return fail(output, simlang::line_message(0, "out of memory"));
        std::memcpy(output->segments, outcome.segments.data(), outcome.segments.size() * sizeof(uint32_t));
        output->segment_count = uint32_t(outcome.segments.size());
    }
    // Success is told by an empty text rather than a null pointer.
    output->error = copy_text("");
    return output->error == nullptr ? 1 : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int compile(const char* source, uint64_t source_size, int64_t option,
                                                              const SimlangRuntime* runtime, SimlangOutput* output) {
    if (output == nullptr) return 1;
    *output = SimlangOutput{nullptr, 0, 0, nullptr, 0, nullptr, 0, 0};
    try {
        // Must come before the source is wrapped in a string_view, which takes the pointer and
        // size as they are.
        std::string problem = check_request(source, option, runtime);
        if (!problem.empty()) return fail(output, problem);
        return hand_over(simlang::compile_program(std::string_view(source, source_size), runtime, nullptr,
                                                  option == SIMLANG_COMPILE_WHOLE),
                         output);
    } catch (...) {
        // Compile errors and exhausted memory inside the compiler already come back as an
        // outcome's error. This catches the rest, since no exception may cross the C boundary.
        return fail(output, simlang::line_message(0, "internal compiler error"));
    }
}

extern "C" __attribute__((visibility("default"))) int compile_optimized(const char* source, uint64_t source_size,
                                                                        const SimlangRuntime* runtime,
                                                                        const volatile uint64_t* cancel,
                                                                        SimlangOutput* output) {
    if (output == nullptr) return 1;
    *output = SimlangOutput{nullptr, 0, 0, nullptr, 0, nullptr, 0, 0};
    try {
        // This entry takes no option, so 0 is passed and only the source and runtime checks can
        // fail.
        std::string problem = check_request(source, 0, runtime);
        if (!problem.empty()) return fail(output, problem);
        simlang::CompileOutcome outcome =
            simlang::compile_program_optimized(std::string_view(source, source_size), runtime, cancel);
        // Has to be tested before the hand-over: a cancelled outcome carries no error and would
        // pass there for a success with no code. A program with a mistake returns 1 with its
        // message even if the flag is set, because the front end's error is looked at first.
        if (outcome.cancelled) {
            output->error = copy_text("");
            return 2;
        }
        return hand_over(outcome, output);
    } catch (...) {
        return fail(output, simlang::line_message(0, "internal compiler error"));
    }
}

extern "C" __attribute__((visibility("default"))) int compile_optimized_parts(const char* source, uint64_t source_size,
                                                                              uint64_t runtime_address,
                                                                              uint32_t first_part, uint32_t parts,
                                                                              int answer_fd) {
    try {
        std::string problem{};
        if (source == nullptr) problem = simlang::line_message(0, "no program text");
        // Replaces the message about the source when both are missing.
        if (runtime_address == 0) problem = simlang::line_message(0, "no runtime table");
        if (!problem.empty()) {
            simlang::CompileOutcome outcome{};
            outcome.error = problem;
            // The error travels through answer_fd like a result: 1 means it was written, 3 that
            // writing it failed.
            return simlang::write_answer(answer_fd, outcome) ? 1 : 3;
        }
        // Only embedded in the code, never read here.
        const auto* runtime = reinterpret_cast<const SimlangRuntime*>(static_cast<uintptr_t>(runtime_address));
        return simlang::compile_parts_to(std::string_view(source, source_size), runtime, first_part, parts, answer_fd);
    } catch (...) {
        // Nothing is written to answer_fd here, so the return code alone reports the failure.
        return 3;
    }
}

extern "C" __attribute__((visibility("default"))) void warm_up(uint64_t bytes_per_thread) {
    try {
        korvella::warm_up_pool_heaps(size_t(bytes_per_thread));
    } catch (...) {
        // Only a head start: the compile starts what it needs itself.
    }
}
