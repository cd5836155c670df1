// update_error: the error flag that one view update pass carries through its steps. Every step looks at it
// first and returns at once when it is raised; the first failure ends the pass and the frame loop reads it.
// Failures are logged where they happen, one line beginning "Failed to".
#pragma once

#include <string>

namespace korvella {

struct UpdateError {
    bool raised = false;
    std::string message{};  // the first failure's line
    bool operator==(const UpdateError&) const = default;
};

// Logs the line; only the first line of a pass is kept.
void raise_update_error(UpdateError& error, const std::string& line);

}  // namespace korvella
