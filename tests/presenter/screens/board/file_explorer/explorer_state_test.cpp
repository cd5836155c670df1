/*
 * Tests the explorer's cached folder tree without drawing anything, against real folders on disk.
 * The fixture opens an explorer at the scratch root; tests then fill state.tree by refreshing
 * nodes through the filter, parents before children, and change the disk or the cache to see what
 * follows. A cached list outlives changes on disk until it is more than three seconds old or
 * invalidated, so tests that want a new listing first move the clock.
 */
#include "presenter/screens/board/file_explorer/explorer_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// A program-file explorer over a scratch folder, with a clock the test moves and a filter that counts its
// listings: folders as listed, ".asm" files as leaves.
class ExplorerTree : public testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the member at each call, so a test moves the explorer's time just by
        // assigning to now.
        explorer_services.now = [this] { return now; };
        open_explorer(state, root, {}, "", true);
    }
    // explorer_services outlives the fixture, and its clock holds a pointer to this fixture, so it
    // is reset before the fixture goes.
    void TearDown() override { explorer_services = {}; }

    void make_folder(const std::string& name) const { fs::create_directories(scratch.path(name)); }
    // The folder is the node's path from the root, not from the shown folder: with top shown, the
    // node a is refreshed as top/a.
    void refresh(const FolderNodeRef<AsmRelativePath>& node, const std::string& folder) {
        refresh_dir_list(node, SanitizedFolder{folder}, root, filter);
    }
    // at() throws when the child is missing, so a test whose tree came out differently stops here
    // instead of reading out of bounds.
    FolderNodeRef<AsmRelativePath> child(const FolderNodeRef<AsmRelativePath>& node, size_t index) const {
        return node->children.at(index);
    }
    // Nodes hold bare names, not paths: the child of a reads inner, not a/inner.
    static std::vector<std::string> names_of(const FolderNode<AsmRelativePath>& node) {
        std::vector<std::string> names;
        for (const auto& child : node.children) names.push_back(child->path.value);
        return names;
    }
    static std::vector<std::string> leaves_of(const FolderNode<AsmRelativePath>& node) {
        std::vector<std::string> names;
        for (const AsmRelativePath& leaf : node.leaves) names.push_back(leaf.value);
        return names;
    }
    // Caches a/b/c below the shown folder `top` ("" for root), each listed once.
    void cache_three_deep(const std::string& top) {
        const std::string prefix = top.empty() ? "" : top + "/";
        make_folder(prefix + "a/b/c");
        scratch.write(prefix + "a/b/c/x.asm", "");
        // Parents go first, because child() finds a node only after its parent's listing has made
        // it. The last refresh makes the node c but does not list c itself, so x.asm is on disk
        // and not yet in the cache.
        refresh(state.tree, top);
        refresh(child(state.tree, 0), prefix + "a");
        refresh(child(child(state.tree, 0), 0), prefix + "a/b");
    }

    ScratchFolder scratch{};
    // Built from scratch, so it has to stay declared after it.
    SanitizedFolder root = as_sanitized_folder_name(scratch.path(), true);
    ProgramFileBrowser state{};
    // Starts well away from 0.0, the last_refresh of an unlisted node, so that the time of a real
    // listing cannot be mistaken for it.
    double now = 1000.0;
    int listings = 0;
    ListingFilter<AsmRelativePath> filter = [this](const SanitizedFolder&, const FolderListing& listing,
                                                   FilteredListing<AsmRelativePath>& shown) {
        // Counts runs of the filter, so a listing that fails before reaching the filter is not
        // counted.
        ++listings;
        shown.folders = listing.folders;
        for (const std::string& file : listing.files) {
            if (file.ends_with(".asm")) shown.leaves.push_back({file});
        }
    };
};

