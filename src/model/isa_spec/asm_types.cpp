/*
 * Builds operand values, names their kinds, and saves and restores the recorded tokens of a
 * stream. A matcher can take a snapshot, try another reading and put the first one's tokens back.
 * Both snapshot functions do nothing for a stream that records no tokens.
 */
#include "model/isa_spec/asm_types.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Entries stand in the order of the enum's members, so a new kind needs its name at the same
// place.
constexpr std::array<const char*, 3> OPERAND_VALUE_KIND_NAMES{"ok_fixed", "ok_label_ref", "ok_relative"};
constexpr std::array<const char*, 5> ACTUALIZATION_KIND_NAMES{"oak_resolved", "oak_estimated", "oak_unsized",
                                                              "oak_private_label", "oak_undefined_label"};

}  // namespace

OperandValue fixed(uint64_t value) { return {ok_fixed, value, "", 0}; }

OperandValue label_ref(std::string name) { return {ok_label_ref, 0, std::move(name), 0}; }

OperandValue relative(int64_t offset) { return {ok_relative, 0, "", offset}; }

std::string to_text(OperandValueKind kind) { return enum_text(OPERAND_VALUE_KIND_NAMES, kind); }

std::string to_text(OperandActualizationKind kind) { return enum_text(ACTUALIZATION_KIND_NAMES, kind); }

const std::vector<uint64_t>& actualized_values(const OperandActualization& actualization) {
    switch (actualization.kind) {
    case oak_resolved: return actualization.resolved_values;
    case oak_estimated: return actualization.estimated_values;
    case oak_unsized:
    case oak_private_label:
    case oak_undefined_label: break;
    }
    internal_fault("no values in an actualization of kind " + to_text(actualization.kind));
}

TokenSnapshot snapshot_tokens(const StreamSlice& s, int64_t base) {
    TokenSnapshot snapshot;
    if (!s.tokens) return snapshot;
    const TokenList& tokens = *s.tokens;
    KV_CHECK(base >= 0 && base <= static_cast<int64_t>(tokens.size()), "a snapshot keeps only recorded tokens");
    snapshot.base = base;
    // The last kept token's end is saved apart, because the tail does not hold that token and its
    // end may differ by the time of the restore.
    if (base > 0) snapshot.base_finish = tokens[static_cast<size_t>(base - 1)].finish;
    snapshot.tail.assign(tokens.begin() + base, tokens.end());
    return snapshot;
}

void restore_snapshot(StreamSlice& s, const TokenSnapshot& snapshot) {
    if (!s.tokens) return;
    TokenList& tokens = *s.tokens;
    // The tokens before base must still be there, as the snapshot has no copy of them.
    KV_CHECK(snapshot.base <= static_cast<int64_t>(tokens.size()), "`restore` cannot recreate deleted tokens");
    tokens.resize(static_cast<size_t>(snapshot.base));
    if (snapshot.base > 0) tokens.back().finish = snapshot.base_finish;
    tokens.insert(tokens.end(), snapshot.tail.begin(), snapshot.tail.end());
}

int64_t add_priority(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b alone picks the
    // end to saturate at.
    return b > 0 ? TOP_PRIORITY : INT64_MIN;
}

}  // namespace korvella
