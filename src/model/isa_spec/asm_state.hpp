// asm_state: the state of one assembly run that its line forms share: the
// result being built, the stack of open files with their labels and
// constants, the label prefix and trie, the pending instructions, the
// look-ahead and the pattern cache; with the run's line skipper and error
// reporters. Everything lives for one run on the build worker.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/label_trie.hpp"

namespace korvella {

// The most bytes a program may assemble to; a data width or padding address
// past it is an error, not an allocation.
inline constexpr uint64_t MAX_MACHINE_CODE_BYTES = uint64_t{1} << 26;

struct SourceFile {
    std::string alias{};  // empty for the top program
    StreamSlice stream{};
    int64_t line = 0;        // 0-based, advanced by skip_line only
    int64_t counted_to = 0;  // every LF before this index is counted in line
    std::string dir{};       // the folder part of path, with its final "/"
    std::string path{};      // relative to the program folder, normalised
    bool has_error = false;
    ConstantTable constants{};
    LabelTable labels{};
    uint64_t serial = 0;  // tells apart two inclusions of one path
};

// A stretch of counted lines; once closed, its last line's size was assumed.
struct LookAheadSpan {
    uint64_t lines = 0;
    uint64_t assumed_size = 0;
    bool closed = false;  // the newest stretch stays open
    bool operator==(const LookAheadSpan&) const = default;
};

struct LookAheadState {
    std::vector<SourceFile> sources{};  // its own copies; the last is read
    uint64_t running_address = 0;
    std::deque<LookAheadSpan> spans{};  // the newest one is open
    LabelTable estimates{};             // full names; met but not yet reached by the main pass
    int64_t address_shift = 0;          // kept by the main pass, added to every estimate
    std::string label_prefix{};
    size_t base_depth = 0;  // the stack depth it was set up at; it never reads past that file's end
    // The main pass's files: the labels that the file it was set up in had
    // already are read there rather than copied at every set-up.
    const std::vector<SourceFile>* main_sources = nullptr;
};

// An instruction written from estimated label addresses.
struct PendingInstruction {
    InstructionDebranched instruction{};
    InstructionBits encoding{};
    std::vector<OperandValue> values{};
    int64_t address = 0;
    std::string file{};
    int64_t line = 0;  // 0-based
    uint64_t file_serial = 0;
};

struct AssemblyState {
    AssemblyResult result{};
    IsaSpec spec{};
    std::vector<SourceFile> sources{};  // the top program first
    std::string base_path{};
    std::string label_prefix{};
    LabelPrefixTrie trie{};
    std::vector<PendingInstruction> pending_instructions{};
    LookAheadState look_ahead{};
    PatternCache pattern_cache{};
    uint64_t next_serial = 0;
    // After the look-ahead was dropped, labels resolve pending instructions
    // without waiting for an estimate.
    bool resolve_without_estimates = false;
};

// The file being read.
SourceFile& current_file(AssemblyState& state);
bool in_top_file(const AssemblyState& state);

// Ends a statement: with skip_rest the rest of the line first, then blanks,
// comments and line ends; each new line is recorded at the current address.
void skip_line(AssemblyState& state, SourceFile& file, bool skip_rest);

// Errors, by 1-based line; those of the top program also go to its list.
// An empty message is never recorded.
void error(AssemblyState& state, const std::string& file, int64_t line, std::string message);
void error(AssemblyState& state, SourceFile& file, std::string message);
// The failure of a statement: the error, then the rest of its line skipped.
void fail_statement(AssemblyState& state, SourceFile& file, std::string message);
void add_top_file_description(AssemblyState& state, std::string message);
void add_top_file_error(AssemblyState& state, std::string message);

}  // namespace korvella
