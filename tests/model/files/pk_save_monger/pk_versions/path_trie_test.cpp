/*
 * Checks a trie of folder paths in which a recorded folder covers everything below it, split at
 * either kind of slash.
 */
#include "model/files/pk_save_monger/pk_versions/path_trie.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

struct TrieCase {
    const char* path;
    bool contained;
};

TEST(PathTrie, RecordedFoldersCoverWhatLiesBelow) {
    PathTrie trie = initPathTrie();
    insert(trie, "root/a/b");
    insert(trie, "root\\c");
    insert(trie, "root/a/b/deeper");  // already covered
    // Parts are compared whole, so root/a/b does not cover root/a/b2. The doubled slash does not
    // match either.
    const TrieCase cases[] = {
        {"root/a/b", true}, {"root/a/b/x/y", true}, {"root/a", false},    {"root", false},      {"root/c", true},
        {"root/c/z", true}, {"root/d", false},      {"root/a/b2", false}, {"root//a/b", false}, {"", false},
    };
    for (const TrieCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(contains(trie, c.path), c.contained);
    }
}

// Recording a folder replaces what was recorded below it.
TEST(PathTrie, AFolderAboveReplacesItsSubtree) {
    PathTrie trie = initPathTrie();
    insert(trie, "a/b/c");
    EXPECT_FALSE(contains(trie, "a/b"));
    insert(trie, "a/b");
    EXPECT_TRUE(contains(trie, "a/b"));
    EXPECT_TRUE(contains(trie, "a/b/other"));
    EXPECT_FALSE(contains(trie, "a"));
    // The root must stay an inner node: as a leaf it would cover every path.
    EXPECT_FALSE(trie.is_leaf);
}

}  // namespace
}  // namespace korvella
