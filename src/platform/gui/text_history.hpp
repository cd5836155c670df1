// text_history: the undo history of an editor widget and the text versions it names. Every change takes an
// id from a counter that never repeats; changes are grouped into undo steps (characters typed in a row join
// one step). A version is (undo index, undo id): the index counts the steps applied, 0 being the text as
// set, and the id is that of the last change applied (the set text has an id of its own). Colour regions
// computed for an earlier or later version of the text are carried onto the current one through the changes
// in between.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/text_buffer.hpp"

namespace korvella::widget {

struct HistoryChange {
    TextEdit edit{};
    int32_t id = 0;
};

struct HistoryStep {
    std::vector<HistoryChange> changes{};
    TextSelection before{};
    TextSelection after{};
    bool typed = false;  // a run of typed characters, which the next typed character may join
};

struct TextHistory {
    int32_t base_id = 0;  // the id of the text as set
    int32_t next_id = 1;
    std::vector<HistoryStep> steps{};
    int32_t index = 0;  // steps applied
};

// The steps to undo or redo: their edits in the order to apply them, and where the selection goes.
struct HistoryMove {
    std::vector<TextEdit> edits{};
    TextSelection selection{};
};

// Ids and indexes.
void start_fresh_history(TextHistory& history);
int32_t undo_index(const TextHistory& history);
int32_t undo_id(const TextHistory& history);
int32_t add_undo_id(const TextHistory& history);

// Recording an applied edit. A typed edit joins the last step when that step was typed too, is the latest,
// and the new bytes follow its last insertion directly.
void record_edit(TextHistory& history, const TextEdit& edit, const TextSelection& before, const TextSelection& after,
                 bool typed);

// Undo and redo: empty when there is nothing to move over; the index moves only when edits are returned.
HistoryMove take_undo(TextHistory& history);
HistoryMove take_redo(TextHistory& history);

// Paints colour regions computed for the version (index, id) onto the buffer, which holds the current
// version: the buffer is walked back (or forward) to that version, painted, and walked again to the current
// one, so text inserted in between shows Default. False (nothing painted) when the version is not in the
// history.
bool paint_regions_of_version(TextBuffer& buffer, const TextHistory& history, const int32_t* regions, int32_t count,
                              int32_t slot_count, int32_t index, int32_t id);

}  // namespace korvella::widget
