// The renderer's three uniform blocks as every program declares them (the shader cache binds all three; std140
// keeps a block bound even where a stage reads none of it), and the board-to-screen helpers.
layout(std140) uniform GlobalViewModel { vec2 u_view_translation; vec2 u_view_scale; };
layout(std140) uniform GlobalTime { float u_time; float u_drone_animation_speed; int u_value_format; };
layout(std140) uniform GlobalComputedCache { vec4 u_trig[16]; };

vec4 board_to_clip(vec2 board) { return vec4(board * u_view_scale + u_view_translation, 0.0, 1.0); }

// A vertex that draws nothing: an instance whose four vertices all take it costs the rasterizer nothing.
const vec4 NO_VERTEX = vec4(2.0, 2.0, 2.0, 1.0);

// Whether the board box between corners `a` and `b`, grown by `margin` board units, lies wholly outside the
// view. Shaders that read records from buffers ask it first: most of a large board is off screen, and an
// instance dropped before its other reads costs the vertex stage little.
bool outside_view(vec2 a, vec2 b, float margin) {
    vec2 low = (min(a, b) - margin) * u_view_scale + u_view_translation;
    vec2 high = (max(a, b) + margin) * u_view_scale + u_view_translation;
    vec2 clip_low = min(low, high);
    vec2 clip_high = max(low, high);
    return any(greaterThan(clip_low, vec2(1.0))) || any(lessThan(clip_high, vec2(-1.0)));
}

// Turned by `step` sixteenths of a turn (the rotation table); a quarter turn takes (x, y) to (-y, x).
vec2 rotated(vec2 p, uint step) {
    vec4 t = u_trig[step & 15u];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

// How numbers show: 0 hexadecimal, 1 unsigned decimal, -1 signed decimal.
int display_code() { return u_value_format >> 2; }

// Smoothed coverage of a shape from its signed distance (negative inside), over about one pixel.
float coverage(float signed_distance, float pixel) { return clamp(0.5 - signed_distance / pixel, 0.0, 1.0); }
