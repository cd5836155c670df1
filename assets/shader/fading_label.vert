#version 330 core
// FadingLabelMesh: one glyph of a hint text from the GUI font atlas, placed by its text's transform and faded
// in from the mesh's start time together with the boxes.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 1) in vec4 a_atlas;  // the glyph's rectangle in the atlas
layout(location = 2) in vec4 a_quad;   // its first and opposite corner in the text's own space
layout(location = 3) in vec2 a_translation;
layout(location = 4) in vec2 a_scale;
layout(location = 5) in int a_rotation;
layout(location = 6) in float a_start;

out vec2 v_uv;
flat out float v_alpha;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float FADE_SECONDS = 0.2;

void main() {
    vec2 corner = CORNERS[gl_VertexID & 3] + 0.5;
    vec2 local = mix(a_quad.xy, a_quad.zw, corner);
    v_uv = mix(a_atlas.xy, a_atlas.zw, corner);
    v_alpha = clamp((time - a_start) / FADE_SECONDS, 0.0, 1.0);
    gl_Position = clip_of(a_translation + turned(local * a_scale, a_rotation));
}
