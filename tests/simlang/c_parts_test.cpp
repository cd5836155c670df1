// A large C text cut into parts that compile side by side: how it is cut, and the compiler processes that
// compile the parts, when they succeed, fail or are killed.
#include "c_parts.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "checker.hpp"
#include "elf_object.hpp"
#include "outline.hpp"
#include "parser.hpp"
#include "tcc_driver.hpp"

namespace {

using namespace simlang;

// Functions of sizes growing with their number, a recursive one, and a main program that calls them all.
std::string program_of_functions(int count, int statements_per_function) {
    std::string text = "def depth(n: Int) Int { if n == 0 { return 0 } return depth(n - 1) + 1 }\n";
    for (int f = 0; f < count; ++f) {
        text += "def f" + std::to_string(f) + "(x: U64) U64 {\n    var y = x\n";
        // Function f has f + 1 times the given number of statements: with 20, the first has 20 and
        // the twelfth 240. The cutter thus gets pieces of unequal size.
        for (int s = 0; s < statements_per_function * (f + 1); ++s)
            text += "    y = y * 3 + U64 " + std::to_string(s) + "\n";
        text += "    return y\n}\n";
    }
    text += "var a = U64 depth(5)\n";
    for (int f = 0; f < count; ++f) text += "a = f" + std::to_string(f) + "(a)\n";
    return text;
}

// Takes source text through the front end to C. outline_segments changes the program in place, so
// it has to run before emit_c writes the text.
CProgram c_program_of(const std::string& source) {
    Program program = check_program(parse_program(source));
    outline_segments(program);
    return emit_c(program, nullptr);
}

// Line N of the text is at index N - 1; the newlines are dropped.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines{};
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(CParts, EveryPartHasThePreludeAndEachFunctionIsInOnePartAtItsOwnLines) {
    const CProgram c = c_program_of(program_of_functions(12, 20));
    // With a least size of one byte, size does not hold the cutter back and it makes as many parts
    // as it may.
    const std::vector<std::string> parts = c_parts(c, {1, false});
    ASSERT_EQ(parts.size(), C_PARTS_MAX);
    const std::vector<std::string> whole = lines_of(c.text);
    // The whole text is the prelude, then the prototypes, then the definitions, with the two
    // offsets marking where the second and third begin.
    const std::string prelude = c.text.substr(0, c.prototypes_at);
    const std::string prototypes = c.text.substr(c.prototypes_at, c.definitions_at - c.prototypes_at);
    std::string all_parts{};
    for (const std::string& part : parts) {
        // Parts are compiled separately, so each needs the prelude, and the prototypes let it call
        // functions defined in another part.
        EXPECT_EQ(part.compare(0, prelude.size(), prelude), 0);
        EXPECT_NE(part.find(prototypes), std::string::npos);
        all_parts += part;
        // After a mark "#line N", the lines are those of the whole text from line N on.
        const std::vector<std::string> lines = lines_of(part);
        // 0 means no mark has been seen yet, so the lines ahead of the first mark are not compared
        // here.
        size_t whole_line = 0;
        for (const std::string& line : lines) {
            if (line.rfind("#line ", 0) == 0) {
                whole_line = std::stoul(line.substr(6));
            } else if (whole_line > 0) {
                ASSERT_LE(whole_line, whole.size());
                EXPECT_EQ(line, whole[whole_line - 1]);
                ++whole_line;
            }
        }
    }
    // Each function's definition, its prototype's line without the semicolon, is in one part.
    for (const std::string& prototype : lines_of(prototypes)) {
        // The prototype's own line ends in a semicolon and so does not match. A count of 0 would
        // mean a lost function, and 2 a definition that clashes or is compiled twice.
        const std::string definition = prototype.substr(0, prototype.size() - 1) + " {";
        EXPECT_EQ(occurrences(all_parts, definition), 1u) << definition;
    }
    // The entry's functions together.
    size_t entries = 0;
    for (const std::string& part : parts) {
        if (part.find("void sl_entry(void) {") == std::string::npos) continue;
        ++entries;
        // Static functions are visible only within their own translation unit, so these must be in
        // the same part as sl_entry.
        EXPECT_NE(part.find("static void sl_main(G* g) {"), std::string::npos);
        EXPECT_NE(part.find("static void sl_start(u64 floor) {"), std::string::npos);
    }
    EXPECT_EQ(entries, 1u);
}

TEST(CParts, SmallAndLopsidedTextsStayWhole) {
    const CProgram small = c_program_of(program_of_functions(12, 20));
    // An empty result means the text is not cut and is to be compiled whole.
    EXPECT_TRUE(c_parts(small).empty());
    EXPECT_TRUE(c_parts(small, {small.text.size() / 2, false}).empty());  // no two parts of half the text each
    // One function holds most of the code: the other parts would wait for it.
    std::string big = "def big(x: U64) U64 {\n    var y = x\n";
    for (int s = 0; s < 5000; ++s) big += "    y = y * 5 + U64 " + std::to_string(s) + "\n";
    big += "    return y\n}\nstore(Ptr 4096, big(1))\n";
    const CProgram lopsided = c_program_of(program_of_functions(6, 20) + big);
    // The same text is cut when the flag is false and stays whole when it is true, so the refusal
    // comes from the balance of the parts and not from their size.
    EXPECT_FALSE(c_parts(lopsided, {1, false}).empty());
    EXPECT_TRUE(c_parts(lopsided, {1, true}).empty());
}

std::vector<uint8_t> object_bytes(const TccObject& object) { return read_elf_object(object.fd).bytes; }

// The compiler processes this process has, from the kernel's lists of children of its threads.
std::vector<pid_t> compiler_processes() {
    // The kernel lists children by the thread that started them, so every thread's list is read; a
    // compile may have been started from a thread other than the caller's.
    std::vector<pid_t> found{};
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t pid = 0; children >> pid;) found.push_back(pid);
    }
    return found;
}

