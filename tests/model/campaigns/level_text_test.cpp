/*
 * Reads level description texts with parse_level_text and compares the filled Level and the text
 * written to standard output. The tests separate three outcomes: a value is taken, an odd value is
 * skipped or replaced while reading goes on, or an error stops the reading and leaves what was set
 * before it. Each read goes through read_level, which starts from a default Level, so fields
 * without a key show their defaults.
 */
#include "model/campaigns/level_text.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/core/model_state.hpp"

namespace korvella {
namespace {

// An absent max_gate or max_delay means no limit, stored as the largest 64-bit value.
constexpr int64_t UNLIMITED = std::numeric_limits<int64_t>::max();
const std::string NAME = "campaign/level_x";

struct LevelRead {
    Level level{};
    std::string log{};
};

// The output is captured around the parser call alone, so log holds nothing but what this text
// caused.
LevelRead read_level(const std::string& text) {
    LevelRead read;
    testing::internal::CaptureStdout();
    parse_level_text(read.level, NAME, text);
    read.log = testing::internal::GetCapturedStdout();
    return read;
}

// Comparing the whole Level shows that no field other than the two limits moves away from its
// default.
TEST(ParseLevelText, EmptyTextOnlyLiftsTheLimits) {
    LevelRead read = read_level("");
    Level expected{};
    expected.max_gate = UNLIMITED;
    expected.max_delay = UNLIMITED;
    EXPECT_EQ(read.level, expected);
    EXPECT_EQ(read.log, "");
}

TEST(ParseLevelText, EveryKeyFillsItsField) {
    // Several keys may share a line, since a value ends without a line break. The values also mix
    // number forms, quote characters and name spellings on purpose, so that one text covers them
    // all.
    LevelRead read = read_level(
        "title = `Adder`\n"
        "kind = isaTest ; a comment\n"
        "hint_kind = combinational\n"
        "immutable_isa = true no_score = true optional = true forced_wire_speed = true\n"
        "tests = 0x10 max_gate = -5 max_delay = 1_000\n"
        "shared_data_folder = \"../data/x\"\n"
        "no_panel = true no_state_ui = true no_controls = true complete_on_load = true\n"
        "size = 70000 background = #b101\n"
        "unlocks_components = [com_xor_word, comAndBit]\n"
        "components_available = {com_xor_word: 3, com_and_bit: 2}\n"
        "modify_component_budget = {com_not_bit: -1}\n"
        "cycle_past_fail = 7\n"
        "copy_solution_to_level = [\"a\", abc]\n"
        "copy_solution_to_architecture = \"arch\" copy_solution_to_foundry = 'comp'\n"
        "unlocks_pages = [`p1`] unlocks_special = [`s1`] delete_immutables_by_label = [`d1`]\n"
        "test_instruction_count = [1_000, -2]\n"
        "arch_input_word_size = 16 next_level = `n` default_architecture = `d` test_assembly_component = `t`\n"
        "dialogue = [(mentor_left, `Hi`), (info_centered)]\n"
        "post_mortem = [(overture, `Done`)]\n");
    const Level& l = read.level;
    // An empty log shows that no key was reported as unknown and no value was refused.
    EXPECT_EQ(read.log, "");
    EXPECT_EQ(l.title, "Adder");
    EXPECT_EQ(l.kind, LevelKind::isa_test);
    // Names may be written without underscores and with inner capitals: isaTest here and comAndBit
    // below are both accepted.
    EXPECT_EQ(l.hint_kind, hk_combinational);
    EXPECT_TRUE(l.immutable_isa && l.no_score && l.is_optional && l.forced_wire_speed);
    EXPECT_TRUE(l.no_panel && l.no_state_ui && l.no_controls && l.complete_on_load);
    // Numbers may have a prefix or underscores: 0x10 is 16, 1_000 is 1000 and #b101 is 5.
    EXPECT_EQ(l.tests, 16);
    EXPECT_EQ(l.max_gate, -5);
    EXPECT_EQ(l.max_delay, 1000);
    // The leading .. is dropped and the rest is put below the campaign folder.
    EXPECT_EQ(l.shared_data_folder, campaign_name + "/data/x");
    // The size keeps only its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(l.size, 4464);
    EXPECT_EQ(l.background, 5u);
    EXPECT_EQ(l.unlocks_components, (std::vector<ComponentKind>{com_xor_word, com_and_bit}));
    EXPECT_EQ(l.components_available,
              (std::vector<std::pair<ComponentKind, int64_t>>{{com_xor_word, 3}, {com_and_bit, 2}}));
    EXPECT_EQ(l.modify_component_budget, (std::map<ComponentKind, int64_t>{{com_not_bit, -1}}));
    EXPECT_EQ(l.cycle_past_fail, 7);
    // An element loses its first and last character without a check that they are quotes, so the
    // bare abc becomes b.
    EXPECT_EQ(l.copy_solution_to_level, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(l.copy_solution_to_architecture, "arch");
    EXPECT_EQ(l.copy_solution_to_foundry, "comp");
    EXPECT_EQ(l.unlocks_pages, (std::vector<std::string>{"p1"}));
    EXPECT_EQ(l.unlocks_special, (std::vector<std::string>{"s1"}));
    EXPECT_EQ(l.delete_immutables_by_label, (std::vector<std::string>{"d1"}));
    EXPECT_EQ(l.test_instruction_count, (std::vector<int64_t>{1000, -2}));
    EXPECT_EQ(l.arch_input_word_size, Bits{16});
    EXPECT_EQ(l.next_level, "n");
    EXPECT_EQ(l.default_architecture, "d");
    EXPECT_EQ(l.test_assembly_component, "t");
    // A group with only a speaker gets an empty text.
    EXPECT_EQ(l.dialogue, (std::vector<DialogueEntry>{{dia_mentor_left, "Hi"}, {dia_info_centered, ""}}));
    EXPECT_EQ(l.post_mortem, (std::vector<DialogueEntry>{{dia_overture, "Done"}}));
}

TEST(ParseLevelText, ArchitectureLevelsAreFullSizeUnlessReadingStops) {
    // The full size of 255 overrides the 40 given in the text, and it also applies when no size is
    // given.
    EXPECT_EQ(read_level("kind = architecture\nsize = 40\n").level.size, 255);
    EXPECT_EQ(read_level("kind = preview_architecture\n").level.size, 255);
    // The bad bool ends the reading before the full size is applied, so the 40 read earlier stays.
    LevelRead stopped = read_level("kind = architecture\nsize = 40\nno_score = yes\n");
    EXPECT_EQ(stopped.level.size, 40);
    EXPECT_EQ(stopped.log, NAME + "\nExpected a bool here.\n");
}

TEST(ParseLevelText, ListsAccumulateAndTablesMerge) {
    LevelRead read = read_level(
        "unlocks_pages = [`a`, `b`]\nunlocks_pages = [`c`, `d`]\n"
        "components_available = {com_and_bit: 1, com_or_bit: 2, com_and_bit: 3,}\n"
        "components_available = {com_or_bit: 5}\n");
    // A repeated list key appends to what the earlier line gave.
    EXPECT_EQ(read.level.unlocks_pages, (std::vector<std::string>{"a", "b", "c", "d"}));
    // A repeated component overwrites its amount but keeps its first place: com_and_bit goes from
    // 1 to 3 within one table, and the second table changes com_or_bit from 2 to 5.
    EXPECT_EQ(read.level.components_available,
              (std::vector<std::pair<ComponentKind, int64_t>>{{com_and_bit, 3}, {com_or_bit, 5}}));
}

struct LogCase {
    const char* name;
    const char* text;
    std::string log;
};

const LogCase LOG_CASES[] = {
    {"capital key is unknown, its value scanned", "Title = `x`\n", "unknown text level property Title in " + NAME + "\n"},
    {"no = between key and value", "title `x`\nmax_gate = 3\n", ""},
    {"= on the next line", "title\n= `x`\n", "unknown text level property  in " + NAME + "\n"},
    {"kind with a capital letter", "kind = Architecture\n", ""},
    {"quoted component name", "unlocks_components = [\"com_and_bit\"]\n",
     NAME + ": Invalid component \"com_and_bit\" for unlocks_components\n"},
    {"bad budget entries", "modify_component_budget = {com_nope: 1, com_and_bit: x}\n",
     NAME + ": Invalid component com_nope for modify_component_budget\n" + NAME +
         ": Invalid component com_and_bit for modify_component_budget\n"},
    {"dialogue group counts", "dialogue = [(mentor_left, `a`), (nobody, `b`), (info_left, `c`, `d`)]\n",
     "COULD NOT PARSE DIALOUGE/POST MORTEM FOR " + NAME + "\n"},
    {"dialogue element that is no group", "dialogue = [mentor_left]\n",
     NAME + "\nExpected an opening parantheses (one of '(', '[' or '{'), got 'm'\n"},
    {"cycle_past_fail letters", "cycle_past_fail = abc\n", ""},
    {"bad test_instruction_count", "test_instruction_count = [1, 2x]\n", NAME + "\ninvalid integer: 2x\n"},
    {"string reader message has its line", "\n\ntitle = x\n", NAME + "\nLine 3: Expected an opening quote (one of \", ' or `)\n"},
};

TEST(ParseLevelText, LogLines) {
    for (const LogCase& c : LOG_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_level(c.text).log, c.log);
    }
}

// The title comes last in the text, so its arrival shows that the odd values before it did not end
// the reading.
TEST(ParseLevelText, OddValuesThatDoNotStopTheReading) {
    Level level = read_level(
                      "kind = Architecture\ncycle_past_fail = abc\n"
                      "dialogue = [(mentor_left, `a`), (nobody, `b`), (x, `c`, `d`), (mentor_smile)]\n"
                      "title = `multi\nline \\` kept`\n")
                      .level;
    EXPECT_EQ(level.kind, LevelKind::misc);
    EXPECT_EQ(level.cycle_past_fail, 0);
    // An unknown speaker becomes dia_info_left and keeps its text, while the group of three
    // elements is left out entirely.
    EXPECT_EQ(level.dialogue,
              (std::vector<DialogueEntry>{{dia_mentor_left, "a"}, {dia_info_left, "b"}, {dia_mentor_smile, ""}}));
    // A backquoted string may span lines, and an escaped backquote does not end it. The backslash
    // stays in the title.
    EXPECT_EQ(level.title, "multi\nline \\` kept");
}

// The shared data folder is read from disk later: it cannot leave the campaign.
TEST(ParseLevelText, SharedDataFolderStaysBelowTheCampaign) {
    // Each .. is dropped, not resolved. Resolving it would cancel etc, yet the result still
    // contains it.
    EXPECT_EQ(read_level("shared_data_folder = `/etc/../../x`").level.shared_data_folder, campaign_name + "/etc/x");
}

}  // namespace
}  // namespace korvella
