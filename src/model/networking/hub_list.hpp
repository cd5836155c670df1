// hub_list: the hub page's state (the list the server sent last, what the
// page shows of it and the shared state of its cards and of the share popup)
// and the filter that decides which entries show and in which order. The
// filter runs when the list, the order, the type, the uploader or the search
// text changes, never every frame. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/networking/networking.hpp"

namespace korvella {

inline constexpr size_t HUB_SEARCH_BYTES = 50;  // the search field holds 49 characters and its NUL

enum HubOrder : uint8_t { ho_popular = 0, ho_newest = 2, ho_uploads = 3 };

// What the hub page's active card shows.
enum HubPending : uint8_t { hp_none = 0, hp_delete_confirmation = 1, hp_long_path_warning = 2 };

struct HubState {
    HubOrder hub_order = ho_popular;
    HubCategory hub_category = hc_arch;
    uint32_t hub_user_filter = 0;        // with ho_uploads: that user's uploads; 0 for the player's own
    std::vector<char> hub_search{};      // the search field's bytes; HUB_SEARCH_BYTES NULs from the first visit on
    int64_t hub_upload_progress = -1;    // percent of the running upload; -1 while none runs
    int64_t hub_download_progress = -1;  // -1 none, 0 requested, then percent
    int64_t hub_active_index = -1;       // the entry whose Load or Delete was pressed last
    HubPending hub_pending = hp_none;
    int64_t hub_selected_index = -1;                      // the upload the share popup replaces; -1 for a new one
    std::vector<int64_t> hub_shown{};                     // indexes into hub_items, in display order
    std::optional<std::vector<ListItem>> hub_items{};     // none until the first list answer
    bool hub_list_failed = false;                         // the last list answer was a failure (no server reached)
    std::array<std::vector<int64_t>, 3> hub_own_items{};  // per HubCategory: the player's uploads, by name
    std::string hub_picture_folder{};                     // this run's private folder of list pictures
    bool operator==(const HubState&) const = default;
};

// The search field's text: up to its first NUL, blanks at both ends removed, in Unicode lower case.
std::string hub_search_text(const std::vector<char>& search);
// Votes per download; 0 without downloads.
double hub_popularity(const ListItem& item);

// Clears a pending confirmation or warning, then rebuilds hub_shown from hub_items (kept when there is no
// list yet).
void hub_filter(HubState& hub);

// Per category, the indexes of the entries the player may delete, sorted by name byte by byte (stable).
std::array<std::vector<int64_t>, 3> find_hub_own_items(const std::vector<ListItem>& items);
// The list answer taken in: the entries, the player's uploads and what shows.
void store_hub_items(HubState& hub, std::vector<ListItem> items);
// A deleted entry leaves the list: the last entry takes its place, and the uploads and what shows follow.
void remove_hub_item(HubState& hub, int64_t index);

}  // namespace korvella
