/*
 * Checks which program file a component resolves to and what the assembly and instruction-set
 * requests carry when they are sent. The fixture tests prepare shared state (the loaded level, the
 * campaign, the save folder, files in the scratch folder), call the code under test, then read the
 * queued requests through sent(). The level has to be set before the call, because the path
 * functions take a component alone and find the level in that shared state. The later tests follow
 * the instruction-set text to its source: the player's file, the level's default or the built-in
 * one.
 */
#include "model/simulation/worker/program_requests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/isa_spec/spec_parser.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// The init data must be ini_assembler for a board's RAM to have its program sent along; the last
// test swaps in ini_zeroes and that component drops out. The third setting stays 0 because
// immutable data depends on it.
Component program_memory(int64_t id, bool immutable = false) {
    Component component{};
    component.kind = com_ram;
    component.permanent_id = PermanentId{id};
    component.settings = {0, 0, 0};
    component.is_immutable = immutable;
    component.buffer_info.init_data = ini_assembler;
    return component;
}

// Works on its own copy, so calls can be nested around program_memory(). The path is stored
// unchecked, which lets tests plant values such as "../secret.asm".
Component selecting(Component component, const std::string& key, const std::string& path) {
    component.selected_programs[key] = AsmRelativePath{path};
    return component;
}

TEST(DefaultIsaSpec, IsPinnedAndParses) {
    // The exact size catches an edit in the middle of the text that changes its length while both
    // ends stay the same.
    EXPECT_EQ(DEFAULT_ISA_SPEC.size(), 248u);
    EXPECT_TRUE(
        DEFAULT_ISA_SPEC.starts_with("[fields]\n\nregister\nr0 000\nr1 001\nr2 010\nr3 011\n\n[instructions]\n"));
    EXPECT_TRUE(DEFAULT_ISA_SPEC.ends_with("jmp %a(label)\n10000000aaaaaaaa\n# Jumps to %a.\n\n"));
    const SpecParseResult parsed = parse_isa_spec(DEFAULT_ISA_SPEC, true, false);
    EXPECT_EQ(parsed.error.message, "");
}

class ProgramRequestsTest : public test::BuildRequestsTest {
protected:
    // Levels of several kinds are needed because the default program path depends on the kind:
    // "cpu" gives "cpu/new_program.asm", while "adder" gives plain "new_program.asm".
    void SetUp() override {
        BuildRequestsTest::SetUp();
        add_level("cpu", LevelKind::architecture);
        add_level("adder", LevelKind::combinational);
        add_level("sandbox", LevelKind::misc);
        add_level("foundry", LevelKind::foundry);
        add_level("preview_architecture", LevelKind::preview_architecture);
        add_level("preview_foundry", LevelKind::preview_foundry);
    }

    std::string arch_file(const std::string& name) const { return global_save_arch_path + name; }

    // Expects exactly one request since the previous call, so a test may call it once after each
    // compile. EXPECT is used since ASSERT cannot stand in a function that returns a value; the
    // empty check then keeps requests[0] from being read out of range.
    CompileThreadInput sent_isa_request() {
        std::vector<CompileThreadInput> requests = sent();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? CompileThreadInput{} : requests[0];
    }
};

struct PathCase {
    const char* name;
    const char* loaded;
    Component component;
    const char* expected;
};

