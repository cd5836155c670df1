/*
 * Logs before checking the flag, so failures after the first are still logged.
 */
#include "presenter/frame/update_error.hpp"

#include "model/core/globals.hpp"

namespace korvella {

void raise_update_error(UpdateError& error, const std::string& line) {
    log(line);
    if (error.raised) return;
    error.raised = true;
    error.message = line;
}

}  // namespace korvella
