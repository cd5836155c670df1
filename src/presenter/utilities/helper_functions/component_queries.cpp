/*
 * Answers from the component's own data and the developer-mode switch, changing neither; the
 * edit-button rule reads its setting through the bounds-checked lookup.
 */
#include "presenter/utilities/helper_functions/component_queries.hpp"

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {

uint64_t get_setting(int64_t setting_index, const Component& component) {
    if (setting_index < 0 || static_cast<uint64_t>(setting_index) >= component.settings.size()) return 0;
    return component.settings[static_cast<size_t>(setting_index)];
}

bool is_edit_button_visible(const Component& component) {
    if (dev_mode) return true;
    switch (initial_data(component)) {
    case ini_zeroes: return false;
    case ini_assembler:
    case ini_hex_editor:
    case ini_persistent: return true;
    case ini_punch_card:
    // A fixed component with only two settings has no index 2, so the lookup gives 0 and the
    // button stays hidden.
    case ini_file: return !component.is_immutable || get_setting(EDITABLE_FIXED_MEMORY_SETTING, component) != 0;
    }
    internal_fault("unknown memory initialisation kind " + std::to_string(static_cast<int>(initial_data(component))));
}

}  // namespace korvella
