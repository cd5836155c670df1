#version 330 core
// The sprites are drawn in greys: details 0.16, body 0.30, outline 0.62, symbol 0.92 (tools/picture). The
// grey picks a colour on the group's ramp; the colour override and the focus dim then change the result.
uniform sampler2D u_texture;

in vec2 v_uv;
in vec2 v_board;
flat in uint v_group;
flat in uint v_color_override;
flat in uint v_color_shared;
out vec4 color;

// Body, outline and symbol colours by component group: 0 ordinary, 1 one-bit kinds, 2 immutable or a closed
// level gate, 3 an open level gate (or any level gate in a preview).
const vec3 BODY[4] = vec3[4](vec3(0.20, 0.24, 0.31), vec3(0.14, 0.27, 0.28), vec3(0.24, 0.22, 0.21),
                             vec3(0.36, 0.26, 0.08));
const vec3 OUTLINE[4] = vec3[4](vec3(0.50, 0.58, 0.72), vec3(0.34, 0.66, 0.62), vec3(0.50, 0.45, 0.40),
                                vec3(0.93, 0.66, 0.25));
const vec3 SYMBOL[4] = vec3[4](vec3(0.92, 0.94, 0.98), vec3(0.90, 0.98, 0.95), vec3(0.78, 0.73, 0.66),
                               vec3(1.00, 0.94, 0.76));

vec3 ramp(uint group, float grey) {
    vec3 body = BODY[group];
    if (grey < 0.30) return mix(body * 0.55, body, smoothstep(0.16, 0.30, grey));
    if (grey < 0.62) return mix(body, OUTLINE[group], smoothstep(0.30, 0.62, grey));
    return mix(OUTLINE[group], SYMBOL[group], smoothstep(0.62, 0.92, grey));
}

void main() {
    vec4 sprite = texture(u_texture, v_uv);
    if (sprite.a <= 0.0) discard;
    uint group = min(v_group, 3u);
    vec3 rgb = ramp(group, sprite.r);
    // Immutable parts carry diagonal stripes over their body.
    if (group == 2u && sprite.r < 0.5 && fract((v_board.x + v_board.y) * 1.5) < 0.5) rgb *= 0.8;
    float alpha = sprite.a;
    if (v_color_override == 2u) {  // ghost
        rgb = mix(rgb, vec3(dot(rgb, vec3(0.30, 0.59, 0.11))), 0.6);
        alpha *= 0.45;
    } else if (v_color_override == 3u) {  // clipboard, fits
        rgb = mix(rgb, vec3(0.55, 0.78, 1.0), 0.25);
        alpha *= 0.8;
    } else if (v_color_override == 4u) {  // clipboard, overlaps
        rgb = mix(rgb, vec3(1.0, 0.25, 0.25), 0.5);
        alpha *= 0.8;
    }
    if (v_color_shared == 1u) rgb *= 0.35;  // out of focus
    color = vec4(rgb, alpha);
}
