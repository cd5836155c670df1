// The optimizing back end compiles a large program in parts, and each part declares only the fields of the
// globals and frames that its own code names: a part that misses one cannot be compiled, and one that declares
// the others' makes every part's compile grow with the whole program. A part of a large program prefetches its
// own code as it runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker.hpp"
#include "jit_emitter.hpp"
#include "outline.hpp"
#include "parser.hpp"

namespace simlang {
namespace part_declarations_test {
namespace {

constexpr int SEGMENTS = 3;
constexpr int STATEMENTS_PER_SEGMENT = 300;

// One long function cut into three segments of one size, each cut into chunks. Each stretch k starts with
// `carried<k>`, which the next stretch reads, so that it lives in the function's frame and two of the three
// parts name it; `total` runs through all of them, and `kept<k>` is a string, shared by the chunks of one
// stretch alone through its segment's frame.
Program three_segments() {
    std::string text = "def vi(x: Int) Int { return x }\nlet base = vi(3)\ndef work() Int {\nvar total = .base\n";
    for (int k = 0; k < SEGMENTS; ++k) {
        const std::string n = std::to_string(k);
        text += "let carried" + n + " = vi(" + n + ") + total\n";
        text += "let kept" + n + " = \"stretch" + n + "\"\n";
        if (k > 0) text += "total += carried" + std::to_string(k - 1) + "\n";
        for (int i = k > 0 ? 3 : 2; i < STATEMENTS_PER_SEGMENT - 1; ++i)
            text += "total += vi(" + std::to_string(i % 7) + ")\n";
        text += "total += len(kept" + n + ")\n";
    }
    text += "return total\n}\nlet done = work()\n";
    Program program = check_program(parse_program(text));
    outline_segments(program, 2'200);
    outline_chunks(program, 300);
    return program;
}

struct PartOutcome {
    std::string error{};  // the compile's fault or gcc's error; empty when it ended well
    std::vector<int> segment_indexes{};
    std::set<std::string> declared{};  // the names of the variables whose fields the part declared
    std::vector<size_t> code_prefetches{};  // code_prefetches_in
};

// Where the part's object holds prefetcht0 16384(%rip).
std::vector<size_t> code_prefetches_in(int object_fd) {
    std::string bytes{};
    char buffer[4096];
    for (ssize_t got; (got = pread(object_fd, buffer, sizeof buffer, off_t(bytes.size()))) > 0;)
        bytes.append(buffer, size_t(got));
    const std::string prefetch("\x0f\x18\x0d\x00\x40\x00\x00", 7);
    std::vector<size_t> at{};
    for (size_t found = bytes.find(prefetch); found != std::string::npos; found = bytes.find(prefetch, found + 1))
        at.push_back(found);
    return at;
}

// One part's compile in a process of its own, as the optimizer compiles one: libgccjit keeps memory until its
// process ends.
PartOutcome compile_part(const Program& program, SegmentPart part) {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) return {"no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string answer{};
        try {
            SimlangRuntime runtime{};
            JitProgram jit = compile_jit_program(program, &runtime, nullptr, part);
            if (jit.object.fd < 0)
                answer = "!" + jit.object.error;
            else
                for (size_t at : code_prefetches_in(jit.object.fd)) answer += "@" + std::to_string(at) + "\n";
            for (int index : jit.segment_indexes) answer += "#" + std::to_string(index) + "\n";
            for (int var : jit.declared_variables)
                answer += program.names[size_t(program.variables[size_t(var)].name)] + "\n";
        } catch (const std::exception& e) {
            answer = std::string("!") + e.what();
        }
        const bool written = write(ends[1], answer.data(), answer.size()) == ssize_t(answer.size());
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    std::string answer{};
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    PartOutcome outcome{};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) outcome.error = "the compile's process failed";
    if (!answer.empty() && answer[0] == '!') outcome.error = answer.substr(1);
    if (!outcome.error.empty()) return outcome;
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);) {
        if (line[0] == '#')
            outcome.segment_indexes.push_back(std::stoi(line.substr(1)));
        else if (line[0] == '@')
            outcome.code_prefetches.push_back(std::stoul(line.substr(1)));
        else
            outcome.declared.insert(line);
    }
    return outcome;
}

TEST(PartDeclarations, EachPartDeclaresTheFieldsItsOwnCodeNamesAndNoOthers) {
    const Program program = three_segments();
    ASSERT_EQ(program.segments.size(), size_t(SEGMENTS));
    std::set<std::string> all_parts{};
    for (int part = 0; part < SEGMENTS; ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        // A field that the part's code names and the part did not declare fails its compile.
        const PartOutcome outcome = compile_part(program, {part, SEGMENTS});
        ASSERT_EQ(outcome.error, "");
        ASSERT_EQ(outcome.segment_indexes, std::vector<int>{part});
        const std::set<std::string>& names = outcome.declared;
        all_parts.insert(names.begin(), names.end());
        EXPECT_TRUE(names.count("total") == 1 && names.count("base") == 1);
        for (int k = 0; k < SEGMENTS; ++k) {
            const std::string n = std::to_string(k);
            // The last stretch's `carried` is read by no other segment: a local of its own.
            const bool shared = k + 1 < SEGMENTS && (k == part || k + 1 == part);
            EXPECT_EQ(names.count("carried" + n), shared ? 1u : 0u) << "carried" << n;
            EXPECT_EQ(names.count("kept" + n), k == part ? 1u : 0u) << "kept" << n;
        }
    }
    // One part holds the whole program, and declares what all three did.
    const PartOutcome whole = compile_part(program, {});
    ASSERT_EQ(whole.error, "");
    EXPECT_EQ(whole.declared, all_parts);
}

// With the bound at one statement every part's code asks for itself ahead, every few statements of its segment;
// at the bound as built, the program of some 900 statements writes no prefetch.
TEST(PartCode, OnlyAProgramAtTheBoundPrefetchesItsCode) {
    const Program program = three_segments();
    unsetenv("SIMLANG_CODE_PREFETCH_STATEMENTS");
    const PartOutcome small = compile_part(program, {});
    ASSERT_EQ(small.error, "");
    EXPECT_EQ(small.code_prefetches.size(), 0u);
    setenv("SIMLANG_CODE_PREFETCH_STATEMENTS", "1", 1);
    for (int part = 0; part < SEGMENTS; ++part) {
        const PartOutcome outcome = compile_part(program, {part, SEGMENTS});
        ASSERT_EQ(outcome.error, "");
        EXPECT_GE(outcome.code_prefetches.size(), size_t(STATEMENTS_PER_SEGMENT / 3)) << "part " << part;
    }
    unsetenv("SIMLANG_CODE_PREFETCH_STATEMENTS");
}

// A cycle's shape: short gates cut into chunks, now and then a register's block of one statement.
Program short_gates(int gates) {
    std::string text =
        "def vi(x: Int) Int { return x }\ndef gates() Int {\nvar x0 = vi(1)\nvar x1 = vi(2)\nvar x2 = vi(3)\n";
    for (int k = 3; k < gates; ++k) {
        const std::string x = "x" + std::to_string(k);
        const auto before = [&](int back) { return "x" + std::to_string(k - back); };
        text += "var " + x + " = " + before(1) + (k % 3 == 0 ? " ^ " : k % 3 == 1 ? " & " : " | ") + before(3) + "\n";
        if (k % 5 == 0) text += "if " + before(2) + " == 1 { " + x + " = " + before(3) + " }\n";
    }
    text += "return x" + std::to_string(gates - 1) + "\n}\nlet done = gates()\n";
    Program program = check_program(parse_program(text));
    outline_segments(program, 2'200);
    outline_chunks(program, 300);
    return program;
}

// The prefetches follow the code's bytes: about a line apart through statements of a few bytes each and through
// blocks of one statement, neither two or three to a line (a count of statements) nor lines apart.
TEST(PartCode, PrefetchesStandAboutALineApartThroughShortStatements) {
    const Program program = short_gates(3'000);
    setenv("SIMLANG_CODE_PREFETCH_STATEMENTS", "1", 1);
    const PartOutcome outcome = compile_part(program, {});
    ASSERT_EQ(outcome.error, "");
    // The bytes from each prefetch to the next, where the two are less than 256 apart (gcc puts some code out
    // of line at a function's end).
    std::vector<size_t> gaps{};
    for (size_t k = 1; k < outcome.code_prefetches.size(); ++k) {
        const size_t gap = outcome.code_prefetches[k] - outcome.code_prefetches[k - 1];
        if (gap < 256) gaps.push_back(gap);
    }
    std::sort(gaps.begin(), gaps.end());
    unsetenv("SIMLANG_CODE_PREFETCH_STATEMENTS");
    ASSERT_GE(gaps.size(), size_t(300));
    const size_t median = gaps[gaps.size() / 2];
    EXPECT_GE(median, 28u);
    EXPECT_LE(median, 56u);
    EXPECT_LE(gaps[gaps.size() * 95 / 100], 80u);
}

}  // namespace
}  // namespace part_declarations_test
}  // namespace simlang
