// The renderer's three uniform blocks as every program declares them (the shader cache binds all three; std140
// keeps a block bound even where a stage reads none of it), and the board-to-screen helpers.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

vec4 board_to_clip(vec2 board) { return vec4(board * u_view_scale + u_view_translation, 0.0, 1.0); }

// Turned by `step` sixteenths of a turn (the rotation table); a quarter turn takes (x, y) to (-y, x).
vec2 rotated(vec2 p, uint step) {
    vec4 t = u_trig[step & 15u];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

// How numbers show: 0 hexadecimal, 1 unsigned decimal, -1 signed decimal.
int display_code() { return u_value_format >> 2; }

// Smoothed coverage of a shape from its signed distance (negative inside), over about one pixel.
float coverage(float signed_distance, float pixel) { return clamp(0.5 - signed_distance / pixel, 0.0, 1.0); }
