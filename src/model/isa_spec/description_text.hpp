// description_text: instruction descriptions with operand texts put in place
// of their "%name" placeholders, for the program editor and the disassembler.
// Placeholders name whole operands, and operand texts are escaped for the
// rich-text markup that shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvella {

struct DescriptionPiece {
    std::string name{};  // the operand's name, without "%"
    std::string text{};  // what stands in its place
    bool operator==(const DescriptionPiece&) const = default;
};

// One pass from the left: at each "%" the longest operand name that follows
// as a whole name (no letter, digit or "_" after it) is replaced; inserted
// texts are not searched again.
std::string fill_description(std::string_view description, const std::vector<DescriptionPiece>& pieces);
// "\" and "[" taken literally by the markup.
std::string escape_markup(std::string_view text);

}  // namespace korvella
