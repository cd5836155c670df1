/*
 * Keeps compiled programs in a list ordered by use and finds them by comparing whole texts. A hit
 * moves to the front, a new fast compile enters at the front and eviction takes from the back, so
 * list order alone decides what goes. Optimized parts are attached later, and dropped if their
 * text is no longer listed. The unnamed helpers take no lock; the functions that use the list lock
 * the mutex around them.
 */
#include "model/simulation/host/compiled_programs.hpp"

#include <utility>

namespace korvella {

namespace {

size_t program_bytes(const CompiledProgram& program) {
    size_t bytes = program.text->size() + program.code.fast.machine_code.size();
    for (const CompilerOutput& part : program.code.optimized) bytes += part.machine_code.size();
    return bytes;
}

std::list<CompiledProgram>::iterator program_of(CompiledPrograms& kept, std::string_view text) {
    for (auto at = kept.programs.begin(); at != kept.programs.end(); ++at) {
        if (*at->text == text) return at;
    }
    return kept.programs.end();
}

size_t bytes_of(const std::list<CompiledProgram>& programs) {
    size_t bytes = 0;
    for (const CompiledProgram& program : programs) bytes += program_bytes(program);
    return bytes;
}

}  // namespace

std::optional<CompiledCode> find_compiled(CompiledPrograms& kept, std::string_view text) {
    std::lock_guard lock(kept.mutex);
    auto found = program_of(kept, text);
    if (found == kept.programs.end()) return std::nullopt;
    // Relinks the node without copying text or code; `found` stays valid, so it can still be read
    // below.
    kept.programs.splice(kept.programs.begin(), kept.programs, found);
    return found->code;
}

void keep_compiled(CompiledPrograms& kept, SharedText text, CompilerOutput fast) {
    if (!fast.error.empty() || kept.count_limit == 0) return;
    std::lock_guard lock(kept.mutex);
    auto found = program_of(kept, *text);
    // Keeps texts unique and leaves the old entry's bytes out of the sum; its optimized parts go
    // with it.
    if (found != kept.programs.end()) kept.programs.erase(found);
    // The programs the new one pushes out go first.
    const size_t new_bytes = text->size() + fast.machine_code.size();
    size_t bytes = bytes_of(kept.programs);
    // With a count limit of 4 and four programs kept, 4 + 1 > 4 drops one.
    while (!kept.programs.empty() &&
           (kept.programs.size() + 1 > kept.count_limit || bytes + new_bytes > kept.byte_limit)) {
        bytes -= program_bytes(kept.programs.back());
        kept.programs.pop_back();
    }
    kept.programs.push_front(CompiledProgram{std::move(text), CompiledCode{std::move(fast), {}}});
}

std::list<CompiledProgram> take_outgrown_programs(CompiledPrograms& kept, size_t text_bytes) {
    std::list<CompiledProgram> outgrown{};
    if (text_bytes <= kept.byte_limit) return outgrown;
    std::lock_guard lock(kept.mutex);
    // Only swaps under the lock, so the caller frees the programs after it is released.
    outgrown.swap(kept.programs);
    return outgrown;
}

void keep_optimized(CompiledPrograms& kept, std::string_view text, std::vector<CompilerOutput> parts) {
    std::lock_guard lock(kept.mutex);
    auto found = program_of(kept, text);
    if (found != kept.programs.end()) found->code.optimized = std::move(parts);
}

size_t compiled_bytes(CompiledPrograms& kept) {
    std::lock_guard lock(kept.mutex);
    return bytes_of(kept.programs);
}

}  // namespace korvella