// A selection stored under the campaign and level name comes first, even for immutable data.
// Without one, an architecture level puts its own name in front of the file, and the remaining
// cases get the bare file name. Preview levels look up their selection under "sandbox" or
// "foundry", so a key made from the preview level's own name has no effect.
TEST_F(ProgramRequestsTest, ProgramPaths) {
    const PathCase cases[] = {
        {"architecture default", "cpu", program_memory(1), "cpu/new_program.asm"},
        {"other kinds default", "adder", program_memory(1), "new_program.asm"},
        {"immutable data", "cpu", program_memory(1, true), "new_program.asm"},
        {"selected", "cpu", selecting(program_memory(1), "campaign/cpu", "mine/fib.asm"), "mine/fib.asm"},
        {"selected for another level", "cpu", selecting(program_memory(1), "campaign/adder", "x.asm"),
         "cpu/new_program.asm"},
        {"selected wins over immutable", "cpu", selecting(program_memory(1, true), "campaign/cpu", "y.asm"), "y.asm"},
        {"preview architecture uses sandbox", "preview_architecture",
         selecting(program_memory(1), "campaign/sandbox", "s.asm"), "s.asm"},
        {"preview foundry uses foundry", "preview_foundry", selecting(program_memory(1), "campaign/foundry", "f.asm"),
         "f.asm"},
        {"preview key itself is not used", "preview_architecture",
         selecting(program_memory(1), "campaign/preview_architecture", "p.asm"), "new_program.asm"},
        {"level missing from the campaign", "elsewhere", program_memory(1), "new_program.asm"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        loaded_level = c.loaded;
        EXPECT_EQ(get_program_path(c.component), c.expected);
    }
}

// The predicate and the path lookup are checked together: a refused path comes back as an empty
// string and does not fall back to the level's default program.
TEST_F(ProgramRequestsTest, StoredPathsThatLeaveTheirFolderAreRefused) {
    loaded_level = "cpu";
    // Windows forms are refused on every platform, as the path may have been saved elsewhere.
    // "mine/../../secret.asm" goes down one folder and up two, so it ends above the start;
    // "mine/.." names a folder rather than a file.
    for (const char* path : {"../secret.asm", "/etc/passwd", "mine/../../secret.asm", "..\\secret.asm",
                             "C:\\Windows\\x.asm", "\\\\server\\share\\x.asm", "mine/..", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(is_confined_program_path(path));
        EXPECT_EQ(get_program_path(selecting(program_memory(1), "campaign/cpu", path)), "");
    }
    // Two dots matter only as a whole path part, so "a..b.asm" and "..hidden.asm" remain ordinary
    // file names.
    for (const char* path : {"fib.asm", "mine/fib.asm", "./fib.asm", "a..b.asm", "..hidden.asm"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(is_confined_program_path(path));
    }
}

// Immutable data is read from the level's folder in the campaign, other programs from the player's
// save folder. Both results end in a slash, so a relative path can be appended directly.
TEST_F(ProgramRequestsTest, BaseFolders) {
    loaded_level = "adder";
    EXPECT_EQ(get_base_program_path(program_memory(1, true)), "campaign/adder/");
    EXPECT_EQ(get_base_program_path(program_memory(1)), global_save_arch_path);
    // Immutable data needs the third setting to be 0 and the kind to be a RAM.
    Component writable = program_memory(1, true);
    writable.settings[2] = 1;
    EXPECT_EQ(get_base_program_path(writable), global_save_arch_path);
}

TEST_F(ProgramRequestsTest, AssemblyRequestCarriesTheCodeEditorsVersion) {
    ModelContext model_ctx{};
    model_ctx.code_editor_undo_id = 12;
    model_ctx.code_editor_undo_index = 3;
    asm_assemble(model_ctx, "/base/", "fib.asm", "mov r0, r1", PermanentId{9}, true);
    EXPECT_TRUE(model_ctx.assembly_pending);
    std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tm_asm);
    EXPECT_EQ(requests[0].build_id, 12);
    // The 3 is the editor's undo index, while its undo id 12 travels as build_id. Together they
    // tie the result to the text that was assembled.
    EXPECT_EQ(requests[0].assembly,
              (ProgramAsmInput{3, PermanentId{9}, {"mov r0, r1", "/base/", "fib.asm"}, "", true}));
    EXPECT_EQ(next_sim_version, 1);
}

// With immutable_isa set, the level's text is sent without consulting the save folder. The folder
// standing at the path of spec.isa would make a read or a write fail, and it must still be there
// afterwards.
TEST_F(ProgramRequestsTest, ImmutableIsaSendsTheLevelTextAndTouchesNoFile) {
    loaded_level = "cpu";
    campaign.levels["cpu"].immutable_isa = true;
    campaign.levels["cpu"].default_isa_spec = "[fields]\n";
    fs::create_directories(arch_file("spec.isa"));  // not even looked at
    ModelContext model_ctx{};
    model_ctx.isa_editor_undo_id = 4;
    model_ctx.isa_editor_undo_index = 2;
    model_ctx.schematic.components = {Component{}, program_memory(1)};
    asm_isa_compile(model_ctx, true);

    EXPECT_TRUE(model_ctx.spec_pending);
    const CompileThreadInput request = sent_isa_request();
    EXPECT_EQ(request.kind, tm_isa);
    EXPECT_EQ(request.build_id, 4);
    EXPECT_EQ(request.isa.index, 2u);
    EXPECT_EQ(request.isa.source, "[fields]\n");
    EXPECT_EQ(request.isa.file_name, "spec.isa");
    // Passes on the second argument of asm_isa_compile.
    EXPECT_TRUE(request.isa.overwrite_always);
    EXPECT_TRUE(fs::is_directory(arch_file("spec.isa")));
}

// A board without a RAM, on a level without its own text, still gets a full request with a file
// name, but the save folder stays untouched.
TEST_F(ProgramRequestsTest, WithoutRamOrLevelSpecTheBuiltInDefaultGoesAndNoFileIsWritten) {
    loaded_level = "adder";
    ModelContext model_ctx{};
    model_ctx.schematic.components = {Component{}, Component{.kind = com_not_bit}};
    asm_isa_compile(model_ctx, false);
    const CompileThreadInput request = sent_isa_request();
    EXPECT_EQ(request.isa.source, DEFAULT_ISA_SPEC);
    EXPECT_EQ(request.isa.file_name, "spec.isa");
    EXPECT_TRUE(request.isa.asm_source.empty());
    EXPECT_FALSE(fs::exists(arch_file("spec.isa")));
}

// The file is created when the level supplies a text or the board has a RAM; the two cases cover
// one reason each. The first compile writes and sends the default, and the second has to send what
// the player has since put in the file.
TEST_F(ProgramRequestsTest, MissingSpecIsCreatedOnceThenReadBack) {
    struct SpecCase {
        const char* name;
        const char* level_spec;
        bool with_ram;
        // Serves both as the text expected in the request and as the content expected on disk.
        std::string written;
    };
    const SpecCase cases[] = {
        {"level default", "[fields]\nlevel\n", false, "[fields]\nlevel\n"},
        {"built-in default for a RAM", "", true, std::string(DEFAULT_ISA_SPEC)},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the player's text behind, which would be read back instead of
        // the default being created. Removing a file that does not exist is no error here.
        fs::remove(arch_file("spec.isa"));
        loaded_level = "cpu";
        campaign.levels["cpu"].default_isa_spec = c.level_spec;
        ModelContext model_ctx{};
        model_ctx.schematic.components = {Component{}};
        if (c.with_ram) model_ctx.schematic.components.push_back(Component{.kind = com_ram});

        asm_isa_compile(model_ctx, false);
        EXPECT_EQ(sent_isa_request().isa.source, c.written);
        EXPECT_EQ(scratch.read("arch/spec.isa"), c.written);
        // Only the file itself is left: the temporary one was renamed.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path("arch")), fs::directory_iterator{}), 1);

        scratch.write("arch/spec.isa", "[fields]\nplayer\n");
        asm_isa_compile(model_ctx, false);
        EXPECT_EQ(sent_isa_request().isa.source, "[fields]\nplayer\n");
        EXPECT_EQ(scratch.read("arch/spec.isa"), "[fields]\nplayer\n");
    }
}

// The second call has to report false, keep the first text and clean up its temporary file, hence
// the single entry in the folder.
TEST_F(ProgramRequestsTest, CreatingTheSpecNeverReplacesAFile) {
    const std::string path = arch_file("spec.isa");
    EXPECT_TRUE(create_spec_file(path, "[fields]\nfirst\n"));
    // As when the player's file appears between the existence test and the rename.
    EXPECT_FALSE(create_spec_file(path, "[fields]\nsecond\n"));
    EXPECT_EQ(scratch.read("arch/spec.isa"), "[fields]\nfirst\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path("arch")), fs::directory_iterator{}), 1);
}

TEST_F(ProgramRequestsTest, FileFailuresFallBackToTheDefault) {
    loaded_level = "cpu";
    campaign.levels["cpu"].default_isa_spec = "[fields]\nlevel\n";
    ModelContext model_ctx{};

    // An instruction set that cannot be read (here a folder) is left alone.
    fs::create_directories(arch_file("spec.isa"));
    asm_isa_compile(model_ctx, false);
    EXPECT_EQ(sent_isa_request().isa.source, "[fields]\nlevel\n");
    EXPECT_TRUE(fs::is_directory(arch_file("spec.isa")));

    // A save folder that is not there cannot take the file.
    global_save_arch_path = scratch.path("gone") + "/";
    // The default is still sent although it cannot be stored, and the missing save folder is not
    // created on the way.
    asm_isa_compile(model_ctx, false);
    EXPECT_EQ(sent_isa_request().isa.source, "[fields]\nlevel\n");
    EXPECT_FALSE(fs::exists(scratch.path("gone")));
}

TEST_F(ProgramRequestsTest, ProgramsOfTheBoardTravelWithTheSpec) {
    loaded_level = "cpu";
    scratch.write("arch/cpu/new_program.asm", "jmp start\n");
    scratch.write("arch/mine/fib.asm", "mov r0, r1\n");
    // Lies one folder above arch, exactly where "../secret.asm" leads, so following that path
    // would show up as "not yours" in the request.
    scratch.write("secret.asm", "not yours\n");
    scratch.write("campaign/cpu/new_program.asm", "level program\n");
    // An absolute campaign name makes the immutable component read its program from the scratch
    // folder. Selection keys start with the campaign name, so the key has to be built after this
    // change.
    campaign_name = scratch.path("campaign");
    const std::string key = campaign_name + "/cpu";
    ModelContext model_ctx{};
    Component zeroes = program_memory(5);
    zeroes.buffer_info.init_data = ini_zeroes;
    model_ctx.schematic.components = {
        Component{},
        program_memory(1),
        selecting(program_memory(2), key, "mine/fib.asm"),
        selecting(program_memory(3), key, "missing.asm"),
        selecting(program_memory(4), key, "../secret.asm"),
        zeroes,
        program_memory(6, true),
        selecting(program_memory(2), key, "mine/../mine/fib.asm"),  // same id again: the later one wins
    };
    asm_isa_compile(model_ctx, false);

    const std::map<PermanentId, AsmSource> programs = sent_isa_request().isa.asm_source;
    const std::string arch = global_save_arch_path;
    // Id 3 keeps its path although the file is missing, while id 4 loses both path and text
    // because its path is refused. Id 2 ends up empty because its later entry contains "..", which
    // is refused even though "mine/../mine/fib.asm" would stay inside the folder. Id 5 is absent,
    // as its memory starts with zeroes.
    const std::map<PermanentId, AsmSource> expected = {
        {PermanentId{1}, {"jmp start\n", arch, "cpu/new_program.asm"}},
        {PermanentId{2}, {"", arch, ""}},
        {PermanentId{3}, {"", arch, "missing.asm"}},
        {PermanentId{4}, {"", arch, ""}},
        {PermanentId{6}, {"level program\n", campaign_name + "/cpu/", "new_program.asm"}},
    };
    EXPECT_EQ(programs, expected);
}

}  // namespace
}  // namespace korvella
