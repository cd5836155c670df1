#include "model/isa_spec/include_lines.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

// A program folder with prog/main.asm as the top program.
struct Program {
    ScratchFolder folder{};
    IsaSpec spec = read_spec(ASM_SPEC);

    void file(const std::string& name, const std::string& text) const { folder.write(name, text); }

    AssemblyResult assemble_main(const std::string& text) const {
        return assemble(folder.path(), "prog/main.asm", spec, text);
    }
};

TEST(Includes, PublicNamesPassUnderTheAlias) {
    Program p;
    p.file("prog/lib/util.asm", "pub const K = 7\nconst hidden = 1\npub entry: nop\nquiet: nop\n");
    AssemblyResult result = p.assemble_main("include lib/util\nldi r1, util.K\njmp util.entry\n");
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    EXPECT_EQ(result.machine_code, bytes_of({0, 0, 0x21, 7, 0x40, 0xFC}));
    // The included file's lines have their own segment, its instructions no description.
    EXPECT_EQ(result.top_file_descriptions.size(), 2u);
    ASSERT_EQ(result.line_info.segments.size(), 2u);
    EXPECT_EQ(result.line_info.segments[0].file_name, "prog/lib/util.asm");
    EXPECT_EQ(result.line_info.segments[0].l2b, (std::vector<int64_t>{0, 0, 0, 1, 2}));
}

TEST(Includes, PrivateNamesStayBehind) {
    Program p;
    p.file("prog/lib/util.asm", "const hidden = 1\nquiet: nop\n");
    AssemblyResult forward = p.assemble_main("jmp util.quiet\ninclude lib/util\n");
    EXPECT_EQ(top_errors(forward), std::vector<std::string>{"1: Cannot reference private label util.quiet"});
    AssemblyResult constant = p.assemble_main("include lib/util\nldi r1, util.hidden\n");
    EXPECT_EQ(top_errors(constant), std::vector<std::string>{"2: Undefined constant util.hidden"});
}

TEST(Includes, ForwardReferencesIntoALaterInclude) {
    Program p;
    p.file("prog/inc.asm", "pub y: nop\n");
    // The first look-ahead stops inside inc; the second goes on past its end.
    AssemblyResult result = p.assemble_main("jmp inc.y\njmp l2\ninclude inc\nl2: nop\n");
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    EXPECT_EQ(result.machine_code, bytes_of({0x40, 4, 0x40, 3, 0, 0}));
}

TEST(Includes, AWaitingInstructionTakesLabelsOfItsOwnFileOnly) {
    Program p;
    p.file("prog/lib.asm", "nop\nx: nop\n");
    AssemblyResult result = p.assemble_main("jmp x\ninclude lib\nU8 9\nx: nop\n");
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    EXPECT_EQ(result.machine_code, bytes_of({0x40, 5, 0, 0, 9, 0}));
}

TEST(Includes, AnErrorInsideIsReportedAtTheIncludeLine) {
    Program p;
    p.file("prog/b.asm", "nop\nnop\ninclude c\n");
    p.file("prog/c.asm", "frob\njmp nowhere\n");
    AssemblyResult result = p.assemble_main("nop\nnop\nnop\nnop\ninclude b\nnop\n");
    EXPECT_EQ(all_errors(result),
              (std::vector<std::string>{"prog/c.asm:1: Invalid instruction", "prog/c.asm:2: Undefined label nowhere"}));
    EXPECT_EQ(top_errors(result), std::vector<std::string>{"5: Fail to parse prog/c.asm"});
    EXPECT_EQ(result.machine_code.size(), 7u);
}

struct IncludeErrorCase {
    const char* name;
    const char* line;
    std::string error;
};

const IncludeErrorCase INCLUDE_ERROR_CASES[] = {
    {"missing file", "include nothere", "1: File does not exist: prog/nothere.asm"},
    {"a dot needs an alias", "include my.lib",
     "1: The file name my.lib cannot be used as referencable alias, "
     "declare another alias using the keyword 'as', e.g. 'include .A as A'"},
    {"as without a blank", "include util ask", "1: Expected some whitespace after 'as'"},
    {"text after the line", "include util extra", "1: Expected a new line after 'include'"},
    {"recursion", "include main", "1: Recursive inclusion of: prog/main.asm"},
    {"out of the folder", "include ../../x", "1: Included files must lie inside the program's folder: ../x.asm"},
    {"a link out of the folder", "include link",
     "1: Included files must lie inside the program's folder: prog/link.asm"},
    {"a folder is no file", "include dir", "1: File does not exist: prog/dir.asm"},
};

TEST(Includes, LinesThatCannotInclude) {
    Program p;
    p.file("prog/util.asm", "nop\n");
    p.file("prog/my.lib.asm", "nop\n");
    ScratchFolder outside;
    outside.write("secret.asm", "nop\n");
    std::filesystem::create_symlink(outside.path("secret.asm"), p.folder.path("prog/link.asm"));
    std::filesystem::create_directories(p.folder.path("prog/dir.asm"));
    for (const IncludeErrorCase& c : INCLUDE_ERROR_CASES) {
        SCOPED_TRACE(c.name);
        AssemblyResult result = p.assemble_main(c.line);
        EXPECT_EQ(top_errors(result), std::vector<std::string>{c.error});
        EXPECT_TRUE(result.machine_code.empty());
    }
    EXPECT_TRUE(p.assemble_main("include my.lib as m\ninclude util as u\n").errors.empty());
    // Only a program at the folder's root can name an absolute path.
    AssemblyResult absolute = assemble(p.folder.path(), "main.asm", p.spec, "include /etc/passwd");
    EXPECT_EQ(top_errors(absolute),
              std::vector<std::string>{"1: Included files must lie inside the program's folder: /etc/passwd.asm"});
    EXPECT_TRUE(p.assemble_main("include lib/../util\n").errors.empty());
}

