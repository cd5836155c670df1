#version 330 core
// ComponentOnOffMesh: the sprite in its own colours times the vertex stage's tint (ghost, clipboard, focus).
uniform sampler2D u_texture;

in vec2 v_uv;
flat in vec4 v_tint;
out vec4 color;

void main() {
    color = texture(u_texture, v_uv) * v_tint;
    if (color.a <= 0.0) discard;
}
