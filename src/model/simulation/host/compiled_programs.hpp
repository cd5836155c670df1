// compiled_programs: the code of the last few programs the host ran, keyed by their whole text. A build whose
// text one of them had (an edit undone, or any change after which the program text is the same) starts
// without compiling, and with its optimized code at once when that compile had ended. Reusing is sound: a
// compile depends on nothing but the text and the runtime table, and a host keeps its table in place.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/simulation/host/simlang_loader.hpp"

namespace korvella {

// An edit and its undo need two; a few more cover trying one change after another. The bytes bound the
// largest circuits: a program of 100,000 components keeps some 65 MB (40 MB of text, 12 MB of fast code, the
// optimized code), one of 10,000 a tenth of that.
inline constexpr size_t COMPILED_PROGRAMS_KEPT = 4;
inline constexpr size_t COMPILED_PROGRAMS_BYTES = size_t(256) << 20;

// A program's text, never changed once made: the kept programs and the optimizing compile read the one copy (at
// a million components it is some 400 MB, which a copy would fault in afresh while the next command waits).
using SharedText = std::shared_ptr<const std::string>;

struct CompiledCode {
    CompilerOutput fast{};
    std::vector<CompilerOutput> optimized{};  // every part, once the optimizing compile ended well; else none
};

struct CompiledProgram {
    SharedText text{};
    CompiledCode code{};
};

struct CompiledPrograms {
    std::mutex mutex{};                     // the optimizing compile's thread adds its parts
    std::list<CompiledProgram> programs{};  // the most recently used first
    size_t count_limit = COMPILED_PROGRAMS_KEPT;
    size_t byte_limit = COMPILED_PROGRAMS_BYTES;
};

// A copy of the code kept for this text, which becomes the most recently used; nothing when none is kept.
std::optional<CompiledCode> find_compiled(CompiledPrograms& kept, std::string_view text);
// Keeps a successful fast compile as the most recently used, then drops the least recently used programs
// beyond the limits; the newest stays even when it alone passes the bytes.
void keep_compiled(CompiledPrograms& kept, SharedText text, CompilerOutput fast);
// Takes out every kept program when a text of `text_bytes` alone passes the bytes: its program, once kept, would
// push them all out, and its compile (hundreds of megabytes of text and code at a million components) should not
// peak beside them. Should that compile fail, they are gone all the same; a build of one of their texts compiles
// it again. The caller frees them.
std::list<CompiledProgram> take_outgrown_programs(CompiledPrograms& kept, size_t text_bytes);
// Adds the optimized parts to the program of this text, when it is still kept.
void keep_optimized(CompiledPrograms& kept, std::string_view text, std::vector<CompilerOutput> parts);
// What the kept programs hold, text and code.
size_t compiled_bytes(CompiledPrograms& kept);

}  // namespace korvella
