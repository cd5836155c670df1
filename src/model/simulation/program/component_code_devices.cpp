// Devices: components that read or write the shared areas directly instead
// of other components: push buttons, halts, screens, the time component and
// keyboards.
#include <algorithm>
#include <array>
#include <string_view>

#include "model/core/simulator_types.hpp"
#include "model/simulation/program/component_code_rules.hpp"

namespace korvella {

namespace {

inline constexpr int64_t SCREEN_SETTING_WORDS = 8;

// Levels whose time component shows real time; every other level counts one second per cycle.
constexpr std::array<std::string_view, 4> REAL_TIME_LEVELS = {"sandbox", "preview_architecture", "foundry",
                                                             "preview_foundry"};

bool is_real_time_level(const std::string& level_id) {
    return std::find(REAL_TIME_LEVELS.begin(), REAL_TIME_LEVELS.end(), level_id) != REAL_TIME_LEVELS.end();
}

std::string without_backticks(std::string text) {
    std::erase(text, '`');
    return text;
}

// The last setting word that lies wholly inside the screen's slot.
int64_t last_screen_setting(const Component& screen) {
    return std::min(SCREEN_SETTING_WORDS, screen.memory.index.size.amount / 8) - 1;
}

// Takes the event at the read index while enabled; the read index then moves on, also past
// an event word of 0 (the release of key code 0), which would otherwise be read for ever.
void add_keyboard_read(const ComponentCodeEntry& entry, const std::string& ring, const std::string& cache,
                       CodeGenContext& ctx) {
    const std::string index = decimal(entry.component_index);
    const std::string read_index = "read_index_" + index;
    const std::string write_index = "write_index_" + index;
    const std::string is_new = "is_new_value_" + index;
    store_value(entry, 0, "0", ctx);
    store_value(entry, 1, "0", ctx);
    store_value(entry, 2, "0", ctx);
    add_line("let " + read_index + " = load(<U16>, " + ring + " + 4096) & 0xfff", ctx);
    add_line("let " + write_index + " = load(<U16>, " + ring + " + 4098) & 0xfff", ctx);
    add_line("let " + is_new + " = " + read_index + " != " + write_index, ctx);
    add_line("if " + is_new + " && " + plain_input(entry, 0, 1, ctx) + " != 0 {", ctx);
    add_indented(ctx, [&] {
        add_line("let value = load(<U16>, " + ring + " + Int " + read_index + ")", ctx);
        store_value(entry, 0, is_new, ctx);
        store_value(entry, 1, "value", ctx);
        store_value(entry, 2, "(value >> 8)", ctx);
        add_line("store(" + ring + " + 4096, U16 (" + read_index + " + 8))", ctx);
        add_line("store(" + cache + ", ((U32 " + is_new + ") << 16) | U32 value) // Output cache", ctx);
    });
    add_line("} else {", ctx);
    add_indented(ctx, [&] {
        store_value(entry, 0, "(" + read_index + " != load(<U16>, " + ring + " + 4098))", ctx);
        add_line("store(" + cache + ", U32 " + is_new + " << 16)", ctx);
    });
    add_line("}", ctx);
}

}  // namespace

// Outputs 1 while the player holds the button. A button whose byte lies outside the push-button
// area can never be pressed (the host ignores it), so it outputs 0 without reading past the area.
void add_push_button_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const uint64_t offset = get_component_setting(*entry.component, 0);
    if (offset >= uint64_t(SIMULATION_PUSH_BUTTON_SIZE)) {
        store_value(entry, 0, "0", ctx);
        return;
    }
    store_value(entry, 0, "load(<U8>, #SIMULATION_PUSH_BUTTON + " + decimal(offset) + ")", ctx);
}

// The message goes between backticks, a raw literal that nothing but a backtick can end.
void add_halt_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_line("    set_error(`" + without_backticks(entry.component->custom_string) + "`)", ctx);
    add_line("    halt()", ctx);
    add_line("}", ctx);
}

// Writes one of the screen's setting words; an index past the last word writes the last word.
void add_screen_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (ctx.refresh_pass) return;
    const Component& screen = *entry.component;
    const int64_t last = last_screen_setting(screen);
    if (last < 0) return;
    add_line("if " + plain_input(entry, 0, 1, ctx) + " == 1 {", ctx);
    add_line("    store(" + state_slot(get_state_index(screen.memory.index, 0)) + " + Int (min(" + decimal(last) + ", " +
                 plain_input(entry, 1, 64, ctx) + ") * 8), " + plain_input(entry, 2, 64, ctx) + ")",
             ctx);
    add_line("}", ctx);
}

void add_time_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    if (!ctx.refresh_pass) {
        add_line(is_real_time_level(ctx.level.level_id)
                     ? ".time_component_last = max(.time_component_last, U64 last_time + U64 (.cycle - "
                       "cycles_at_start) * nanos_per_cycle)"
                     : ".time_component_last = U64 .cycle * 1_000_000_000",
                 ctx);
    }
    store_value(entry, 0, ".time_component_last", ctx);
}

// The output cache holds the new-value flag in bit 16 and the event word below it.
void add_keyboard_code(const ComponentCodeEntry& entry, CodeGenContext& ctx) {
    const Component& keyboard = *entry.component;
    const std::string ring =
        get_component_setting(keyboard, 0) != 0 ? "#SIMULATION_KEYBOARD_COORDINATE" : "#SIMULATION_KEYBOARD_CHARACTER";
    const std::string cache = state_slot(get_state_index(keyboard.memory.replay_index, 0));
    if (!ctx.refresh_pass) {
        add_keyboard_read(entry, ring, cache, ctx);
        return;
    }
    store_value(entry, 0, "load(<U32>, " + cache + ") >> 16", ctx);
    store_value(entry, 1, "load(<U1>, " + cache + ")", ctx);
    store_value(entry, 2, "load(<U16>, " + cache + ") >> 8", ctx);
}

}  // namespace korvella
