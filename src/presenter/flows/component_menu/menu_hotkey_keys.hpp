// menu_hotkey_keys: the settings that hold the component menu's hotkeys, found by name: "setting_hk_menu_"
// and the kind's name for a built-in component, "setting_hk_menu" and "_" plus each category's English text
// in lower case for a built-in folder. Pure; the names come from the catalogue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/translations.hpp"
#include "model/store/setting_keys.hpp"

namespace korvella {

inline constexpr std::string_view MENU_HOTKEY_KEY_PREFIX = "setting_hk_menu";

// The setting of that exact name; a name that is no setting is an InternalError (the catalogue and the
// settings store disagree).
SettingKey get_setting_key_named(std::string_view name);

// "_bit" for the category "Bit": one step of a folder's key name.
std::string category_key_part(const TranslatableText& category);
// The key name of the built-in folder at this category path.
std::string folder_hotkey_name(const std::vector<TranslatableText>& categories);
// The key name of a built-in component.
std::string component_hotkey_name(ComponentKind kind);

}  // namespace korvella
