/*
 * Pins the places and sizes of the widgets drawn on components to exact numbers. One test runs a
 * table of getters over the whole range of component kinds, so a widget turning up on an unlisted
 * kind fails just like a wrong offset. The other checks the corner of the static value label
 * against the size class that PROTOTYPES gives a kind. Both walk the enum from 0 to
 * COMPONENT_KIND_COUNT, so a new kind is covered without touching the loops.
 */
#include "presenter/flows/board/widgets/widget_placements.hpp"

#include <gtest/gtest.h>

#include <set>

#include "model/core/prototype_list.hpp"

namespace korvella {
namespace {

using Getter = std::optional<WidgetPlacement> (*)(ComponentKind);

struct GetterCase {
    const char* name;
    Getter get;
    std::vector<std::pair<ComponentKind, WidgetPlacement>> placed;
};

const GetterCase GETTERS[] = {
    {"watcher button",
     get_watcher_button_offset,
     {{com_probe_memory_bit, {{1, -1}, {0.85f, 0.85f}}},
      {com_probe_memory_word, {{2, -1}, {0.85f, 0.85f}}},
      {com_screen, {{-25, -19.8f}, {0.85f, 0.85f}}}}},
    {"push button", get_push_button_offset, {{com_push_button, {{0, 0}, {2, 2}}}}},
    {"keyboard record button", get_keyboard_record_button_offset, {{com_keyboard, {{-4.8f, -1.8f}, {1, 1}}}}},
    {"address jump", get_address_jump_button_offset, {{com_ram, {{-13.8f, -7.7f}, {1, 1}}}}},
    {"buffer edit", get_buffer_edit_button_offset, {{com_ram, {{14.4f, -7.95f}, {2, 1}}}}},
    {"scroll bar", get_buffer_scroll_bar_offset, {{com_ram, {{14.8f, 0.55f}, {0.55f, 14.8f}}}}},
    {"byte order", get_endian_button_offset, {{com_ram, {{-12, -7.7f}, {1, 1}}}}},
    {"memory type", get_dram_button_offset, {{com_ram, {{-12.8f, -7.7f}, {1, 1}}}}},
};

TEST(WidgetPlacements, EachWidgetOnlyOnItsKinds) {
    for (const GetterCase& c : GETTERS) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < COMPONENT_KIND_COUNT; ++k) {
            const ComponentKind kind = static_cast<ComponentKind>(k);
            // Stays empty for a kind the row does not list, and an empty optional equals only
            // another empty one: the push button getter must return nothing for com_ram.
            std::optional<WidgetPlacement> expected;
            for (const auto& [placed_kind, placement] : c.placed) {
                if (placed_kind == kind) expected = placement;
            }
            EXPECT_EQ(c.get(kind), expected) << to_text(kind);
        }
    }
    EXPECT_EQ(get_short_circuit_pin_offset(), (WidgetPlacement{{0, -1.2f}, {2, 2.5f}}));
}

// Every word kind of the first two display classes has its label corner, and only those kinds (the level
// gates have one at the origin but never show it).
TEST(WidgetPlacements, StaticValueCornersOfTheWordKinds) {
    EXPECT_EQ(get_static_value_offset(com_load_port), (Point{-290, -27}));
    EXPECT_EQ(get_static_value_offset(com_add), (Point{-12, -28}));
    EXPECT_EQ(get_static_value_offset(com_verilog_output), (Point{15, -26}));
    EXPECT_EQ(get_static_value_offset(com_and_bit), (Point{0, 0}));
    int labelled = 0;
    for (int k = 0; k < COMPONENT_KIND_COUNT; ++k) {
        const ComponentKind kind = static_cast<ComponentKind>(k);
        // The two skipped kinds are left out of the count of 51 as well.
        if (kind == com_level_gate || kind == com_level_delay_gate) continue;
        const SizeKind display_class = PROTOTYPES[static_cast<size_t>(k)].size_kind;
        const bool word_class = display_class == sk_word || display_class == sk_word_explicit;
        EXPECT_EQ(get_static_value_offset(kind) != Point{}, word_class) << to_text(kind);
        labelled += word_class;
    }
    // Catches a size class that changes unnoticed: a new word kind needs both a corner other than
    // the origin and a higher number here.
    EXPECT_EQ(labelled, 51);
}

}  // namespace
}  // namespace korvella
