// progress_store: every persistent setting and small piece of progress, one
// typed value per SettingKey. Setters that change a value rewrite
// "settings.txt" at once (settings_file), so the file mirrors the table.
// Main thread only. Asking for a value of the wrong kind is our own mistake
// and throws InternalError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/store/setting_keys.hpp"

namespace korvella {

using IntToIntList = std::vector<std::pair<int64_t, int64_t>>;
using StringToIntList = std::vector<std::pair<std::string, int64_t>>;

// One stored value; only the field of its kind is used.
struct ProgressData {
    bool value_set = false;  // loaded or set: only set values go into the file
    ProgressKind kind = pk_bool;
    bool b_val = false;             // pk_bool
    int64_t i_val = 0;              // pk_int
    std::string s_val{};            // pk_string
    IntToIntList i2i_val{};         // pk_int_to_int, in insertion order
    StringToIntList s2i_val{};      // pk_string_to_int, in insertion order
    bool operator==(const ProgressData&) const = default;
};

using ProgressValues = std::array<ProgressData, SETTING_KEY_COUNT>;

// The table; holds the built-in defaults until loaded.
ProgressValues& progress_values();
ProgressValues default_progress_values();

// Kind checks: throw InternalError naming the field and the entry's kind.
void check_progress_kind(const ProgressData& entry, ProgressKind kind);

// Getters answer the default of a key never set.
bool get_progress_bool(SettingKey key);
int64_t get_progress_int(SettingKey key);
std::string get_progress_string(SettingKey key);
IntToIntList get_progress_int_to_int(SettingKey key);
int64_t get_progress_int_to_int(SettingKey key, int64_t lookup, int64_t default_value);
StringToIntList get_progress_string_to_int(SettingKey key);
int64_t get_progress_string_to_int(SettingKey key, const std::string& lookup, int64_t default_value);

// Setters: a changed value (or the first set) rewrites the settings file.
void set_progress_bool(SettingKey key, bool value);
void set_progress_int(SettingKey key, int64_t value);
void set_progress_string(SettingKey key, const std::string& value);
void set_progress_int_to_int(SettingKey key, const IntToIntList& value);
void set_progress_string_to_int(SettingKey key, const StringToIntList& value);
// Runs `edit`, whose setters then rewrite the file once, at its end, instead of once each; so a change of
// several values reaches the file whole.
void set_progress_together(const std::function<void()>& edit);

}  // namespace korvella
