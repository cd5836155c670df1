#include "presenter/flows/component_menu/menu_hotkey_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {
namespace {

// Every folder path and every kind of the catalogue that has a menu place names a hotkey setting, and with
// the Custom folder they name each of the store's menu hotkey settings once.
TEST(MenuHotkeyKeys, TheCatalogueNamesEveryMenuHotkeySetting) {
    std::set<SettingKey> named{setting_hk_menu_custom};
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        auto kind = static_cast<ComponentKind>(index);
        const std::vector<TranslatableText>& categories = PROTOTYPES[index].category_path;
        if (categories.empty() || kind == com_custom) continue;
        SCOPED_TRACE(to_text(kind));
        named.insert(get_setting_key_named(component_hotkey_name(kind)));
        for (size_t depth = 1; depth <= categories.size(); ++depth) {
            named.insert(get_setting_key_named(
                folder_hotkey_name(std::vector<TranslatableText>(categories.begin(), categories.begin() + depth))));
        }
    }
    std::set<SettingKey> hotkeys{};
    for (int key = FIRST_MENU_HOTKEY; key <= LAST_MENU_HOTKEY; ++key) hotkeys.insert(static_cast<SettingKey>(key));
    EXPECT_EQ(named, hotkeys);
    EXPECT_EQ(hotkeys.size(), 124u);
}

TEST(MenuHotkeyKeys, NamesAreExact) {
    EXPECT_EQ(folder_hotkey_name({{1, "Bit"}, {2, "Logic"}}), "setting_hk_menu_bit_logic");
    EXPECT_EQ(component_hotkey_name(com_not_bit), "setting_hk_menu_com_not_bit");
    EXPECT_EQ(get_setting_key_named("setting_hk_menu_io_io"), setting_hk_menu_io_io);
    EXPECT_THROW(get_setting_key_named("setting_hk_menu_bitlogic"), InternalError);
    EXPECT_THROW(get_setting_key_named("setting_hk_menu_com_custom"), InternalError);
}

}  // namespace
}  // namespace korvella
