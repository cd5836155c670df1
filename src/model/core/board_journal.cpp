/*
 * Keeps a growing list of changed component ids under a generation number, and gives each reader
 * the part added since its cursor. A whole mark takes a fresh number from one counter shared by
 * all journals, so no existing cursor matches and each reader starts over. After a successful
 * read, journal_slots turns the ids into board positions.
 */
#include "model/core/board_journal.hpp"

#include <algorithm>
#include <atomic>

namespace korvella {

namespace {

// Relaxed order is enough because only the uniqueness of the numbers matters. The first one given
// is 1, so a default cursor, at 0, never matches.
std::atomic<uint64_t> generations{0};

uint64_t next_generation() { return generations.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

BoardJournal::BoardJournal() : generation(next_generation()) {}

BoardJournal::BoardJournal(const BoardJournal&) : generation(next_generation()) {}

// The board moved from is no longer the one its readers drew.
BoardJournal::BoardJournal(BoardJournal&& other) noexcept : generation(next_generation()) { note_whole(other); }

BoardJournal& BoardJournal::operator=(const BoardJournal& other) {
    if (this != &other) note_whole(*this);
    return *this;
}

BoardJournal& BoardJournal::operator=(BoardJournal&& other) noexcept {
    if (this != &other) {
        note_whole(*this);
        note_whole(other);
    }
    return *this;
}

void note_component(BoardJournal& journal, int64_t component_id) {
    // The id that no longer fits is dropped with the list; the new generation makes readers look
    // at everything anyway.
    if (journal.named.size() >= JOURNAL_LIMIT) {
        note_whole(journal);
        return;
    }
    journal.named.push_back(component_id);
}

void note_whole(BoardJournal& journal) {
    journal.generation = next_generation();
    journal.named.clear();
}

std::optional<std::vector<int64_t>> read_journal(const BoardJournal& journal, JournalCursor& cursor) {
    // The second test keeps the start of the copied range inside the list.
    if (cursor.generation != journal.generation || cursor.seen > journal.named.size()) {
        skip_journal(journal, cursor);
        return std::nullopt;
    }
    std::vector<int64_t> named(journal.named.begin() + static_cast<std::ptrdiff_t>(cursor.seen), journal.named.end());
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    skip_journal(journal, cursor);
    return named;
}

// With before 5, now 7 and named 2 and 6, id 2 is taken from the names and 6 is left to the tail
// loop, giving 2, 5, 6 without a repeat.
std::vector<size_t> journal_slots(const std::vector<int64_t>& named, size_t before, size_t now) {
    const size_t kept = std::min(before, now);
    std::vector<size_t> slots;
    for (int64_t id : named) {  // sorted, without repeats
        if (id >= 0 && static_cast<uint64_t>(id) < kept) slots.push_back(static_cast<size_t>(id));
    }
    for (size_t slot = kept; slot < std::max(before, now); ++slot) slots.push_back(slot);
    return slots;
}

void skip_journal(const BoardJournal& journal, JournalCursor& cursor) {
    cursor.generation = journal.generation;
    cursor.seen = journal.named.size();
}

}  // namespace korvella
