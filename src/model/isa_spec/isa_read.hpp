// isa_read: the outcome of the instruction-set readers. Success is the `ok`
// flag, never an empty message: a language file may translate a message to
// nothing, and a failure must still read as one.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/core/translations.hpp"

namespace korvella {

template <class T = std::monostate>
struct IsaRead {
    bool ok = true;
    std::string error{};  // translated; meaningful only when !ok
    T value{};
};

// The translated text, or the English one when the language leaves it empty.
std::string isa_message(const TranslatableText& text, const std::vector<Placeholder>& placeholders = {});

// A failure with a message another reader made, passed on unchanged.
template <class T = std::monostate>
IsaRead<T> read_failure(std::string message) {
    return {false, std::move(message), T{}};
}

template <class T = std::monostate>
IsaRead<T> read_failure(const TranslatableText& text, const std::vector<Placeholder>& placeholders = {}) {
    return read_failure<T>(isa_message(text, placeholders));
}

// The same failure for a reader of another value type.
template <class T, class U>
IsaRead<T> pass_failure(const IsaRead<U>& failed) {
    return read_failure<T>(failed.error);
}

}  // namespace korvella
