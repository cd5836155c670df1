/*
 * Brings the fixed components of a loaded circuit into line with the circuit that the level ships.
 * The reference is reduced to entries keyed by permanent id, and a walk over the board lets each
 * fixed component with a matching id take over the reference's data and use up its entry. Fixed
 * components without an entry are set aside and can be matched by kind afterwards. Whatever
 * entries remain at the end stand for missing components, which are added, so the three steps must
 * run in this order.
 */
#include "model/game/utilities/load_morph.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "model/board/placing.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/utilities/schematic_folders.hpp"

namespace korvella {

namespace {

// The settings of the test assembly component the player keeps: what its program is set to.
constexpr size_t KEPT_TEST_SETTINGS = 2;

// Decides which strays may not stay on the board: one of these kinds is deleted, any other is
// handed to the player. The size in the type has to change with the list.
constexpr std::array<ComponentKind, 14> LEVEL_PIN_KINDS = {
    com_level_output_8_pin, com_level_input_1_pin,     com_level_input_word,   com_level_input_switched,
    com_level_input_2_pin,  com_level_input_3_pin,     com_level_input_4_pin,  com_level_output_1_pin,
    com_level_output_word,  com_level_output_switched, com_level_output_2_pin, com_level_output_3_pin,
    com_level_output_4_pin, com_level_output_counter,
};

// What one call works with; all of it is dropped at its end.
struct MorphPass {
    // Refers to the level inside the campaign, which must not change during the pass.
    const Level& level;
    // An entry is erased once a component has used it, so what is left is what the board lacks.
    MorphEntries entries{};
    std::set<PermanentId> seen{};
    std::map<PermanentId, int64_t> strays{};  // fixed components the reference does not know, by board index
};

bool has_reference(const Level& level) {
    return level.kind != LevelKind::foundry && level.level_id != to_text(bl_sandbox);
}

bool is_deleted_by_label(const Level& level, const std::string& label) {
    const std::vector<std::string>& labels = level.delete_immutables_by_label;
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Id 0 names no component: such a component is given an id of its own rather than counted as a duplicate.
PermanentId fresh_id(const std::set<PermanentId>& seen) {
    // Drawn again while the id is 0 or belongs to a component already walked over.
    PermanentId drawn = new_permanent_id();
    while (!is_valid(drawn) || seen.contains(drawn)) drawn = new_permanent_id();
    return drawn;
}

// The player's own program settings survive; where either side has fewer, those that exist are copied.
void keep_player_settings(MorphEntry& entry, const Component& component) {
    // With 3 settings in the entry and 1 on the component, 1 is copied and the other 2 stay the
    // reference's. The entry keeps its length.
    const size_t count = std::min({KEPT_TEST_SETTINGS, entry.settings.size(), component.settings.size()});
    std::copy_n(component.settings.begin(), count, entry.settings.begin());
}

// The walk and the strays hold on to board indices across deletions, so they rely on a deletion
// leaving every other component at its index.
void morph_component(MorphPass& pass, Schematic& schematic, int64_t index) {
    Component& slot = schematic.components[size_t(index)];
    if (slot.kind == com_none) return;
    if (!is_valid(slot.permanent_id)) slot.permanent_id = fresh_id(pass.seen);
    // Copied after the id is settled, so the checks below see the new id.
    const Component component = slot;
    // The first holder in board order stays. The player's own components count too, which is why
    // this comes before the test for fixed ones.
    if (pass.seen.contains(component.permanent_id)) {
        log("Deleting component with duplicate permanent ID: " + to_text(component.kind));
        board_delete_component(schematic, index);
        return;
    }
    pass.seen.insert(component.permanent_id);
    if (!component.is_immutable) return;
    // The entry is not erased here, so if the reference holds this id, add_missing puts a new one
    // on the board.
    if (is_deleted_by_label(pass.level, component.user_label)) {
        board_delete_component(schematic, index);
        return;
    }
    auto found = pass.entries.find(component.permanent_id);
    if (found == pass.entries.end()) {
        pass.strays[component.permanent_id] = index;
        return;
    }
    // A copy, because the player's settings may be mixed into it; that has to happen before the
    // overwrite replaces them on the board.
    MorphEntry entry = found->second;
    const std::string& test_component = pass.level.test_assembly_component;
    // Without the test for an empty name, a level that names no such component would match every
    // fixed component without a label.
    if (!test_component.empty() && test_component == component.user_label) keep_player_settings(entry, component);
    copy_overwrite_data(schematic, index, entry);
    pass.entries.erase(found);
}

// Strays come in id order and an entry serves once: with two strays of a kind and one entry left,
// the first takes it and the second counts as unmatched.
void rematch_stray(MorphPass& pass, Schematic& schematic, int64_t index) {
    Component& component = schematic.components[size_t(index)];
    auto match = std::find_if(pass.entries.begin(), pass.entries.end(),
                              [&](const auto& entry) { return entry.second.kind == component.kind; });
    if (match != pass.entries.end()) {
        // Taking over the reference's id lets the next load match this component directly. The id
        // is read before the erase, which ends the iterator.
        component.permanent_id = match->first;
        copy_overwrite_data(schematic, index, match->second);
        pass.entries.erase(match);
        return;
    }
    // With no entry of its kind left, the component becomes the player's to change, unless it is a
    // level pin.
    component.is_immutable = false;
    if (is_level_pin_kind(component.kind)) board_delete_component(schematic, index);
}

// In the reference's place, with no programs selected and no ghost kind.
void add_missing(const MorphPass& pass, Schematic& schematic, const Schematic& reference) {
    // Goes through the reference rather than the entries, because an entry holds only part of a
    // component and the request is built from a whole one.
    for (const Component& c : reference.components) {
        if (!pass.entries.contains(c.permanent_id)) continue;
        NewComponent request = new_component_like(c);
        request.selected_programs = {};
        request.ui_order = 0;
        request.out_of_budget_ghost_kind = com_none;
        board_add_component(schematic, request);
    }
}

}  // namespace

bool is_level_pin_kind(ComponentKind kind) {
    return std::find(LEVEL_PIN_KINDS.begin(), LEVEL_PIN_KINDS.end(), kind) != LEVEL_PIN_KINDS.end();
}

Schematic read_reference_circuit(const Level& level) {
    // An empty reference gives no entries, so nothing is overwritten or added, and fixed
    // components that are not deleted by label or as duplicates all end up as strays.
    if (!has_reference(level)) return {};
    const std::string fallback = level.shared_data_folder.empty() ? "" : level.shared_data_folder + "/" + CIRCUIT_FILE;
    try {
        return parse_state(file_get_bytes(campaign_name + "/" + level.level_id + "/" + CIRCUIT_FILE, fallback), false)
            .schematic;
    } catch (const FileError& error) {
        // From here on the level is treated like one without a reference; errors other than
        // FileError go to the caller.
        log("Failed to read the level's circuit:", error.what());
        return {};
    }
}

MorphEntries reference_entries(const Schematic& reference) {
    MorphEntries entries{};
    for (const Component& c : reference.components) {
        // The player may change the other components, so they are neither restored nor added.
        if (!c.is_immutable) continue;
        // The values are matched by position, so their order must follow the members of
        // MorphEntry.
        entries[c.permanent_id] = {c.kind,       c.word_size, c.linked_components, c.buffer_info,
                                   c.user_label, c.settings,  c.selected_programs};
    }
    return entries;
}

// Kind, permanent id and position stay as they are on the board; a caller that wants another id
// sets it itself.
void copy_overwrite_data(Schematic& schematic, int64_t index, const MorphEntry& entry) {
    if (index < 0 || index >= int64_t(schematic.components.size())) {
        throw IndexError("component " + std::to_string(index) + " is not on the board");
    }
    Component& component = schematic.components[size_t(index)];
    component.word_size = entry.word_size;
    component.buffer_info = entry.buffer_info;
    component.user_label = entry.user_label;
    component.settings = entry.settings;
    component.selected_programs = entry.selected_programs;
    // Components of other kinds keep the links they have on the board.
    if (component.kind == com_ram) component.linked_components = entry.linked_components;
    component.out_of_budget_ghost_kind = com_none;
}

// Say the reference holds fixed components 1 and 2, and the board holds 1 and a fixed 9 of the
// same kind as 2. Then 1 is updated and 9 is a stray. With `rematch_strays` it becomes 2 and
// nothing is missing; without it, 9 stays fixed as it is and 2 is added.
void apply_load_morph(Schematic& schematic, const std::string& level_id, bool rematch_strays) {
    // Comes before the journal note, so in this mode neither the board nor its journal is touched.
    if (dev_mode) return;
    note_whole(schematic.journal);  // it may rewrite, move or add any component
    auto level = campaign.levels.find(level_id);
    if (level == campaign.levels.end()) throw KeyError("no level " + level_id + " in the campaign");
    const Schematic reference = read_reference_circuit(level->second);
    MorphPass pass{level->second, reference_entries(reference)};
    const auto count = int64_t(schematic.components.size());
    for (int64_t index = 0; index < count; ++index) morph_component(pass, schematic, index);
    if (rematch_strays) {
        for (const auto& [permanent_id, index] : pass.strays) rematch_stray(pass, schematic, index);
    }
    // Tested after the rematching, which may have used up more entries.
    if (!pass.entries.empty()) add_missing(pass, schematic, reference);
}

}  // namespace korvella
