/*
 * Fills a Level from a text of "key = value" entries. parse_level_text sets the defaults and
 * catches parse errors, read_entries loops until the stream is finished, and read_entry looks the
 * key up in LEVEL_KEYS and hands over to that key's reader. All readers share one stream, so each
 * has to consume its own value and leave the position behind it for the next entry. Values go
 * straight into the level, so whatever was read before a parse error stays there.
 */
#include "model/campaigns/level_text.hpp"

#include <array>
#include <limits>
#include <optional>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/isa_spec/lists.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/text_values.hpp"

namespace korvella {

namespace {

// read_hint_kind casts the index found here to HintKind, so the order must follow that enum. It
// also adds the "hk_" itself: the file says "misc", not "hk_misc".
constexpr std::array<std::string_view, 2> HINT_KIND_NAMES = {"hk_misc", "hk_combinational"};

// What one entry reads; the loop around it is the same for all.
struct LevelFileRead {
    Level& level;
    const std::string& name;
    // A reference, so that what one reader consumes is gone for the next.
    StreamSlice& s;
};

// Compares with the name to_text gives for each kind, so there is no second list of names to keep
// in step. It relies on the kinds being numbered from 0 without gaps.
std::optional<ComponentKind> find_component_kind(std::string_view written) {
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) {
        if (names_match_style_insensitive(written, to_text(static_cast<ComponentKind>(kind)))) {
            return static_cast<ComponentKind>(kind);
        }
    }
    return std::nullopt;
}

// The quotes of a list element go; no escape is resolved.
std::string stripped(const StreamSlice& element) {
    // One character is cut at each end without a look at what it is, so list elements have to be
    // written in quotes. Anything shorter than two characters gives an empty text.
    std::string text = to_text(element);
    return text.size() < 2 ? "" : text.substr(1, text.size() - 2);
}

// These four unwrap their results instead of testing the error, as read_budget and
// read_cycle_past_fail do. A ParseError on the way is caught in parse_level_text and ends the
// reading of the whole file, not just of the entry.
std::string read_quoted(StreamSlice& s) { return to_text(unwrap(get_string(s, tk_string, tk_string))); }
bool read_bool(StreamSlice& s) { return unwrap(get_bool(s)); }
int64_t read_signed(StreamSlice& s) { return unwrap(parse_signed(unwrap(get_signed(s)))); }
uint64_t read_unsigned(StreamSlice& s) { return unwrap(parse_unsigned(unwrap(get_unsigned(s)))); }

void read_kind(LevelFileRead& r) {
    std::optional<size_t> kind = find_style_insensitive(to_text(get_identifier(r.s, tk_identifier)), LEVEL_KIND_NAMES);
    // The position in LEVEL_KIND_NAMES is the enum value, so the two must stay in the same order.
    // An unknown name leaves the kind as it was, without a log line.
    if (kind) r.level.kind = static_cast<LevelKind>(*kind);
}

void read_hint_kind(LevelFileRead& r) {
    std::string written = "hk_" + to_text(get_identifier(r.s, tk_identifier));
    std::optional<size_t> kind = find_style_insensitive(written, HINT_KIND_NAMES);
    if (kind) r.level.hint_kind = static_cast<HintKind>(*kind);
}

void read_unlocks_components(LevelFileRead& r) {
    for (const StreamSlice& element : get_whole_list(r.s)) {
        std::optional<ComponentKind> kind = find_component_kind(to_text(element));
        // A kind written twice is stored twice, and apply_unlocks then stops with an internal
        // fault, even though both entries belong to the same level.
        if (kind)
            r.level.unlocks_components.push_back(*kind);
        else
            log(r.name + ": Invalid component " + to_text(element) + " for unlocks_components");
    }
}

// Keeps the order in which kinds first appear while the last value wins: a 1, b 2, a 3 ends as a
// 3, b 2. The overload for maps below lets read_budget serve both kinds of table.
void set_budget(std::vector<std::pair<ComponentKind, int64_t>>& table, ComponentKind kind, int64_t value) {
    for (auto& entry : table) {
        if (entry.first == kind) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(kind, value);
}

void set_budget(std::map<ComponentKind, int64_t>& table, ComponentKind kind, int64_t value) { table[kind] = value; }

template <class Table>
void read_budget(LevelFileRead& r, Table& table, const char* key) {
    for (const auto& [written_kind, written_value] : get_whole_table(r.s).entries) {
        std::optional<ComponentKind> kind = find_component_kind(to_text(written_kind));
        ReadResult<int64_t> value = parse_signed(written_value);
        // An unknown kind and an unreadable amount give the same log line. Only that entry is
        // dropped; the others of the table still count.
        if (kind && value.error.empty())
            set_budget(table, *kind, value.value);
        else
            log(r.name + ": Invalid component " + to_text(written_kind) + " for " + key);
    }
}

// A bad value leaves the field alone, silently.
void read_cycle_past_fail(LevelFileRead& r) {
    ReadResult<StreamSlice> literal = get_signed(r.s);
    if (!literal.error.empty()) return;
    ReadResult<int64_t> value = parse_signed(literal.value);
    if (value.error.empty()) r.level.cycle_past_fail = value.value;
}

// Appends, so a key written twice in the file adds to its list, while a key with a single value is
// overwritten by the later entry.
void append_stripped(LevelFileRead& r, std::vector<std::string>& field) {
    for (const StreamSlice& element : get_whole_list(r.s)) field.push_back(stripped(element));
}

void read_test_instruction_count(LevelFileRead& r) {
    for (const StreamSlice& element : get_whole_list(r.s)) {
        r.level.test_instruction_count.push_back(parse_decimal_int(to_text(element)));
    }
}

// The folder below the campaign, cleaned: it is later read from disk.
void read_shared_data_folder(LevelFileRead& r) {
    // campaign_name must be set before any level is read: it starts the path that read_default_isa
    // opens. The unused-folder report later takes the part after the last slash as the folder's
    // name.
    r.level.shared_data_folder =
        campaign_name + "/" + join_below("", sanitize<SanitizedFolder>(read_quoted(r.s)).value);
}

using KeyReader = void (*)(LevelFileRead&);

struct LevelKey {
    std::string_view key{};
    KeyReader read = nullptr;
};

// The size is written out and has to grow with each new key, or the table does not compile.
// Readers named above handle lists, tables and names; the lambdas cover fields filled by a single
// call.
const std::array<LevelKey, 34> LEVEL_KEYS = {{
    {"title", [](LevelFileRead& r) { r.level.title = read_quoted(r.s); }},
    {"dialogue", [](LevelFileRead& r) { r.level.dialogue = get_dialogue(r.s, r.name); }},
    {"post_mortem", [](LevelFileRead& r) { r.level.post_mortem = get_dialogue(r.s, r.name); }},
    {"kind", read_kind},
    {"hint_kind", read_hint_kind},
    {"immutable_isa", [](LevelFileRead& r) { r.level.immutable_isa = read_bool(r.s); }},
    {"no_score", [](LevelFileRead& r) { r.level.no_score = read_bool(r.s); }},
    {"optional", [](LevelFileRead& r) { r.level.is_optional = read_bool(r.s); }},
    {"forced_wire_speed", [](LevelFileRead& r) { r.level.forced_wire_speed = read_bool(r.s); }},
    {"tests", [](LevelFileRead& r) { r.level.tests = read_signed(r.s); }},
    {"max_gate", [](LevelFileRead& r) { r.level.max_gate = read_signed(r.s); }},
    {"max_delay", [](LevelFileRead& r) { r.level.max_delay = read_signed(r.s); }},
    {"shared_data_folder", read_shared_data_folder},
    {"no_panel", [](LevelFileRead& r) { r.level.no_panel = read_bool(r.s); }},
    {"no_state_ui", [](LevelFileRead& r) { r.level.no_state_ui = read_bool(r.s); }},
    {"no_controls", [](LevelFileRead& r) { r.level.no_controls = read_bool(r.s); }},
    {"complete_on_load", [](LevelFileRead& r) { r.level.complete_on_load = read_bool(r.s); }},
    {"size", [](LevelFileRead& r) { r.level.size = static_cast<int16_t>(static_cast<uint16_t>(read_unsigned(r.s))); }},
    {"unlocks_components", read_unlocks_components},
    {"components_available",
     [](LevelFileRead& r) { read_budget(r, r.level.components_available, "components_available"); }},
    {"modify_component_budget",
     [](LevelFileRead& r) { read_budget(r, r.level.modify_component_budget, "modify_component_budget"); }},
    {"cycle_past_fail", read_cycle_past_fail},
    {"copy_solution_to_level", [](LevelFileRead& r) { append_stripped(r, r.level.copy_solution_to_level); }},
    {"copy_solution_to_architecture",
     [](LevelFileRead& r) { r.level.copy_solution_to_architecture = read_quoted(r.s); }},
    {"copy_solution_to_foundry", [](LevelFileRead& r) { r.level.copy_solution_to_foundry = read_quoted(r.s); }},
    {"unlocks_pages", [](LevelFileRead& r) { append_stripped(r, r.level.unlocks_pages); }},
    {"test_instruction_count", read_test_instruction_count},
    {"unlocks_special", [](LevelFileRead& r) { append_stripped(r, r.level.unlocks_special); }},
    {"delete_immutables_by_label", [](LevelFileRead& r) { append_stripped(r, r.level.delete_immutables_by_label); }},
    {"background", [](LevelFileRead& r) { r.level.background = read_unsigned(r.s); }},
    {"arch_input_word_size", [](LevelFileRead& r) { r.level.arch_input_word_size = Bits{read_signed(r.s)}; }},
    {"next_level", [](LevelFileRead& r) { r.level.next_level = read_quoted(r.s); }},
    {"default_architecture", [](LevelFileRead& r) { r.level.default_architecture = read_quoted(r.s); }},
    {"test_assembly_component", [](LevelFileRead& r) { r.level.test_assembly_component = read_quoted(r.s); }},
}};

KeyReader find_key(std::string_view key) {
    for (const LevelKey& entry : LEVEL_KEYS) {
        // Keys must match exactly, unlike the names of kinds, which are compared
        // style-insensitively.
        if (entry.key == key) return entry.read;
    }
    return nullptr;
}

// One "key = value" entry; anything else is passed over a piece at a time.
void read_entry(LevelFileRead& r) {
    skip_newlines(r.s);
    std::string key = to_text(get_identifier(r.s, tk_identifier));
    skip_whitespaces(r.s);
    // The character is consumed even when it is not '=', so text that is no entry still moves the
    // stream on and the loop in read_entries can end.
    if (read(r.s, tk_none) != '=') return;
    skip_whitespaces(r.s);
    KeyReader reader = find_key(key);
    // The value of an unknown key is left in the stream, and the following rounds pass over it.
    if (reader == nullptr) {
        log("unknown text level property " + key + " in " + r.name);
        return;
    }
    reader(r);
}

void read_entries(Level& level, const std::string& name, std::string_view text) {
    StreamSlice s = new_stream_slice(text, false);
    LevelFileRead r{level, name, s};
    while (!finished(s)) read_entry(r);
    // Done after the loop because "kind" may stand before or after "size" in the file; for these
    // two kinds a written size is overridden.
    if (level.kind == LevelKind::architecture || level.kind == LevelKind::preview_architecture) level.size = 255;
}

std::optional<DialogueEntry> read_dialogue_entry(const StreamSlice& element, const std::string& name) {
    // The element is itself a list, a kind and an optional text, so it gets a stream of its own
    // and the outer one keeps its position.
    StreamSlice inner = new_stream_slice(to_text(element), false);
    std::vector<StreamSlice> parts = get_whole_list(inner);
    // One part gives an entry without text; none or more than two drop the entry with a log line.
    if (parts.empty() || parts.size() > 2) {
        log("COULD NOT PARSE DIALOUGE/POST MORTEM FOR " + name);
        return std::nullopt;
    }
    DialogueEntry entry{};
    std::optional<size_t> kind = find_style_insensitive("dia_" + to_text(parts[0]), DIALOGUE_KIND_NAMES);
    // An unknown kind name keeps the entry with its default kind, and nothing is logged.
    if (kind) entry.kind = static_cast<DialogueKind>(*kind);
    if (parts.size() == 2) entry.text = stripped(parts[1]);
    return entry;
}

}  // namespace

// Serves both "dialogue" and "post_mortem". A malformed element is left out and the others keep
// their order; the name is used for log lines only.
std::vector<DialogueEntry> get_dialogue(StreamSlice& s, const std::string& name) {
    std::vector<DialogueEntry> entries;
    for (const StreamSlice& element : get_whole_list(s)) {
        std::optional<DialogueEntry> entry = read_dialogue_entry(element, name);
        if (entry) entries.push_back(std::move(*entry));
    }
    return entries;
}

void parse_level_text(Level& level, const std::string& name, std::string_view text) {
    // Set before the entries are read, so a file that does not mention a limit has none, and one
    // that does overrides this value.
    level.max_gate = std::numeric_limits<int64_t>::max();
    level.max_delay = std::numeric_limits<int64_t>::max();
    try {
        read_entries(level, name, text);
    } catch (const ParseError& error) {
        log(name);
        log(error.what());
    }
}

}  // namespace korvella
