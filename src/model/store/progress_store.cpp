/*
 * Holds the settings table in memory and decides when a change reaches the file. Getters go
 * through entry_of, which checks the kind before a field is read. Setters share set_value, which
 * stores the value and calls after_change only on a real change. That passes a new server token
 * on, then either writes the file or, inside set_progress_together, notes that a write is due when
 * the outermost call ends.
 */
#include "model/store/progress_store.hpp"

#include "model/core/errors.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"

namespace korvella {

namespace {

// Indexed by the numeric value of ProgressKind in check_progress_kind, so the order must follow
// that enum.
constexpr std::array<const char*, 5> FIELD_NAMES = {"b_val", "i_val", "s_val", "i2i_val", "s2i_val"};

// value_set stays false, which keeps an untouched default out of the file; the two list fields
// start empty.
ProgressData default_entry(SettingKey key) {
    const SettingDefault& built_in = setting_default(key);
    ProgressData entry{};
    entry.kind = built_in.kind;
    entry.b_val = built_in.b_val;
    entry.i_val = built_in.i_val;
    entry.s_val = std::string(built_in.s_val);
    return entry;
}

const ProgressData& entry_of(SettingKey key, ProgressKind kind) {
    const ProgressData& entry = progress_values().at(key);
    check_progress_kind(entry, kind);
    return entry;
}

// Inside set_progress_together: how deeply, and whether a value changed meanwhile.
int together_depth = 0;
bool together_changed = false;

// The token goes to the credential store, never into the settings file.
void after_change(SettingKey key) {
    // Reads the new token back from the table, so set_value must assign the field before it calls
    // this.
    if (key == setting_server_token) {
        active_token_store().store(progress_values()[key].s_val);
        share_server_token(progress_values()[key].s_val);
    }
    // Only the file write waits for the end of the batch; the token above has already been passed
    // on.
    if (together_depth > 0) {
        together_changed = true;
        return;
    }
    save_progress();
}

void end_together() {
    together_depth -= 1;
    if (together_depth > 0 || !together_changed) return;
    // Cleared before the write, so that a throwing save leaves no stale note for the next batch.
    together_changed = false;
    save_progress();
}

template <class T>
void set_value(SettingKey key, ProgressKind kind, T ProgressData::*field, const T& value) {
    ProgressData& entry = progress_values().at(key);
    // Must be worked out before value_set is raised: setting 5 over a built-in default of 5 still
    // counts as a change the first time, and a second 5 does not.
    bool changed = !entry.value_set || entry.*field != value;
    entry.value_set = true;
    check_progress_kind(entry, kind);
    entry.*field = value;
    if (changed) after_change(key);
}

template <class List, class Key>
int64_t find_pair_value(const List& list, const Key& lookup, int64_t default_value) {
    // A linear scan in insertion order, so the first of several equal keys wins.
    for (const auto& [key, value] : list) {
        if (key == lookup) return value;
    }
    return default_value;
}

}  // namespace

ProgressValues default_progress_values() {
    ProgressValues values{};
    for (size_t key = 0; key < SETTING_KEY_COUNT; ++key) values[key] = default_entry(static_cast<SettingKey>(key));
    return values;
}

ProgressValues& progress_values() {
    static ProgressValues values = default_progress_values();
    return values;
}

void check_progress_kind(const ProgressData& entry, ProgressKind kind) {
    if (entry.kind == kind) return;
    internal_fault(std::string("field '") + FIELD_NAMES.at(kind) +
                   "' is not accessible for type 'ProgressData' using 'kind = " + to_text(entry.kind) + "'");
}

bool get_progress_bool(SettingKey key) { return entry_of(key, pk_bool).b_val; }
int64_t get_progress_int(SettingKey key) { return entry_of(key, pk_int).i_val; }
std::string get_progress_string(SettingKey key) { return entry_of(key, pk_string).s_val; }
IntToIntList get_progress_int_to_int(SettingKey key) { return entry_of(key, pk_int_to_int).i2i_val; }
StringToIntList get_progress_string_to_int(SettingKey key) { return entry_of(key, pk_string_to_int).s2i_val; }

int64_t get_progress_int_to_int(SettingKey key, int64_t lookup, int64_t default_value) {
    return find_pair_value(entry_of(key, pk_int_to_int).i2i_val, lookup, default_value);
}

int64_t get_progress_string_to_int(SettingKey key, const std::string& lookup, int64_t default_value) {
    return find_pair_value(entry_of(key, pk_string_to_int).s2i_val, lookup, default_value);
}

void set_progress_bool(SettingKey key, bool value) { set_value(key, pk_bool, &ProgressData::b_val, value); }
void set_progress_int(SettingKey key, int64_t value) { set_value(key, pk_int, &ProgressData::i_val, value); }
void set_progress_string(SettingKey key, const std::string& value) {
    set_value(key, pk_string, &ProgressData::s_val, value);
}
// Replaces the whole list; the comparison respects order, so the same pairs rearranged count as a
// change.
void set_progress_int_to_int(SettingKey key, const IntToIntList& value) {
    set_value(key, pk_int_to_int, &ProgressData::i2i_val, value);
}
void set_progress_string_to_int(SettingKey key, const StringToIntList& value) {
    set_value(key, pk_string_to_int, &ProgressData::s2i_val, value);
}

// What was set before a failure is in the table, so it is written all the same.
void set_progress_together(const std::function<void()>& edit) {
    // A depth rather than a flag, so calls can nest: an inner call ending at depth 1 leaves the
    // write to the outer one.
    together_depth += 1;
    try {
        edit();
    } catch (...) {
        end_together();
        throw;
    }
    end_together();
}

}  // namespace korvella
