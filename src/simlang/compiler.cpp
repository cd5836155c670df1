#include "compiler.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>

#include "bit_gates.hpp"
#include "c_emitter.hpp"
#include "c_parts.hpp"
#include "checker.hpp"
#include "diagnostics.hpp"
#include "elf_object.hpp"
#include "jit_emitter.hpp"
#include "kept_parts.hpp"
#include "large_lists.hpp"
#include "native/resident_peak.hpp"
#include "native/threads.hpp"
#include "outline.hpp"
#include "parser.hpp"
#include "pic_check.hpp"
#include "stack_use.hpp"
#include "tcc_driver.hpp"

namespace simlang {
namespace {

// libtcc names the line of the C text ("<string>:123: error: ..."); 0 when it names none.
int c_error_line(const std::string& tcc_error) {
    const size_t colon = tcc_error.substr(0, tcc_error.find('\n')).find(':');
    return colon == std::string::npos ? 0 : std::atoi(tcc_error.c_str() + colon + 1);
}

// Reports the source line of the C line libtcc names.
std::string c_error_message(const std::string& tcc_error, const std::vector<int>& source_lines) {
    std::string first = tcc_error.substr(0, tcc_error.find('\n'));
    int line = 0;
    const int c_line = c_error_line(first);
    if (c_line >= 1 && size_t(c_line) <= source_lines.size()) line = source_lines[size_t(c_line) - 1];
    return line_message(line, "internal compiler error: " + first);
}

CompileOutcome failed(const std::string& error) {
    CompileOutcome outcome{};
    outcome.error = error;
    return outcome;
}

// Adds the time since the last lap to `seconds`, when the caller asked for the phases, and keeps the most memory
// resident since then in `peak_bytes`.
struct Stopwatch {
    CompilePhases* phases = nullptr;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

void lap(Stopwatch& watch, double CompilePhases::*seconds, size_t CompilePhases::*peak_bytes) {
    if (watch.phases == nullptr) return;
    auto now = std::chrono::steady_clock::now();
    watch.phases->*seconds += std::chrono::duration<double>(now - watch.last).count();
    watch.phases->*peak_bytes = std::max(watch.phases->*peak_bytes, korvella::take_resident_peak());
    watch.last = now;
}

// The front end's tables of a text this long are several times what the kept blocks (large_lists.hpp) and the
// heap's freed memory (some 1 GB and 0.5-1 GB) hold, so neither spares a later build much of its page faults, while
// both stay resident beside the tables at the build's peak: such a compile gives them back to the system.
constexpr size_t FREED_MEMORY_RETURNED_TEXT_BYTES = size_t(256) << 20;

void return_freed_memory() {
    release_kept_blocks();
    malloc_trim(0);
}

// The checked program with its segments moved out, as both back ends take it; `whole` leaves them unbounded.
Program checked_program(std::string_view source, Stopwatch& watch, bool whole = false) {
    const bool returns_freed = source.size() >= FREED_MEMORY_RETURNED_TEXT_BYTES;
    // What the steps before left freed: the board's ordering and the writing of this text.
    if (returns_freed) malloc_trim(0);
    Program program{};
    {
        SyntaxTree tree = parse_program(source);
        lap(watch, &CompilePhases::parse_seconds, &CompilePhases::parse_peak_bytes);
        // The parse's tokens and its threads' trees, which the check's larger tables would not fit.
        if (returns_freed) return_freed_memory();
        program = check_program(std::move(tree));
        // The tree goes before the outline adds to the program.
    }
    lap(watch, &CompilePhases::check_seconds, &CompilePhases::check_peak_bytes);
    outline_segments(program, whole ? 0 : segment_max_size(source.size()));
    lap(watch, &CompilePhases::outline_seconds, &CompilePhases::outline_peak_bytes);
    return program;
}

// Where the segments lie in the linked code, found from where the entry lies.
std::vector<uint32_t> segment_offsets(const ElfObject& object, const std::vector<std::string>& segments,
                                      uint32_t entry) {
    if (segments.empty()) return {};
    std::vector<uint32_t> offsets{};
    for (uint64_t offset : linked_offsets(object, segments, C_ENTRY_NAME, entry)) offsets.push_back(uint32_t(offset));
    return offsets;
}

// Measures the stack, links the object, checks that its code moves, and finds the segments.
CompileOutcome link_checked(TccObject& object, const StackTable& stack_table, const std::vector<std::string>& segments,
                            Stopwatch& watch) {
    CompileOutcome outcome;
    // The needs go into the object's table before it is linked.
    StackUse stack = settle_stack_use(object, stack_table, C_ENTRY_NAME);
    MovableCode code =
        stack.error.empty() ? link_position_independent(object, stack.object, C_ENTRY_NAME) : MovableCode{};
    if (stack.error.empty() && code.error.empty()) {
        try {
            outcome.segments = segment_offsets(stack.object, segments, code.entry);
        } catch (const ElfError& error) {
            code.error = error.message;
        }
    }
    close_object(object);
    lap(watch, &CompilePhases::link_seconds, &CompilePhases::link_peak_bytes);
    if (!stack.error.empty() || !code.error.empty()) {
        outcome.error = line_message(0, "internal compiler error: " + (stack.error.empty() ? code.error : stack.error));
        return outcome;
    }
    outcome.code = std::move(code.bytes);
    outcome.entry = code.entry;
    outcome.stack_bytes = stack.entry_bytes;
    return outcome;
}

// The parts' objects, in the parts' order: those kept from the builds before (kept_parts.hpp) and the others
// compiled side by side, which are kept in turn.
std::vector<TccObject> part_objects(std::vector<std::string> parts) {
    KeptParts& kept = process_kept_parts();
    const bool keeping = keeps_parts();
    std::vector<TccObject> objects(parts.size());
    std::vector<std::string> fresh_texts{};
    std::vector<size_t> fresh_parts{};
    for (size_t k = 0; k < parts.size(); ++k) {
        objects[k].fd = keeping ? find_kept_part(kept, parts[k]) : -1;
        if (objects[k].fd >= 0) continue;
        fresh_texts.push_back(std::move(parts[k]));
        fresh_parts.push_back(k);
    }
    std::vector<TccObject> fresh =
        compile_c_to_objects(fresh_texts, std::min<unsigned>(unsigned(C_PARTS_MAX), korvella::usable_cores()));
    for (size_t j = 0; j < fresh.size(); ++j) {
        if (keeping && fresh[j].fd >= 0) keep_part(kept, std::move(fresh_texts[j]), fresh[j].fd);
        objects[fresh_parts[j]] = std::move(fresh[j]);
    }
    return objects;
}

// A large text is compiled in parts side by side (c_parts.hpp), whose objects are joined into one.
TccObject compiled_object(const CProgram& c, bool whole) {
    std::vector<std::string> parts = whole ? std::vector<std::string>{} : c_parts(c, c_part_rule());
    if (parts.empty() || !c_compiler_process_exists()) return compile_c_to_object(c.text);
    std::vector<TccObject> objects = part_objects(std::move(parts));
    // Of the parts that failed, the one whose message comes first in the text speaks for all.
    const TccObject* failed_part = nullptr;
    for (const TccObject& object : objects) {
        if (object.fd >= 0) continue;
        if (failed_part == nullptr || c_error_line(object.error) < c_error_line(failed_part->error))
            failed_part = &object;
    }
    TccObject joined = failed_part == nullptr ? join_objects(objects) : TccObject{-1, failed_part->error};
    if (joined.fd >= 0) {
        try {
            relax_address_loads(joined.fd);
        } catch (const ElfError& error) {
            close_object(joined);
            joined.error = error.message;
        }
    }
    for (TccObject& object : objects) close_object(object);
    return joined;
}

CompileOutcome back_end(const CProgram& c, Stopwatch& watch, bool whole) {
    TccObject object = compiled_object(c, whole);
    lap(watch, &CompilePhases::c_compile_seconds, &CompilePhases::c_compile_peak_bytes);
    if (object.fd < 0) return failed(c_error_message(object.error, c.source_lines));
    return link_checked(object, c.stack_table, c.segment_functions, watch);
}

bool is_cancelled(const volatile uint64_t* cancel) { return cancel != nullptr && *cancel != 0; }

CompileOutcome cancelled() {
    CompileOutcome outcome{};
    outcome.cancelled = true;
    return outcome;
}

// The part's offsets at their places in the whole table.
std::vector<uint32_t> spread_offsets(const std::vector<uint32_t>& offsets, const std::vector<int>& indexes,
                                     size_t table_size) {
    std::vector<uint32_t> table(table_size, SIMLANG_NO_SEGMENT);
    for (size_t k = 0; k < offsets.size() && k < indexes.size(); ++k) table[size_t(indexes[k])] = offsets[k];
    return table;
}

CompileOutcome optimized_back_end(const Program& program, const SimlangRuntime* runtime,
                                  const volatile uint64_t* cancel, SegmentPart part, Stopwatch& watch) {
    JitProgram jit = compile_jit_program(program, runtime, cancel, part);
    lap(watch, &CompilePhases::c_compile_seconds, &CompilePhases::c_compile_peak_bytes);
    if (jit.cancelled || is_cancelled(cancel)) {
        close_object(jit.object);
        return cancelled();
    }
    if (jit.object.fd < 0) return failed(line_message(0, "internal compiler error: " + jit.object.error));
    CompileOutcome outcome = link_checked(jit.object, jit.stack_table, jit.segment_functions, watch);
    if (outcome.error.empty())
        outcome.segments = spread_offsets(outcome.segments, jit.segment_indexes, program.segments.size());
    return outcome;
}

// Every failure is one line; nothing is thrown to the caller.
template <typename Compile>
CompileOutcome guarded(Compile compile) {
    try {
        return compile();
    } catch (const CompileError& e) {
        return failed(line_message(e.line, e.what()));
    } catch (const CompilerFault& e) {
        return failed(line_message(0, e.what()));
    } catch (const std::bad_alloc&) {
        return failed(line_message(0, "out of memory while compiling"));
    }
}

}  // namespace

CompileOutcome compile_program(std::string_view source, const SimlangRuntime* runtime, CompilePhases* phases,
                               bool whole) {
    CompileOutcome compiled = guarded([&] {
        Stopwatch watch{phases};
        Program program = checked_program(source, watch, whole);
        const uint64_t layout = layout_fingerprint(program);
        CProgram c = emit_c(program, runtime);
        lap(watch, &CompilePhases::emit_seconds, &CompilePhases::emit_peak_bytes);
        CompileOutcome outcome = back_end(c, watch, whole);
        outcome.layout = layout;
        return outcome;
    });
    // Kept, the blocks of such a compile's tables (1 GB) would stay resident through the next build's ordering and
    // text beside the board's copy and the program before, for a parse that faults in some 5 GB afresh all the same.
    if (source.size() >= FREED_MEMORY_RETURNED_TEXT_BYTES) release_kept_blocks();
    return compiled;
}

OptimizingFrontEnd optimizing_front_end(std::string_view source, CompilePhases* phases) {
    OptimizingFrontEnd front{};
    front.error = guarded([&] {
                      Stopwatch watch{phases};
                      front.program = checked_program(source, watch);
                      // Of the records both tiers share, before the chunks add frames of the optimizing tier's own.
                      front.layout = layout_fingerprint(front.program);
                      // Within a segment's own variables, so the frames stay those of the fast tier.
                      combine_bit_gates(front.program);
                      outline_chunks(front.program, whole_segment_max_size(source.size()));
                      lap(watch, &CompilePhases::outline_seconds, &CompilePhases::outline_peak_bytes);
                      return CompileOutcome{};
                  }).error;
    return front;
}

CompileOutcome compile_optimized_part(const OptimizingFrontEnd& front, const SimlangRuntime* runtime,
                                      const volatile uint64_t* cancel, SegmentPart part, CompilePhases* phases) {
    return guarded([&] {
        if (!front.error.empty()) return failed(front.error);
        if (part.parts < 1 || part.part < 0 || part.part >= part.parts)
            return failed(line_message(0, "no such part of the segments"));
        Stopwatch watch{phases};
        CompileOutcome outcome = optimized_back_end(front.program, runtime, cancel, part, watch);
        outcome.layout = front.layout;
        return outcome;
    });
}

CompileOutcome compile_program_optimized(std::string_view source, const SimlangRuntime* runtime,
                                         const volatile uint64_t* cancel, CompilePhases* phases) {
    const OptimizingFrontEnd front = optimizing_front_end(source, phases);
    if (front.error.empty() && is_cancelled(cancel)) return cancelled();
    return compile_optimized_part(front, runtime, cancel, {}, phases);
}

}  // namespace simlang
