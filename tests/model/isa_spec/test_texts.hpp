// Helpers for pinning a message's text id: the active language gives the id a
// marker text, so a message made from another id no longer matches.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/translations.hpp"

namespace korvella {

inline std::string marker_text(int64_t id) { return "#" + std::to_string(id); }

inline void mark_text(int64_t id) { replace_translation_entries({{id - TEXT_ID_BASE, marker_text(id)}}); }

// The message of the ParseError that operation raises.
template <class Operation>
std::string parse_error_of(Operation&& operation) {
    try {
        operation();
    } catch (const ParseError& e) {
        return e.what();
    }
    return "<no ParseError>";
}

// Each test starts and ends in English.
class WithTexts : public testing::Test {
protected:
    void TearDown() override { replace_translation_entries({}); }
};

}  // namespace korvella
