// board_journal: the components that writers of the board changed, kept beside the board so that the passes
// after an edit take those instead of walking every component. A writer names each component it changes
// (note_component); one that cannot say what it changed marks the journal whole (note_whole), and so does a
// journal grown past its limit. A copied, assigned or moved board starts a journal of its own, whole to every
// reader, so that a loaded or restored board is never taken for an edited one. Each reader keeps a cursor.
// Copies may be made on any thread; a journal is written on the thread that owns its board.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvella {

// Names kept before the journal turns whole: past this many, the readers walk the board anyway.
inline constexpr size_t JOURNAL_LIMIT = 65536;

struct BoardJournal {
    uint64_t generation = 0;       // new on every copy and every whole mark; never 0
    std::vector<int64_t> named{};  // the components named since the generation began, repeats included

    // The journal is not part of the board's value: copies begin anew, and boards compare without it.
    BoardJournal();
    BoardJournal(const BoardJournal&);
    BoardJournal(BoardJournal&& other) noexcept;
    BoardJournal& operator=(const BoardJournal&);
    BoardJournal& operator=(BoardJournal&& other) noexcept;
    ~BoardJournal() = default;
    bool operator==(const BoardJournal&) const { return true; }
};

// Where a reader stands in a journal; the default stands nowhere, so its first read is whole.
struct JournalCursor {
    uint64_t generation = 0;
    size_t seen = 0;
    bool operator==(const JournalCursor&) const = default;
};

void note_component(BoardJournal& journal, int64_t component_id);
void note_whole(BoardJournal& journal);

// The components named since the cursor's last read, sorted and without repeats, and the cursor moved to the
// end; none when the journal began anew since (the reader takes the whole board).
std::optional<std::vector<int64_t>> read_journal(const BoardJournal& journal, JournalCursor& cursor);

// The cursor moved to the end without reading, after the reader took the whole board.
void skip_journal(const BoardJournal& journal, JournalCursor& cursor);

// The slots a reader looks at again after a read: the named ones below the longer of the board as it was read
// before (`before` components) and as it is (`now`), and every slot by which it grew or shrank. Ascending.
std::vector<size_t> journal_slots(const std::vector<int64_t>& named, size_t before, size_t now);

}  // namespace korvella
