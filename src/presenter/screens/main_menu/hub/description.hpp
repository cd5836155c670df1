// description: the hub page's list column and its cards. The column shows
// "Downloading list..." until the first list answer, "No schematics found"
// when nothing matches (or that the hub could not be reached), else a scrolling list of cards; a search field along
// the bottom filters as the player types and a close button in the top right
// corner goes home. A card shows an entry's picture, name, description, votes,
// uploader and size with its Load and (for the player's own uploads) Delete
// buttons, and runs the list's shared state: the delete confirmation, the
// long-path warning and the download in progress. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/translations.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_HUB_DOWNLOADING_LIST{3133722639280459994, "Downloading list..."};
inline const TranslatableText TEXT_HUB_NO_SCHEMATICS{3133790731554079332, "No schematics found"};
inline const TranslatableText TEXT_HUB_UNREACHABLE{3133799900000003600, "The schematic hub could not be reached"};
inline const TranslatableText TEXT_HUB_SEARCH{3133776770986264566, "Search"};
inline const TranslatableText TEXT_HUB_BY{3133771812400203030, "By:"};
inline const TranslatableText TEXT_HUB_SIZE{3133715762392983604, "Size:"};
inline const TranslatableText TEXT_HUB_LOAD{3133755983490912314, "Load"};
inline const TranslatableText TEXT_HUB_DELETE{3133762589392744014, "Delete"};
inline const TranslatableText TEXT_HUB_LOADING{3133744524092309946, "Loading..."};
inline const TranslatableText TEXT_HUB_CONTINUE{3133761693098943939, "Continue"};
inline const TranslatableText TEXT_HUB_YES{3133776747661573536, "Yes"};
inline const TranslatableText TEXT_HUB_ARE_YOU_SURE{3133766333328482057, "Are you sure?"};
inline const TranslatableText TEXT_HUB_LONG_PATH_WARNING{
    3133784668607423763,
    "Downloading needs path length limit to be disabled in Windows. Clicking continue will show a windows pop up "
    "that asks you to confirm disabling it. Path limits are a legacy setting on windows and there is no reason to "
    "have it enabled."};

// At UI scale 1.
inline constexpr float HUB_CARD_HEIGHT = 160.0f;
inline constexpr float HUB_PICTURE_BOX = 160.0f;
inline constexpr float HUB_TEXT_LEFT = 180.0f;
inline constexpr size_t HUB_NAME_CODE_POINTS = 35;
inline constexpr int64_t HUB_LARGE_SIZE = 1'048'576;  // bytes; above it the size shows in red
inline const ImVec4 HUB_CARD_COLOR = igColor(0x2E2E30FF);
inline const ImVec4 HUB_VOTE_IDLE = igColor(0x8F8F91FF);
inline const ImVec4 HUB_VOTE_DOWN = igColor(0xEA6B6BFF);
inline const ImVec4 HUB_VOTE_UP = igColor(0x85EA6BFF);
inline const ImVec4 HUB_SIZE_NORMAL = igColor(0xFFFFFFFF);
inline const ImVec4 HUB_SIZE_LARGE = igColor(0xC54D5EFF);
inline const ImVec4 HUB_LOAD_COLOR = igColor(0x529A39FF);

enum HubItemResult : uint8_t { hir_none = 0, hir_deleted = 1, hir_uploader = 2 };

// What a card's buttons say and whether they can be pressed, from the list's shared state.
struct HubItemButtons {
    std::string load_label{};
    std::string delete_label{};
    bool disabled = false;
    bool shows_warning = false;
    bool shows_confirmation = false;
    bool operator==(const HubItemButtons&) const = default;
};

// The list column, in the second column of the page's table.
void build_hub_list_column(PresenterContext& presenter_ctx, double scale);
void build_hub_loading_text(const std::string& text, double scale);
// The uploader whose link was clicked this frame.
std::optional<uint32_t> build_hub_list(HubState& hub, double scale);
// True in the frame the text changed.
bool build_hub_search_bar(std::vector<char>& search, double scale);
void build_hub_close_button(PresenterContext& presenter_ctx, double scale);

HubItemResult build_hub_item(ListItem& item, int64_t index, int64_t& active_index, int64_t& download_progress,
                             HubPending& pending, double scale);

// The pieces of a card that decide something.
// The first 35 code points and "..." when more follow.
std::string shorten_hub_name(std::string_view name);
HubItemButtons find_hub_item_buttons(int64_t index, int64_t active_index, int64_t download_progress,
                                     HubPending pending);
// The vote an arrow sends, with the count and the player's vote changed at once.
int8_t cast_hub_vote(ListItem& item, bool up);
// The text measured to centre the count: a negative count gets one more "-", so its digits sit centred.
std::string hub_vote_measure_text(int64_t votes);
// The Load button pressed: the long paths asked for when needed, the download requested when allowed.
void press_hub_load(const ListItem& item, int64_t index, int64_t& active_index, int64_t& download_progress,
                    HubPending& pending);

}  // namespace korvella
