/*
 * Turns kinds and category paths into setting names and resolves a name to its setting, faulting
 * on anything but an exact match.
 */
#include "presenter/flows/component_menu/menu_hotkey_keys.hpp"

#include <optional>

#include "model/core/errors.hpp"
#include "model/store/unicode_text.hpp"

namespace korvella {

SettingKey get_setting_key_named(std::string_view name) {
    // The store's lookup forgives case and underscores; a hotkey key must match exactly.
    std::optional<SettingKey> key = find_setting_key(name);
    if (!key || to_text(*key) != name) internal_fault("no setting is named " + std::string(name));
    return *key;
}

// The key is built from default_text and not from the translation, so it stays the same in every
// language.
std::string category_key_part(const TranslatableText& category) { return "_" + to_lower_case(category.default_text); }

std::string folder_hotkey_name(const std::vector<TranslatableText>& categories) {
    std::string name(MENU_HOTKEY_KEY_PREFIX);
    for (const TranslatableText& category : categories) name += category_key_part(category);
    return name;
}

std::string component_hotkey_name(ComponentKind kind) {
    return std::string(MENU_HOTKEY_KEY_PREFIX) + "_" + to_text(kind);
}

}  // namespace korvella
