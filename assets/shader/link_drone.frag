#version 330 core
// A thin line with round ends and bright dashes running along it: green-blue to a valid target, red otherwise.
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };

in vec2 v_local;
flat in float v_length;
flat in float v_t;
flat in int v_valid;
out vec4 color;

const float DASH = 0.6;
const float SPEED = 2.5;

void main() {
    vec2 nearest = vec2(clamp(v_local.x, 0.0, v_length), 0.0);
    float d = length(v_local - nearest);
    float edge = fwidth(d);
    float line = 1.0 - smoothstep(0.06 - edge, 0.06 + edge, d);
    float dash_phase = fract((v_local.x + time * SPEED * v_t) / DASH);
    float dash = (1.0 - smoothstep(0.14 - edge, 0.14 + edge, d)) * step(dash_phase, 0.45);
    float alpha = max(line * 0.75, dash);
    if (alpha <= 0.0) discard;
    vec3 rgb = v_valid == 1 ? vec3(0.35, 0.95, 0.7) : vec3(1.0, 0.38, 0.32);
    color = vec4(mix(rgb * 0.8, rgb, dash), alpha);
}
