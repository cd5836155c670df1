/*
 * Checks which instruction set text a level starts from and where a component's program path is
 * looked up. A level with a fixed set uses its own text, even an empty one; otherwise the saved
 * spec.isa comes first, then the level's default, then the built-in text. The source test builds
 * on itself, as the saved file is written, removed and replaced by a folder along the way.
 */
#include "presenter/flows/programs/isa_defaults.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/core/errors.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

class IsaDefaults : public test::HelperTest {};

TEST_F(IsaDefaults, TheBuiltInInstructionSet) {
    EXPECT_EQ(DEFAULT_ISA_SPEC.size(), 248u);
    EXPECT_EQ(std::ranges::count(DEFAULT_ISA_SPEC, '\n'), 24);
    EXPECT_TRUE(DEFAULT_ISA_SPEC.ends_with("# Jumps to %a.\n\n"));
    EXPECT_TRUE(DEFAULT_ISA_SPEC.starts_with("[fields]\n\nregister\nr0 000\n"));
}

TEST_F(IsaDefaults, TheFirstSourceThatApplies) {
    Level& fixed = add_campaign_level("fixed", LevelKind::architecture);
    // Each level is filled in before the next one is added, so its reference need not outlive that
    // call.
    fixed.immutable_isa = true;
    Level& own = add_campaign_level("own", LevelKind::architecture);
    own.default_isa_spec = "[fields]\nown\n";
    add_campaign_level("plain", LevelKind::architecture);

    EXPECT_EQ(get_isa_spec_default_source("fixed"), "") << "fixed and empty";
    EXPECT_EQ(get_isa_spec_default_source("own"), "[fields]\nown\n");
    EXPECT_EQ(get_isa_spec_default_source("plain"), DEFAULT_ISA_SPEC);

    scratch.write("arch/spec.isa", "[fields]\nsaved\n");
    EXPECT_EQ(get_isa_spec_default_source("fixed"), "") << "a fixed one wins over the saved file";
    EXPECT_EQ(get_isa_spec_default_source("own"), "[fields]\nsaved\n");
    EXPECT_EQ(get_isa_spec_default_source("plain"), "[fields]\nsaved\n");
    EXPECT_TRUE(is_immutable_isa_spec("fixed"));
    EXPECT_FALSE(is_immutable_isa_spec("own"));
    EXPECT_THROW(get_isa_spec_default_source("nowhere"), KeyError);

    // The file has to go first, since a folder cannot be created under a name that is taken.
    std::filesystem::remove(scratch.path("arch/spec.isa"));
    std::filesystem::create_directory(scratch.path("arch/spec.isa"));
    EXPECT_THROW(get_isa_spec_default_source("plain"), FileError) << "there but unreadable";
}

TEST_F(IsaDefaults, AComponentsProgramPath) {
    Component program{.kind = com_ram, .permanent_id = PermanentId{77}};
    // The choice is keyed by campaign and level, so the path is found only while this level is
    // loaded.
    program.selected_programs[campaign_name + "/" + loaded_level] = AsmRelativePath{"mine.asm"};
    model_ctx.schematic.components.push_back(program);
    // The fixture's schematic already holds one entry, which puts the pushed component at index 1
    // and makes 2 the first index past the end.
    EXPECT_EQ(get_asm_program_path(model_ctx.schematic, 1), "mine.asm");
    EXPECT_THROW(get_asm_program_path(model_ctx.schematic, 2), IndexError);
}

}  // namespace
}  // namespace korvella
