#version 330 core
// The lamp as the picture shows it.
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 color;

void main() { color = texture(u_texture, v_uv); }
