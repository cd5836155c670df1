// The palette slots of a text buffer as text, for tests: one digit per byte, lines joined by "|".
#pragma once

#include <string>

#include "platform/gui/text_buffer.hpp"

namespace korvella::widget {

inline std::string slots_of(const TextBuffer& buffer) {
    std::string text;
    for (size_t k = 0; k < buffer.lines.size(); ++k) {
        if (k > 0) text += '|';
        for (uint8_t slot : buffer.lines[k].slots) text += static_cast<char>('0' + slot);
    }
    return text;
}

}  // namespace korvella::widget
