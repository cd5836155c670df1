#version 330 core
// A bright ring that breathes slowly, over a faint disk.
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };

in vec2 v_local;
flat in float v_radius;
out vec4 color;

const vec3 RING = vec3(0.45, 0.85, 1.0);
const float WIDTH = 0.09;

void main() {
    float distance_to_centre = length(v_local);
    float edge = fwidth(distance_to_centre);
    float ring = 1.0 - smoothstep(WIDTH - edge, WIDTH + edge, abs(distance_to_centre - v_radius));
    float disk = 1.0 - smoothstep(v_radius - edge, v_radius + edge, distance_to_centre);
    float pulse = 0.85 + 0.15 * sin(time * 3.0);
    float alpha = max(ring * pulse, disk * 0.16);
    if (alpha <= 0.0) discard;
    color = vec4(RING, alpha);
}
