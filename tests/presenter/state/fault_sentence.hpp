// The sentence of the internal fault that a call raises, or "no fault".
#pragma once

#include <string>

#include "model/core/errors.hpp"

namespace korvella::context_test {

std::string fault_sentence(const auto& call) {
    try {
        call();
    } catch (const InternalError& error) {
        return error.sentence;
    }
    return "no fault";
}

}  // namespace korvella::context_test
