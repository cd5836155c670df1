// menu_fixture: a campaign of the tests' own with the level "level" loaded, custom components put into the
// run's prototype store (and taken out again), and a text form of a menu tree that tests compare whole.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/board/budget.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/game_state.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/component_menu/component_menu.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::menu_test {

// One line per entry, two blanks per depth: "Bit/ setting_hk_menu_bit" for a folder ("*" marks a custom
// folder), the kind's name for a built-in entry, "#" and the id for a custom one.
inline void append_menu_text(std::string& text, const std::vector<ComponentMenuNodeRef>& nodes, size_t depth) {
    for (const ComponentMenuNodeRef& node : nodes) {
        text += std::string(2 * depth, ' ');
        switch (node->kind) {
        case ComponentMenuNodeKind::not_custom: text += to_text(node->component_kind) + "\n"; break;
        case ComponentMenuNodeKind::custom: text += "#" + std::to_string(node->custom_id) + "\n"; break;
        case ComponentMenuNodeKind::folder:
            text += node->name + "/" + (node->is_custom ? "* " : " ") + to_text(node->hotkey_setting) + "\n";
            append_menu_text(text, node->nodes, depth + 1);
            break;
        }
    }
}

inline std::string menu_text(const ComponentMenu& menu) {
    std::string text{};
    append_menu_text(text, menu.roots, 0);
    return text;
}

// Base: testing::Test, or a fixture of its own that the menu's tests need too (the settings store's).
template <class Base = testing::Test>
class MenuFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        campaign = Campaign{};
        add_level("level", LevelKind::sequential);
        loaded_level = "level";
        is_campaign = true;
        dev_mode = false;
        level_progress.clear();
        model.custom_id = 77;  // the board shows a circuit of its own, no custom component
    }

    void TearDown() override {
        for (int64_t custom_id : custom_ids) custom_prototypes_del(custom_id);
        campaign = saved_campaign_;
        loaded_level = saved_level_;
        is_campaign = saved_is_campaign_;
        dev_mode = saved_dev_mode_;
        level_progress.clear();
        Base::TearDown();
    }

    Level& add_level(const std::string& level_id, LevelKind kind) {
        Level level{};
        level.level_id = level_id;
        level.kind = kind;
        return campaign.levels[level_id] = level;
    }

    void grant(const Budget& budget) { campaign.levels[loaded_level].components_available = budget; }

    // A visible custom component of its own folder, with a design that can be shown. Ids are never reused:
    // the store keeps a deleted id out of its live list for the rest of the run.
    int64_t add_custom(const std::string& name, const std::map<ComponentKind, int64_t>& uses = {},
                       const std::vector<int64_t>& used_customs = {}) {
        static int64_t next_custom_id = 1001;
        int64_t custom_id = next_custom_id++;
        Prototype prototype{};
        prototype.name = {0, name};
        prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = true;
        prototype.custom_text = "schematics/component_factory/" + name + "/";
        prototype.uses = uses;
        prototype.used_custom_ids = used_customs;
        EXPECT_EQ(custom_prototypes_set(custom_id, prototype), "");
        custom_ids.push_back(custom_id);
        return custom_id;
    }

    template <class Change>
    void change_custom(int64_t custom_id, Change change) {
        Prototype prototype = get_custom_prototype(custom_id);
        change(prototype);
        EXPECT_EQ(custom_prototypes_set(custom_id, prototype), "");
    }

    ComponentMenu build() { return get_component_menu(model, context); }

    ModelContext model{};
    PresenterContext context{};
    std::vector<int64_t> custom_ids{};

private:
    Campaign saved_campaign_ = campaign;
    std::string saved_level_ = loaded_level;
    bool saved_is_campaign_ = is_campaign;
    bool saved_dev_mode_ = dev_mode;
};

using MenuTest = MenuFixture<>;

}  // namespace korvella::menu_test
