#version 330 core
// Two of the mesh's many sampler names.
uniform sampler2D u_texture_3;
uniform sampler2D u_texture_100;
in vec2 v_uv;
out vec4 color;

void main() { color = vec4(texture(u_texture_3, v_uv).r, 0.0, texture(u_texture_100, v_uv).b, 1.0); }
