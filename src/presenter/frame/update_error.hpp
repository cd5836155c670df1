// update_error: the error flag that one view update pass carries through its steps. Every step looks at it
// first and returns at once when it is raised; the first failure ends the pass and the frame loop reads it.
// Failures are logged where they happen, one line beginning "Failed to".
#pragma once

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

struct UpdateError {
    bool raised = false;
    std::string message{};  // the first failure's line
    bool operator==(const UpdateError&) const = default;
};

// Logs the line; only the first line of a pass is kept.
void raise_update_error(UpdateError& error, const std::string& line);

// One step of a pass: nothing while the flag is raised; a model error (an index, key or overflow error, a
// failed check) raises it as "Failed to <what>: <error>" instead of leaving the pass.
template <typename Step>
void run_update_step(UpdateError& error, const char* what, Step&& step) {
    if (error.raised) return;
    try {
        step();
    } catch (const ModelError& e) {
        raise_update_error(error, std::string("Failed to ") + what + ": " + e.what());
    }
}

}  // namespace korvella
