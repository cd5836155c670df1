/*
 * Joins the four texts into one message and ends in internal_fault, which must not return because
 * this function is declared [[noreturn]].
 */
#include "presenter/state/field_check.hpp"

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

void fail_field_access(std::string_view field, std::string_view type, std::string_view discriminator,
                       std::string_view value) {
    internal_fault("field '" + std::string(field) + "' is not accessible for type '" + std::string(type) +
                   "' using '" + std::string(discriminator) + " = " + std::string(value) + "'");
}

}  // namespace korvella