TEST_F(ExplorerTree, AFolderIsListedAgainOnlyAfterThreeSecondsOrWhenInvalidated) {
    refresh(state.tree, "");
    ASSERT_EQ(listings, 1);
    const double listed_at = state.tree->last_refresh;
    // The limit is strict: at exactly 3.0 seconds the old list still stands. Each offset is taken
    // from the first listing, so a refresh that lists nothing must also leave last_refresh alone;
    // if the one at 2.9 moved it, the one at 3.1 would come too early to list. The listings column
    // is a running total.
    const struct {
        double after;
        int listings;
    } steps[] = {{2.9, 1}, {3.0, 1}, {3.1, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        now = listed_at + step.after;
        refresh(state.tree, "");
        EXPECT_EQ(listings, step.listings);
    }
    // The clock still stands at the moment of the second listing, so only the invalidation can
    // bring the third.
    invalidate_dir_list(SanitizedFolder{}, state);
    refresh(state.tree, "");
    EXPECT_EQ(listings, 3) << "at once after invalidating";
    // The path type is spelled out because it cannot be deduced from nullptr.
    refresh_dir_list<AsmRelativePath>(nullptr, {}, root, filter);
    EXPECT_EQ(listings, 3) << "no node, nothing listed";
}

TEST_F(ExplorerTree, NodesWhoseNamesStayKeepTheirStateAndFoldersComeInByteOrder) {
    for (const char* name : {"abc", "a", "B", "ab", "a b", "gone"}) make_folder(name);
    make_folder("a/inner");
    scratch.write("z.asm", "");
    scratch.write("notes.txt", "");
    refresh(state.tree, "");
    // By bytes, capitals come before small letters and a space before both, hence B first and "a
    // b" ahead of ab. A name that is the start of another comes before it.
    EXPECT_EQ(names_of(*state.tree), (std::vector<std::string>{"B", "a", "a b", "ab", "abc", "gone"}));
    EXPECT_EQ(leaves_of(*state.tree), std::vector<std::string>{"z.asm"});

    // Keeping this reference allows the later comparison to check that it is the very same node,
    // not merely one with equal contents.
    const FolderNodeRef<AsmRelativePath> a = child(state.tree, 1);
    a->expanded = true;
    refresh(a, "a");
    ASSERT_EQ(names_of(*a), std::vector<std::string>{"inner"});
    fs::remove(scratch.path("gone"));
    fs::rename(scratch.path("abc"), scratch.path("abd"));
    make_folder("c");
    now += 10.0;
    refresh(state.tree, "");
    // Nodes are matched by name, so the renamed folder counts as abc gone and abd new. It takes
    // the same index, 4, yet must not inherit the old node.
    EXPECT_EQ(names_of(*state.tree), (std::vector<std::string>{"B", "a", "a b", "ab", "abd", "c"}));
    EXPECT_EQ(child(state.tree, 1), a) << "the same node";
    EXPECT_TRUE(a->expanded);
    EXPECT_EQ(names_of(*a), std::vector<std::string>{"inner"});
    const FolderNodeRef<AsmRelativePath> renamed = child(state.tree, 4);
    EXPECT_FALSE(renamed->expanded);
    EXPECT_EQ(renamed->last_refresh, 0.0) << "a new name is a new, unlisted node";
}

TEST_F(ExplorerTree, AFolderThatOnlyTheFilterShowsIsMadeWhenOpened) {
    filter = [](const SanitizedFolder& folder, const FolderListing& listing, FilteredListing<AsmRelativePath>& shown) {
        shown.folders = listing.folders;
        // Added at the root only; otherwise made_by_filter would list a folder of the same name
        // inside itself.
        if (folder.value.empty()) shown.folders.push_back({"made_by_filter"});
    };
    refresh(state.tree, "");
    ASSERT_EQ(names_of(*state.tree), std::vector<std::string>{"made_by_filter"});
    // Listing alone puts nothing on disk; the folder appears when its node is expanded.
    EXPECT_FALSE(scratch.exists("made_by_filter"));
    std::vector<std::string> no_names;
    expand(child(state.tree, 0), no_names, SanitizedFolder{"made_by_filter"}, root, filter);
    EXPECT_TRUE(fs::is_directory(scratch.path("made_by_filter")));
}

TEST_F(ExplorerTree, SelectOpensTheCachedFoldersOnTheWayFromTheShownFolder) {
    for (const std::string top : {"", "top"}) {
        SCOPED_TRACE("shown folder '" + top + "'");
        open_explorer(state, root, SanitizedFolder{top}, "", true);
        cache_three_deep(top);
        const std::string prefix = top.empty() ? "" : top + "/";
        // Makes the lists of a and b old enough to be read again; c has not been listed at all.
        now += 10.0;
        const int before = listings;
        select(AsmRelativePath{prefix + "a/b/c/x.asm"}, state, filter);
        EXPECT_EQ(state.highlighted.value, prefix + "a/b/c/x.asm");
        const FolderNodeRef<AsmRelativePath> a = child(state.tree, 0);
        const FolderNodeRef<AsmRelativePath> b = child(a, 0);
        ASSERT_EQ(b->children.size(), 1u);
        EXPECT_TRUE(a->expanded && b->expanded && b->children[0]->expanded);
        EXPECT_EQ(leaves_of(*b->children[0]), std::vector<std::string>{"x.asm"});
        // The three are a, b and c. The shown folder's list is just as old, but select does not
        // read it again.
        EXPECT_EQ(listings - before, 3) << "each folder on the way listed again";
        EXPECT_FALSE(state.tree->expanded) << "the shown folder itself is left alone";
    }
}

TEST_F(ExplorerTree, SelectOfALeafInTheShownFolderOrElsewhereOnlyHighlights) {
    make_folder("top/a");
    open_explorer(state, root, SanitizedFolder{"top"}, "", true);
    refresh(state.tree, "top");
    // The first path lies directly in the shown folder, so there is nothing to open. The second is
    // outside top, though its first part matches the cached node a; a match that ignored the shown
    // folder would wrongly open top/a.
    for (const char* path : {"top/x.asm", "a/x.asm"}) {
        select(AsmRelativePath{path}, state, filter);
        EXPECT_EQ(state.highlighted.value, path);
        EXPECT_FALSE(child(state.tree, 0)->expanded) << path;
    }
    EXPECT_TRUE(is_highlighted(AsmRelativePath{"a/x.asm"}, state));
    // The comparison is case-sensitive.
    EXPECT_FALSE(is_highlighted(AsmRelativePath{"A/x.asm"}, state));
}

TEST_F(ExplorerTree, TheFirstItemOfAFolderIsTheParentRowItsFirstLeafOrItsFirstFolder) {
    // The node is filled in steps, each adding an item that takes precedence over those before:
    // folder, then leaf, then parent row.
    FolderNode<AsmRelativePath> node{};
    EXPECT_EQ(get_first_item_name_in_folder(SanitizedFolder{}, node), "");
    node.children.push_back(std::make_shared<FolderNode<AsmRelativePath>>(FolderNode<AsmRelativePath>{{"dir"}}));
    EXPECT_EQ(get_first_item_name_in_folder(SanitizedFolder{}, node), "dir");
    // Deliberately out of order: the first leaf as stored is taken, not the smallest name.
    node.leaves = {{"b.asm"}, {"a.asm"}};
    EXPECT_EQ(get_first_item_name_in_folder(SanitizedFolder{}, node), "b.asm");
    EXPECT_EQ(get_first_item_name_in_folder(SanitizedFolder{"x"}, node), "..");
}

TEST_F(ExplorerTree, DeletingDropsExactlyItsCachedEntry) {
    for (const std::string top : {"", "top"}) {
        SCOPED_TRACE("shown folder '" + top + "'");
        const std::string prefix = top.empty() ? "" : top + "/";
        open_explorer(state, root, SanitizedFolder{top}, "", true);
        cache_three_deep(top);
        for (const char* name : {"p.asm", "q.asm", "r.asm"}) scratch.write(prefix + "a/" + name, "");
        // cache_three_deep listed a before these files were written, so its list must age before
        // the refresh can see them.
        now += 10.0;
        const FolderNodeRef<AsmRelativePath> a = child(state.tree, 0);
        refresh(a, prefix + "a");
        ASSERT_EQ(leaves_of(*a), (std::vector<std::string>{"p.asm", "q.asm", "r.asm"}));

        delete_leaf(AsmRelativePath{prefix + "a/q.asm"}, state);
        EXPECT_EQ(leaves_of(*a), (std::vector<std::string>{"p.asm", "r.asm"}));
        // Both paths end in p.asm, which a does hold. Matching by file name alone, or falling back
        // to the deepest folder found, would remove it.
        delete_leaf(AsmRelativePath{prefix + "a/missing/p.asm"}, state);
        delete_leaf(AsmRelativePath{"elsewhere/a/p.asm"}, state);
        EXPECT_EQ(leaves_of(*a), (std::vector<std::string>{"p.asm", "r.asm"})) << "paths not cached change nothing";

        delete_internal_node(SanitizedFolder{prefix + "a/b"}, state);
        EXPECT_TRUE(a->children.empty()) << "b goes with c below it";
        EXPECT_EQ(names_of(*state.tree), std::vector<std::string>{"a"});
        EXPECT_TRUE(scratch.exists(prefix + "a/b/c")) << "the disk is the owner's";
    }
}

TEST_F(ExplorerTree, InvalidatingReachesTheDeepestCachedNodeOnThePath) {
    for (const std::string top : {"", "top"}) {
        SCOPED_TRACE("shown folder '" + top + "'");
        const std::string prefix = top.empty() ? "" : top + "/";
        open_explorer(state, root, SanitizedFolder{top}, "", true);
        cache_three_deep(top);
        const FolderNodeRef<AsmRelativePath> a = child(state.tree, 0);
        const FolderNodeRef<AsmRelativePath> b = child(a, 0);
        // The path runs on past the cache: b is the last node found on it, so b is reset while a
        // above it keeps its time.
        invalidate_dir_list(SanitizedFolder{prefix + "a/b/not_cached/deeper"}, state);
        EXPECT_EQ(b->last_refresh, 0.0);
        EXPECT_NE(a->last_refresh, 0.0);
        // The shown folder's own path leads to the top node, for the root as well as for top.
        invalidate_dir_list(SanitizedFolder{top}, state);
        EXPECT_EQ(state.tree->last_refresh, 0.0);
    }
}

TEST_F(ExplorerTree, AFailedListingKeepsTheListsAndWaitsItsThreeSeconds) {
    make_folder("shown/sub");
    scratch.write("shown/p.asm", "");
    open_explorer(state, root, SanitizedFolder{"shown"}, "", true);
    refresh(state.tree, "shown");
    ASSERT_EQ(names_of(*state.tree), std::vector<std::string>{"sub"});
    fs::remove_all(scratch.path("shown"));
    // A plain file under the folder's name means the folder can be neither listed nor created
    // again, so the refresh has to fail.
    scratch.write("shown", "a file where the folder was");

    now += 10.0;
    testing::internal::CaptureStdout();
    refresh(state.tree, "shown");
    const std::string log = testing::internal::GetCapturedStdout();
    // rfind from position 0 tests that the log starts with this text. Together with the newline
    // count it shows that the failure is reported once.
    EXPECT_EQ(log.rfind("Failed to create folder " + scratch.path("shown"), 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(names_of(*state.tree), std::vector<std::string>{"sub"});
    EXPECT_EQ(leaves_of(*state.tree), std::vector<std::string>{"p.asm"});
    // A failure sets the time as a success does, so a broken folder is not tried and logged again
    // at every refresh.
    EXPECT_EQ(state.tree->last_refresh, now) << "the next try waits";
    EXPECT_EQ(listings, 1) << "the filter never saw the failure";
}

}  // namespace
}  // namespace korvella
