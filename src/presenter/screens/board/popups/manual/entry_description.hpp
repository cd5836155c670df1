// entry_description: the manual's right pane: the entry's title centred over a separator and its rich text,
// which scrolls up and down (never sideways) and starts at its top when a new text is shown. Main thread,
// inside the manual's window, from the cursor the caller placed.
#pragma once

#include <string>

namespace korvella::entry_description {

// The target of a link clicked in this frame, or "". `folder` is the entry's own folder, where its image
// tags point.
std::string build(const std::string& title, const std::string& content, const std::string& folder,
                  bool reset_scroll, double scale);

}  // namespace korvella::entry_description
