#version 330 core
// WireDroneMesh: the drones of one segment. Drone slot k of a flow list sits at phase + k * spacing along the
// wire, moved by time * speed (forward or backward), and carries entry k mod n of the list; a pixel draws the
// slot nearest to it. A plain drone is the bit drone picture tinted with the wire's colour; a value drone is
// the picture stretched to a pill that holds the value's digits (state_text.png). The segment draws only its
// own length, so a drone passing a joint is drawn by both segments, each its part.
#include "uniform_blocks.glsl"
#include "wire_record.glsl"
#include "wire_drone_flows.glsl"
#include "glyph_text.glsl"

uniform sampler2D u_texture_0;  // wire/bit_drone.png
uniform sampler2D u_texture_1;  // state_text.png

in vec2 v_local;
flat in vec4 v_drones;  // the segment's length, the distance along the wire before it, spacing, phase
flat in ivec3 v_flows;  // the forward and backward flow lists' first words (-1 for none), drone_look

out vec4 color;

const vec3 DIGIT_COLOR = vec3(0.05, 0.06, 0.09);

// The drone picture over a pill `extent` long (at least its height): its round ends and a stretched middle.
vec4 pill(float extent, vec2 p) {
    float half_height = PILL_HEIGHT * 0.5;
    float straight = max(extent * 0.5 - half_height, 0.0);
    float x = abs(p.x) <= straight ? 0.0 : (abs(p.x) - straight) * sign(p.x);
    vec2 uv = vec2(x, p.y) / PILL_HEIGHT + 0.5;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) return vec4(0.0);
    return texture(u_texture_0, uv);
}

// The drone of flow list `list` nearest to the pixel; `direction` 1 forward, -1 backward.
vec4 list_drone(int list, float direction, float shift, vec3 tint, bool plain) {
    int count = int(flow_word(list));
    if (count <= 0) return vec4(0.0);
    float moved = direction * u_time * u_drone_animation_speed * DRONE_SPEED;
    float along = v_drones.y + v_local.x - moved - v_drones.w - shift;
    float slot = floor(along / v_drones.z + 0.5);
    vec2 p = vec2(along - slot * v_drones.z, v_local.y);
    int entry = int(mod(slot, float(count)));
    uint index = flow_word(list + 1 + 2 * entry);
    uint width = min(flow_word(list + 2 + 2 * entry), 64u);
    if (width == 0u) {
        if (!plain) return vec4(0.0);
        vec4 drone = pill(PLAIN_SIZE, p);
        return vec4(drone.rgb * tint, drone.a);
    }
    if (abs(p.x) > v_drones.z * 0.5 - 0.1) return vec4(0.0);
    GlyphText text = number_text(state_value(index, width), width, display_code(), 1);
    vec2 glyph = vec2(DRONE_GLYPH * GLYPH_ASPECT, DRONE_GLYPH);
    vec4 drone = pill(float(text.count) * glyph.x + 0.4, p);
    drone.rgb *= tint;
    vec4 digits = sample_text(u_texture_1, text, glyph, p);
    return vec4(mix(drone.rgb, DIGIT_COLOR, digits.a), max(drone.a, digits.a));
}

void main() {
    if (v_local.x < 0.0 || v_local.x >= v_drones.x) discard;
    vec3 tint = drone_tint(v_flows.z);
    bool plain = drone_plain(v_flows.z);
    vec4 forward = v_flows.x >= 0 ? list_drone(v_flows.x, 1.0, 0.0, tint, plain) : vec4(0.0);
    vec4 backward = v_flows.y >= 0 ? list_drone(v_flows.y, -1.0, v_drones.z * 0.5, tint, plain) : vec4(0.0);
    color = vec4(mix(backward.rgb, forward.rgb, forward.a), forward.a + backward.a * (1.0 - forward.a));
    if (color.a <= 0.0) discard;
}
