/*
 * Throws the IndexError for list reads that fail their range check.
 */
#include "model/simulation/program/program_context.hpp"

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

void throw_list_index_error(const char* what, int64_t position, size_t size) {
    // The signed cast makes an empty list report 0 .. -1.
    throw IndexError(std::string(what) + " " + std::to_string(position) + " not in 0 .. " +
                     std::to_string(int64_t(size) - 1));
}

}  // namespace korvella
