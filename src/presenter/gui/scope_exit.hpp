// scope_exit: an action run when a scope ends, on an error too; the GUI code undoes its pushes with it, so a
// failing step still leaves the GUI's stacks as it found them.
#pragma once

#include <utility>

namespace korvella {

template <typename Undo>
struct [[nodiscard]] ScopeExit {
    explicit ScopeExit(Undo undo_action) : undo(std::move(undo_action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { undo(); }
    Undo undo;
};

}  // namespace korvella