void close_all(std::vector<TccObject>& objects) {
    for (TccObject& object : objects) close_object(object);
}

TEST(CompilerProcesses, CompileTheSameObjectsAsOneProcessDoes) {
    const CProgram c = c_program_of(program_of_functions(12, 20));
    const std::vector<std::string> parts = c_parts(c, {1, false});
    ASSERT_TRUE(c_compiler_process_exists());
    std::vector<TccObject> alone = compile_c_to_objects(parts, 1);
    std::vector<TccObject> side_by_side = compile_c_to_objects(parts, 4);
    ASSERT_EQ(alone.size(), parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        ASSERT_GE(alone[k].fd, 0) << alone[k].error;
        ASSERT_GE(side_by_side[k].fd, 0) << side_by_side[k].error;
        // Results are in the order of the texts whichever process ends first, so part k can be
        // compared with part k.
        EXPECT_EQ(object_bytes(alone[k]), object_bytes(side_by_side[k])) << "part " << k;
    }
    close_all(alone);
    close_all(side_by_side);
    EXPECT_TRUE(compiler_processes().empty());
}

TEST(CompilerProcesses, AnErrorNamesTheLineOfTheWholeText) {
    // The mark makes the line of b number 500, so the undeclared x is reported at 501, although it
    // is on the third line of its own text.
    const std::vector<std::string> texts = {"int a(void) { return 1; }\n", "#line 500\nint b(void) {\n  return x;\n}\n",
                                            "int c(void) { return 3; }\n"};
    for (unsigned at_once : {1u, 3u}) {
        SCOPED_TRACE(at_once);
        std::vector<TccObject> objects = compile_c_to_objects(texts, at_once);
        EXPECT_GE(objects[0].fd, 0);
        EXPECT_GE(objects[2].fd, 0);
        EXPECT_EQ(objects[1].fd, -1);
        // rfind from position 0 tests only for a prefix, which leaves the rest of the compiler's
        // message free.
        EXPECT_EQ(objects[1].error.rfind("<string>:501: error: 'x' undeclared", 0), 0u) << objects[1].error;
        close_all(objects);
    }
    EXPECT_TRUE(compiler_processes().empty());
}

TEST(CompilerProcesses, AKilledProcessGivesAnErrorAndLeavesNothingBehind) {
    // The part's process waits at its include for a writer that never comes, until it is killed.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("c_parts_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "never_written").string();
    // Opening a FIFO for reading blocks until someone opens it for writing, which keeps the
    // compiler process alive long enough to be found and killed.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<TccObject> objects{};
    // The call returns only after its processes have ended, so it runs on a thread of its own
    // while this one looks for the child. Until the join, objects belongs to that thread.
    std::thread compiling([&] {
        objects = compile_c_to_objects({"#include \"" + fifo + "\"\n", "int quick(void) { return 1; }\n"}, 2);
    });
    std::vector<pid_t> children{};
    // Bounds the wait, so a child that never appears fails the test instead of hanging it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((children = compiler_processes()).empty() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    ASSERT_EQ(children.size(), 1u);
    kill(children[0], SIGKILL);
    compiling.join();
    // Only after the join, when no compile can still need the FIFO.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].fd, -1);
    EXPECT_EQ(objects[0].error, "the compiling process ended by signal 9");
    // The other text still gives an object: one killed process does not spoil the rest.
    EXPECT_GE(objects[1].fd, 0);
    close_all(objects);
    EXPECT_TRUE(compiler_processes().empty());
}

}  // namespace
