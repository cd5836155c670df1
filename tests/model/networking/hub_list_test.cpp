/*
 * Checks how the hub page chooses and orders its entries. The lists under test hold indexes into
 * hub_items, not copies, so any change of the items has to be followed by new indexes. hub_filter
 * removes what does not match by moving the last index into the gap, then sorts; several expected
 * orders below follow from that.
 */
#include "model/networking/hub_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvella {
namespace {

using Indexes = std::vector<int64_t>;

ListItem hub_item(const std::string& name, HubCategory category = hc_arch) {
    ListItem item;
    item.name = name;
    item.category = category;
    return item;
}

// The rest of the buffer stays zero, as in a text field that is partly filled. The text must be
// shorter than HUB_SEARCH_BYTES, as the copy does not check it.
std::vector<char> search_buffer(const std::string& text) {
    std::vector<char> buffer(HUB_SEARCH_BYTES, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

HubState hub_with(std::vector<ListItem> items) {
    HubState hub;
    hub.hub_items = std::move(items);
    return hub;
}

TEST(HubFilter, NoListYetOnlyResetsTheSelection) {
    // hub_items has no value here, which is not the same as an empty list: the shown indexes stay
    // as they were.
    HubState hub;
    hub.hub_shown = {7};
    hub.hub_pending = hp_delete_confirmation;
    hub.hub_active_index = 3;
    hub_filter(hub);
    EXPECT_EQ(hub.hub_shown, Indexes{7});
    EXPECT_EQ(hub.hub_pending, hp_none);
    EXPECT_EQ(hub.hub_active_index, -1);
}

TEST(HubFilter, AnEmptyListShowsNothingInEveryOrder) {
    for (HubOrder order : {ho_popular, ho_newest, ho_uploads}) {
        HubState hub = hub_with({});
        hub.hub_order = order;
        // An index from an earlier list, which would point past the end of the empty one if it
        // stayed.
        hub.hub_shown = {1};
        hub_filter(hub);
        EXPECT_TRUE(hub.hub_shown.empty());
    }
}

TEST(HubFilter, SearchIgnoresCaseAndBlanksAtTheEnds) {
    HubState hub = hub_with({hub_item("Adder"), hub_item("Bad adder"), hub_item("A.D.D."), hub_item("Straße")});
    const struct {
        std::vector<char> search;
        Indexes shown;
    } cases[] = {
        {{}, {0, 1, 2, 3}},  // before the page made the buffer
        {search_buffer("   "), {0, 1, 2, 3}},
        {search_buffer(" \tADD\n "), {0, 1}},
        {search_buffer("STRASSE"), {}},  // lower-cased, not folded
        {search_buffer("STRAßE"), {3}},
    };
    for (const auto& c : cases) {
        // Going through c_str cuts the text at the first zero byte, so the padding stays out of
        // the trace.
        SCOPED_TRACE(std::string(c.search.begin(), c.search.end()).c_str());
        hub.hub_search = c.search;
        hub_filter(hub);
        EXPECT_EQ(hub.hub_shown, c.shown);
    }
}

TEST(HubFilter, PopularityWithoutDownloadsIsZero) {
    ListItem liked = hub_item("liked");
    liked.votes = 3;
    liked.download_count = 10;
    ListItem unseen = hub_item("unseen");
    unseen.votes = 50;
    ListItem disliked = hub_item("disliked");
    disliked.votes = -2;
    disliked.download_count = 4;
    HubState hub = hub_with({disliked, unseen, liked});
    hub_filter(hub);
    // Without downloads the 50 votes count for nothing, so unseen ranks between the entry with
    // positive votes and the one with negative votes.
    EXPECT_EQ(hub.hub_shown, (Indexes{2, 1, 0}));
}

TEST(HubFilter, EqualKeysKeepTheOrderTheRemovalsLeft) {
    std::vector<ListItem> items(5, hub_item("x"));
    items[1].category = hc_comp;
    items[3].category = hc_comp;
    HubState hub = hub_with(items);
    hub_filter(hub);
    // Removing 1 from 0 1 2 3 4 moves 4 into its place, giving 0 4 2 3; removing 3 then leaves 0 4
    // 2. The sort finds equal keys and keeps that order.
    EXPECT_EQ(hub.hub_shown, (Indexes{0, 4, 2}));
}

TEST(HubFilter, NewestAndUploadsSortByUploadTime) {
    std::vector<ListItem> items;
    for (int64_t time : {5, 9, 1}) {
        ListItem item = hub_item("x");
        item.upload_time = time;
        items.push_back(item);
    }
    HubState hub = hub_with(items);
    hub.hub_order = ho_newest;
    hub_filter(hub);
    EXPECT_EQ(hub.hub_shown, (Indexes{1, 0, 2}));
}

TEST(HubFilter, UploadsOfThePlayerOrOfOneUser) {
    ListItem own = hub_item("own");
    own.can_delete = true;
    own.user_id = 7;
    ListItem theirs = hub_item("theirs");
    theirs.user_id = 42;
    ListItem own_of_42 = hub_item("own of 42");
    own_of_42.user_id = 42;
    own_of_42.can_delete = true;
    HubState hub = hub_with({own, theirs, own_of_42});
    hub.hub_order = ho_uploads;
    hub_filter(hub);
    // Without a user filter can_delete decides, so the player's entries are shown whatever their
    // user_id.
    EXPECT_EQ(hub.hub_shown, (Indexes{0, 2}));
    // With a user set, user_id decides instead, so the entry that the player cannot delete is
    // shown too.
    hub.hub_user_filter = 42;
    hub_filter(hub);
    EXPECT_EQ(hub.hub_shown, (Indexes{2, 1}));  // the last entry took the removed first one's place
}

TEST(HubOwnItems, PerCategorySortedByNameBytes) {
    std::vector<ListItem> items(6, hub_item("other", hc_comp));
    for (auto [index, name] : {std::pair{0, "b"}, {3, "a"}, {5, "B"}}) {
        items[static_cast<size_t>(index)].name = name;
        items[static_cast<size_t>(index)].can_delete = true;
    }
    items[1].category = hc_arch;
    items[1].can_delete = true;
    const auto own = find_hub_own_items(items);
    EXPECT_EQ(own[hc_arch], Indexes{1});
    // Capital letters come before small ones in byte order: B, a, b. Entries 2 and 4 are missing
    // because they cannot be deleted.
    EXPECT_EQ(own[hc_comp], (Indexes{5, 3, 0}));
    EXPECT_TRUE(own[hc_level].empty());
}

TEST(RemoveHubItem, TheLastTakesItsPlaceAndTheUploadsFollow) {
    std::vector<ListItem> items;
    for (const char* name : {"c", "a", "b"}) {
        ListItem item = hub_item(name);
        item.can_delete = true;
        // The letter's code serves as the time, so c is the newest and a the oldest.
        item.upload_time = name[0];
        items.push_back(item);
    }
    HubState hub;
    hub.hub_order = ho_newest;
    store_hub_items(hub, items);
    ASSERT_EQ(hub.hub_own_items[hc_arch], (Indexes{1, 2, 0}));
    remove_hub_item(hub, 1);  // "a" goes, "b" moves to 1
    EXPECT_EQ((*hub.hub_items)[1].name, "b");
    // The own entries are sorted by name, b before c, and b is now found at 1 instead of 2.
    EXPECT_EQ(hub.hub_own_items[hc_arch], (Indexes{1, 0}));
    EXPECT_EQ(hub.hub_shown, (Indexes{0, 1}));  // c, then b: newest first
}

}  // namespace
}  // namespace korvella
