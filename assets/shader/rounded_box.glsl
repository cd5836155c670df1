// The fragment stage of the scroll bar and its handle: a box of v_half_size with fully rounded short sides.
// Needs uniform_blocks.glsl.
in vec2 v_local;
flat in vec2 v_half_size;
flat in vec4 v_color;

out vec4 color;

void main() {
    float pixel = max(length(fwidth(v_local)) * 0.7071, 1e-4);
    float radius = min(v_half_size.x, v_half_size.y);
    vec2 inner = max(abs(v_local) - (v_half_size - radius), 0.0);
    color = vec4(v_color.rgb, v_color.a * coverage(length(inner) - radius, pixel));
    if (color.a <= 0.0) discard;
}
