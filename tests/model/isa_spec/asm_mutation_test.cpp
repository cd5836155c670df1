// Damaged programs under the sanitizers: whatever the text, assembling ends
// with a result whose errors all have a message and whose tokens cover the
// text, and the output disassembles without an exception.
#include <gtest/gtest.h>

#include <random>

#include "model/isa_spec/asm_sample_specs.hpp"
#include "model/isa_spec/asm_state.hpp"
#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/disassembler.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

// The NUL piece is built by count because a "\0" literal would convert to an empty string. Some of
// the includes name files the test writes, others name files it does not.
const std::vector<std::string> PIECES{
    std::string(1, '\0'),
    "\n",
    "\"",
    "'",
    "`",
    "\\",
    "@",
    "[",
    "]",
    ":",
    ".",
    "+",
    "-",
    "%",
    "#",
    "/",
    "*",
    ";",
    " ",
    "\t",
    "\r",
    "0",
    "7",
    "x",
    "U",
    "S",
    "r",
    "sp",
    "pub ",
    "const ",
    "include util",
    "include ../up",
    "include lib/deep",
    "include main",
    "include util as u",
    "@999999999",
    "@4",
    "U64 ",
    "U80000000000 1",
    "U8 255",
    ".+",
    ".-",
    "/*",
    "*/",
    "jmp ",
    "jz r0, ",
    "ld r0, [",
    "st [r1+",
    "]",
    "0x",
    "#b101",
    "99999999999999999999",
    "loop",
    "done:",
    "util.entry",
    "util.K",
    "-N",
    "\"\\x4",
    "li r1, ",
    "\xff",
};

// Applies one to five random edits to its own copy of the text. The generator comes by reference
// so that its state moves on and successive calls give different programs.
std::string mutate(std::string text, std::mt19937& random) {
    int edits = std::uniform_int_distribution<int>(1, 5)(random);
    for (int i = 0; i < edits; ++i) {
        // The position may equal the size, which insert and erase accept; only overwriting a
        // character needs the bounds check.
        size_t at = std::uniform_int_distribution<size_t>(0, text.size())(random);
        const std::string& piece = PIECES[std::uniform_int_distribution<size_t>(0, PIECES.size() - 1)(random)];
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: text.insert(at, piece); break;
        case 1:
            if (at < text.size()) text[at] = piece.empty() ? ' ' : piece[0];
            break;
        case 2: text.erase(at, std::uniform_int_distribution<size_t>(1, 12)(random)); break;
        case 3: {
            // Copies the line around the position, with its leading newline but not its trailing
            // one, into that same position. In "ab\ncd\nef" with position 4, "\ncd" is inserted
            // before the d, giving "ab\nc\ncdd\nef".
            size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
            size_t end = text.find('\n', at);
            start = start == std::string::npos ? 0 : start;
            end = end == std::string::npos ? text.size() : end;
            text.insert(at, text.substr(start, end - start));
            break;
        }
        }
    }
    return text;
}

void expect_sound(const AssemblyResult& result, const std::string& source, const IsaSpec& twin) {
    for (const Error& error : result.errors) {
        EXPECT_FALSE(error.message.empty());
        EXPECT_GE(error.loc.line, 1);
    }
    for (const LineMessage& message : result.top_file_errors) EXPECT_FALSE(message.message.empty());
    // A piece such as @999999999 asks for far more padding than the sample's @42, so the output
    // size has to stay bounded for damaged input too.
    EXPECT_LE(result.machine_code.size(), MAX_MACHINE_CODE_BYTES);
    std::string covered;
    for (const TokenString& token : result.tokens) covered += token.s;
    EXPECT_EQ(covered, source);
    // The cut at 256 bytes can fall inside an instruction; the listing must still end exactly at
    // the last byte kept. An empty listing passes only for empty code.
    std::vector<uint8_t> head(result.machine_code.begin(),
                              result.machine_code.begin() + std::min<size_t>(result.machine_code.size(), 256));
    std::vector<DisassemblyLine> lines = disassemble_colored(head, twin, 0);
    EXPECT_EQ(lines.empty() ? 0 : lines.back().end, static_cast<int64_t>(head.size()));
}

TEST(AssembleMutations, DamagedProgramsNeverCrashOrHang) {
    ScratchFolder folder;
    folder.write("prog/util.asm", "pub const K = 3\npub entry: nop\njmp entry\nprivate: ld r0, [sp+1]\n");
    folder.write("prog/lib/deep.asm", "include ../util\nfrob\npub x: U8 1\n");
    IsaSpec nest = read_spec((std::string(NEST_FIELDS) + NEST_PATTERNS + NEST_COMMON_INSTRUCTIONS).c_str());
    IsaSpec twin = read_spec((std::string(NEST_FIELDS) + TWIN_INSTRUCTIONS + NEST_COMMON_INSTRUCTIONS).c_str());
    std::string base = std::string(NEST_PROGRAM) + "include util\njmp util.entry\nst [sp+util.K], r1\n";
    // The fixed seed repeats the same sequence on each run, so a failing program number can be
    // reproduced with the same standard library.
    std::mt19937 random(20240611);
    for (int i = 0; i < 1000; ++i) {
        std::string source = mutate(base, random);
        // Even programs use the patterns, odd ones the twin. Both encode alike, so the twin can
        // disassemble either output.
        const IsaSpec& spec = i % 2 == 0 ? nest : twin;
        SCOPED_TRACE(testing::Message() << "program " << i << ":\n" << source);
        // The main program is passed as text; only the files it may include are written to the
        // folder.
        AssemblyResult result = assemble(folder.path(), "prog/main.asm", spec, source);
        expect_sound(result, source, twin);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace korvella
