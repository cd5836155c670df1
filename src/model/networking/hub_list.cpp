/*
 * Turns the server's list into the positions the hub page shows, and keeps them in step when the
 * list changes. hub_shown and hub_own_items hold indexes into hub_items, not ids, so both go stale
 * whenever entries move. store_hub_items and remove_hub_item therefore rebuild the own uploads and
 * finish with hub_filter, which drops hidden entries and then sorts the rest.
 */
#include "model/networking/hub_list.hpp"

#include <algorithm>
#include <compare>
#include <string_view>
#include <utility>

#include "model/store/unicode_text.hpp"

namespace korvella {

namespace {

constexpr std::string_view HUB_SEARCH_BLANKS = " \t\n\v\f\r";

bool is_hidden_by_filter(const HubState& hub, const ListItem& item, const std::string& search) {
    if (item.category != hub.hub_category) return true;
    if (hub.hub_order == ho_uploads) {
        if (hub.hub_user_filter != 0 && item.user_id != hub.hub_user_filter) return true;
        if (hub.hub_user_filter == 0 && !item.can_delete) return true;
    }
    // The search text is already in lower case from hub_search_text, so only the name is
    // converted. An empty search is found at position 0 and hides nothing.
    return to_lower_case(item.name).find(search) == std::string::npos;
}

// Higher keys first; equal keys keep the order the removals left.
void sort_hub_shown(HubState& hub) {
    const std::vector<ListItem>& items = *hub.hub_items;
    auto key_order = [&](int64_t a, int64_t b) {
        const ListItem& left = items[static_cast<size_t>(a)];
        const ListItem& right = items[static_cast<size_t>(b)];
        if (hub.hub_order == ho_popular) return hub_popularity(right) < hub_popularity(left);
        // Reached for ho_newest and ho_uploads alike: both show the latest upload first.
        return right.upload_time < left.upload_time;
    };
    std::ranges::stable_sort(hub.hub_shown, key_order);
}

}  // namespace

std::string hub_search_text(const std::vector<char>& search) {
    std::string_view text(search.data(), search.size());
    // Without a NUL, find gives npos and substr keeps the whole buffer.
    text = text.substr(0, text.find('\0'));
    const size_t first = text.find_first_not_of(HUB_SEARCH_BLANKS);
    if (first == std::string_view::npos) return {};
    // A last non-blank must exist because a first one was found. For two blanks, "ab" and a blank,
    // first is 2 and last is 3, so the length is 2.
    text = text.substr(first, text.find_last_not_of(HUB_SEARCH_BLANKS) - first + 1);
    return to_lower_case(text);
}

double hub_popularity(const ListItem& item) {
    // Avoids a division by zero. 3 votes on 4 downloads give 0.75, while votes without downloads
    // count for nothing.
    if (item.download_count <= 0) return 0.0;
    return static_cast<double>(item.votes) / static_cast<double>(item.download_count);
}

void hub_filter(HubState& hub) {
    // Done before the test for a list, so a pending card closes even when there is nothing to
    // filter.
    if (hub.hub_pending != hp_none) {
        hub.hub_pending = hp_none;
        hub.hub_active_index = -1;
    }
    if (!hub.hub_items) return;
    const std::vector<ListItem>& items = *hub.hub_items;
    const std::string search = hub_search_text(hub.hub_search);
    hub.hub_shown.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) hub.hub_shown[i] = static_cast<int64_t>(i);
    // Walking down, position i still holds i when entry i is tested.
    for (size_t i = items.size(); i-- > 0;) {
        if (!is_hidden_by_filter(hub, items[i], search)) continue;
        // The last index fills the gap: hiding entry 1 of 0, 1, 2, 3 leaves 0, 3, 2. The index
        // moved in was tested earlier in the downward walk, so no entry is skipped.
        hub.hub_shown[i] = hub.hub_shown.back();
        hub.hub_shown.pop_back();
    }
    sort_hub_shown(hub);
}

std::array<std::vector<int64_t>, 3> find_hub_own_items(const std::vector<ListItem>& items) {
    std::array<std::vector<int64_t>, 3> own{};
    for (size_t i = 0; i < items.size(); ++i) {
        // The category picks one of three lists, so an entry with a higher number must be passed
        // over to stay inside the array.
        if (items[i].can_delete && items[i].category <= LAST_HUB_CATEGORY) {
            own[items[i].category].push_back(static_cast<int64_t>(i));
        }
    }
    for (std::vector<int64_t>& indexes : own) {
        std::ranges::stable_sort(indexes, [&](int64_t a, int64_t b) {
            return items[static_cast<size_t>(a)].name < items[static_cast<size_t>(b)].name;
        });
    }
    return own;
}

void store_hub_items(HubState& hub, std::vector<ListItem> items) {
    // Must run before the move on the next line, which takes the entries out of items.
    hub.hub_own_items = find_hub_own_items(items);
    hub.hub_items = std::move(items);
    hub_filter(hub);
}

void remove_hub_item(HubState& hub, int64_t index) {
    if (!hub.hub_items || index < 0 || index >= static_cast<int64_t>(hub.hub_items->size())) return;
    std::vector<ListItem>& items = *hub.hub_items;
    // Of five entries, removing 1 puts entry 4 at position 1, so an index 4 kept from before no
    // longer fits; hence both index lists are rebuilt below.
    items[static_cast<size_t>(index)] = std::move(items.back());
    items.pop_back();
    hub.hub_own_items = find_hub_own_items(items);
    hub_filter(hub);
}

}  // namespace korvella
