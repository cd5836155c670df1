// enum_text: the name of an enumeration value from its table of names.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace korvella {

// A number outside the table gives the empty text, never an error.
template <size_t N>
std::string enum_text(const std::array<const char*, N>& names, size_t value) {
    return value < N ? names[value] : "";
}

}  // namespace korvella
