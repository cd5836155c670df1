#version 330 core
// segment_display.png: cell 0 the face, cells 1 to 8 the masks of segments a to g and the point. Unlit
// segments show faintly.
uniform sampler2D u_texture;

in vec2 v_uv;
flat in uint v_pattern;
flat in uint v_color;
out vec4 color;

const vec3 LIT[2] = vec3[2](vec3(1.0, 0.27, 0.2), vec3(1.0, 0.72, 0.3));

vec4 cell(int k) { return texture(u_texture, vec2((float(k) + v_uv.x) / 9.0, v_uv.y)); }

void main() {
    vec4 face = cell(0);
    float lit = 0.0;
    float ghost = 0.0;
    for (int k = 0; k < 8; ++k) {
        float mask = cell(k + 1).a;
        ghost = max(ghost, mask);
        if (((v_pattern >> uint(k)) & 1u) != 0u) lit = max(lit, mask);
    }
    vec3 on = LIT[min(v_color, 1u)];
    vec3 rgb = mix(face.rgb, on * 0.25, ghost * 0.5);
    rgb = mix(rgb, on, lit);
    float alpha = max(face.a, lit);
    if (alpha <= 0.0) discard;
    color = vec4(rgb, alpha);
}
