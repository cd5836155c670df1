// mentor_page: the mentor page of a level's dialogue: the mentor's portrait at the bottom left of the window,
// a thin line beside it, the entry's rich text in a scrolling area right of the line (centred vertically
// when it is shorter, and on each line for the centred kinds), the Continue/Close button below the text and
// the title bar above. The height of the text last measured is kept until the text or the screen size
// changes. Also the window width the text wants. A missing portrait is logged once and leaves its room
// empty. Main thread, inside the dialogue window.
#pragma once

#include <array>
#include <set>
#include <string>

#include "model/core/level_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::mentor_page {

inline constexpr uint32_t SEPARATOR_COLOR = 0x404040FF;

struct MentorType {
    DialogueKind kind = dia_mentor_left;
    const char* image = "";  // the portrait, below the asset folder
    bool centered = false;   // each line of the text is centred
};

inline constexpr std::array<MentorType, 3> MENTOR_TYPES{{
    {dia_mentor_left, "dialogue/mentor_neutral.png", false},
    {dia_mentor_centered, "dialogue/mentor_neutral.png", true},
    {dia_mentor_smile, "dialogue/mentor_smile.png", true},
}};

// Lives for the whole run.
struct State {
    std::string last_text{};
    double text_height = 0.0;                     // last_text laid out in the text area
    std::set<std::string> missing_portraits{};    // logged already
};
inline State state{};

// The row of a mentor kind; null for any other kind.
const MentorType* find_mentor_type(DialogueKind kind);

// The window width the text wants beside the portrait at the proposed window height.
double mentor_get_desired_width(ImVec2 proposed_size, const std::string& text, const char* image, double scale);
// True in the frame the button is clicked; the title bar's close button clears is_open instead.
bool build(PresenterContext& presenter_ctx, const std::string& text, const MentorType& type, bool is_last,
           bool& is_open, ImVec2 screen_size, double scale);

}  // namespace korvella::mentor_page
