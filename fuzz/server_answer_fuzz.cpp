// The score server's answers and what the game makes of them: a body decoded as the network thread decodes it,
// then a hub list taken in, filtered and sorted by every order, category and uploader, and cut down entry by
// entry as the hub page does, and every score frontier cleaned and its best point found. Decoding may only fail
// with the errors it declares; a broken rule of the list or the frontiers stops the run with its reason.
// Input: one byte n, a search text of n % HUB_SEARCH_BYTES bytes, then the answer body.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "fuzz_support.hpp"
#include "model/core/errors.hpp"
#include "model/networking/hub_list.hpp"
#include "model/networking/response_decoding.hpp"
#include "model/networking/score_frontier.hpp"

namespace {

using namespace korvella;

[[noreturn]] void fail(const char* rule) {
    std::fprintf(stderr, "server answer: %s\n", rule);
    std::abort();
}

void check_frontier(std::vector<Score> frontier) {
    const std::vector<Score> sent = frontier;
    clean_frontier(frontier);
    for (size_t i = 1; i < frontier.size(); ++i) {
        if (frontier[i].delay >= frontier[i - 1].delay) fail("a kept frontier point does not lower the delay");
        if (frontier[i].gate < frontier[i - 1].gate) fail("the frontier is not sorted by gate");
    }
    if (sent.empty() != frontier.empty()) fail("cleaning emptied a frontier or filled an empty one");
    const Score best = best_frontier_point(frontier);
    const bool is_point = std::ranges::find(frontier, best) != frontier.end();
    if (frontier.empty() ? best != Score{-1, -1, -1} : !is_point) fail("the best point is not one of the frontier's");
    (void)frontier_text(frontier);
}

bool shows(const HubState& hub, const ListItem& item) {
    if (item.category != hub.hub_category) return false;
    if (hub.hub_order != ho_uploads) return true;
    return hub.hub_user_filter == 0 ? item.can_delete : item.user_id == hub.hub_user_filter;
}

// Of the entries, those the filter keeps, each once and in the page's order, and the player's uploads by name.
void check_hub_state(const HubState& hub) {
    const std::vector<ListItem>& items = *hub.hub_items;
    std::set<int64_t> seen;
    for (size_t k = 0; k < hub.hub_shown.size(); ++k) {
        const int64_t index = hub.hub_shown[k];
        if (index < 0 || index >= std::ssize(items)) fail("a shown index lies outside the list");
        if (!seen.insert(index).second) fail("an entry shows twice");
        if (!shows(hub, items[size_t(index)])) fail("an entry that the filter hides shows");
        if (k == 0) continue;
        const ListItem& before = items[size_t(hub.hub_shown[k - 1])];
        const ListItem& item = items[size_t(index)];
        const bool in_order = hub.hub_order == ho_popular ? hub_popularity(item) <= hub_popularity(before)
                                                          : item.upload_time <= before.upload_time;
        if (!in_order) fail("the shown entries are out of order");
    }
    for (size_t category = 0; category < hub.hub_own_items.size(); ++category) {
        const std::vector<int64_t>& own = hub.hub_own_items[category];
        for (size_t k = 0; k < own.size(); ++k) {
            if (own[k] < 0 || own[k] >= std::ssize(items)) fail("an own upload's index lies outside the list");
            const ListItem& item = items[size_t(own[k])];
            if (!item.can_delete || size_t(item.category) != category)
                fail("an own upload is not the player's or elsewhere");
            if (k > 0 && item.name < items[size_t(own[k - 1])].name) fail("the own uploads are not sorted by name");
        }
    }
}

void check_every_filter(HubState& hub) {
    const uint32_t some_user = hub.hub_items->empty() ? 1 : hub.hub_items->front().user_id;
    for (HubOrder order : {ho_popular, ho_newest, ho_uploads}) {
        for (uint8_t category = 0; category <= LAST_HUB_CATEGORY; ++category) {
            for (uint32_t user : {uint32_t{0}, some_user}) {
                hub.hub_order = order;
                hub.hub_category = HubCategory(category);
                hub.hub_user_filter = user;
                hub_filter(hub);
                check_hub_state(hub);
            }
        }
    }
}

void check_hub_list(const std::vector<ListItem>& items, const std::vector<char>& search) {
    HubState hub{};
    hub.hub_search = search;
    hub.hub_search.resize(HUB_SEARCH_BYTES, '\0');
    store_hub_items(hub, items);
    check_every_filter(hub);
    remove_hub_item(hub, std::ssize(items));  // past the end: nothing changes
    if (hub.hub_items->size() != items.size()) fail("removing past the end changed the list");
    while (!hub.hub_items->empty()) {
        remove_hub_item(hub, std::ssize(*hub.hub_items) / 2);
        check_hub_state(hub);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvella_fuzz::silence_standard_output();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t search_size = std::min<size_t>(data[0] % HUB_SEARCH_BYTES, size - 1);
    const std::vector<char> search(data + 1, data + 1 + search_size);
    const ByteString body(data + 1 + search_size, data + size);
    ServerResponse answer{};
    try {
        answer = deserialize_server_response(body);
    } catch (const IndexError&) {
        return 0;
    } catch (const RangeError&) {
        return 0;
    }
    check_hub_list(answer.items, search);
    check_frontier(answer.validation_frontier);
    for (const LevelFrontier& level : answer.level_frontiers) check_frontier(level.frontier);
    return 0;
}