TEST(Includes, AnUnreadableFileIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
    Program p;
    p.file("prog/locked.asm", "nop\n");
    std::filesystem::permissions(p.folder.path("prog/locked.asm"), std::filesystem::perms::none);
    EXPECT_EQ(top_errors(p.assemble_main("include locked\nnop\n")),
              std::vector<std::string>{"1: Could not read the file: prog/locked.asm"});
}

TEST(Includes, AQualifiedNameIsNeverReplaced) {
    Program p;
    p.file("prog/util.asm", "pub entry: nop\npub const K = 1\n");
    AssemblyResult result = p.assemble_main("util.entry: U8 5\nconst util.K = 2\ninclude util\njmp util.entry\n");
    EXPECT_EQ(top_errors(result),
              (std::vector<std::string>{"3: Label util.entry is already declared", "3: util.K is already declared"}));
    EXPECT_EQ(result.machine_code, bytes_of({5, 0, 0x40, 0xFE}));
    AssemblyResult twice = p.assemble_main("include util\ninclude util\n");
    EXPECT_EQ(top_errors(twice),
              (std::vector<std::string>{"2: Label util.entry is already declared", "2: util.K is already declared"}));
}

struct ConstCase {
    const char* name;
    std::string source;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
};

const ConstCase CONST_CASES[] = {
    {"numbers", "const a = 5\nconst b = 0x10\nldi r1, a\nldi r2, b", bytes_of({0x21, 5, 0x22, 0x10}), {}},
    {"a register name", "const acc = r2\nmov acc, r1", bytes_of({0x19}), {}},
    {"from another constant", "const a = 3\nconst b = a\nst b", bytes_of({0x50, 3}), {}},
    {"negative, narrowest signed kind", "const m = -3\naddi r0, m", bytes_of({0x33, 0x40}), {}},
    {"a signed constant is no unsigned operand", "const m = -3\nldi r0, m", {}, {"2: Undefined constant m"}},
    {"a line goes on after the value", "const a = 1 U8 a", {}, {"1: Expected a number after a size declaration"}},
    {"declared twice", "const a = 1\nconst a = 2\nst a", bytes_of({0x50, 1}), {"2: a is already declared"}},
    {"a field value's name", "const r1 = 5", {}, {"1: r1 is already declared"}},
    {"no equals sign", "const a 5", {}, {"1: Missing '=' after 'const'"}},
    {"a sign before a name stays",
     "const a = 1\nconst b = -a",
     {},
     {"2: Definition value must be either a number or a field"}},
    {"nothing usable", "const a = *", {}, {"1: Definition value must be either a number or a field"}},
    {"too big", "const a = 0x1FFFFFFFFFFFFFFFF", {}, {"1: Int literal too big"}},
};

TEST(Constants, DefinitionsAndTheirErrors) {
    IsaSpec spec = read_spec(ASM_SPEC);
    for (const ConstCase& c : CONST_CASES) {
        SCOPED_TRACE(c.name);
        AssemblyResult result = assemble_text(spec, c.source);
        EXPECT_EQ(result.machine_code, c.bytes);
        EXPECT_EQ(top_errors(result), c.errors);
    }
}

TEST(Constants, PublicnessTravelsWithTheValue) {
    Program p;
    p.file("prog/lib.asm", "pub const a = 4\nconst b = a\nconst c = 5\npub const d = c\n");
    AssemblyResult result = p.assemble_main("include lib\nst lib.b\nst lib.d\nst lib.c\n");
    EXPECT_EQ(top_errors(result),
              (std::vector<std::string>{"3: Undefined constant lib.d", "4: Undefined constant lib.c"}));
    EXPECT_EQ(result.machine_code, bytes_of({0x50, 4}));
}

// Every message of a run, by its text id.
TEST(RunMessages, CarryTheirIds) {
    Program p;
    p.file("prog/util.asm", "pub entry: nop\nquiet: nop\n");
    p.file("prog/bad.asm", "frob\n");
    p.file("prog/my.lib.asm", "nop\n");
    struct Case {
        const char* source;
        int64_t id;
    } cases[] = {
        {"include util ask", 3133735071857261934}, {"include my.lib", 3133762050046600010},
        {"include main", 3133719131785861372},     {"include none", 3133766575346967082},
        {"include util x", 3133758979769991732},   {"include ../../up", 3133799900000000503},
        {"include bad", 3133715728875852508},      {"const a 1", 3133747300717145684},
        {"const r1 = 1", 3133742442531119863},     {"const a = *", 3133790294506138532},
        {"jmp nowhere", 3133760631582636278},      {"jmp util.quiet\ninclude util", 3133759248806788382},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        mark_text(c.id);
        AssemblyResult result = p.assemble_main(c.source);
        ASSERT_FALSE(result.top_file_errors.empty());
        EXPECT_TRUE(result.top_file_errors.front().message.starts_with(marker_text(c.id)))
            << result.top_file_errors.front().message;
    }
    replace_translation_entries({});
}

// A language that leaves a message empty still shows the English one.
TEST(RunMessages, NeverEmpty) {
    IsaSpec spec = read_spec(ASM_SPEC);
    replace_translation_entries({{3133737770431994640 - TEXT_ID_BASE, ""}, {3133723413102374088 - TEXT_ID_BASE, ""}});
    EXPECT_EQ(top_errors(assemble_text(spec, "frob")), std::vector<std::string>{"1: Invalid instruction"});
    replace_translation_entries({});
}

}  // namespace
}  // namespace korvella
