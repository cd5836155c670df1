// level_ui_elements: the element kinds of a level UI file without a body:
// text, disassembly_text, disassembly_text_address, disassembly_text_description
// and image. Each takes its slots in a fixed order before reading attributes,
// so slot offsets never depend on attribute values.
#pragma once

#include "model/campaigns/level_ui_frame.hpp"

namespace korvella {

// Each fills element (whose hidden slot the frame has taken) from the stream.
void read_text_element(UiParse& p, UiElement& element);
void read_disassembly_text_element(UiParse& p, UiElement& element);
void read_disassembly_text_address_element(UiParse& p, UiElement& element);
void read_disassembly_text_description_element(UiParse& p, UiElement& element);
void read_image_element(UiParse& p, UiElement& element);

}  // namespace korvella
