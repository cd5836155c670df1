#include "model/isa_spec/label_trie.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvella {
namespace {

struct TrieCase {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string> resolved;
    std::vector<std::string> not_resolved;
};

const TrieCase TRIE_CASES[] = {
    {"empty trie", {}, {}, {"", "a", "a.b"}},
    {"empty name", {""}, {""}, {"a", "."}},
    {"siblings", {"a.b", "a.c"}, {"a.b", "a.c"}, {"a", "a.d"}},
    {"shorter prefix drops what lies below", {"a.b", "a"}, {"a"}, {"a.b"}},
    {"longer prefix below a leaf", {"a", "a.b"}, {"a.b"}, {"a"}},
    {"nothing below a leaf", {"a.b"}, {"a.b"}, {"a.b.c", "a"}},
    {"trailing dot", {"a."}, {"a."}, {"a"}},
    {"leading dot", {".a"}, {".a"}, {"a", "."}},
    {"double dot", {"a..b"}, {"a..b"}, {"a.b", "a."}},
    {"case counts", {"A"}, {"A"}, {"a"}},
    {"recorded twice", {"a.b", "a.b"}, {"a.b"}, {"a"}},
};

TEST(LabelPrefixTrie, RecordsFinishedPrefixes) {
    for (const TrieCase& c : TRIE_CASES) {
        SCOPED_TRACE(c.name);
        LabelPrefixTrie trie;
        for (const std::string& name : c.added) add_prefix(trie, name);
        for (const std::string& name : c.resolved) EXPECT_TRUE(is_resolved(trie, name)) << name;
        for (const std::string& name : c.not_resolved) EXPECT_FALSE(is_resolved(trie, name)) << name;
    }
}

TEST(LabelPrefixTrie, KeepsChildrenInInsertionOrderWithoutDuplicates) {
    LabelPrefixTrie trie;
    add_prefix(trie, "a.c");
    add_prefix(trie, "a.b");
    add_prefix(trie, "a.c");
    ASSERT_EQ(trie.children.size(), 1u);
    const LabelPrefixTrie& a = trie.children[0].child;
    ASSERT_EQ(a.children.size(), 2u);
    EXPECT_EQ(a.children[0].name, "c");
    EXPECT_EQ(a.children[1].name, "b");
}

}  // namespace
}  // namespace korvella
