/*
 * Keeps a CPU copy of the display values and mirrors it into a uniform buffer. A setter changes
 * the last context first and then sends that one field at its offset, while a push or pop changes
 * which context is current and so has to send all of it. init_ubo_misc comes before any of them,
 * since uploads go to the block handle it stores.
 */
#include "ubo_misc.hpp"

#include <cstddef>
#include <string>

#include "model/core/globals.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/values/c_ffi.hpp"

namespace korvella {

namespace {

// The stack starts with one context and pop_ubo_misc keeps the last one, so back() has something
// to return.
MiscContext& current() { return ubo_misc().contexts.back(); }

// The size comes from the value's type and the place from the caller's offsetof, so both must
// belong to the same member.
template <typename Field>
int32_t upload_field(size_t offset, const Field& value) {
    return game_engine().shader_define_ubo(ubo_misc().block, static_cast<uint32_t>(offset), sizeof(Field), &value);
}

void upload_whole() { game_engine().shader_define_ubo(ubo_misc().block, 0, sizeof(MiscContext), &current()); }

// Display codes by display_numbers_as; other settings show hexadecimal.
int32_t display_code(int64_t display_numbers_as) {
    switch (display_numbers_as) {
    case 0: return 1;
    case 1: return -1;
    default: return 0;
    }
}

}  // namespace

UboMisc& ubo_misc() {
    static UboMisc misc;
    return misc;
}

int32_t value_format_word(int64_t display_numbers_as, bool show_delay, bool developer_mode) {
    // Unsigned arithmetic leaves the low two bits clear for the flags, even for -1: signed numbers
    // with the delay shown give 0xFFFFFFFC | 1, which is -3 as an int32_t. Unsigned numbers with
    // both flags give 4 + 3 = 7.
    auto word = static_cast<uint32_t>(display_code(display_numbers_as)) * 4u;
    word |= (show_delay ? 1u : 0u) | (developer_mode ? 2u : 0u);
    return static_cast<int32_t>(word);
}

void init_ubo_misc() {
    UboMisc& misc = ubo_misc();
    misc.contexts = {MiscContext{}};
    misc.block = game_engine().shader_allocate_ubo(MISC_BINDING, sizeof(MiscContext),
                                                   static_cast<int32_t>(BufferUsage::StreamDraw));
}

void set_time(double seconds) {
    current().time = static_cast<float>(seconds);
    int32_t status = upload_field(offsetof(MiscContext, time), current().time);
    if (status != SUCCESS) log("Failed to set time in UBO " + std::to_string(status));
}

void set_drone_animation_speed(float speed) {
    current().drone_animation_speed = speed;
    int32_t status = upload_field(offsetof(MiscContext, drone_animation_speed), speed);
    if (status != SUCCESS) log("Failed to set drone animation speed in UBO " + std::to_string(status));
}

void set_value_format(int64_t display_numbers_as, bool show_delay, bool developer_mode) {
    current().value_format = value_format_word(display_numbers_as, show_delay, developer_mode);
    int32_t status = upload_field(offsetof(MiscContext, value_format), current().value_format);
    if (status != SUCCESS) log("Failed to set value format in UBO " + std::to_string(status));
}

void push_new_ubo_misc() {
    // The new context shows hexadecimal with both flags off, as its format word is 0.
    ubo_misc().contexts.push_back(MiscContext{});
    upload_whole();
}

void pop_ubo_misc() {
    if (ubo_misc().contexts.size() <= 1) return;
    ubo_misc().contexts.pop_back();
    upload_whole();
}

}  // namespace korvella
