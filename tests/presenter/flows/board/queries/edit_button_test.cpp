/*
 * Checks when a memory shows its edit button, judged by its initialisation kind, whether it is
 * fixed and its settings, and what get_setting returns outside the list.
 */
#include "presenter/flows/board/queries/component_queries.hpp"

#include <gtest/gtest.h>

#include "model/core/model_state.hpp"

namespace korvella {
namespace {

Component memory(InitialDataKind kind, bool is_immutable, std::vector<uint64_t> settings = {}) {
    Component component;
    component.kind = com_ram;
    component.buffer_info.init_data = kind;
    component.is_immutable = is_immutable;
    component.settings = std::move(settings);
    return component;
}

struct EditButtonCase {
    const char* name;
    Component component;
    bool visible;
};

TEST(IsEditButtonVisible, ByTheMemorysInitialisation) {
    // For the fixed file and punch card the setting at index 2 decides: {0, 0, 1} shows the button
    // and {0, 0, 0} hides it. {5, 5} has no index 2, which reads as 0, so it hides the button too.
    const EditButtonCase cases[] = {
        {"zeroes", memory(ini_zeroes, false), false},
        {"program", memory(ini_assembler, true), true},
        {"hex editor", memory(ini_hex_editor, true), true},
        {"persistent", memory(ini_persistent, true), true},
        {"placed file", memory(ini_file, false), true},
        {"fixed file, setting 0", memory(ini_file, true, {0, 0, 0}), false},
        {"fixed punch card, setting 1", memory(ini_punch_card, true, {0, 0, 1}), true},
        {"fixed punch card without the setting", memory(ini_punch_card, true, {5, 5}), false},
    };
    for (const EditButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_edit_button_visible(c.component), c.visible);
    }
}

TEST(IsEditButtonVisible, DeveloperModeShowsItAlways) {
    dev_mode = true;
    // The answer is kept so that the global dev_mode is off again before the check; no fixture
    // here would restore it for later tests.
    const bool visible = is_edit_button_visible(memory(ini_zeroes, false));
    dev_mode = false;
    EXPECT_TRUE(visible);
}

TEST(GetSetting, ZeroPastTheLastSetting) {
    const Component component = memory(ini_zeroes, false, {7, 8});
    EXPECT_EQ(get_setting(1, component), 8u);
    EXPECT_EQ(get_setting(2, component), 0u);
    // A negative index also gives 0 and must not reach the vector.
    EXPECT_EQ(get_setting(-1, component), 0u);
}

}  // namespace
}  // namespace korvella
