// info_page: the info page of a level's dialogue: the entry's rich text in a scrolling area, centred
// vertically for `dia_info_centered` when it is shorter than the area, the Continue/Close button below and
// the title bar above. Another player's text (a hub preview's description) is drawn with its links ignored
// and only the game's own pictures. The tokens and the height of the text last shown are kept until the text
// or the screen size changes. Also the size the page wants, which places the dialogue window. Main thread,
// inside the dialogue window.
#pragma once

#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/markup/bbcode_parser.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::info_page {

inline constexpr float EXTRA_WIDTH = 5.0f;  // design pixels added to the measured text width

// Lives for the whole run; both info kinds share it.
struct State {
    std::string last_text{};
    bool last_from_other_player = false;  // links and pictures follow it, so the layout does
    std::vector<BBCodeToken> bbcode{};    // last_text's
    double text_height = 0.0;             // last_text laid out in the text area
};
inline State state{};

struct DesiredSize {
    ImVec2 text{};  // the text laid out at the wrap width, with the extra width
    ImVec2 room{};  // what the page adds around the text: margins, title bar, button row
    bool operator==(const DesiredSize&) const = default;
};

// True in the frame the button is clicked; the title bar's close button clears is_open instead.
bool build(PresenterContext& presenter_ctx, const DialogueEntry& entry, bool is_last, bool& is_open,
           ImVec2 screen_size, double scale);
DesiredSize info_get_desired_size(double wrap_width, const DialogueEntry& entry, double scale);

}  // namespace korvella::info_page
