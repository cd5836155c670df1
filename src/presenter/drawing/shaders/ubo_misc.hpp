// ubo_misc: the "GlobalTime" uniform block (binding point 1, 12 bytes, streamed): the frame time, the wire
// drones' animation speed and the value-format word, as a stack of contexts whose last is current. Setters
// upload only their field's four bytes; pushes and pops upload the whole context. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace korvella {

inline constexpr uint32_t MISC_BINDING = 1;

struct MiscContext {
    float time = 0.0f;
    float drone_animation_speed = 0.0f;
    int32_t value_format = 0;
    bool operator==(const MiscContext&) const = default;
};
static_assert(sizeof(MiscContext) == 12);

struct UboMisc {
    std::vector<MiscContext> contexts{MiscContext{}};  // never empty
    uint32_t block = 0;
};

UboMisc& ubo_misc();

// How numbers show (display_numbers_as: 0 unsigned, 1 signed, 2 hexadecimal) and two flags, in one word:
// the display code (+1, -1, 0) times 4, bit 0 the show-delay flag, bit 1 the developer-mode flag.
int32_t value_format_word(int64_t display_numbers_as, bool show_delay, bool developer_mode);

// One all-zero context; nothing is uploaded until a setter runs.
void init_ubo_misc();
void set_time(double seconds);
void set_drone_animation_speed(float speed);
void set_value_format(int64_t display_numbers_as, bool show_delay, bool developer_mode);
void push_new_ubo_misc();
void pop_ubo_misc();

}  // namespace korvella
