// level_ui_reset: puts the loaded level's UI values back to what its "ui.txt"
// gave: every shared value's default goes into its slot of the simulation's UI
// buffer and every read-only slot becomes 0, so each run and each loaded level
// starts from the file's values. Slots are little-endian 64-bit words; a text
// is a length word followed by its bytes. A slot that would reach outside the
// buffer is skipped with a log line. Main thread; plain writes, like every
// access to the shared areas.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/geometry.hpp"
#include "model/core/level_types.hpp"

namespace korvella {

// The loaded level's own UI (not its hint or solution pages); nothing when no campaign level is loaded.
void reset_ui();

// The slot writers.
void write_ui_word(int64_t offset, uint64_t value);
// Booleans, alignments, fonts and 32-bit values: the value widened to a word.
template <typename T>
void set_int(const UiShared<T>& shared) {
    write_ui_word(shared.offset, static_cast<uint64_t>(shared.value));
}
void set_int(const UiReadonly<uint64_t>& slot);  // 0
// x sign-extended and shifted left by 16, OR the low 16 bits of y.
void set_point(const UiShared<Point>& shared);
void set_string(const UiShared<std::string>& shared);

}  // namespace korvella
