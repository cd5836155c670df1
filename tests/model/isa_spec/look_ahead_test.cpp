#include "model/isa_spec/look_ahead.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

struct Reader {
    IsaSpec spec = read_spec(ASM_SPEC);
    LookAheadState state{};
    LabelPrefixTrie trie{};
    PatternCache cache{{"", InstructionDebranched{}}};
    std::string base_path{};

    explicit Reader(const std::string& text, uint64_t address = 0) {
        SourceFile top;
        top.stream = new_stream_slice(text, false);
        top.dir = "prog/";
        top.path = "prog/main.asm";
        state.sources.push_back(top);
        state.base_depth = 1;
        state.running_address = address;
    }

    std::vector<std::string> read(std::vector<std::string> unknown) {
        estimate_labels(unknown, state, trie, cache, base_path, spec);
        return unknown;
    }

    const SourceFile& top() const { return state.sources.front(); }
};

TEST(EstimateLabels, DataAndStringsAddTheirSizes) {
    Reader r("U16 1234\nU12 5\nS8 5\nU0 1\nU8\nU8:\n5\n\"abc\"\n");
    EXPECT_EQ(r.read({"x"}), std::vector<std::string>{"x"});
    EXPECT_EQ(r.state.running_address, 5u);
    EXPECT_EQ(r.state.spans, (std::deque<LookAheadSpan>{{0, 0, false}}));
}

TEST(EstimateLabels, PaddingsCloseAStretch) {
    Reader r("@256\n@8\n@ 4\n", 16);
    r.read({"x"});
    EXPECT_EQ(r.state.running_address, 256u);
    EXPECT_EQ(r.state.spans, (std::deque<LookAheadSpan>{{1, 240, true}, {1, 0, true}, {0, 0, false}}));
}

TEST(EstimateLabels, InstructionsExactOrAssumed) {
    Reader r("nop\njmp x\nfrob\nx:");
    EXPECT_TRUE(r.read({"x"}).empty());
    EXPECT_EQ(r.state.estimates, (LabelTable{{"x", {false, 4}}}));
    EXPECT_EQ(r.state.spans, (std::deque<LookAheadSpan>{{2, 3, true}, {1, 0, false}}));
}

TEST(EstimateLabels, StopsAtTheLastLabelItWaitsFor) {
    Reader r("pub loop: U8 1\nloop: U8 2\nother:\ninclude: U8 3\nconst:");
    EXPECT_TRUE(r.read({"loop", "loop"}).empty());
    EXPECT_EQ(r.state.running_address, 0u);
    EXPECT_EQ(r.top().labels.at("loop"), (Label{true, -1}));
    // Going on: the second loop and its data are skipped.
    EXPECT_TRUE(r.read({"other"}).empty());
    EXPECT_EQ(r.state.estimates.at("other").address, 1);
    EXPECT_TRUE(r.read({}).empty());
    EXPECT_EQ(r.state.estimates.at("include").address, 1);
    EXPECT_EQ(r.read({"nowhere"}), std::vector<std::string>{"nowhere"});
    EXPECT_EQ(r.state.estimates.at("const").address, 2);
    EXPECT_EQ(r.state.estimates.at("loop"), (Label{true, 0}));
}

TEST(EstimateLabels, ConstantsTheirKindsAndPublicness) {
    Reader r("const A = 1\npub const B = A\npub const C = 5\nconst D = 0\nconst E = -1\nconst F = r2\nconst A = 9\n");
    r.read({"x"});
    const ConstantTable& constants = r.top().constants;
    EXPECT_EQ(constants.at("A"), (ConstantValue{fk_uimm_1, false, 1}));
    EXPECT_EQ(constants.at("B"), (ConstantValue{fk_uimm_1, false, 1}));
    EXPECT_EQ(constants.at("C"), (ConstantValue{fk_uimm(3), true, 5}));
    EXPECT_EQ(constants.at("D"), (ConstantValue{fk_imm_0, false, 0}));
    EXPECT_EQ(constants.at("E"), (ConstantValue{fk_simm_1, false, ~uint64_t{0}}));
    EXPECT_EQ(constants.at("F"), (ConstantValue{fk_var_0, false, 2}));
}

TEST(EstimateLabels, IncludedFilesUnderTheirPrefix) {
    ScratchFolder folder;
    folder.write("prog/lib/util.asm", "pub a: U8 1\nb: U8 2\n");
    folder.write("prog/my.lib.asm", "skipped: U8 1\n");
    Reader r("include my.lib\ninclude lib/util ask\ninclude main\ninclude lib/util\nafter:");
    r.base_path = folder.path();
    EXPECT_TRUE(r.read({"after"}).empty());
    EXPECT_EQ(r.state.estimates, (LabelTable{{"util.a", {true, 0}}, {"util.b", {false, 1}}, {"after", {false, 2}}}));
    EXPECT_TRUE(is_resolved(r.trie, "util"));
    EXPECT_EQ(r.state.label_prefix, "");
    EXPECT_EQ(r.top().labels, (LabelTable{{"util.a", {true, -1}}, {"after", {false, -1}}}));
}

TEST(EstimateLabels, NeverEndsTheFileItWasSetUpIn) {
    ScratchFolder folder;
    folder.write("prog/inc.asm", "pub y: U8 1\nU8 2\n");
    Reader r("include inc\nx:\n");
    r.base_path = folder.path();
    EXPECT_TRUE(r.read({"inc.y"}).empty());
    ASSERT_EQ(r.state.sources.size(), 2u);
    // Resumed inside inc, it leaves inc for the file it was set up in.
    EXPECT_TRUE(r.read({"x"}).empty());
    EXPECT_EQ(r.state.sources.size(), 1u);
    EXPECT_EQ(r.state.estimates.at("x").address, 2);
    // And stops at that file's end.
    EXPECT_EQ(r.read({"z"}), std::vector<std::string>{"z"});
    EXPECT_EQ(r.state.sources.size(), 1u);
}

}  // namespace
}  // namespace korvella
