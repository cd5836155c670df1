#version 330 core
flat in vec4 v_color;
in vec2 v_local;
out vec4 color;

void main() {
    if (v_local.x > 2.0 || v_local.y > 2.0) discard;
    color = v_color;
}
